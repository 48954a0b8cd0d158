#pragma once
// The reminders as the main window reaches them: its update timer's reminder, the reminder
// window (command 1156) and the plan reminders (commands 1203 and 1204). The statistics part
// installs them at start-up; an empty entry means it is not in this build.
#include <QString>
#include <functional>

struct RemindCommandServices {
  std::function<void()> ShowRemind;
  std::function<void()> OpenRemindWindow;
  // The plans of the table refreshed and their statistics opened.
  std::function<void(const QString& planTable)> OpenPlans;
};

RemindCommandServices& RemindServices();
