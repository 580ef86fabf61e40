"""The days kestovar-data's iCalendar import writes, beside those of an
independent reference: python3-icalendar read by python3-recurring-ical-
events (which works out rules with python3-dateutil's rrule).

    /usr/bin/python3 compare.py KESTOVAR_DATA ZONE FILE...

Each FILE is imported (as reminders, into a fresh folder) for every year
one of its events starts in and for the current year, with --zone ZONE;
the days its records are taken on in that year (read from the records as
kestovar reads them) are set beside the days of each occurrence the
reference gives in that year, dated as the import dates them: in the
event's own zone, times in UTC in ZONE, floating times as written. A day
is an event's text and a date. Files the reference cannot read are
set beside their days worked out by hand (BY_HAND). Prints the agreement
of each file and year, then every difference, each with the reason from KNOWN when it is
one explained there; exits 1 when any difference is not explained.
"""

import datetime
import os
import re
import subprocess
import sys
import tempfile
import unicodedata

import dateutil.tz
import icalendar
import recurring_ical_events

# (file name, event text key, reason): differences looked into and
# explained. The text key is as Key() makes it.
KNOWN = [
    ("recurrence.ics", "Arecurringeventwithexdates",
     "the series is floating and its EXDATEs in UTC: the reference makes "
     "the whole series UTC and dates it in the board's zone, a day "
     "earlier in New York; the import keeps floating times as written, "
     "the EXDATEs too (with --zone UTC the two agree)"),
    ("recurrence_rules.ics", "Every20thMondayoftheyearforever",
     "recurring-ical-events 2.0.1 finds the 20th Monday in the first year "
     "only; python3-dateutil's rrule, which it uses, gives the day of each "
     "later year, as RFC 5545 lists it and the import writes it"),
]


# Files the reference cannot read or work out, with their days worked out
# by hand from the file: {file: {year: [(text, "YYYY-MM-DD"), ...]}}; no
# day in any other year.
BY_HAND = {
    # The reference refuses the VTIMEZONE (an UNTIL not in UTC); the one
    # event is on 29 August 2014 in its own zone (its second DTSTART is
    # one too many: the first counts).
    "america_new_york.ics": {
        2014: [("an event with a custom tz name", "2014-08-29")]},
    # The reference cannot read its VTIMEZONE's RDATE list.
    "pacific_fiji.ics": {
        2014: [("an event with a custom tz name", "2014-08-29")]},
    # A to-do only (the reference cannot read its COMPLETED line).
    "task-3.ics": {},
    # recurring-ical-events 2.0.1 cannot work out RDATE periods. In New
    # York: DTSTART 02:00Z on 2 April is the evening of 1 April; the period
    # 02:00Z-04:00Z on 3 April ends at midnight of the 2nd; 01:00Z for 3
    # hours on 4 April runs from 21:00 to midnight of the 3rd.
    "rdate_period.ics": {
        1996: [("RDATE periods", "1996-04-01"), ("RDATE periods", "1996-04-02"),
               ("RDATE periods", "1996-04-03")]},
}


def ByHand(name, year):
    return {(Key(text), datetime.date.fromisoformat(day))
            for text, day in BY_HAND[name].get(year, [])}


def Key(text):
    """An event's text with only its ASCII letters and digits: the import
    transliterates what the code page lacks, so the rest may differ."""
    text = unicodedata.normalize("NFKD", text)
    return re.sub(r"[^A-Za-z0-9]", "", text)


