#include "driver/program.h"

#include <exception>
#include <optional>

#include "almanac/almanac_files.h"
#include "almanac/run_state.h"
#include "almanac/user_birthdays.h"
#include "base/dos_files.h"
#include "base/failure.h"
#include "bulletin/completion_report.h"
#include "bulletin/write_bulletin.h"
#include "config/read_settings.h"
#include "driver/error_trap.h"
#include "driver/finish_run.h"
#include "driver/settings_screens.h"

namespace kestovar {
namespace {

// The steps of a run up to the completion report. Returns the exit status
// of a configuration failure, or nullopt when the run went through.
std::optional<int> RunSteps(ProgramContext& context) {
  Console& console = context.console;
  RunState state;
  DosFiles files(context.fileSystem, state.settings.driveRoots);

  console.SetColours(15, 0);
  console.DrawTitleFrame(kTitleLine1, kTitleLine2, kTitleLine3);

  switch (ReadSettings(files, state.settings)) {
    case SettingsOutcome::kValid:
      break;
    case SettingsOutcome::kFileMissing:
      ShowSettingsMissing(console);
      return kConfigurationFailed;
    case SettingsOutcome::kFormatError:
      ShowSettingsFormatError(console);
      return kConfigurationFailed;
  }

  // The nine lists and their counts are still as RunState made them:
  // empty, counts 0, mostUserBirthdays 0.
  state.run_dates = ResolveRunDates(context.today, context.command_line);
  console.MessageLine(7, "Today is " + state.run_dates.run_day.long_date);

  ReadUserBirthdays(state, console, files);
  if (!state.usersOnly) ReadAlmanacFiles(state, console, files);
  WriteBulletin(state, console, files);
  ShowCompletionReport(state, console);
  return std::nullopt;
}

}  // namespace

int RunProgram(ProgramContext& context) {
  std::optional<int> failure;
  try {
    if (std::optional<int> status = RunSteps(context)) return *status;
  } catch (const std::exception& error) {
    // The step and everything it had open are gone by now.
    failure = ErrorNumberOf(error);
  } catch (...) {
    failure = kIllegalFunctionCall;
  }
  if (!failure) {
    FinishRun(context.console);
    return kRunCompleted;
  }
  try {
    ErrorTrap(context.console, *failure);
  } catch (...) {
    // Not trapped again: the report stops where it is and the run ends.
  }
  FinishRun(context.console);
  return kUnexpectedFailure;
}

}  // namespace kestovar
