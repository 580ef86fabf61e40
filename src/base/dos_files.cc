#include "base/dos_files.h"

#include <algorithm>
#include <vector>

#include "base/text.h"

namespace kestovar {
namespace {

// The entry of `directory` that `component` names, by the lookup rule in
// the header.
std::string MatchComponent(FileSystem& fs, const std::string& directory,
                           const std::string& component) {
  std::vector<std::string> names = fs.List(directory);
  if (std::find(names.begin(), names.end(), component) != names.end()) {
    return component;
  }
  std::sort(names.begin(), names.end());
  std::string wanted = ToUpperAscii(component);
  for (const std::string& name : names) {
    if (ToUpperAscii(name) == wanted) return name;
  }
  return component;
}

std::string Join(const std::string& directory, const std::string& name) {
  if (directory.empty() || directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

}  // namespace

DosFiles::DosFiles(FileSystem& fs, const DriveRoots& roots)
    : fs_(fs), roots_(roots) {}

std::string DosFiles::HostPath(std::string_view name) const {
  std::string path = ".";
  if (name.size() >= 2 && name[1] == ':') {
    char letter = ToUpperAscii(name.substr(0, 1))[0];
    if (auto it = roots_.find(letter);
        it != roots_.end() && !it->second.empty()) {
      path = it->second;
    }
    name.remove_prefix(2);
  }
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = std::min(name.find('\\', start), name.size());
    std::string component(name.substr(start, end - start));
    if (!component.empty()) {
      path = Join(path, MatchComponent(fs_, path, component));
    }
    start = end + 1;
  }
  return path;
}

bool DosFiles::FileExists(std::string_view name) const {
  return fs_.Kind(HostPath(name)) != EntryKind::kNone;
}

std::unique_ptr<InputFile> DosFiles::OpenForReading(
    std::string_view name) const {
  return fs_.OpenForReading(HostPath(name));
}

std::unique_ptr<OutputFile> DosFiles::CreateForWriting(
    std::string_view name) const {
  return fs_.CreateForWriting(HostPath(name));
}

}  // namespace kestovar