def RecordDays(line, year):
    """The days of `year` an R record is taken on."""
    if len(line) < 10 or line[0] != "R" or not line[1:5].isdigit():
        return []
    month, day = int(line[1:3]), int(line[3:5])
    field, marker = line[5:9], line[9]
    if not 1 <= month <= 12:
        return []
    if day == 0:
        first = datetime.date(year, month, 1)
        last = (datetime.date(year + month // 12, month % 12 + 1, 1)
                - datetime.timedelta(days=1))
    else:
        try:
            first = datetime.date(year, month, day)
        except ValueError:
            return []
        last = first
        end = field.strip()
        if end.isdigit() and 1 <= int(end) <= 1231:
            try:
                to = datetime.date(year, int(end) // 100, int(end) % 100)
                if to >= first:
                    last = to
            except ValueError:
                pass
    days = []
    d = first
    while d <= last:
        # The weekday digit: 1 = Sunday to 7 = Saturday.
        if marker == " " or (marker.isdigit() and
                             int(marker) == (d.isoweekday() % 7) + 1):
            days.append(d)
        d += datetime.timedelta(days=1)
    return days


def Ours(program, zone, path, year):
    with tempfile.TemporaryDirectory() as folder:
        run = subprocess.run(
            [program, "import", "ics", "--year", str(year), "--zone", zone,
             "--local", folder, path], capture_output=True)
        if run.returncode != 0:
            raise RuntimeError(f"{path} {year}: status {run.returncode}: "
                               f"{run.stderr.decode(errors='replace')}")
        if b"icalparser" in run.stderr or b"icalparser" in run.stdout:
            raise RuntimeError(f"{path}: libical's own message shown")
        days = set()
        name = os.path.join(folder, "ZENTA.LCL")
        if os.path.exists(name):
            for raw in open(name, "rb").read().split(b"\r\n"):
                line = raw.decode("cp437")
                for d in RecordDays(line, year):
                    days.add((Key(line[10:]), d))
        return days


def Dated(value, board):
    """A DTSTART or DTEND value as the import dates it: (date, seconds
    into the day, whether it is a date)."""
    if isinstance(value, datetime.datetime):
        if value.tzinfo is not None and value.utcoffset() == datetime.timedelta(0) \
                and str(value.tzinfo) in ("UTC", "tzutc()", "<UTC>"):
            value = value.astimezone(board)
        return value.date(), value.hour * 3600 + value.minute * 60 + value.second, False
    return value, 0, True


def Calendars(path):
    """The calendars of a file (files may hold several)."""
    return icalendar.Calendar.from_ical(open(path, "rb").read(), multiple=True)


def Reference(path, board, year):
    start = datetime.date(year, 1, 1)
    end = datetime.date(year + 1, 1, 1)
    days = set()
    events = []
    for calendar in Calendars(path):
        events += recurring_ical_events.of(calendar).between(start, end)
    for event in events:
        summary = event.get("SUMMARY")
        if not summary or str(event.get("STATUS", "")).upper() == "CANCELLED":
            continue
        key = Key(str(summary))
        begins = event["DTSTART"].dt
        first, at, is_date = Dated(begins, board)
        last = first
        if "DTEND" in event or "DURATION" in event:
            if "DTEND" in event:
                ends = event["DTEND"].dt
            else:
                ends = begins + event["DURATION"].dt
            stop, stop_at, _ = Dated(ends, board)
            if (stop, stop_at) > (first, at):
                last = stop
                if stop_at == 0 and stop > first:
                    last = stop - datetime.timedelta(days=1)
        d = first
        while d <= last:
            if d.year == year:
                days.add((key, d))
            d += datetime.timedelta(days=1)
    return days


def Years(path):
    years = set()
    for event in (e for c in Calendars(path) for e in c.walk("VEVENT")):
        if "DTSTART" in event:
            y = event["DTSTART"].dt.year
            if 1583 <= y <= 9999:
                years.add(y)
    years.add(datetime.date.today().year)
    return sorted(years)


def main():
    program, zone, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    board = dateutil.tz.gettz(zone)
    total_same = total_all = 0
    unexplained = 0
    differences = []
    for path in files:
        name = os.path.basename(path)
        if name in BY_HAND:
            years = sorted(set(BY_HAND[name]) |
                           {datetime.date.today().year})
        else:
            years = Years(path)
        for year in years:
            ours = Ours(program, zone, path, year)
            if name in BY_HAND:
                reference = ByHand(name, year)
                name_shown = name + " (by hand)"
            else:
                reference = Reference(path, board, year)
                name_shown = name
            same = len(ours & reference)
            union = len(ours | reference)
            total_same += same
            total_all += union
            share = 100.0 if union == 0 else 100.0 * same / union
            print(f"{name_shown} {year}: {same} of {union} day-entries agree "
                  f"({share:.1f} %)")
            for side, missing in (("only kestovar-data", ours - reference),
                                  ("only the reference", reference - ours)):
                for key, d in sorted(missing, key=lambda x: (x[1], x[0])):
                    reason = next((r for f, k, r in KNOWN
                                   if f == name and k == key), None)
                    if reason is None:
                        unexplained += 1
                    differences.append(
                        f"  {name} {year}: {d} {key}: {side}: "
                        f"{reason or 'NOT EXPLAINED'}")
    share = 100.0 if total_all == 0 else 100.0 * total_same / total_all
    print(f"All: {total_same} of {total_all} day-entries agree ({share:.2f} %)")
    if differences:
        print("Differences:")
        print("\n".join(differences))
    print(f"{unexplained} differences not explained")
    if total_all == 0:
        print("nothing was compared")
        return 1
    return 1 if unexplained else 0


if __name__ == "__main__":
    sys.exit(main())
