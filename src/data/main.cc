// kestovar-data: imports almanac sources into a board's data files,
// checks them, and exports them for a spreadsheet.
#include <unistd.h>

#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include "base/disk_file_system.h"
#include "data/calendar_source.h"
#include "data/data_program.h"

namespace {

bool ChangeDirectory(const std::string& folder) {
  return chdir(folder.c_str()) == 0;
}

// The local calendar year, as kestovar takes its date.
int CurrentYear() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  kestovar::DiskFileSystem fs;
  kestovar::data::Environment env{fs,
                                  std::cout,
                                  std::cerr,
                                  CurrentYear(),
                                  kestovar::data::kSystemCalendarFolder,
                                  ChangeDirectory};
  int status = kestovar::data::RunDataProgram(args, env);
  std::cout.flush();
  if (!std::cout && status == 0) {
    std::cerr << "kestovar-data: cannot write the output\n";
    return 1;
  }
  return status;
}
