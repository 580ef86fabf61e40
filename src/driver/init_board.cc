#include "driver/init_board.h"

#include <memory>

#include "base/text.h"
#include "config/read_settings.h"
#include "driver/new_board_texts.h"

namespace kestovar {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kHeaderPath = "BBS/DATA/ZNHEADER.DAT";
constexpr std::string_view kFooterPath = "BBS/DATA/ZNTAIL.DAT";

// Whether `line` sets configuration key `key` ("BBSNAME="): blanks before
// it, any case.
bool SetsKey(std::string_view line, std::string_view key) {
  line = TrimLeadingBlanks(line);
  return line.size() >= key.size() &&
         ToUpperAscii(line.substr(0, key.size())) == key;
}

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
                           std::string_view sample_config,
                           const BoardChoices& choices) {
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
    if (!choices.name.empty() && SetsKey(line, "BBSNAME=")) {
      config.append("BBSNAME=").append(TrimBlanks(choices.name));
    } else if (choices.plain && SetsKey(line, "OUTFILE=")) {
      config.append(kPlainOutfileLine);
    } else {
      config.append(line);
    }
    config.append(kLineEnd);
  }
  return config;
}

std::vector<std::string> InitBoard(FileSystem& files, const std::string& board,
                                   std::span<const SampleEntry> sample,
                                   const BoardChoices& choices) {
  CheckDriveFolder(board);
  const std::string_view name =
      choices.name.empty() ? kSampleBoardName : TrimBlanks(choices.name);
  if (const std::string problem = BoardNameProblem(name); !problem.empty()) {
    throw InitRefused("the board's name \"" + std::string(name) + "\" " +
                      problem);
  }
  if (files.Kind(board) == EntryKind::kDirectory) {
    CheckNothingIsOverwritten(files, board, sample);
  }
  files.CreateDirectory(board);
  std::vector<std::string> made;
  std::string_view sample_config;
  for (const SampleEntry& entry : sample) {
    const std::string path = board + "/" + std::string(entry.path);
    if (entry.path == kSettingsFileName) {
      sample_config = entry.bytes;
      continue;
    }
    if (entry.directory) {
      files.CreateDirectory(path);
      made.push_back(std::string(entry.path) + "/");
      continue;
    }
    if (entry.path == kHeaderPath) {
      WriteFile(files, path, NewBoardHeader(name, choices.plain));
    } else if (entry.path == kFooterPath) {
      WriteFile(files, path, NewBoardFooter(name, choices.plain));
    } else {
      WriteFile(files, path, entry.bytes);
    }
    made.emplace_back(entry.path);
  }
  WriteFile(files, board + "/" + std::string(kSettingsFileName),
            NewBoardConfig(board, sample_config, choices));
  made.emplace_back(kSettingsFileName);
  return made;
}

}  // namespace kestovar
