// kestovar-data: the command line, the report and the exit status.
//
//   kestovar-data import FORMAT [options] DATADIR FILE...
//   kestovar-data check [DATADIR | --config KESTOVAR.CFG]
//   kestovar-data export csv DATADIR
//
// Exit status: 0 when done (check: no findings); 1 when a source could not
// be read or the data folder not written (check: findings, or a file that
// cannot be read); 2 for wrong usage.
#ifndef KESTOVAR_DATA_DATA_PROGRAM_H_
#define KESTOVAR_DATA_DATA_PROGRAM_H_

#include <ostream>
#include <string>
#include <vector>

#include "base/file_system.h"

namespace kestovar::data {

struct Environment {
  FileSystem& fs;
  std::ostream& out;
  std::ostream& err;
  int current_year;
  std::string system_calendar_folder;
  // Makes the folder of a configuration file the current directory, as
  // kestovar runs in it; false when it cannot.
  bool (*change_directory)(const std::string& folder);
};

int RunDataProgram(const std::vector<std::string>& args, Environment& env);

extern const char kDataUsage[];

}  // namespace kestovar::data

#endif  // KESTOVAR_DATA_DATA_PROGRAM_H_
