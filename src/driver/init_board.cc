#include "driver/init_board.h"

#include <memory>

#include "base/text.h"
#include "config/read_settings.h"

namespace kestovar {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// A DRIVE line holds its folder up to the line end, blanks at its ends
// removed, and CTRL-Z ends the whole file.
void CheckDriveFolder(std::string_view board) {
  if (board.find_first_of(std::string_view("\r\n\x1a", 3)) !=
      std::string_view::npos) {
    throw InitRefused("the folder name " + std::string(board) +
                      " holds a line break or CTRL-Z, which KESTOVAR.CFG "
                      "cannot hold");
  }
  if (board.empty() || board.back() == ' ') {
    throw InitRefused("the folder name \"" + std::string(board) +
                      "\" ends with a blank, which KESTOVAR.CFG cannot hold");
  }
}

void Refuse(const std::string& path) {
  throw InitRefused(path + " exists; a new board is not made over it");
}

void CheckNothingIsOverwritten(FileSystem& files, const std::string& board,
                               std::span<const SampleEntry> sample) {
  for (const std::string& name : files.List(board)) {
    if (ToUpperAscii(name) == kSettingsFileName) Refuse(board + "/" + name);
  }
  for (const SampleEntry& entry : sample) {
    const std::string path = board + "/" + std::string(entry.path);
    const EntryKind kind = files.Kind(path);
    if (kind == EntryKind::kNone) continue;
    if (entry.directory && kind == EntryKind::kDirectory) continue;
    Refuse(path);
  }
}

void WriteFile(FileSystem& files, const std::string& path,
               std::string_view bytes) {
  std::unique_ptr<OutputFile> out = files.CreateForWriting(path);
  out->Append(bytes);
  out->Commit();
}

}  // namespace

std::string NewBoardConfig(std::string_view board,
                           std::string_view sample_config) {
  std::string config;
  config.append("; KESTOVAR.CFG of a board made by kestovar --init.")
      .append(kLineEnd);
  config
      .append("; Drive C: is the board folder; kestovar.cfg(5) has every key.")
      .append(kLineEnd);
  config.append("DRIVE C=").append(board).append(kLineEnd);
  while (!sample_config.empty()) {
    std::size_t end = sample_config.find_first_of("\r\n");
    std::string_view line = sample_config.substr(0, end);
    sample_config.remove_prefix(
        end == std::string_view::npos ? sample_config.size() : end + 1);
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos || line[first] == ';') continue;
    config.append(line).append(kLineEnd);
  }
  return config;
}

void InitBoard(FileSystem& files, const std::string& board,
               std::span<const SampleEntry> sample) {
  CheckDriveFolder(board);
  if (files.Kind(board) == EntryKind::kDirectory) {
    CheckNothingIsOverwritten(files, board, sample);
  }
  files.CreateDirectory(board);
  std::string_view sample_config;
  for (const SampleEntry& entry : sample) {
    const std::string path = board + "/" + std::string(entry.path);
    if (entry.path == kSettingsFileName) {
      sample_config = entry.bytes;
    } else if (entry.directory) {
      files.CreateDirectory(path);
    } else {
      WriteFile(files, path, entry.bytes);
    }
  }
  WriteFile(files, board + "/" + std::string(kSettingsFileName),
            NewBoardConfig(board, sample_config));
}

}  // namespace kestovar
