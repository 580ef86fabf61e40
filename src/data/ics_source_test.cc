/*
 * Feeds small calendars built as strings to ImportIcs and compares the records and problems that
 * come back. Two builders wrap property lines into events and events into a calendar, one helper
 * runs the import for 2026, and another flattens the resulting records so that a whole batch is
 * compared in one expectation. The builders emit a fixed number of lines, and the expected problem
 * lines are counted from that, so a line added to either builder shifts those numbers. Expected
 * dates also depend on the year 2026.
 */
#include "data/ics_source.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace kestovar::data {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Puts three lines before the caller's properties, and each property passed in must end in CRLF
// itself. Every event built here shares one UID, which does not make them replace each other: only
// an event with a RECURRENCE-ID enters the replacement map.
std::string Event(const std::string& lines) {
  return "BEGIN:VEVENT\r\nUID:x@example.org\r\nDTSTAMP:20260101T000000Z\r\n" +
         lines + "END:VEVENT\r\n";
}

std::string Calendar(const std::string& events) {
  return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//club//EN\r\n" + events +
         "END:VCALENDAR\r\n";
}

// Joins target file and record bytes with one space, keeping the order of the batch, so a wrong
// file, a wrong record or a wrong order each fails the comparison.
std::vector<std::string> Lines(const ImportBatch& batch) {
  std::vector<std::string> lines;
  for (const ImportLine& line : batch.lines) {
    lines.push_back(line.file + " " + line.bytes);
  }
  return lines;
}

// A kind of 0 leaves the choice to the importer, which then falls back to its reminder letter, the
// R of most expectations.
ImportBatch Import(const std::string& text, char kind = 0) {
  ImportOptions options;
  options.year = 2026;
  options.kind = kind;
  return ImportIcs(text, "club.ics", options);
}

// The cases cover each way an event can turn into records. An all-day DTEND is exclusive, so 1
// July to 5 July gives 07010704, and a range over New Year is split into 12301231 and 01010102.
// The hourly rule runs at 22:00, 23:00, 00:00 and 01:00, and its four occurrences collapse into
// one record for each of the two days.
TEST(ImportIcsTest, EventForms) {
  struct Case {
    const char* name;
    std::string event;
    // In a record the text starts at offset 10, after the kind letter, four digits for the first
    // day, four for the last day or blanks, and one for the weekday or a blank. The third Monday
    // of February falls on the 15th to the 21st in any year, hence R021502212, where the final 2
    // is Monday. The last Monday has no such fixed week, as February varies in length, so it
    // becomes its 2026 date, 0223.
    std::vector<std::string> expected;
  } cases[] = {
      {"one day",
       Event("DTSTART;VALUE=DATE:20260314\r\nDTEND;VALUE=DATE:20260315\r\n"
             "SUMMARY:Pi day meeting\r\n"),
       {"ZENTA.LCL R0314     Pi day meeting"}},
      {"timed",
       Event("DTSTART:20260520T190000\r\nDTEND:20260520T210000\r\n"
             "SUMMARY:Sysop chat\\, online\r\n"),
       {"ZENTA.LCL R0520     Sysop chat, online"}},
      {"several days",
       Event("DTSTART;VALUE=DATE:20260701\r\nDTEND;VALUE=DATE:20260705\r\n"
             "SUMMARY:Summer meet\r\n"),
       {"ZENTA.LCL R07010704 Summer meet"}},
      {"over the year's end",
       Event("DTSTART;VALUE=DATE:20261230\r\nDTEND;VALUE=DATE:20270103\r\n"
             "SUMMARY:Holiday break\r\n"),
       {"ZENTA.LCL R12301231 Holiday break",
        "ZENTA.LCL R01010102 Holiday break"}},
      {"yearly by date",
       Event("DTSTART;VALUE=DATE:19940615\r\nRRULE:FREQ=YEARLY\r\n"
             "SUMMARY:Board founding day\r\n"),
       {"ZENTA.LCL R0615     Board founding day"}},
      {"yearly by weekday",
       Event(
           "DTSTART;VALUE=DATE:20260216\r\n"
           "RRULE:FREQ=YEARLY;BYMONTH=2;BYDAY=3MO\r\nSUMMARY:Club meeting\r\n"),
       {"ZENTA.LCL R021502212Club meeting"}},
      {"yearly, last Monday of February",
       Event("DTSTART;VALUE=DATE:20260223\r\n"
             "RRULE:FREQ=YEARLY;BYMONTH=2;BYDAY=-1MO\r\nSUMMARY:Late "
             "meeting\r\n"),
       {"ZENTA.LCL R0223     Late meeting"}},
      {"monthly, expanded",
       Event("DTSTART;VALUE=DATE:20260105\r\n"
             "RRULE:FREQ=MONTHLY;COUNT=3\r\nSUMMARY:Monthly\r\n"),
       {"ZENTA.LCL R0105     Monthly", "ZENTA.LCL R0205     Monthly",
        "ZENTA.LCL R0305     Monthly"}},
      {"hourly, a record for its day",
       Event("DTSTART:20260105T220000Z\r\nRRULE:FREQ=HOURLY;COUNT=4\r\n"
             "SUMMARY:Hourly chat\r\n"),
       {"ZENTA.LCL R0105     Hourly chat", "ZENTA.LCL R0106     Hourly chat"}},
  };
  for (const Case& c : cases) {
    ImportBatch batch = Import(Calendar(c.event));
    EXPECT_EQ(Lines(batch), c.expected) << c.name;
    // Forms tied to one year must still not count as problems.
    EXPECT_TRUE(batch.problems.empty()) << c.name;
  }
}

