#include "host/working_folder.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "base/failure.h"

namespace kestovar {

void EnterFolder(const std::string& path) {
  if (chdir(path.c_str()) != 0) ThrowErrno(errno, path, true);
}

std::string CurrentFolder() {
  std::error_code error;
  std::filesystem::path path = std::filesystem::current_path(error);
  return error ? std::string() : path.string();
}

}  // namespace kestovar
