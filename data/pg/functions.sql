-- What the server dialect of the program's SQL needs and PostgreSQL lacks: created at the top of
-- every server database's script (Data/pg/*.sql), before its tables. Everything is idempotent,
-- so a script can run again over an existing database.

CREATE EXTENSION IF NOT EXISTS citext;

-- Views write COLLATE NOCASE where an expression must compare as a text column does on a
-- stand-alone file. Text here is citext, which ignores case under any collation, so the name
-- only has to exist.
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_collation WHERE collname = 'nocase') THEN
    CREATE COLLATION public.nocase FROM "C";
  END IF;
END
$$;

-- Yes/no columns hold 1 or 0 (the original server's bit); money columns hold four decimals.
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_type WHERE typname = 'yesno' AND typnamespace = 'public'::regnamespace) THEN
    CREATE DOMAIN public.yesno AS smallint;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_type WHERE typname = 'currency' AND typnamespace = 'public'::regnamespace) THEN
    CREATE DOMAIN public.currency AS numeric(19,4);
  END IF;
END
$$;

-- The unit of datediff/dateadd/datepart: the server's names and abbreviations, and the
-- stand-alone dialect's codes that statements converted by text replacement still carry.
CREATE OR REPLACE FUNCTION qx_dateunit(unit text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  CASE lower(btrim(unit))
    WHEN 'year', 'yy', 'yyyy' THEN RETURN 'year';
    WHEN 'quarter', 'qq', 'q' THEN RETURN 'quarter';
    WHEN 'month', 'mm', 'm' THEN RETURN 'month';
    WHEN 'dayofyear', 'dy', 'y' THEN RETURN 'dayofyear';
    WHEN 'day', 'dd', 'd' THEN RETURN 'day';
    WHEN 'week', 'wk', 'ww' THEN RETURN 'week';
    WHEN 'weekday', 'dw', 'w' THEN RETURN 'weekday';
    WHEN 'hour', 'hh', 'h' THEN RETURN 'hour';
    WHEN 'minute', 'mi', 'n' THEN RETURN 'minute';
    WHEN 'second', 'ss', 's' THEN RETURN 'second';
    ELSE RAISE EXCEPTION 'invalid date unit: %', unit USING ERRCODE = '22023';
  END CASE;
END
$$;

-- The number of unit boundaries crossed from a to b (not whole elapsed units): from
-- 2020-12-31 to 2021-01-01 is one year. Weeks begin on Sunday.
CREATE OR REPLACE FUNCTION datediff(unit text, a timestamp, b timestamp) RETURNS integer
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  u text := qx_dateunit(unit);
BEGIN
  IF a IS NULL OR b IS NULL THEN
    RETURN NULL;
  END IF;
  CASE u
    WHEN 'year' THEN
      RETURN extract(year FROM b)::int - extract(year FROM a)::int;
    WHEN 'quarter' THEN
      RETURN (extract(year FROM b)::int * 4 + extract(quarter FROM b)::int)
           - (extract(year FROM a)::int * 4 + extract(quarter FROM a)::int);
    WHEN 'month' THEN
      RETURN (extract(year FROM b)::int * 12 + extract(month FROM b)::int)
           - (extract(year FROM a)::int * 12 + extract(month FROM a)::int);
    WHEN 'day', 'dayofyear', 'weekday' THEN
      RETURN b::date - a::date;
    WHEN 'week' THEN
      RETURN ((b::date - extract(dow FROM b)::int) - (a::date - extract(dow FROM a)::int)) / 7;
    WHEN 'hour' THEN
      RETURN (extract(epoch FROM date_trunc('hour', b) - date_trunc('hour', a)) / 3600)::bigint;
    WHEN 'minute' THEN
      RETURN (extract(epoch FROM date_trunc('minute', b) - date_trunc('minute', a)) / 60)::bigint;
    ELSE
      RETURN extract(epoch FROM date_trunc('second', b) - date_trunc('second', a))::bigint;
  END CASE;
END
$$;

-- Texts are read as dates, as the original server converted them.
CREATE OR REPLACE FUNCTION datediff(unit text, a text, b timestamp) RETURNS integer
LANGUAGE sql IMMUTABLE AS $$ SELECT datediff(unit, a::timestamp, b) $$;
CREATE OR REPLACE FUNCTION datediff(unit text, a timestamp, b text) RETURNS integer
LANGUAGE sql IMMUTABLE AS $$ SELECT datediff(unit, a, b::timestamp) $$;
CREATE OR REPLACE FUNCTION datediff(unit text, a text, b text) RETURNS integer
LANGUAGE sql IMMUTABLE AS $$ SELECT datediff(unit, a::timestamp, b::timestamp) $$;

-- Adds n units; months and years keep the day of the month, or take the month's last day.
-- Fractions of n are cut off, as the original server did.
CREATE OR REPLACE FUNCTION dateadd(unit text, n numeric, d timestamp) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  u text := qx_dateunit(unit);
  k integer := trunc(n)::integer;
BEGIN
  IF n IS NULL OR d IS NULL THEN
    RETURN NULL;
  END IF;
  CASE u
    WHEN 'year' THEN RETURN d + make_interval(years => k);
    WHEN 'quarter' THEN RETURN d + make_interval(months => 3 * k);
    WHEN 'month' THEN RETURN d + make_interval(months => k);
    WHEN 'week' THEN RETURN d + make_interval(days => 7 * k);
    WHEN 'hour' THEN RETURN d + make_interval(hours => k);
    WHEN 'minute' THEN RETURN d + make_interval(mins => k);
    WHEN 'second' THEN RETURN d + make_interval(secs => k);
    ELSE RETURN d + make_interval(days => k);
  END CASE;
END
$$;
CREATE OR REPLACE FUNCTION dateadd(unit text, n numeric, d text) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $$ SELECT dateadd(unit, n, d::timestamp) $$;

-- datepart: weekday counts Sunday as 1.
CREATE OR REPLACE FUNCTION datepart(unit text, d timestamp) RETURNS integer
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  u text := qx_dateunit(unit);
BEGIN
  IF d IS NULL THEN
    RETURN NULL;
  END IF;
  CASE u
    WHEN 'dayofyear' THEN RETURN extract(doy FROM d)::int;
    WHEN 'weekday' THEN RETURN extract(dow FROM d)::int + 1;
    WHEN 'week' THEN
      RETURN ((d::date - extract(dow FROM d)::int)
            - (date_trunc('year', d)::date - extract(dow FROM date_trunc('year', d))::int)) / 7 + 1;
    ELSE RETURN date_part(u, d)::int;
  END CASE;
END
$$;
CREATE OR REPLACE FUNCTION datepart(unit text, d text) RETURNS integer
LANGUAGE sql IMMUTABLE AS $$ SELECT datepart(unit, d::timestamp) $$;

-- The local date and time, to the second (the stand-alone data files keep no fractions).
CREATE OR REPLACE FUNCTION getdate() RETURNS timestamp
LANGUAGE sql STABLE AS $$ SELECT date_trunc('second', localtimestamp) $$;

CREATE OR REPLACE FUNCTION year(d timestamp) RETURNS integer
LANGUAGE sql IMMUTABLE AS $$ SELECT extract(year FROM d)::int $$;
CREATE OR REPLACE FUNCTION month(d timestamp) RETURNS integer
LANGUAGE sql IMMUTABLE AS $$ SELECT extract(month FROM d)::int $$;
CREATE OR REPLACE FUNCTION day(d timestamp) RETURNS integer
LANGUAGE sql IMMUTABLE AS $$ SELECT extract(day FROM d)::int $$;
CREATE OR REPLACE FUNCTION year(d text) RETURNS integer
LANGUAGE sql IMMUTABLE AS $$ SELECT extract(year FROM d::timestamp)::int $$;
CREATE OR REPLACE FUNCTION month(d text) RETURNS integer
LANGUAGE sql IMMUTABLE AS $$ SELECT extract(month FROM d::timestamp)::int $$;
CREATE OR REPLACE FUNCTION day(d text) RETURNS integer
LANGUAGE sql IMMUTABLE AS $$ SELECT extract(day FROM d::timestamp)::int $$;

-- The length without trailing blanks.
CREATE OR REPLACE FUNCTION len(s text) RETURNS integer
LANGUAGE sql IMMUTABLE AS $$ SELECT length(rtrim(s, ' ')) $$;
CREATE OR REPLACE FUNCTION len(n numeric) RETURNS integer
LANGUAGE sql IMMUTABLE AS $$ SELECT length(n::text) $$;

-- Position of needle in haystack from 1, 0 when absent; letters compare without case.
CREATE OR REPLACE FUNCTION charindex(needle text, haystack text) RETURNS integer
LANGUAGE sql IMMUTABLE AS $$ SELECT strpos(lower(haystack), lower(needle)) $$;
CREATE OR REPLACE FUNCTION charindex(needle text, haystack text, start integer) RETURNS integer
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE
    WHEN start IS NULL OR start <= 1 THEN strpos(lower(haystack), lower(needle))
    WHEN strpos(lower(substr(haystack, start)), lower(needle)) = 0 THEN 0
    ELSE strpos(lower(substr(haystack, start)), lower(needle)) + start - 1
  END
$$;

-- Trimming a number trims its text.
CREATE OR REPLACE FUNCTION ltrim(n numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT n::text $$;
CREATE OR REPLACE FUNCTION rtrim(n numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT n::text $$;

CREATE OR REPLACE FUNCTION space(n integer) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT repeat(' ', n) $$;
CREATE OR REPLACE FUNCTION replicate(s text, n integer) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT repeat(s, n) $$;

CREATE OR REPLACE FUNCTION iif(c boolean, a anycompatible, b anycompatible) RETURNS anycompatible
LANGUAGE sql IMMUTABLE AS $$ SELECT CASE WHEN c THEN a ELSE b END $$;

-- 1 when the text reads as a number, else 0.
CREATE OR REPLACE FUNCTION isnumeric(s text) RETURNS integer
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN btrim(s) ~ '^[+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)([eE][+-]?[0-9]+)?$' THEN 1 ELSE 0 END
$$;

-- "+" joins two texts; a date and a number add or take away days.
CREATE OR REPLACE FUNCTION qx_text_add(a text, b text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT a || b $$;
CREATE OR REPLACE FUNCTION qx_date_add_days(d timestamp, n numeric) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $$ SELECT d + n * interval '1 day' $$;
CREATE OR REPLACE FUNCTION qx_date_sub_days(d timestamp, n numeric) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $$ SELECT d - n * interval '1 day' $$;

DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_operator WHERE oprname = '+'
                 AND oprleft = 'text'::regtype AND oprright = 'text'::regtype) THEN
    CREATE OPERATOR public.+ (LEFTARG = text, RIGHTARG = text, FUNCTION = qx_text_add);
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_operator WHERE oprname = '+'
                 AND oprleft = 'timestamp'::regtype AND oprright = 'numeric'::regtype) THEN
    CREATE OPERATOR public.+ (LEFTARG = timestamp, RIGHTARG = numeric, FUNCTION = qx_date_add_days);
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_operator WHERE oprname = '-'
                 AND oprleft = 'timestamp'::regtype AND oprright = 'numeric'::regtype) THEN
    CREATE OPERATOR public.- (LEFTARG = timestamp, RIGHTARG = numeric, FUNCTION = qx_date_sub_days);
  END IF;
END
$$;

-- Keeps an identity column's counter above the largest key, so that rows given their key by
-- the program (largest + 1) and rows numbered by the table never collide.
CREATE OR REPLACE FUNCTION qx_identity_sync() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  seq text := pg_get_serial_sequence(quote_ident(TG_TABLE_SCHEMA) || '.' || quote_ident(TG_TABLE_NAME), TG_ARGV[0]);
  top bigint;
  cur bigint;
  called boolean;
BEGIN
  IF seq IS NULL THEN
    RETURN NULL;
  END IF;
  EXECUTE format('SELECT max(%I) FROM %I.%I', TG_ARGV[0], TG_TABLE_SCHEMA, TG_TABLE_NAME) INTO top;
  EXECUTE format('SELECT last_value, is_called FROM %s', seq) INTO cur, called;
  IF top > cur OR (top = cur AND NOT called) THEN
    PERFORM setval(seq, top);
  END IF;
  RETURN NULL;
END
$$;