// Read in UTC, the two repetitions would land on 12 and 19 March. The last event has no rule and
// takes its date straight from DTSTART, so both paths must agree on the local date.
TEST(ImportIcsTest, RepetitionsFallOnTheirDayInTheEventsZone) {
  // 20:00 in New York is 01:00 the next day in UTC; each Wednesday
  // evening stays a Wednesday, as the single event of that evening does.
  const std::string new_york =
      "BEGIN:VTIMEZONE\r\nTZID:America/New_York\r\n"
      "BEGIN:STANDARD\r\nDTSTART:19701101T020000\r\n"
      "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\nTZOFFSETFROM:-0400\r\n"
      "TZOFFSETTO:-0500\r\nEND:STANDARD\r\n"
      "BEGIN:DAYLIGHT\r\nDTSTART:19700308T020000\r\n"
      "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\nTZOFFSETFROM:-0500\r\n"
      "TZOFFSETTO:-0400\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
  ImportBatch batch = Import(
      Calendar(new_york +
               Event("DTSTART;TZID=America/New_York:20260311T200000\r\n"
                     "DTEND;TZID=America/New_York:20260311T220000\r\n"
                     "RRULE:FREQ=WEEKLY;COUNT=2\r\nSUMMARY:Chat night\r\n") +
               Event("DTSTART;TZID=America/New_York:20260401T200000\r\n"
                     "SUMMARY:Extra chat night\r\n")));
  EXPECT_THAT(Lines(batch),
              ElementsAre("ZENTA.LCL R0311     Chat night",
                          "ZENTA.LCL R0318     Chat night",
                          "ZENTA.LCL R0401     Extra chat night"));
}

// Guards the extra day on each side of the window given to libical. 08:00 in Tokyo on 1 January is
// 23:00 UTC on 31 December 2025, and 20:00 in New York on 31 December is 01:00 UTC on 1 January
// 2027; both must be kept. The third New York repetition falls on 1 January 2027 and must not
// appear.
TEST(ImportIcsTest, RepetitionsOnTheFirstAndLastDaysOfTheYear) {
  // The year's first and last days in the series' zone, whatever the hour
  // is in UTC: midnight UTC itself, 08:00 in Tokyo (the evening before in
  // UTC) and 20:00 in New York (the next morning in UTC).
  auto zone = [](const std::string& id, const std::string& offset) {
    // Equal offsets before and after make a zone without daylight saving, so the hours in this
    // test hold all year.
    return "BEGIN:VTIMEZONE\r\nTZID:" + id +
           "\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
           "TZOFFSETFROM:" +
           offset + "\r\nTZOFFSETTO:" + offset +
           "\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
  };
  ImportBatch batch = Import(
      Calendar(zone("Asia/Tokyo", "+0900") + zone("America/New_York", "-0500") +
               Event("DTSTART:20260101T000000Z\r\nRRULE:FREQ=DAILY;COUNT=2\r\n"
                     "SUMMARY:Midnight\r\n") +
               Event("DTSTART;TZID=Asia/Tokyo:20260101T080000\r\n"
                     "RRULE:FREQ=DAILY;COUNT=2\r\nSUMMARY:Tokyo\r\n") +
               Event("DTSTART;TZID=America/New_York:20261230T200000\r\n"
                     "RRULE:FREQ=DAILY;COUNT=3\r\nSUMMARY:New York\r\n")));
  EXPECT_THAT(
      Lines(batch),
      ElementsAre("ZENTA.LCL R0101     Midnight",
                  "ZENTA.LCL R0102     Midnight", "ZENTA.LCL R0101     Tokyo",
                  "ZENTA.LCL R0102     Tokyo", "ZENTA.LCL R1230     New York",
                  "ZENTA.LCL R1231     New York"));
}

