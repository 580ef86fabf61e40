// Everything a run shows on the framed screen, and where.
//
// The rows: the title frame; "Today is" on row 7; the user birthday file on
// row 9, ZENTA.LCL on row 11, the monthly file on row 13; the header and
// footer on row 15; the completion report on rows 17 to 21; the error
// report on rows 20 to 23. The two settings screens replace the progress
// rows when KESTOVAR.CFG is missing or not valid.
#ifndef KESTOVAR_DRIVER_PROGRESS_SCREEN_H_
#define KESTOVAR_DRIVER_PROGRESS_SCREEN_H_

#include <string>
#include <string_view>

#include "almanac/read_progress.h"
#include "base/version.h"
#include "bulletin/write_progress.h"
#include "calendar/calendar_day.h"
#include "console/console.h"
#include "driver/run_state.h"

namespace kestovar {

// The title lines of the frame.
inline constexpr std::string_view kTitleLine1 =
    "KESTOVAR version " KESTOVAR_VERSION ", for Wildcat 4.x & 3.x BBS displays";
inline constexpr std::string_view kTitleLine2 =
    "Births, deaths, holidays and history for each day of the year";
inline constexpr std::string_view kTitleLine3 =
    "with your own callers' birthdays, ready for the board every morning";

class ProgressScreen : public ReadProgress, public WriteProgress {
 public:
  // `console` must outlive the screen.
  explicit ProgressScreen(Console& console) : console_(console) {}

  // The title frame, in 15 on 0.
  void ShowTitle();
  void ShowRunDay(const CalendarDay& run_day);

  void Report(ReadStep step, const std::string& message) override;
  void HeaderAndFooterCopied(const std::string& message) override;

  // Clears rows 17 to 21, shows where the file went and the counts on rows
  // 18, 20 and 21, then waits 2 seconds (a key ends the wait).
  void ShowCompletionReport(const RunState& state);

  // No KESTOVAR.CFG: on a cleared screen, after a bell. The texts start at
  // column 10 of rows 10, 12 and 16, in the colours in force; then the
  // cursor rests on row 22 (its column as the last text left it) through a
  // bell and an 8-second wait that a key ends. No FinishRun follows.
  void ShowSettingsMissing();
  // A path not in drive form (or missing), or no category: as above, but
  // after a bell and written over the frame and the messages shown.
  void ShowSettingsFormatError();

  // Reports failure `number`: rows 20 to 23 cleared, a 660 Hz and a 550 Hz
  // tone, then by number:
  //   below 70: " ++ TRACEBACK:" and the number on row 21, the request to
  //     write it down on row 22, the 5-second notice on row 23, a 5-second
  //     wait (a key ends it);
  //   70 to 72: the disk message on row 22, the 15-second notice on row 23
  //     in 7 on 0, a 15-second wait (a key ends it);
  //   73 and above: the last progress message again on row 22, no wait.
  void ShowFailure(int number);

 private:
  Console& console_;
};

}  // namespace kestovar

#endif  // KESTOVAR_DRIVER_PROGRESS_SCREEN_H_
