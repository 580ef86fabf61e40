/*
 * Puts the run's progress, its completion report and its error screens on the console, each
 * message on a fixed row. The normal steps write centred lines inside the title frame, so
 * ShowTitle has to come first. The console remembers the last message, and ShowFailure relies on
 * that: a failure without a text of its own repeats it. The settings screens and most failure
 * reports end in a timed wait that a key cuts short.
 */
#include "driver/progress_screen.h"

#include <string>
#include <string_view>

#include "base/failure.h"
#include "base/text.h"
#include "config/category.h"

namespace kestovar {
namespace {

constexpr int kRunDayRow = 7;
constexpr int kHeaderFooterRow = 15;

int RowOf(ReadStep step) {
  switch (step) {
    case ReadStep::kUserBirthdays:
      return 9;
    case ReadStep::kLocalRecords:
      return 11;
    case ReadStep::kMonthlyRecords:
      return 13;
  }
  // Reached only by a value outside the enumerators, which then shares the month's row. With no
  // default above, a compiler can warn of an enumerator left out.
  return 13;
}

// The count with its leading blank, then the category's word, plural
// unless exactly 1.
std::string Counted(int count, Category category) {
  // FormatNumber puts a blank before the number: 1 gives " 1 birthday", 0 gives " 0 birthdays".
  std::string text = FormatNumber(count);
  text += ' ';
  text += InfoOf(category).report_word;
  if (count != 1) text += 's';
  return text;
}

void WriteAt(Console& console, int row, std::string_view text) {
  console.MoveTo(row, 10);
  console.Write(text);
}

void FinishSettingsScreen(Console& console) {
  WriteAt(console, 16, "See documentation for appropriate structure for file.");
  // Moves only the row; the column stays behind the text just written. The beep is the second one,
  // as both callers sound the first.
  console.MoveToRow(22);
  console.Beep();
  console.TimedWait(8);
}

// The device messages of numbers 70 to 72, or null for a number without
// one.
const char* DeviceMessage(int number) {
  switch (number) {
    case kPermissionDenied:
      return "DOS REFUSES ACCESS TO TARGET FILE - CHECK DIRECTORY";
    case kDiskNotReady:
      return "FLOPPY DISK DOOR IS OPEN - CLOSE IT, THEN START OVER";
    case kDiskMediaError:
      return "FAULTY FLOPPY DISK - PLEASE USE ANOTHER";
    default:
      return nullptr;
  }
}

void ReportDeviceFailure(Console& console, int number) {
  // Null for numbers such as 75 and 76, which then show the last message again and return without
  // a wait.
  const char* message = DeviceMessage(number);
  // The last message is copied: MessageLine replaces it.
  const std::string text = message ? message : console.LastMessage();
  console.ClearRows(22, 23);
  console.MessageLine(22, text);
  if (message == nullptr) return;
  // Set only after row 22 is written, so that the message keeps the failure's colours and the
  // notice alone is grey.
  console.SetColoursDirect(7, 0);
  console.MessageLine(
      23, "Program will terminate in 15 seconds - or strike any key");
  console.TimedWait(15);
}

void ReportGeneralFailure(Console& console, int number) {
  // The number brings its own blank: 61 gives " ++ TRACEBACK: 61".
  console.MessageLine(21, " ++ TRACEBACK:" + FormatNumber(number));
  console.ClearRows(22, 23);
  console.MessageLine(22, ">>PLEASE WRITE DOWN THE ERROR INFORMATION<<");
  console.MessageLine(
      23, " Program will terminate in 5 seconds - or strike any key ");
  console.TimedWait(5);
}

}  // namespace

void ProgressScreen::ShowTitle() {
  console_.SetColours(15, 0);
  console_.DrawTitleFrame(kTitleLine1, kTitleLine2, kTitleLine3);
}

void ProgressScreen::ShowRunDay(const CalendarDay& run_day) {
  console_.MessageLine(kRunDayRow, "Today is " + run_day.long_date);
}

void ProgressScreen::Report(ReadStep step, const std::string& message) {
  console_.MessageLine(RowOf(step), message);
}

void ProgressScreen::HeaderAndFooterCopied(const std::string& message) {
  console_.MessageLine(kHeaderFooterRow, message);
}

void ProgressScreen::ShowCompletionReport(const RunState& state) {
  const AlmanacLists& almanac = state.almanac;
  // The counts come from the almanac lists; the users' birthdays are kept apart in state.users and
  // counted there.
  auto counted = [&almanac](Category category) {
    return Counted(almanac[category].count(), category);
  };
  console_.ClearRows(17, 21);
  console_.MessageLine(18,
                       " Output file is set to " + state.settings.output_file);
  console_.MessageLine(
      20, "There are" + Counted(state.users.TotalCount(), Category::kUsers) +
              "," + counted(Category::kBirths) + "," +
              counted(Category::kDeaths) + ", " + counted(Category::kHolidays) +
              ", ");
  console_.MessageLine(21, counted(Category::kReligious) + "," +
                               counted(Category::kEvents) + ", and" +
                               counted(Category::kReminders) + " included.");
  console_.TimedWait(2);
}

void ProgressScreen::ShowSettingsMissing() {
  // Removes the title frame, which ShowSettingsFormatError leaves in place.
  console_.ClearScreen();
  console_.Beep();
  WriteAt(console_, 10,
          "ERROR -- KESTOVAR.CFG file not found in current path.");
  WriteAt(console_, 12,
          "This file MUST BE PRESENT for the program to operate.");
  FinishSettingsScreen(console_);
}

void ProgressScreen::ShowSettingsFormatError() {
  console_.Beep();
  WriteAt(console_, 10,
          "ERROR - KESTOVAR.CFG file not in correct data format.");
  WriteAt(console_, 12,
          "The file's data is incorrect or lines may be missing.");
  FinishSettingsScreen(console_);
}

void ProgressScreen::ShowFailure(int number) {
  // Clears old text inside these rows before the tones. The step's own message, on row 13 or
  // above, stays readable.
  console_.ClearRows(20, 23);
  console_.MoveToRow(20);
  console_.Tone(660);
  console_.Tone(550);
  // Splits at 70: 61 gets the traceback and 5 seconds, 70 a device message and 15 seconds.
  if (number >= kPermissionDenied) {
    ReportDeviceFailure(console_, number);
  } else {
    ReportGeneralFailure(console_, number);
  }
}

}  // namespace kestovar