TEST(ImportIcsTest, ChangedAndCancelledOccurrences) {
  // A calendar program writes a moved or cancelled occurrence as an
  // event of the same UID with a RECURRENCE-ID: it replaces that one
  // occurrence of the series.
  std::string series =
      "BEGIN:VEVENT\r\nUID:series@example.org\r\n"
      "DTSTART;VALUE=DATE:20260106\r\nRRULE:FREQ=WEEKLY;COUNT=4\r\n"
      "SUMMARY:Tuesday night\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:series@example.org\r\n"
      "RECURRENCE-ID;VALUE=DATE:20260113\r\nDTSTART;VALUE=DATE:20260114\r\n"
      "SUMMARY:Tuesday night\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:series@example.org\r\n"
      "RECURRENCE-ID;VALUE=DATE:20260120\r\nDTSTART;VALUE=DATE:20260120\r\n"
      "STATUS:CANCELLED\r\nSUMMARY:Tuesday night\r\nEND:VEVENT\r\n";
  // The last event has another UID and no RECURRENCE-ID, so it is refused for its status alone and
  // touches no series.
  ImportBatch batch = Import(Calendar(
      series + Event("DTSTART;VALUE=DATE:20260301\r\nSTATUS:CANCELLED\r\n"
                     "SUMMARY:Called-off fair\r\n")));
  // The series gives 6, 13, 20 and 27 January. The 13th and the 20th are taken out, the latter
  // although its replacement is itself refused, because replacements are gathered before any event
  // is read. The moved date 0114 comes last since records follow the order of events in the file.
  EXPECT_THAT(Lines(batch), ElementsAre("ZENTA.LCL R0106     Tuesday night",
                                        "ZENTA.LCL R0127     Tuesday night",
                                        "ZENTA.LCL R0114     Tuesday night"));
  ASSERT_EQ(batch.problems.size(), 2u);
  EXPECT_EQ(batch.problems[0].origin.line, 16);
  EXPECT_THAT(batch.problems[0].reason, HasSubstr("cancelled"));
  EXPECT_EQ(batch.problems[1].origin.line, 23);
  EXPECT_THAT(batch.problems[1].reason, HasSubstr("cancelled"));
}

// The budget is shared by the events in file order. Daily uses 365 of the 1000 steps and leaves
// 635; Hourly goes past that and is refused without using any. Long ago has a COUNT, so its steps
// are counted from 2000, and 5000 is too many. Weekly needs 52 and still fits, which shows that a
// refusal does not end the import.
TEST(ImportIcsTest, RepetitionsPastTheFilesBudgetAreRefused) {
  ImportOptions options;
  options.year = 2026;
  options.repetition_budget = 1000;
  auto repeating = [](const std::string& summary, const std::string& start,
                      const std::string& rule) {
    return Event("DTSTART:" + start + "\r\nSUMMARY:" + summary +
                 "\r\nRRULE:" + rule + "\r\n");
  };
  const ImportBatch batch = ImportIcs(
      Calendar(
          repeating("Daily", "20260101T090000Z", "FREQ=DAILY") +
          repeating("Hourly", "20260101T090000Z", "FREQ=HOURLY") +
          repeating("Long ago", "20000101T090000Z", "FREQ=DAILY;COUNT=5000") +
          repeating("Weekly", "20260105T090000Z", "FREQ=WEEKLY")),
      "club.ics", options);
  std::set<std::string> texts;
  for (const ImportLine& line : batch.lines) {
    // Drops the ten bytes before the text, leaving the summary alone.
    texts.insert(line.bytes.substr(10));
  }
  EXPECT_EQ(texts, (std::set<std::string>{"Daily", "Weekly"}));
  // One record for each day of 2026 and one for each Monday from 5 January to 28 December.
  EXPECT_EQ(batch.lines.size(), 365u + 52u);
  ASSERT_EQ(batch.problems.size(), 2u);
  EXPECT_EQ(batch.problems[0].origin.line, 11);  // Hourly
  EXPECT_THAT(batch.problems[0].reason, HasSubstr("too many repetitions"));
  EXPECT_EQ(batch.problems[1].origin.line, 18);  // Long ago
}

