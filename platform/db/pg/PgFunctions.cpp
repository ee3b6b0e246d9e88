// The practice's functions and collation on the server: the schema "mvx" of the practice's database, made by
// the first workstation that connects and brought to this build's form by the first of a newer build. They
// are the server's form of what the files register on their handles (dialect/JetFunctions.cpp): the same
// conversions, dates, texts and LIKE, so that a translated text gives the same rows on either engine.
#include "platform/db/pg/PgConnection.h"

#include <mutex>
#include <set>

namespace platform::db::detail::pg {

namespace {

// This build's form of the functions: raised whenever they change.
constexpr int kFunctionsVersion = 6;

// One script for a new database and an older one alike, so each statement must bear being run
// again. Functions are replaced in place; the collation and the moment type have no such form and
// are made only when the catalogs lack them, so editing their text here changes nothing where they
// exist. Order counts: the server checks a LANGUAGE sql body when it is created, so mvx.num stands
// after mvx.num_read. A conversion goes through several: mvx.clng('2,5') is not digits alone, so
// mvx.whole reads 2.5 with mvx.num, rounds to the even 2 and checks the range.
const char* const kFunctions = R"sql(
CREATE SCHEMA IF NOT EXISTS mvx;
DO $$ BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_collation c JOIN pg_namespace n ON n.oid = c.collnamespace
                 WHERE n.nspname = 'mvx' AND c.collname = 'jetfr') THEN
    -- Case-blind, accents told apart: ICU's secondary strength, named in ICU's own form of a locale
    -- ("fr-u-ks-level2" is the same collation, but the server opens it three times slower, at the first
    -- comparison of every session).
    CREATE COLLATION mvx.jetfr (provider = icu, locale = 'fr@colStrength=secondary', deterministic = false);
  END IF;
END $$;

-- A date and time as Jet reads them: its parts, and whether it has a date and a time.
DO $$ BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_type t JOIN pg_namespace n ON n.oid = t.typnamespace
                 WHERE n.nspname = 'mvx' AND t.typname = 'moment') THEN
    CREATE TYPE mvx.moment AS (y int, mo int, d int, h int, mi int, s int, has_date boolean, has_time boolean);
  END IF;
END $$;

