// Test helpers for the almanac readers and the bulletin: calendar days of
// 1995, the categories of a CATEGORIES= line, what a run gathers, and a
// run with in-memory files that records what the readers report.
#ifndef KESTOVAR_TESTING_ALMANAC_TESTING_H_
#define KESTOVAR_TESTING_ALMANAC_TESTING_H_

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "almanac/almanac_files.h"
#include "almanac/almanac_lists.h"
#include "almanac/read_progress.h"
#include "almanac/user_birthdays.h"
#include "base/dos_files.h"
#include "base/failure.h"
#include "calendar/calendar_day.h"
#include "config/category.h"
#include "config/settings.h"
#include "testing/memory_file_system.h"

namespace kestovar::testing {

// `month`/`day` of 1995, the year in which December 25 was a Monday.
inline CalendarDay Day(int month, int day) {
  return ComputeCalendarDay(1995, month, day);
}

inline CategorySet Categories(std::string_view letters) {
  CategorySet categories;
  for (char letter : letters) {
    if (auto category = CategoryOfLetter(letter)) categories.Add(*category);
  }
  return categories;
}

// What a run gathers and hands to the bulletin.
struct GatheredState {
  Settings settings;
  RunDates run_dates;
  UserBirthdays users;
  AlmanacLists almanac;
  bool users_only = false;
};

// Keeps the last message of each step, and the warnings in order.
class RecordingProgress : public ReadProgress {
 public:
  void Report(ReadStep step, const std::string& message) override {
    messages_[step] = message;
  }
  void NeededFileMissing(ReadStep, const std::string& name,
                         const std::string& host_path) override {
    warnings.push_back("missing " + name + " at " + host_path);
  }
  void FailureTrapped(const std::string& name,
                      const std::exception& error) override {
    const auto* failure = dynamic_cast<const Failure*>(&error);
    warnings.push_back("trapped " + name + " " +
                       (failure ? std::to_string(failure->number()) : "other"));
  }
  // "missing NAME at HOST_PATH", "trapped NAME NUMBER" ("other" for an
  // exception that is no Failure).
  std::vector<std::string> warnings;

  // The last message of `step`, empty when there was none.
  std::string Of(ReadStep step) const {
    auto found = messages_.find(step);
    return found == messages_.end() ? "" : found->second;
  }

 private:
  std::map<ReadStep, std::string> messages_;
};

// One run's state with C:\BBS\DATA\ as data path, which is the host
// directory BBS/DATA of `fs`.
struct AlmanacRun {
  AlmanacRun() {
    state.settings.data_path = "C:\\BBS\\DATA\\";
    state.settings.categories = Categories("BDHIRSU");
  }
  void SetDays(const CalendarDay& before, const CalendarDay& today,
               const CalendarDay& after) {
    state.run_dates = {before, today, after};
  }
  void ReadUsers() {
    state.users_only = ReadUserBirthdays(state.settings, state.run_dates, files,
                                         progress, state.users);
  }
  void ReadAlmanac() {
    ReadAlmanacFiles(state.settings, state.run_dates.run_day, files, progress,
                     state.almanac);
  }
  std::string Reported(ReadStep step) const { return progress.Of(step); }

  GatheredState state;
  MemoryFileSystem fs;
  DosFiles files{fs, state.settings.drive_roots};
  RecordingProgress progress;
};

}  // namespace kestovar::testing

#endif  // KESTOVAR_TESTING_ALMANAC_TESTING_H_