TEST(ImportIcsTest, EveryCalendarOfAFile) {
  // Files exported one calendar after another hold several VCALENDARs.
  ImportBatch batch = Import(
      Calendar(Event("DTSTART;VALUE=DATE:20260105\r\nSUMMARY:First one\r\n")) +
      Calendar(Event("DTSTART;VALUE=DATE:20260106\r\nSUMMARY:Second one\r\n") +
               Event("DTSTART;VALUE=DATE:20260107\r\n")));
  EXPECT_THAT(Lines(batch), ElementsAre("ZENTA.LCL R0105     First one",
                                        "ZENTA.LCL R0106     Second one"));
  ASSERT_EQ(batch.problems.size(), 1u);
  EXPECT_EQ(batch.problems[0].origin.line, 20);
}

// With kind H a range is written as one record a day. The event lasts 728 days, but records hold
// only month and day, so they stop after 365, from 0105 round to 0104.
TEST(ImportIcsTest, RangesOfOtherKinds) {
  // Each day of the year once, however long the event.
  ImportBatch long_one = Import(
      Calendar(Event("DTSTART;VALUE=DATE:20250105\r\n"
                     "DTEND;VALUE=DATE:20270103\r\nSUMMARY:Long fair\r\n")),
      'H');
  ASSERT_EQ(long_one.lines.size(), 365u);
  EXPECT_EQ(long_one.lines.front().bytes, "H0105     Long fair");
  EXPECT_EQ(long_one.lines.back().bytes, "H0104     Long fair");
  std::set<std::string> distinct;
  for (const ImportLine& line : long_one.lines) distinct.insert(line.bytes);
  EXPECT_EQ(distinct.size(), 365u);

  // A refused entry is one problem, not one a day.
  ImportBatch refused = Import(
      Calendar(Event("DTSTART;VALUE=DATE:20260105\r\n"
                     "DTEND;VALUE=DATE:20260110\r\nSUMMARY:@CLS@ x\r\n")),
      'H');
  EXPECT_TRUE(refused.lines.empty());
  EXPECT_EQ(refused.problems.size(), 1u);
}

// One event each lacks a summary and a date, and two have text the writer refuses; problems come
// in the order of the events.
TEST(ImportIcsTest, ProblemsNameTheEventLine) {
  ImportBatch batch = Import(Calendar(
      Event("DTSTART;VALUE=DATE:20260314\r\nSUMMARY:Fine\r\n") +
      Event("DTSTART;VALUE=DATE:20260315\r\n") + Event("SUMMARY:No date\r\n") +
      Event("DTSTART;VALUE=DATE:20260316\r\nSUMMARY:Press @CLS@ now\r\n") +
      Event("DTSTART;VALUE=DATE:20260317\r\nSUMMARY:ZENTA file day\r\n")));
  // Event strips trailing spaces from the text, so the one expected after the four-letter "Fine"
  // is added later, when the record is written. Five-letter texts such as "Tokyo" get none.
  EXPECT_THAT(Lines(batch), ElementsAre("ZENTA.LCL R0314     Fine "));
  ASSERT_EQ(batch.problems.size(), 4u);
  EXPECT_EQ(batch.problems[0].origin.line, 10);
  EXPECT_THAT(batch.problems[0].reason, HasSubstr("summary"));
  EXPECT_THAT(batch.problems[1].reason, HasSubstr("start"));
  EXPECT_THAT(batch.problems[2].reason, HasSubstr("display code"));
  EXPECT_THAT(batch.problems[3].reason, HasSubstr("ZENTA"));
}

TEST(ImportIcsTest, KindAndCharacters) {
  ImportBatch batch =
      Import(Calendar(Event("DTSTART;VALUE=DATE:20260704\r\n"
                            "SUMMARY:F\xC3\xAAte \xE2\x80\x94 ok\r\n")),
             'H');
  EXPECT_THAT(Lines(batch), ElementsAre("ZENTA.LCL H0704     F\x88te - ok"));
  // Only the dash counts: it is replaced by a plain hyphen, while the accented letter has a byte
  // of its own, 0x88, in the target code page.
  EXPECT_EQ(batch.transliterated, 1);
}

// Text that cannot be parsed sets the unreadable flag, which separates it from a calendar whose
// events were all refused.
TEST(ImportIcsTest, NotICalendar) {
  ImportBatch batch = Import("this is not a calendar");
  EXPECT_TRUE(batch.unreadable);
  EXPECT_TRUE(batch.lines.empty());
}

}  // namespace
}  // namespace kestovar::data
