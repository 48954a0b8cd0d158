#pragma once
// Whole dates typed key by key into a date (and time) edit.
//
// A date edit takes typed digits one part (year, month, day, ...) at a time and moves on to the
// next part by itself once a part can take no further digit: after the fourth digit of the
// year, after "12" of the month. A clerk types the separators as well ("2026-12-16"), and the
// edit takes the "-" typed after the year as a second move, so the month's digits land in the
// day. With these keys:
// - a separator typed right after the edit moved on by itself is that move, not another one;
// - any other separator ("-", "/", ".", ":", a space ...) moves on to the next part, whatever
//   separator the display format uses ("2026/1/5" as "2026-1-5"); in the last part it is
//   dropped;
// - a digit typed while the calendar is dropped down closes it and starts the date anew from
//   its first part, so the whole date typed there lands where it is typed.
// Everything else (arrows, the calendar, what the edit shows) is the edit's own.
class QDateTimeEdit;

// Gives the edit these keys; once per edit (later calls do nothing).
void TypeWholeDates(QDateTimeEdit* edit);