-- A stored text with its trailing blanks (a text column's value, as the files give it to a function).
CREATE OR REPLACE FUNCTION mvx.raw(v bpchar) RETURNS text LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $f$ SELECT textin(bpcharout(v)) $f$;
CREATE OR REPLACE FUNCTION mvx.raw(v text) RETURNS text LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $f$ SELECT v $f$;

-- A number read as the practice reads one: blanks around, a sign, a decimal comma or point, an exponent;
-- Null for anything else, and for a number no double holds. A text of digits alone (a practitioner's or a
-- patient's number, row after row) is read on the spot; the others by mvx.num_read.
CREATE OR REPLACE FUNCTION mvx.num_read(t text) RETURNS float8 LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $f$
DECLARE m text[]; n numeric;
BEGIN
  IF t IS NULL THEN RETURN NULL; END IF;
  m := regexp_match(t, '^\s*([+-]?)([0-9]*)([.,]?)([0-9]*)(?:[eE]([+-]?[0-9]+))?\s*$');
  IF m IS NULL OR (m[2] = '' AND m[4] = '') OR (m[3] <> '' AND m[2] = '' AND m[4] = '') THEN RETURN NULL; END IF;
  IF m[5] IS NULL THEN
    RETURN (m[1] || coalesce(nullif(m[2], ''), '0') || '.' || coalesce(nullif(m[4], ''), '0'))::float8;
  END IF;
  IF abs(m[5]::numeric) > 100000 THEN RETURN CASE WHEN m[5]::numeric < 0 THEN 0 ELSE NULL END; END IF;
  n := (m[1] || coalesce(nullif(m[2], ''), '0') || '.' || coalesce(nullif(m[4], ''), '0') || 'e' || m[5])::numeric;
  IF abs(n) > 1.7976931348623157e308 THEN RETURN NULL; END IF;
  RETURN n::float8;
END $f$;

CREATE OR REPLACE FUNCTION mvx.num(t text) RETURNS float8 LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $f$ SELECT CASE WHEN octet_length(t) BETWEEN 1 AND 15 AND octet_length(ltrim(t, '0123456789')) = 0
                     THEN t::float8 ELSE mvx.num_read(t) END $f$;

-- True for a text that reads as a number beyond any double (1e400).
CREATE OR REPLACE FUNCTION mvx.beyond(t text) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$
  SELECT t ~ '^\s*[+-]?([0-9]+[.,]?[0-9]*|[.,][0-9]+)[eE][+-]?[0-9]+\s*$' AND mvx.num(t) IS NULL
$f$;

CREATE OR REPLACE FUNCTION mvx.cdbl(t text) RETURNS float8 LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $f$ SELECT mvx.num(t) $f$;
CREATE OR REPLACE FUNCTION mvx.cdbl(v float8) RETURNS float8 LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $f$ SELECT v $f$;

-- An error of the expression service, read back by the database layer as its number.
CREATE OR REPLACE FUNCTION mvx.fail(number int, name text DEFAULT '') RETURNS void LANGUAGE plpgsql IMMUTABLE AS $f$
BEGIN
  RAISE EXCEPTION USING ERRCODE = 'MV000', MESSAGE = 'MVX|' || number || '|' || coalesce(name, '');
END $f$;

-- A value its column refuses, written by a statement: refused for each row the statement writes, none when it
-- writes no row. The message is the layer's form ("MVX|number|name[|width]").
CREATE OR REPLACE FUNCTION mvx.refused(message text) RETURNS text LANGUAGE plpgsql VOLATILE AS $f$
BEGIN
  RAISE EXCEPTION USING ERRCODE = 'MV000', MESSAGE = message;
END $f$;

-- CLng, CInt: halves to the even neighbour; a text that is no number is a type mismatch (13), a number
-- beyond the type an overflow (6).
CREATE OR REPLACE FUNCTION mvx.whole(v float8, lo float8, hi float8) RETURNS int LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $f$
DECLARE r float8;
BEGIN
  IF v IS NULL THEN RETURN NULL; END IF;
  r := round(v);
  IF r <> r OR r < lo OR r > hi THEN PERFORM mvx.fail(6); END IF;
  RETURN r::int;
END $f$;
CREATE OR REPLACE FUNCTION mvx.whole(t text, lo float8, hi float8) RETURNS int LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $f$
DECLARE d float8;
BEGIN
  IF t IS NULL THEN RETURN NULL; END IF;
  d := mvx.num(t);
  IF d IS NULL THEN
    IF mvx.beyond(t) THEN PERFORM mvx.fail(6); END IF;
    PERFORM mvx.fail(13);
  END IF;
  RETURN mvx.whole(d, lo, hi);
END $f$;
CREATE OR REPLACE FUNCTION mvx.clng(v float8) RETURNS int LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $f$ SELECT mvx.whole(v, -2147483648, 2147483647) $f$;
-- A text of one to nine digits alone is read on the spot (a trim is half the cost of a pattern, row after row).
CREATE OR REPLACE FUNCTION mvx.clng(t text) RETURNS int LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $f$ SELECT CASE WHEN octet_length(t) BETWEEN 1 AND 9 AND octet_length(ltrim(t, '0123456789')) = 0 THEN t::int
                     ELSE mvx.whole(t, -2147483648, 2147483647) END $f$;
CREATE OR REPLACE FUNCTION mvx.cint(v float8) RETURNS int LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $f$ SELECT mvx.whole(v, -32768, 32767) $f$;
CREATE OR REPLACE FUNCTION mvx.cint(t text) RETURNS int LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $f$ SELECT CASE WHEN octet_length(t) BETWEEN 1 AND 4 AND octet_length(ltrim(t, '0123456789')) = 0 THEN t::int
                     ELSE mvx.whole(t, -32768, 32767) END $f$;

-- Amounts: ten-thousandths, as a currency column holds them, and back.
CREATE OR REPLACE FUNCTION mvx.units(v float8) RETURNS bigint LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $f$
BEGIN
  IF v IS NULL THEN RETURN NULL; END IF;
  IF NOT (abs(v) < 922337203685477.5807) THEN PERFORM mvx.fail(6); END IF;
  RETURN round(v * 10000)::bigint;
END $f$;
CREATE OR REPLACE FUNCTION mvx.amount(u bigint) RETURNS float8 LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $f$ SELECT u::float8 / 10000 $f$;
CREATE OR REPLACE FUNCTION mvx.amount(u numeric) RETURNS float8 LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $f$ SELECT (u / 10000)::float8 $f$;
CREATE OR REPLACE FUNCTION mvx.amount(u float8) RETURNS float8 LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $f$ SELECT u / 10000 $f$;

-- A text's width as Jet counts it: UTF-16 units, trailing blanks included.
CREATE OR REPLACE FUNCTION mvx.width(v text) RETURNS int LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $f$ SELECT char_length(v) + regexp_count(v, '[\U00010000-\U0010FFFF]') $f$;
-- The width check of a text column: true, or the error that names the column and its width.
CREATE OR REPLACE FUNCTION mvx.fits(v bpchar, n int, field text) RETURNS boolean LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $f$
BEGIN
  IF v IS NULL OR octet_length(v) <= n OR mvx.width(textin(bpcharout(v))) <= n THEN RETURN true; END IF;
  RAISE EXCEPTION USING ERRCODE = 'MV000', MESSAGE = 'MVX|3163|' || field || '|' || n;
END $f$;

-- CStr under the French settings: up to 15 significant digits, a decimal comma.
CREATE OR REPLACE FUNCTION mvx.g15(v float8) RETURNS text LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $f$
DECLARE n numeric; e int; m text;
BEGIN
  IF v IS NULL THEN RETURN NULL; END IF;
  IF v = 0 THEN RETURN '0'; END IF;
  IF v <> v THEN RETURN 'nan'; END IF;
  IF v = 'Infinity'::float8 THEN RETURN 'inf'; END IF;
  IF v = '-Infinity'::float8 THEN RETURN '-inf'; END IF;
  n := v::numeric;  -- 15 significant digits, as %.15g rounds
  e := floor(log(abs(n)));
  IF e < -4 OR e >= 15 THEN
    m := trim_scale(round(n / power(10::numeric, e), 14))::text;
    IF abs(m::numeric) >= 10 THEN e := e + 1; m := trim_scale(round(n / power(10::numeric, e), 14))::text; END IF;
    RETURN m || 'e' || CASE WHEN e < 0 THEN '-' ELSE '+' END || lpad(abs(e)::text, 2, '0');
  END IF;
  RETURN trim_scale(n)::text;
END $f$;
CREATE OR REPLACE FUNCTION mvx.cstr(v float8) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $f$ SELECT replace(mvx.g15(v), '.', ',') $f$;
CREATE OR REPLACE FUNCTION mvx.cstr(t text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $f$ SELECT t $f$;

-- A count argument (Left, Mid...): rounded, Null when missing or negative.
CREATE OR REPLACE FUNCTION mvx.count_of(v float8) RETURNS int LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $f$ SELECT CASE WHEN v IS NULL OR v <> v OR round(v) < 0 OR round(v) > 2147483647 THEN NULL ELSE round(v)::int END $f$;

CREATE OR REPLACE FUNCTION mvx.ucase(t text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $f$ SELECT upper(t COLLATE "und-x-icu") $f$;
CREATE OR REPLACE FUNCTION mvx.lcase(t text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $f$ SELECT lower(t COLLATE "und-x-icu") $f$;
CREATE OR REPLACE FUNCTION mvx."left"(t text, n float8) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $f$ SELECT CASE WHEN t IS NULL OR mvx.count_of(n) IS NULL THEN NULL ELSE left(t, mvx.count_of(n)) END $f$;
CREATE OR REPLACE FUNCTION mvx."right"(t text, n float8) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $f$ SELECT CASE WHEN t IS NULL OR mvx.count_of(n) IS NULL THEN NULL ELSE right(t, mvx.count_of(n)) END $f$;
CREATE OR REPLACE FUNCTION mvx.mid(t text, start float8) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $f$ SELECT CASE WHEN t IS NULL OR coalesce(mvx.count_of(start), 0) < 1 THEN NULL
                     ELSE substr(t, mvx.count_of(start)) END $f$;
CREATE OR REPLACE FUNCTION mvx.mid(t text, start float8, n float8) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $f$ SELECT CASE WHEN t IS NULL OR coalesce(mvx.count_of(start), 0) < 1 OR mvx.count_of(n) IS NULL THEN NULL
                     ELSE substr(t, mvx.count_of(start), mvx.count_of(n)) END $f$;
CREATE OR REPLACE FUNCTION mvx.len(t text) RETURNS int LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $f$ SELECT mvx.width(t) $f$;
CREATE OR REPLACE FUNCTION mvx.trim(t text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $f$ SELECT btrim(t, ' ') $f$;
CREATE OR REPLACE FUNCTION mvx.ltrim(t text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $f$ SELECT ltrim(t, ' ') $f$;
CREATE OR REPLACE FUNCTION mvx.rtrim(t text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $f$ SELECT rtrim(t, ' ') $f$;

-- InStr([start,] text, sought[, compare]): 1-based, 0 when absent; compare 0 exact, otherwise case-blind.
CREATE OR REPLACE FUNCTION mvx.instr(start float8, t text, sought text, compare float8 DEFAULT 1) RETURNS int
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $f$
DECLARE k int; p int;
BEGIN
  k := mvx.count_of(start);
  IF k IS NULL OR k < 1 THEN RETURN NULL; END IF;
  IF t IS NULL OR sought IS NULL THEN RETURN NULL; END IF;
  IF k > char_length(t) + 1 THEN RETURN 0; END IF;
  IF coalesce(compare, 1) = 0 THEN
    p := strpos(substr(t, k), sought);
  ELSE
    p := strpos(lower(substr(t, k) COLLATE "und-x-icu"), lower(sought COLLATE "und-x-icu"));
  END IF;
  RETURN CASE WHEN p = 0 THEN 0 ELSE k - 1 + p END;
END $f$;
CREATE OR REPLACE FUNCTION mvx.instr(t text, sought text) RETURNS int LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $f$ SELECT mvx.instr(1::float8, t, sought, 1::float8) $f$;

CREATE OR REPLACE FUNCTION mvx."int"(v float8) RETURNS float8 LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$ SELECT floor(v) $f$;
CREATE OR REPLACE FUNCTION mvx.fix(v float8) RETURNS float8 LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$ SELECT trunc(v) $f$;
CREATE OR REPLACE FUNCTION mvx.round(v float8, places float8 DEFAULT 0) RETURNS float8 LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $f$ SELECT round(v * power(10::float8, coalesce(mvx.count_of(places), 0)))
                / power(10::float8, coalesce(mvx.count_of(places), 0)) $f$;

-- Val: the number at the start of a text, blanks skipped, a point as the decimal separator; 0 when none.
CREATE OR REPLACE FUNCTION mvx.val(t text) RETURNS float8 LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $f$
DECLARE digits text := ''; c text; point boolean := false; ex boolean := false; i int;
BEGIN
  IF t IS NULL THEN RETURN NULL; END IF;
  FOR i IN 1 .. char_length(t) LOOP
    c := substr(t, i, 1);
    IF c = ' ' OR c = E'\t' THEN CONTINUE; END IF;
    IF c ~ '^[0-9]$' THEN digits := digits || c; CONTINUE; END IF;
    IF (c = '-' OR c = '+') AND (digits = '' OR right(digits, 1) = 'e') THEN digits := digits || c; CONTINUE; END IF;
    IF c = '.' AND NOT point AND NOT ex THEN point := true; digits := digits || c; CONTINUE; END IF;
    IF (c = 'e' OR c = 'E') AND NOT ex AND digits <> '' THEN ex := true; digits := digits || 'e'; CONTINUE; END IF;
    EXIT;
  END LOOP;
  WHILE digits <> '' AND right(digits, 1) !~ '[0-9.]' LOOP digits := left(digits, -1); END LOOP;
  IF digits !~ '[0-9]' THEN RETURN 0; END IF;
  IF digits ~ '^[+-]?[0-9]*\.?[0-9]*(e[+-]?[0-9]+)?$' THEN RETURN digits::float8; END IF;
  RETURN 0;
END $f$;

-- Dates and times: read from the texts Jet reads (day first, or year first), from a serial number, and
-- written in their one stored form.
CREATE OR REPLACE FUNCTION mvx.valid_day(y int, m int, d int) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$
  SELECT y <> 0 AND m BETWEEN 1 AND 12 AND d >= 1 AND d <= CASE
    WHEN m IN (1, 3, 5, 7, 8, 10, 12) THEN 31 WHEN m IN (4, 6, 9, 11) THEN 30
    WHEN (y % 4 = 0 AND y % 100 <> 0) OR y % 400 = 0 THEN 29 ELSE 28 END
$f$;
CREATE OR REPLACE FUNCTION mvx.read_moment(text_in text) RETURNS mvx.moment LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $f$
DECLARE t text; colon int; start int; dpart text; tpart text; f text[]; v mvx.moment;
        a int; b int; c int; ampm int := 0; parts text[]; h int; mi int; s int;
BEGIN
  v := ROW(1899, 12, 30, 0, 0, 0, false, false)::mvx.moment;
  t := btrim(text_in, E' \t\r\n');
  IF t IS NULL OR t = '' THEN RETURN NULL; END IF;
  colon := strpos(t, ':');
  IF colon = 0 THEN dpart := t; tpart := NULL;
  ELSE
    start := colon;
    WHILE start > 1 AND substr(t, start - 1, 1) !~ '\s' LOOP start := start - 1; END LOOP;
    dpart := btrim(left(t, start - 1), E' \t\r\n');
    tpart := substr(t, start);
  END IF;
  IF dpart <> '' THEN
    IF dpart ~ '[^0-9/.\s-]' THEN RETURN NULL; END IF;
    f := regexp_split_to_array(btrim(regexp_replace(dpart, '[/.\s-]+', ' ', 'g')), ' ');
    IF array_length(f, 1) <> 3 OR f[1] = '' THEN RETURN NULL; END IF;
    a := f[1]::int; b := f[2]::int; c := f[3]::int;
    IF char_length(f[1]) = 4 THEN v.y := a; v.mo := b; v.d := c;
    ELSE
      v.y := CASE WHEN char_length(f[3]) <= 2 THEN CASE WHEN c < 30 THEN 2000 + c ELSE 1900 + c END ELSE c END;
      v.mo := b; v.d := a;
    END IF;
    IF NOT mvx.valid_day(v.y, v.mo, v.d) THEN RETURN NULL; END IF;
    v.has_date := true;
  END IF;
  IF tpart IS NULL THEN RETURN v; END IF;
  tpart := btrim(tpart, E' \t\r\n');
  IF upper(right(tpart, 2)) = 'AM' THEN ampm := 1; tpart := left(tpart, -2);
  ELSIF upper(right(tpart, 2)) = 'PM' THEN ampm := 2; tpart := left(tpart, -2); END IF;
  parts := string_to_array(btrim(tpart, E' \t\r\n'), ':');
  IF array_length(parts, 1) NOT BETWEEN 2 AND 3 THEN RETURN NULL; END IF;
  FOR a IN 1 .. array_length(parts, 1) LOOP
    IF parts[a] !~ '^[0-9]{1,2}$' THEN RETURN NULL; END IF;
  END LOOP;
  h := parts[1]::int; mi := parts[2]::int; s := CASE WHEN array_length(parts, 1) = 3 THEN parts[3]::int ELSE 0 END;
  IF ampm > 0 THEN
    IF h < 1 OR h > 12 THEN RETURN NULL; END IF;
    IF ampm = 1 AND h = 12 THEN h := 0; END IF;
    IF ampm = 2 AND h <> 12 THEN h := h + 12; END IF;
  END IF;
  IF h > 23 OR mi > 59 OR s > 59 THEN RETURN NULL; END IF;
  v.h := h; v.mi := mi; v.s := s; v.has_time := true;
  RETURN v;
END $f$;
CREATE OR REPLACE FUNCTION mvx.serial(v mvx.moment) RETURNS float8 LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$
  SELECT CASE WHEN v IS NULL THEN NULL ELSE
    (CASE WHEN v.has_date THEN (make_date(v.y, v.mo, v.d) - date '1899-12-30')::float8 ELSE 0 END) +
    (CASE WHEN v.has_date AND make_date(v.y, v.mo, v.d) < date '1899-12-30' THEN -1 ELSE 1 END) *
    ((v.h * 3600 + v.mi * 60 + v.s)::float8 / 86400) END
$f$;
CREATE OR REPLACE FUNCTION mvx.from_serial(x float8) RETURNS mvx.moment LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $f$
DECLARE whole float8; frac float8; secs bigint; day date; v mvx.moment;
BEGIN
  IF x IS NULL OR x <> x OR abs(x) > 3e6 THEN RETURN NULL; END IF;
  whole := trunc(x);
  frac := abs(x - whole);
  secs := CASE WHEN frac * 86400 - floor(frac * 86400) = 0.5 THEN ceil(frac * 86400) ELSE round(frac * 86400) END;
  IF secs >= 86400 THEN secs := secs - 86400; whole := whole + CASE WHEN x < 0 THEN -1 ELSE 1 END; END IF;
  day := date '1899-12-30' + whole::int;
  v := ROW(extract(year FROM day)::int, extract(month FROM day)::int, extract(day FROM day)::int,
           (secs / 3600)::int, (secs / 60 % 60)::int, (secs % 60)::int, whole <> 0, false)::mvx.moment;
  v.has_time := secs <> 0 OR NOT v.has_date;
  RETURN v;
END $f$;
CREATE OR REPLACE FUNCTION mvx.stored(v mvx.moment) RETURNS text LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $f$
DECLARE d text; t text; show_time boolean;
BEGIN
  IF v IS NULL THEN RETURN NULL; END IF;
  d := lpad(v.d::text, 2, '0') || '/' || lpad(v.mo::text, 2, '0') || '/' || lpad(v.y::text, 4, '0');
  t := lpad(v.h::text, 2, '0') || ':' || lpad(v.mi::text, 2, '0') || ':' || lpad(v.s::text, 2, '0');
  show_time := v.has_time AND (NOT v.has_date OR v.h <> 0 OR v.mi <> 0 OR v.s <> 0);
  IF v.has_date AND show_time AND v.y = 1899 AND v.mo = 12 AND v.d = 30 THEN RETURN t; END IF;
  IF v.has_date AND show_time THEN RETURN d || ' ' || t; END IF;
  IF v.has_date THEN RETURN d; END IF;
  RETURN t;
END $f$;
CREATE OR REPLACE FUNCTION mvx.moment_of(t text) RETURNS mvx.moment LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $f$ SELECT mvx.read_moment(t) $f$;
CREATE OR REPLACE FUNCTION mvx.moment_of(x float8) RETURNS mvx.moment LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $f$ SELECT mvx.from_serial(x) $f$;
CREATE OR REPLACE FUNCTION mvx.cdate(t text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $f$ SELECT mvx.stored(mvx.read_moment(t)) $f$;
CREATE OR REPLACE FUNCTION mvx.cdate(x float8) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $f$ SELECT mvx.stored(mvx.from_serial(x)) $f$;
CREATE OR REPLACE FUNCTION mvx.datenum(t text) RETURNS float8 LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $f$ SELECT mvx.serial(mvx.read_moment(t)) $f$;
CREATE OR REPLACE FUNCTION mvx.datenum(x float8) RETURNS float8 LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $f$ SELECT mvx.serial(mvx.from_serial(x)) $f$;
CREATE OR REPLACE FUNCTION mvx.year(t text) RETURNS int LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$ SELECT (mvx.read_moment(t)).y $f$;
CREATE OR REPLACE FUNCTION mvx.year(x float8) RETURNS int LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$ SELECT (mvx.from_serial(x)).y $f$;
CREATE OR REPLACE FUNCTION mvx.month(t text) RETURNS int LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$ SELECT (mvx.read_moment(t)).mo $f$;
CREATE OR REPLACE FUNCTION mvx.month(x float8) RETURNS int LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$ SELECT (mvx.from_serial(x)).mo $f$;
CREATE OR REPLACE FUNCTION mvx.day(t text) RETURNS int LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$ SELECT (mvx.read_moment(t)).d $f$;
CREATE OR REPLACE FUNCTION mvx.day(x float8) RETURNS int LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$ SELECT (mvx.from_serial(x)).d $f$;
CREATE OR REPLACE FUNCTION mvx.hour(t text) RETURNS int LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$ SELECT (mvx.read_moment(t)).h $f$;
CREATE OR REPLACE FUNCTION mvx.hour(x float8) RETURNS int LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$ SELECT (mvx.from_serial(x)).h $f$;
CREATE OR REPLACE FUNCTION mvx.minute(t text) RETURNS int LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$ SELECT (mvx.read_moment(t)).mi $f$;
CREATE OR REPLACE FUNCTION mvx.minute(x float8) RETURNS int LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$ SELECT (mvx.from_serial(x)).mi $f$;
CREATE OR REPLACE FUNCTION mvx.second(t text) RETURNS int LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$ SELECT (mvx.read_moment(t)).s $f$;
CREATE OR REPLACE FUNCTION mvx.second(x float8) RETURNS int LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$ SELECT (mvx.from_serial(x)).s $f$;

-- Now, Date, Time: the workstation's clock (the session's time zone is the workstation's).
CREATE OR REPLACE FUNCTION mvx.now_moment(with_date boolean, with_time boolean) RETURNS mvx.moment LANGUAGE sql VOLATILE AS $f$
  SELECT ROW(extract(year FROM t)::int, extract(month FROM t)::int, extract(day FROM t)::int,
             extract(hour FROM t)::int, extract(minute FROM t)::int, floor(extract(second FROM t))::int,
             with_date, with_time)::mvx.moment
  FROM (SELECT clock_timestamp()::timestamp AS t) n
$f$;
CREATE OR REPLACE FUNCTION mvx.now() RETURNS text LANGUAGE sql VOLATILE AS $f$ SELECT mvx.stored(mvx.now_moment(true, true)) $f$;
CREATE OR REPLACE FUNCTION mvx.date() RETURNS text LANGUAGE sql VOLATILE AS $f$ SELECT mvx.stored(mvx.now_moment(true, false)) $f$;
CREATE OR REPLACE FUNCTION mvx.time() RETURNS text LANGUAGE sql VOLATILE AS $f$ SELECT mvx.stored(mvx.now_moment(false, true)) $f$;

-- Str: a number with a leading blank when positive and a point; a stored date or time in full.
CREATE OR REPLACE FUNCTION mvx.str(v float8) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $f$ SELECT CASE WHEN v IS NULL THEN NULL WHEN v >= 0 THEN ' ' || mvx.g15(v) ELSE mvx.g15(v) END $f$;
CREATE OR REPLACE FUNCTION mvx.str(t text) RETURNS text LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $f$
DECLARE d text;
BEGIN
  IF t IS NULL THEN RETURN NULL; END IF;
  IF strpos(t, ':') > 0 OR strpos(t, '/') > 0 THEN
    d := mvx.stored(mvx.read_moment(t));
    IF d IS NOT NULL THEN RETURN d; END IF;
  END IF;
  IF mvx.num(t) IS NOT NULL THEN RETURN mvx.str(mvx.num(t)); END IF;
  RETURN t;
END $f$;

-- Format under the French settings: dates by their parts, numbers by their placeholders.
CREATE OR REPLACE FUNCTION mvx.format_date(v mvx.moment, fmt text) RETURNS text LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $f$
DECLARE res text := ''; n int := char_length(fmt); i int := 1; j int; k int; c text; lc text; len int; q int;
        minutes boolean; last_hour boolean := false; dow int;
        short_days text[] := ARRAY['lun.', 'mar.', 'mer.', 'jeu.', 'ven.', 'sam.', 'dim.'];
        long_days text[] := ARRAY['lundi', 'mardi', 'mercredi', 'jeudi', 'vendredi', 'samedi', 'dimanche'];
        short_months text[] := ARRAY['janv.', 'févr.', 'mars', 'avr.', 'mai', 'juin', 'juil.', 'août', 'sept.', 'oct.', 'nov.', 'déc.'];
        long_months text[] := ARRAY['janvier', 'février', 'mars', 'avril', 'mai', 'juin', 'juillet', 'août', 'septembre', 'octobre', 'novembre', 'décembre'];
BEGIN
  dow := extract(isodow FROM make_date(v.y, v.mo, v.d))::int;
  WHILE i <= n LOOP
    c := substr(fmt, i, 1);
    IF c = '"' THEN
      q := strpos(substr(fmt, i + 1), '"');
      IF q = 0 THEN res := res || substr(fmt, i + 1); EXIT; END IF;
      res := res || substr(fmt, i + 1, q - 1);
      i := i + q + 1;
      CONTINUE;
    END IF;
    IF c = '\' AND i < n THEN res := res || substr(fmt, i + 1, 1); i := i + 2; CONTINUE; END IF;
    lc := lower(c);
    IF strpos('dmyhns', lc) > 0 THEN
      j := i;
      WHILE j <= n AND lower(substr(fmt, j, 1)) = lc LOOP j := j + 1; END LOOP;
      len := j - i;
      minutes := lc = 'm' AND len <= 2 AND last_hour;
      IF lc = 'm' AND len <= 2 AND NOT minutes THEN
        k := j;
        WHILE k <= n AND strpos('dmyhns', lower(substr(fmt, k, 1))) = 0 LOOP k := k + 1; END LOOP;
        minutes := k <= n AND lower(substr(fmt, k, 1)) = 's';
      END IF;
      IF lc = 'd' THEN
        res := res || CASE len WHEN 1 THEN v.d::text WHEN 2 THEN lpad(v.d::text, 2, '0')
                               WHEN 3 THEN short_days[dow] ELSE long_days[dow] END;
      ELSIF lc = 'm' THEN
        IF minutes THEN res := res || CASE WHEN len = 1 THEN v.mi::text ELSE lpad(v.mi::text, 2, '0') END;
        ELSE res := res || CASE len WHEN 1 THEN v.mo::text WHEN 2 THEN lpad(v.mo::text, 2, '0')
                                    WHEN 3 THEN short_months[v.mo] ELSE long_months[v.mo] END;
        END IF;
      ELSIF lc = 'y' THEN res := res || CASE WHEN len <= 2 THEN lpad((v.y % 100)::text, 2, '0') ELSE v.y::text END;
      ELSIF lc = 'h' THEN res := res || CASE WHEN len = 1 THEN v.h::text ELSE lpad(v.h::text, 2, '0') END;
      ELSIF lc = 'n' THEN res := res || CASE WHEN len = 1 THEN v.mi::text ELSE lpad(v.mi::text, 2, '0') END;
      ELSIF lc = 's' THEN res := res || CASE WHEN len = 1 THEN v.s::text ELSE lpad(v.s::text, 2, '0') END;
      END IF;
      last_hour := lc = 'h';
      i := j;
      CONTINUE;
    END IF;
    res := res || c;
    i := i + 1;
  END LOOP;
  RETURN res;
END $f$;
CREATE OR REPLACE FUNCTION mvx.format_number(v0 float8, fmt0 text) RETURNS text LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $f$
DECLARE v float8 := v0; fmt text; sections text[]; i_first int := 0; i_last int := 0; i int; prefix text; suffix text;
        body text; dot int; ip text; dp text; grp boolean; min_int int; min_dec int; max_dec int; neg boolean;
        digits text; p int; res text;
BEGIN
  sections := string_to_array(fmt0, ';');
  IF v < 0 AND array_length(sections, 1) >= 2 AND sections[2] <> '' THEN fmt := sections[2]; v := -v;
  ELSIF v = 0 AND array_length(sections, 1) >= 3 AND sections[3] <> '' THEN fmt := sections[3];
  ELSE fmt := sections[1]; END IF;
  FOR i IN 1 .. char_length(fmt) LOOP
    IF strpos('0#.,', substr(fmt, i, 1)) > 0 THEN
      IF i_first = 0 THEN i_first := i; END IF;
      i_last := i;
    END IF;
  END LOOP;
  IF i_first = 0 THEN RETURN fmt; END IF;
  prefix := left(fmt, i_first - 1); suffix := substr(fmt, i_last + 1); body := substr(fmt, i_first, i_last - i_first + 1);
  IF strpos(prefix, '%') > 0 OR strpos(suffix, '%') > 0 THEN v := v * 100; END IF;
  prefix := replace(prefix, '"', ''); suffix := replace(suffix, '"', '');
  dot := strpos(body, '.');
  ip := CASE WHEN dot = 0 THEN body ELSE left(body, dot - 1) END;
  dp := CASE WHEN dot = 0 THEN '' ELSE substr(body, dot + 1) END;
  grp := strpos(ip, ',') > 0;
  min_int := char_length(ip) - char_length(replace(ip, '0', ''));
  min_dec := char_length(dp) - char_length(replace(dp, '0', ''));
  max_dec := min_dec + char_length(dp) - char_length(replace(dp, '#', ''));
  neg := v < 0;
  digits := round(abs(v)::numeric, max_dec)::text;
  p := strpos(digits, '.');
  IF p > 0 THEN ip := left(digits, p - 1); dp := substr(digits, p + 1); ELSE ip := digits; dp := ''; END IF;
  WHILE char_length(dp) > min_dec AND right(dp, 1) = '0' LOOP dp := left(dp, -1); END LOOP;
  IF ip = '0' AND min_int = 0 THEN ip := ''; END IF;
  ip := lpad(ip, greatest(min_int, char_length(ip)), '0');
  IF grp THEN
    i := char_length(ip) - 3;
    WHILE i > 0 LOOP ip := left(ip, i) || ' ' || substr(ip, i + 1); i := i - 3; END LOOP;
  END IF;
  res := ip;
  IF dp <> '' THEN res := res || ',' || dp; END IF;
  RETURN prefix || CASE WHEN neg THEN '-' ELSE '' END || res || suffix;
END $f$;
CREATE OR REPLACE FUNCTION mvx.format_any(t text, x float8, fmt0 text) RETURNS text LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $f$
DECLARE fmt text := fmt0; named text; v mvx.moment; number float8;
BEGIN
  IF t IS NULL AND x IS NULL THEN RETURN NULL; END IF;
  IF fmt IS NULL THEN RETURN coalesce(t, mvx.cstr(x)); END IF;
  named := lower(fmt);
  IF named = 'short date' THEN fmt := 'dd/mm/yyyy';
  ELSIF named = 'long date' THEN fmt := 'dddd d mmmm yyyy';
  ELSIF named = 'short time' THEN fmt := 'hh:nn';
  ELSIF named = 'long time' THEN fmt := 'hh:nn:ss';
  ELSIF named = 'fixed' THEN fmt := '0.00';
  ELSIF named = 'standard' THEN fmt := '#,##0.00';
  ELSIF named = 'general number' THEN RETURN coalesce(t, mvx.cstr(x));
  ELSIF named = 'percent' THEN fmt := '0.00%';
  END IF;
  IF fmt ~ '[dmyhnsDMYHNS]' AND fmt !~ '[0#]' THEN
    v := CASE WHEN t IS NULL THEN mvx.from_serial(x) ELSE mvx.read_moment(t) END;
    IF v IS NULL THEN RETURN coalesce(t, mvx.cstr(x)); END IF;
    RETURN mvx.format_date(v, fmt);
  END IF;
  number := coalesce(x, mvx.num(t));
  IF number IS NULL THEN RETURN coalesce(t, mvx.cstr(x)); END IF;
  RETURN mvx.format_number(number, fmt);
END $f$;
CREATE OR REPLACE FUNCTION mvx.format(t text, fmt text DEFAULT NULL) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $f$ SELECT mvx.format_any(t, NULL, fmt) $f$;
CREATE OR REPLACE FUNCTION mvx.format(x float8, fmt text DEFAULT NULL) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $f$ SELECT mvx.format_any(NULL, x, fmt) $f$;

-- LIKE in its two wildcard styles (DAO: * ? # [list] [!list]; ADO: % _ [list] [^list]), case-blind, trailing
-- blanks ignored on both sides: the pattern as a regular expression (Null for a Null pattern), matched in
-- Unicode's case folding.
CREATE OR REPLACE FUNCTION mvx.like_pattern(p0 text, ado boolean) RETURNS text LANGUAGE plpgsql IMMUTABLE STRICT
  PARALLEL SAFE AS $f$
DECLARE p text := normalize(p0, NFC); n int; i int := 1; c text; res text := ''; q int; j int; set_text text;
        many boolean := false;
BEGIN
  n := char_length(p);
  -- Trailing blanks of the pattern count for nothing, as those of the value.
  WHILE n > 0 AND substr(p, n, 1) = ' ' LOOP n := n - 1; END LOOP;
  p := left(p, n);
  WHILE i <= n LOOP
    c := substr(p, i, 1);
    IF (ado AND c = '%') OR (NOT ado AND c = '*') THEN
      IF NOT many THEN res := res || '.*'; END IF;
      many := true; i := i + 1; CONTINUE;
    END IF;
    many := false;
    IF (ado AND c = '_') OR (NOT ado AND c = '?') THEN res := res || '.';
    ELSIF NOT ado AND c = '#' THEN res := res || '[0-9]';
    ELSIF c = '[' AND strpos(substr(p, i + 1), ']') > 0 THEN
      q := i + strpos(substr(p, i + 1), ']');
      j := i + 1;
      set_text := '';
      IF j < q AND (substr(p, j, 1) = '!' OR (ado AND substr(p, j, 1) = '^')) THEN set_text := '^'; j := j + 1; END IF;
      WHILE j < q LOOP
        IF j + 2 < q AND substr(p, j + 1, 1) = '-' THEN
          set_text := set_text || regexp_replace(substr(p, j, 1), '([\\\]\[^-])', '\\\1', 'g') || '-' ||
                      regexp_replace(substr(p, j + 2, 1), '([\\\]\[^-])', '\\\1', 'g');
          j := j + 3;
        ELSE
          set_text := set_text || regexp_replace(substr(p, j, 1), '([\\\]\[^-])', '\\\1', 'g');
          j := j + 1;
        END IF;
      END LOOP;
      IF set_text = '' THEN res := res || '[^\s\S]'; ELSIF set_text = '^' THEN res := res || '[\s\S]';
      ELSE res := res || '[' || set_text || ']'; END IF;
      i := q;
    ELSE
      res := res || regexp_replace(c, '([.^$*+?()\[\]{}|\\-])', '\\\1', 'g');
    END IF;
    i := i + 1;
  END LOOP;
  RETURN '^' || res || '$';
END $f$;
-- A value matched with a pattern's regular expression; Null when either is. A statement whose pattern is a bound
-- value gives it as a sub-select of mvx.like_pattern, which the server runs once for the statement: a kept plan
-- would otherwise make the expression again for each row it reads. A value of ASCII alone is composed as it is:
-- only the others are normalized.
CREATE OR REPLACE FUNCTION mvx.like_match(v text, re text) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$
  SELECT rtrim(CASE WHEN octet_length(v) = char_length(v) THEN v ELSE normalize(v, NFC) END, ' ') COLLATE "und-x-icu"
         ~* re
$f$;
CREATE OR REPLACE FUNCTION mvx.jet_like(v text, p text, ado boolean) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$
  SELECT mvx.like_match(v, mvx.like_pattern(p, ado))
$f$;

-- Counters: a row written without its counter gets the next number; one written with a number of its own
-- moves the counter past it, so that no number is ever given twice.
CREATE OR REPLACE FUNCTION mvx.counter_past(seq regclass, v bigint) RETURNS void LANGUAGE plpgsql AS $f$
DECLARE lv bigint; called boolean;
BEGIN
  PERFORM pg_advisory_xact_lock(1297504256, seq::oid::int);
  EXECUTE format('SELECT last_value, is_called FROM %s', seq) INTO lv, called;
  IF v > lv OR (NOT called AND v >= lv) THEN PERFORM setval(seq, v); END IF;
END $f$;

CREATE OR REPLACE FUNCTION mvx.version() RETURNS int LANGUAGE sql IMMUTABLE AS $f$ SELECT @VERSION@ $f$;
)sql";

}  // namespace

// Works in three steps: the process's own memory of databases seen ready, then one question to the
// server, then the whole script in a transaction. It must be called with no transaction open on
// `c`: a failed question would spoil the caller's transaction, and the BEGIN and COMMIT below
// would end it early. On return the functions are there in this build's form or a newer one;
// otherwise an error is raised and the database is not remembered, so the next call starts over.
// Connection::practiceReady is not set here.
void ensurePracticeFunctions(Connection& c) {
    // Guards `ready` alone, not the work on the server. Two threads with a new connection each may
    // therefore both ask for the version and both run the script; the server's lock puts those
    // runs one after the other, and the second replaces the functions with the same ones. The
    // language makes the first initialization of both statics safe between threads.
    static std::mutex m;
    // Entries stay until the process ends, and nothing outside this function can reach them. A
    // database whose schema "mvx" is dropped, or which is put back from an older copy while the
    // program runs, is thus not asked again before a restart.
    static std::set<QString> ready;  // the databases seen ready by this process
    // Two connections whose servers give the same text count as one database here. Whatever tells
    // two databases apart must therefore be part of that text, or the second would be taken for
    // ready without being asked. The reverse costs little: the same database under two texts is
    // only asked once for each.
    const QString key = c.server().text();
    {
        // Held for the lookup alone: the block ends before the first statement is sent. Kept
        // through the round trips below, it would make each thread connecting to another database
        // wait for this server.
        std::lock_guard lock(m);
        // From the second connection on, a database costs nothing more than this lookup: no
        // statement is sent and `c` is left untouched.
        if (ready.count(key)) return;
    }
    // Has three outcomes: true when the functions are recent enough, false when the script must be
    // run, and an exception when the server can no longer be reached. It only reads, so a database
    // already up to date is never written to nor locked by a starting workstation.
    const auto current = [&] {
        // A failure is an ordinary answer here. On a database never prepared the schema "mvx" does
        // not exist, the server refuses the call, and the error raised by exec becomes false
        // instead of reaching the caller.
        try {
            // Sent outside any transaction, so a refusal leaves nothing to roll back and the
            // connection can go straight on to the BEGIN below.
            Result r = c.exec(QStringLiteral("SELECT mvx.version()"));
            // The row count is tested first, so that the value is read only from a row that
            // exists. A newer form is accepted: with this build at 6, a database answering 7 is
            // left alone, since 7 >= 6, while one answering 5 gets the script. An equality test
            // would make an older build put its own functions over the newer ones at each start. A
            // Null would read as 0 and count as older.
            return r.rows() == 1 && r.integer(0, 0) >= kFunctionsVersion;
        } catch (const DbError& e) {
            // A lost connection says nothing about the functions. Taken for "missing", it would
            // lead to a BEGIN on a dead connection, so it goes up to the caller as it is. Any
            // other error counts as "not ready": if its cause is something else, such as a right
            // the user lacks, the script meets it too and raises it from there.
            if (e.number() == DbError::ServerConnectionLost) throw;
            return false;
        }
    };
    // The question comes before the lock because nearly all starts find the functions in place,
    // and those then cost one round trip and wait for nobody. The answer is not asked for again
    // once the lock is held: a workstation that waited behind another runs the script too, which
    // the script's repeatable statements allow.
    if (!current()) {
        // Under the practice's lock, so that two workstations starting at once make them once.
        c.run(QStringLiteral("BEGIN"));
        // The BEGIN stands outside this block on purpose: if it fails there is no transaction to
        // undo, and its error goes straight to the caller. From here on a transaction is open, and
        // each way out must close it.
        try {
            // Must be the first statement of the transaction: two sessions creating the same
            // schema or replacing the same function at once can fail on the server's catalogs. The
            // lock belongs to the transaction, so COMMIT, ROLLBACK or the end of the session
            // releases it and no unlock is needed. It holds within one database only, so other
            // databases of the server are not held up. Its first number differs from the one
            // mvx.counter_past uses, so the two never wait for each other. The numbers must stay
            // the same from build to build, or two builds would no longer exclude each other.
            c.run(QStringLiteral("SELECT pg_advisory_xact_lock(1297504258, 0)"));
            // The placeholder stands in the body of mvx.version alone, which becomes SELECT 6, so
            // the number compared above and the number stored come from the same constant. The
            // text goes through fromUtf8 because the month names hold accented letters, which
            // mvx.format_date writes out. The whole script is sent as one text with no values,
            // since a statement sent with values may hold only one command. It has no transaction
            // command of its own (the BEGINs inside it open function bodies), so it stays within
            // the transaction opened above, and a failure at any statement stops the rest.
            c.run(QString::fromUtf8(kFunctions).replace(QStringLiteral("@VERSION@"), QString::number(kFunctionsVersion)));
            // PostgreSQL makes schemas, types and functions under the transaction like any other
            // change, so they all appear to the other sessions at this point, together with the
            // new version number. That number can therefore never vouch for a set made halfway.
            // The commit also frees the lock, letting the next workstation in.
            c.run(QStringLiteral("COMMIT"));
        } catch (...) {
            // The ROLLBACK can fail in its turn, above all when the connection is what broke. Its
            // error is swallowed, since it would otherwise take the place of the first one, which
            // tells the real cause.
            try {
                // Gives the connection back outside a transaction: without it, the server would
                // refuse the statements that follow on `c`, and the practice's lock would stay
                // held as long as the session lives. When the connection is gone, the server
                // undoes the transaction itself as the session ends.
                c.run(QStringLiteral("ROLLBACK"));
            } catch (...) {}
            // Raises the first failure again, with its own type and number: the inner handler is
            // finished by now, so the exception in hand is the outer one. Leaving here also skips
            // the insertion below, so the next connection to this database asks and tries again.
            throw;
        }
    }
    // Reached in two ways only: the server answered with a recent enough version, or the script
    // was committed. Recording the database any earlier would let another thread skip the check
    // and call functions that are not there yet. The mutex is taken afresh because it was let go
    // before the statements ran.
    std::lock_guard lock(m);
    // Two threads that both missed the database at the first lookup both come here; the set keeps
    // one entry and the second insertion changes nothing.
    ready.insert(key);
}

}  // namespace platform::db::detail::pg
