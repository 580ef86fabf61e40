#include "data/ics_source.h"

#include <libical/ical.h>

#include <chrono>
#include <ctime>
#include <map>
#include <set>
#include <vector>

#include "base/text.h"
#include "data/charset.h"
#include "data/entry_writer.h"
#include "data/text_encoder.h"
#include "data/whole_file.h"

namespace kestovar::data {
namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

year_month_day DateOf(const icaltimetype& time) {
  return year_month_day(std::chrono::year(time.year),
                        std::chrono::month(static_cast<unsigned>(time.month)),
                        std::chrono::day(static_cast<unsigned>(time.day)));
}

// The line of each "BEGIN:VEVENT", in order, for the report.
std::vector<int> EventLines(std::string_view text) {
  std::vector<int> lines;
  int line = 0;
  for (std::string_view row : SplitLines(text)) {
    ++line;
    if (ToUpperAscii(row) == "BEGIN:VEVENT") lines.push_back(line);
  }
  return lines;
}

// The zone of a date-time property: the one libical gave it, else the
// VTIMEZONE its TZID names (in the event's calendar), else libical's
// own of that name; null for a floating time.
const icaltimezone* ZoneOf(icalcomponent* event, icalproperty* property,
                           const icaltimetype& time) {
  if (time.zone != nullptr) return time.zone;
  icalparameter* parameter =
      icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
  const char* tzid =
      parameter != nullptr ? icalparameter_get_tzid(parameter) : nullptr;
  if (tzid == nullptr) return nullptr;
  for (icalcomponent* c = event; c != nullptr;
       c = icalcomponent_get_parent(c)) {
    if (icaltimezone* zone = icalcomponent_get_timezone(c, tzid)) return zone;
  }
  return icaltimezone_get_builtin_timezone_from_tzid(tzid);
}

// The occurrence a RECURRENCE-ID names: its time, with its zone where it
// has one (a floating one is read in the zone of the series).
struct Replacement {
  icaltimetype time;
  const icaltimezone* zone;
};

// UID -> the occurrences that events with a RECURRENCE-ID replace.
using Replacements = std::map<std::string, std::vector<Replacement>>;

struct Expansion {
  std::vector<std::pair<year_month_day, year_month_day>> spans;
  days length;  // from the first day of an occurrence to its last
  // The series' zone: each occurrence falls on its date there, as a
  // single event falls on the date of its DTSTART.
  const icaltimezone* zone;
  std::set<time_t> replaced;  // starts of occurrences given elsewhere
};

// libical's span ends a day late for all-day events; the length comes
// from the event's own DTSTART and DTEND. Occurrences come in order, and
// those of one day (an hourly rule) make one record.
void Collect(icalcomponent*, struct icaltime_span* span, void* data) {
  auto* expansion = static_cast<Expansion*>(data);
  if (expansion->replaced.count(span->start) != 0) return;
  year_month_day first =
      DateOf(icaltime_from_timet_with_zone(span->start, 0, expansion->zone));
  if (!expansion->spans.empty() && expansion->spans.back().first == first) {
    return;
  }
  expansion->spans.emplace_back(
      first, year_month_day(sys_days(first) + expansion->length));
}

// The occurrences of the rules of `event` that libical steps through to
// reach the end of `year` (from DTSTART with a COUNT, else from the start
// of the year), counted up to `limit` and one over it when there are more.
long StepsThrough(icalcomponent* event, int year, long limit) {
  const icaltimetype start = icalcomponent_get_dtstart(event);
  long steps = 0;
  for (icalproperty* p =
           icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
       p != nullptr && steps <= limit;
       p = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
    const icalrecurrencetype rule = icalproperty_get_rrule(p);
    if (!icaltime_is_null_time(rule.until) && rule.until.year < year) continue;
    icalrecur_iterator* it = icalrecur_iterator_new(rule, start);
    if (it == nullptr) continue;
    if (rule.count == 0 && start.year < year) {
      icaltimetype from = start;
      from.year = year;
      from.month = 1;
      from.day = 1;
      icalrecur_iterator_set_start(it, from);
    }
    for (icaltimetype t = icalrecur_iterator_next(it);
         !icaltime_is_null_time(t) && t.year <= year && steps <= limit;
         t = icalrecur_iterator_next(it)) {
      ++steps;
    }
    icalrecur_iterator_free(it);
  }
  return steps;
}

// The VEVENTs under `component`, in the order of the file. Several
// VCALENDARs in one file come under a root of their own.
void CollectEvents(icalcomponent* component,
                   std::vector<icalcomponent*>& events) {
  if (icalcomponent_isa(component) == ICAL_VEVENT_COMPONENT) {
    events.push_back(component);
    return;
  }
  for (icalcomponent* c =
           icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT);
       c != nullptr;
       c = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT)) {
    CollectEvents(c, events);
  }
}

