#include "driver/program.h"

#include <exception>
#include <optional>

#include "almanac/almanac_files.h"
#include "almanac/user_birthdays.h"
#include "base/dos_files.h"
#include "base/failure.h"
#include "bulletin/write_bulletin.h"
#include "config/read_settings.h"
#include "driver/error_trap.h"
#include "driver/finish_run.h"
#include "driver/progress_screen.h"
#include "driver/run_state.h"

namespace kestovar {
namespace {

// The steps of a run up to the completion report. Returns the exit status
// of a configuration failure, or nullopt when the run went through.
std::optional<int> RunSteps(ProgramContext& context, ProgressScreen& screen) {
  RunState state;
  DosFiles files(context.file_system, state.settings.drive_roots);

  screen.ShowTitle();

  switch (ReadSettings(files, state.settings)) {
    case SettingsOutcome::kValid:
      break;
    case SettingsOutcome::kFileMissing:
      screen.ShowSettingsMissing();
      return kConfigurationFailed;
    case SettingsOutcome::kFormatError:
      screen.ShowSettingsFormatError();
      return kConfigurationFailed;
  }

  state.run_dates = ResolveRunDates(context.today, context.command_line);
  screen.ShowRunDay(state.run_dates.run_day);

  state.users_only = ReadUserBirthdays(state.settings, state.run_dates, files,
                                       screen, state.users);
  if (!state.users_only) {
    ReadAlmanacFiles(state.settings, state.run_dates.run_day, files, screen,
                     state.almanac);
  }
  WriteBulletin({state.settings, state.run_dates.run_day, state.users,
                 state.almanac, state.users_only},
                files, screen);
  screen.ShowCompletionReport(state);
  return std::nullopt;
}

}  // namespace

int RunProgram(ProgramContext& context) {
  ProgressScreen screen(context.console);
  std::optional<int> failure;
  try {
    if (std::optional<int> status = RunSteps(context, screen)) return *status;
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
    screen.ShowFailure(*failure);
  } catch (...) {
    // Not trapped again: the report stops where it is and the run ends.
  }
  FinishRun(context.console);
  return kUnexpectedFailure;
}

}  // namespace kestovar
