/*
 * Turns the run's list counts into console messages joined from small pieces, then holds them on
 * screen for a moment. Counted supplies each number with its noun, and the literals between the
 * calls add the commas.
 */
#include "bulletin/completion_report.h"

#include <string>
#include <string_view>

#include "base/text.h"

namespace kestovar {
namespace {

// The count with its leading blank, then `word`, plural unless exactly 1.
std::string Counted(int count, std::string_view word) {
  // FormatNumber already puts a blank before the number, so 5 with " birthday" becomes " 5
  // birthdays"; 0 takes the plural too.
  std::string text = FormatNumber(count);
  text += word;
  if (count != 1) text += 's';
  return text;
}

}  // namespace

void ShowCompletionReport(const RunState& state, Console& console) {
  const int users = state.userBirthdaysYesterday.count() +
                    state.userBirthdaysToday.count() +
                    state.userBirthdaysTomorrow.count();

  // Rows 17 and 19 get no message, so only this clearing removes what stood there.
  console.ClearRows(17, 21);
  console.MessageLine(18,
                      " Output file is set to " + state.settings.outputFile);
  console.MessageLine(
      20, "There are" + Counted(users, " users' birthday") + "," +
              Counted(state.birthdayList.count(), " birthday") + "," +
              Counted(state.deathList.count(), " death") + ", " +
              Counted(state.holidayList.count(), " holiday") + ", ");
  console.MessageLine(
      21, Counted(state.religiousEventList.count(), " religious event") + "," +
              Counted(state.specialEventList.count(), " special event") +
              ", and" + Counted(state.reminderList.count(), " reminder") +
              " included.");
  console.TimedWait(2);
}

}  // namespace kestovar