class EventReader {
 public:
  EventReader(const ImportOptions& options, const Replacements& replacements,
              ImportBatch& batch)
      : options_(options),
        replacements_(replacements),
        batch_(batch),
        writer_(batch, true),
        encoder_(CodePageFor(options.code_page),
                 options.charset.empty() ? "UTF-8" : options.charset) {}

  void Event(icalcomponent* event, const Origin& origin) {
    const char* summary = icalcomponent_get_summary(event);
    icaltimetype start = icalcomponent_get_dtstart(event);
    if (icaltime_is_null_time(start) || !icaltime_is_valid_time(start) ||
        start.year < 1 || start.month < 1 || start.month > 12 ||
        start.day < 1 || start.day > 31) {
      writer_.Refuse(origin, "an event without a start date");
      return;
    }
    if (summary == nullptr || *summary == '\0') {
      writer_.Refuse(origin, "an event without a summary");
      return;
    }
    if (icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED) {
      writer_.Refuse(origin, "a cancelled event");
      return;
    }
    Entry entry;
    entry.kind = options_.kind != 0 ? options_.kind : kReminderLetter;
    entry.origin = origin;
    entry.text =
        writer_.Encode(encoder_, BlankControls(summary), origin, entry.lost);
    while (!entry.text.empty() && entry.text.back() == ' ')
      entry.text.pop_back();

    year_month_day first = DateOf(start);
    if (!first.ok()) {
      writer_.Refuse(origin, "an event without a start date");
      return;
    }
    year_month_day last = first;
    icaltimetype end = icalcomponent_get_dtend(event);
    if (!icaltime_is_null_time(end) && icaltime_is_valid_time(end) &&
        DateOf(end).ok()) {
      year_month_day end_date = DateOf(end);
      bool exclusive = start.is_date ||
                       (end.hour == 0 && end.minute == 0 && end.second == 0);
      if (exclusive && sys_days(end_date) > sys_days(first)) {
        end_date = year_month_day(sys_days(end_date) - days(1));
      }
      if (sys_days(end_date) > sys_days(last)) last = end_date;
    }

    icalproperty* rrule =
        icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
    if (rrule == nullptr) {
      if (first == last) {
        writer_.Fixed(entry,
                      static_cast<int>(static_cast<unsigned>(first.month())),
                      static_cast<int>(static_cast<unsigned>(first.day())));
      } else {
        writer_.Range(entry, first, last);
      }
      return;
    }
    struct icalrecurrencetype rule = icalproperty_get_rrule(rrule);
    if (Lasting(entry, rule, first, last)) return;
    Expand(event, entry, sys_days(last) - sys_days(first));
  }

 private:
  // Writes the lasting form of a yearly rule; false when it has none.
  bool Lasting(const Entry& entry, const icalrecurrencetype& rule,
               year_month_day first, year_month_day last) {
    if (rule.freq != ICAL_YEARLY_RECURRENCE || rule.interval > 1 ||
        rule.count != 0 || !icaltime_is_null_time(rule.until) ||
        rule.by_set_pos[0] != ICAL_RECURRENCE_ARRAY_MAX ||
        rule.by_year_day[0] != ICAL_RECURRENCE_ARRAY_MAX ||
        rule.by_week_no[0] != ICAL_RECURRENCE_ARRAY_MAX ||
        rule.by_month[1] != ICAL_RECURRENCE_ARRAY_MAX ||
        rule.by_month_day[1] != ICAL_RECURRENCE_ARRAY_MAX ||
        rule.by_day[1] != ICAL_RECURRENCE_ARRAY_MAX) {
      return false;
    }
    int month = static_cast<int>(static_cast<unsigned>(first.month()));
    if (rule.by_month[0] != ICAL_RECURRENCE_ARRAY_MAX) month = rule.by_month[0];
    if (month < 1 || month > 12) return false;
    if (rule.by_day[0] != ICAL_RECURRENCE_ARRAY_MAX) {
      int position = icalrecurrencetype_day_position(rule.by_day[0]);
      int weekday =
          static_cast<int>(icalrecurrencetype_day_day_of_week(rule.by_day[0]));
      if (position == 0 || position > 5 || position < -4 || weekday < 1 ||
          weekday > 7 || rule.by_month_day[0] != ICAL_RECURRENCE_ARRAY_MAX ||
          first != last) {
        return false;
      }
      writer_.Weekday(entry, {month, weekday, position}, options_.year);
      return true;
    }
    int day = static_cast<int>(static_cast<unsigned>(first.day()));
    if (rule.by_month_day[0] != ICAL_RECURRENCE_ARRAY_MAX) {
      day = rule.by_month_day[0];
    }
    year_month_day on(
        std::chrono::year(2000),
        std::chrono::month(static_cast<unsigned>(month)),
        std::chrono::day(static_cast<unsigned>(day > 0 ? day : 0)));
    if (!on.ok()) return false;
    if (first == last) {
      writer_.Fixed(entry, month, day);
    } else {
      days length = sys_days(last) - sys_days(first);
      year_month_day from(first.year() / on.month() / on.day());
      writer_.Range(entry, from, year_month_day(sys_days(from) + length));
    }
    return true;
  }

