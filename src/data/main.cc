// kestovar-data: imports almanac sources into a board's data files,
// checks them, and exports them for a spreadsheet.
#include <iostream>
#include <string>
#include <vector>

#include "base/failure.h"
#include "data/calendar_source.h"
#include "data/data_program.h"
#include "host/disk_file_system.h"
#include "host/interrupts.h"
#include "host/local_time.h"
#include "host/working_folder.h"

namespace {

bool ChangeDirectory(const std::string& folder) {
  try {
    kestovar::EnterFolder(folder);
    return true;
  } catch (const kestovar::Failure&) {
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  kestovar::DiskFileSystem fs;
  kestovar::data::Environment env{fs,
                                  std::cout,
                                  std::cerr,
                                  kestovar::LocalDateToday().year,
                                  kestovar::data::kSystemCalendarFolder,
                                  ChangeDirectory};
  // A reader that goes away makes a write fail, which is reported, rather
  // than end the program between an import and its report.
  kestovar::FailWritesInsteadOfEnding();
  return kestovar::data::RunDataProgram(args, env);
}
