#include "bench/ics_generator.h"

#include <cstdio>
#include <random>

namespace kestovar::bench {
namespace {

constexpr const char* kWords[] = {
    "club",  "meeting", "sysop",  "chat",    "night", "fair",   "board",
    "party", "review",  "swap",   "meet",    "owl",   "modem",  "door",
    "game",  "file",    "upload", "contest", "picnic", "annual", "weekly"};

std::string Words(std::mt19937_64& random, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i != 0) text += ' ';
    text += kWords[random() % (sizeof kWords / sizeof kWords[0])];
  }
  if (!text.empty()) text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

}  // namespace

std::string GenerateIcs(int events, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::string out =
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//kestovar//bench//EN\r\n"
      "BEGIN:VTIMEZONE\r\nTZID:America/New_York\r\n"
      "BEGIN:DAYLIGHT\r\nDTSTART:20070311T020000\r\n"
      "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\nTZOFFSETFROM:-0500\r\n"
      "TZOFFSETTO:-0400\r\nTZNAME:EDT\r\nEND:DAYLIGHT\r\n"
      "BEGIN:STANDARD\r\nDTSTART:20071104T020000\r\n"
      "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\nTZOFFSETFROM:-0400\r\n"
      "TZOFFSETTO:-0500\r\nTZNAME:EST\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
  char line[256];
  for (int i = 0; i < events; ++i) {
    const int year = 2001 + static_cast<int>(random() % 26);
    const int month = 1 + static_cast<int>(random() % 12);
    const int day = 1 + static_cast<int>(random() % 28);
    const int hour = static_cast<int>(random() % 24);
    const int form = static_cast<int>(random() % 10);
    out += "BEGIN:VEVENT\r\n";
    std::snprintf(line, sizeof line,
                  "UID:%016llx-%d@bench.example\r\n"
                  "DTSTAMP:20260101T120000Z\r\n",
                  static_cast<unsigned long long>(random()), i);
    out += line;
    if (form < 4) {
      std::snprintf(line, sizeof line,
                    "DTSTART;TZID=America/New_York:%04d%02d%02dT%02d0000\r\n"
                    "DTEND;TZID=America/New_York:%04d%02d%02dT%02d3000\r\n",
                    year, month, day, hour, year, month, day, hour);
    } else if (form < 7) {
      std::snprintf(line, sizeof line,
                    "DTSTART:%04d%02d%02dT%02d0000Z\r\n"
                    "DTEND:%04d%02d%02dT%02d4500Z\r\n",
                    year, month, day, hour, year, month, day, hour);
    } else {
      std::snprintf(line, sizeof line,
                    "DTSTART;VALUE=DATE:%04d%02d%02d\r\n"
                    "DTEND;VALUE=DATE:%04d%02d%02d\r\n",
                    year, month, day, year, month, day + 1 + form % 2);
    }
    out += line;
    if (i % 10 == 0) {
      const char* rules[] = {"FREQ=WEEKLY;COUNT=10", "FREQ=MONTHLY;BYDAY=1TU",
                             "FREQ=YEARLY"};
      out += std::string("RRULE:") + rules[(i / 10) % 3] + "\r\n";
    }
    out += "SUMMARY:" + Words(random, 3) + "\r\n";
    out += "DESCRIPTION:" + Words(random, 14) + "\r\n";
    out += "LOCATION:" + Words(random, 2) + " hall\\, room " +
           std::to_string(random() % 100) + "\r\n";
    out += "STATUS:CONFIRMED\r\nEND:VEVENT\r\n";
  }
  out += "END:VCALENDAR\r\n";
  return out;
}

}  // namespace kestovar::bench