  void Expand(icalcomponent* event, const Entry& entry, days length) {
    // A rule by the second, or one with a huge COUNT from long ago, has
    // millions of occurrences for libical to go through: each file gets
    // a budget, and an event past it is refused.
    const long steps = StepsThrough(event, options_.year, steps_left_);
    if (steps > steps_left_) {
      writer_.Refuse(entry.origin,
                     "a repeating event with too many repetitions to go "
                     "through (more than " +
                         std::to_string(options_.repetition_budget) +
                         " in the file)");
      return;
    }
    steps_left_ -= steps;
    icaltimetype start = icalcomponent_get_dtstart(event);
    const icaltimezone* zone =
        start.zone != nullptr ? start.zone : icaltimezone_get_utc_timezone();
    Expansion expansion{{}, length, zone, {}};
    const char* uid = icalcomponent_get_uid(event);
    auto replaced = replacements_.find(uid != nullptr ? uid : "");
    if (uid != nullptr && replaced != replacements_.end()) {
      for (const Replacement& r : replaced->second) {
        expansion.replaced.insert(icaltime_as_timet_with_zone(
            r.time, r.zone != nullptr ? r.zone : zone));
      }
    }
    // libical's window is in UTC and leaves out an occurrence that takes
    // no time at its very start, while an occurrence falls on its date in
    // the series' zone: a day more on each side, and the dates outside
    // the year are dropped below.
    icaltimetype from = icaltime_null_time();
    from.year = options_.year - 1;
    from.month = 12;
    from.day = 31;
    icaltimetype to = icaltime_null_time();
    to.year = options_.year + 1;
    to.month = 1;
    to.day = 2;
    icalcomponent_foreach_recurrence(event, from, to, Collect, &expansion);
    std::erase_if(expansion.spans, [&](const auto& span) {
      return static_cast<int>(span.first.year()) != options_.year;
    });
    if (expansion.spans.empty()) {
      writer_.Refuse(entry.origin, "a repeating event with no day in " +
                                       std::to_string(options_.year));
      return;
    }
    for (const auto& [first, last] : expansion.spans) {
      if (first == last) {
        writer_.Resolved(entry, first,
                         "a repetition in " + std::to_string(options_.year));
      } else {
        writer_.Range(entry, first, last);
        writer_.Note(entry.origin, "no lasting form: a repetition in " +
                                       std::to_string(options_.year));
      }
    }
  }

  const ImportOptions& options_;
  long steps_left_ = options_.repetition_budget;
  const Replacements& replacements_;
  ImportBatch& batch_;
  EntryWriter writer_;
  TextEncoder encoder_;
};

}  // namespace

ImportBatch ImportIcs(std::string_view text, const std::string& file_name,
                      const ImportOptions& options) {
  ImportBatch batch;
  std::string copy(text);
  icalcomponent* root = icalparser_parse_string(copy.c_str());
  if (root == nullptr) {
    batch.problems.push_back({{file_name, 0}, "not an iCalendar file"});
    batch.unreadable = true;
    return batch;
  }
  std::vector<int> lines = EventLines(text);
  std::vector<icalcomponent*> events;
  CollectEvents(root, events);
  Replacements replacements;
  for (icalcomponent* event : events) {
    icalproperty* id =
        icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY);
    const char* uid = icalcomponent_get_uid(event);
    if (id == nullptr || uid == nullptr) continue;
    icaltimetype time = icalproperty_get_recurrenceid(id);
    if (icaltime_is_null_time(time)) continue;
    replacements[uid].push_back({time, ZoneOf(event, id, time)});
  }
  EventReader reader(options, replacements, batch);
  for (std::size_t i = 0; i < events.size(); ++i) {
    reader.Event(events[i], {file_name, i < lines.size() ? lines[i] : 0});
  }
  icalcomponent_free(root);
  return batch;
}

}  // namespace kestovar::data
