// The configuration of a run, as read from KESTOVAR.CFG.
#ifndef KESTOVAR_CONFIG_SETTINGS_H_
#define KESTOVAR_CONFIG_SETTINGS_H_

#include <string>

#include "base/dos_files.h"

namespace kestovar {

// One flag per category letter: what the bulletin carries.
struct CategoryFlags {
  bool births = false;     // B: notable people born on the date
  bool deaths = false;     // D: notable people who died on the date
  bool holidays = false;   // H: holidays and celebrations
  bool religious = false;  // I: religious occasions
  bool reminders = false;  // R: reminders
  bool events = false;     // S: special events on this day in history
  bool users = false;      // U: birthdays of the board's own users

  // True when any of B, D, H, I, R and S is on.
  bool AnyAlmanac() const {
    return births || deaths || holidays || religious || reminders || events;
  }
  bool Any() const { return AnyAlmanac() || users; }
};

struct Settings {
  std::string dataPath;    // upper case, drive form, ends with "\"
  std::string boardName;   // as written; may be empty
  std::string outputFile;  // upper case, drive form, no options
  bool optionCls = false;
  bool optionPause = false;
  bool optionEnter = false;
  CategoryFlags categories;
  DriveRoots driveRoots;  // from DRIVE lines
};

}  // namespace kestovar

#endif  // KESTOVAR_CONFIG_SETTINGS_H_
