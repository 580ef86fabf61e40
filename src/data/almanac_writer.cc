#include "data/almanac_writer.h"

#include <algorithm>
#include <unordered_map>

#include "base/dos_files.h"
#include "base/failure.h"
#include "base/line_reader.h"
#include "data/whole_file.h"

namespace kestovar::data {
namespace {

// One file being merged.
struct Merge {
  std::string path;
  std::string head;  // existing bytes up to a CTRL-Z
  std::string tail;  // the CTRL-Z and what follows it
  std::vector<std::string> existing;
  std::unordered_multimap<std::string, std::size_t> where;
  std::string added;
};

constexpr std::string_view kJournalHeader = "kestovar-data journal 1";
constexpr std::string_view kJournalEnd = "end";

// A path of the journal, kept relative to the data folder where it is in
// it, so that a run from another current directory finds it.
std::string InJournal(const std::string& folder, const std::string& path) {
  const std::string prefix = folder + "/";
  return path.starts_with(prefix) ? path.substr(prefix.size()) : path;
}

std::string FromJournal(const std::string& folder, const std::string& path) {
  return path.starts_with('/') ? path : folder + "/" + path;
}

// Writes every file out under its temporary name, lists them all in the
// journal, then renames each over its file and removes the journal. A
// failure before the journal is complete removes what was written, every
// file left as it was; a failure after it leaves the journal, which the
// next import finishes (FinishJournal).
void PutInPlace(
    FileSystem& fs, const std::string& folder,
    const std::vector<std::pair<std::string, std::string>>& writes) {
  std::vector<std::unique_ptr<OutputFile>> in_place;
  std::vector<PreparedFile> prepared;
  try {
    for (const auto& [path, contents] : writes) {
      std::unique_ptr<OutputFile> out = fs.CreateForWriting(path);
      out->Append(contents);
      PreparedFile file = out->Prepare();
      if (file.temporary.empty()) {
        in_place.push_back(std::move(out));
      } else {
        prepared.push_back(std::move(file));
      }
    }
    if (prepared.size() > 1) {
      std::string journal(kJournalHeader);
      journal += '\n';
      for (const PreparedFile& file : prepared) {
        journal += InJournal(folder, file.temporary) + '\t' +
                   InJournal(folder, file.target) + '\n';
      }
      journal.append(kJournalEnd).append("\n");
      std::unique_ptr<OutputFile> out =
          fs.CreateForWriting(JournalPath(folder));
      out->Append(journal);
      out->Commit();
    }
  } catch (...) {
    for (const PreparedFile& file : prepared) {
      try {
        fs.Remove(file.temporary);
      } catch (const Failure&) {
        // Left for the next run's clean-up of temporary files.
      }
    }
    throw;
  }
  for (const PreparedFile& file : prepared) {
    fs.Rename(file.temporary, file.target);
  }
  if (prepared.size() > 1) {
    try {
      fs.Remove(JournalPath(folder));
    } catch (const Failure&) {
      // Everything is in place; the next import removes the journal.
    }
  }
  for (const std::unique_ptr<OutputFile>& out : in_place) out->Commit();
}

}  // namespace

std::string LockPath(const std::string& folder) {
  return folder + "/.kestovar-data.lock";
}

std::string JournalPath(const std::string& folder) {
  return folder + "/.kestovar-data.journal";
}

std::unique_ptr<FileLock> LockFolder(FileSystem& fs, const std::string& folder,
                                     bool wait) {
  return fs.Lock(LockPath(folder), wait);
}

bool FinishJournal(FileSystem& fs, const std::string& folder) {
  const std::string journal = JournalPath(folder);
  if (fs.Kind(journal) == EntryKind::kNone) return false;
  const std::string text = ReadWholeFile(fs, journal);
  std::vector<std::pair<std::string, std::string>> entries;
  bool complete = false;
  std::vector<std::string_view> lines = SplitLines(text);
  if (!lines.empty() && lines.front() == kJournalHeader) {
    for (std::size_t i = 1; i < lines.size(); ++i) {
      if (lines[i] == kJournalEnd) {
        complete = i + 1 == lines.size();
        break;
      }
      const std::size_t tab = lines[i].find('\t');
      if (tab == std::string_view::npos) break;
      entries.emplace_back(
          FromJournal(folder, std::string(lines[i].substr(0, tab))),
          FromJournal(folder, std::string(lines[i].substr(tab + 1))));
    }
  }
  // A complete journal is carried out: the files already renamed are gone
  // under their temporary names. One cut short (never written so) is
  // undone.
  for (const auto& [temporary, target] : entries) {
    if (fs.Kind(temporary) != EntryKind::kFile) continue;
    if (complete) {
      fs.Rename(temporary, target);
    } else {
      fs.Remove(temporary);
    }
  }
  fs.Remove(journal);
  return true;
}

MergeReport MergeIntoFolder(FileSystem& fs, const std::string& folder,
                            const std::vector<ImportLine>& lines, bool dry_run,
                            bool wait) {
  // Held from the first read to the last rename, so that imports into one
  // folder follow each other and none loses another's records.
  std::unique_ptr<FileLock> lock;
  if (!dry_run) {
    lock = LockFolder(fs, folder, wait);
    if (!lock)
      throw FolderBusy("another import into " + folder + " is running");
    FinishJournal(fs, folder);
    // What an import killed before its journal stood wrote is no more
    // than a temporary file; also when this import writes nothing.
    fs.RemoveLeftovers(folder);
  }
  std::map<std::string, Merge> merges;
  auto merge_for = [&](const std::string& file) -> Merge& {
    auto found = merges.find(file);
    if (found != merges.end()) return found->second;
    Merge& merge = merges[file];
    merge.path = FindEntry(fs, folder, file);
    if (fs.Kind(merge.path) != EntryKind::kNone) {
      std::string bytes = ReadWholeFile(fs, merge.path);
      std::size_t stop = bytes.find('\x1a');
      merge.head = bytes.substr(0, stop);
      if (stop != std::string::npos) merge.tail = bytes.substr(stop);
      if (!merge.head.empty() && merge.head.back() != '\r' &&
          merge.head.back() != '\n') {
        merge.head += "\r\n";
      }
      merge.existing = LinesOfText(merge.head, std::string::npos);
      for (std::size_t i = 0; i < merge.existing.size(); ++i) {
        merge.where.emplace(merge.existing[i], i);
      }
    }
    return merge;
  };

  MergeReport report;
  for (std::size_t i = 0; i < lines.size();) {
    std::size_t end = i + 1;
    while (end < lines.size() && lines[end].continues &&
           lines[end].file == lines[i].file) {
      ++end;
    }
    Merge& merge = merge_for(lines[i].file);
    bool present = false;
    auto [first, last] = merge.where.equal_range(lines[i].bytes);
    for (auto at = first; at != last && !present; ++at) {
      std::size_t start = at->second;
      present = start + (end - i) <= merge.existing.size();
      for (std::size_t k = i + 1; k < end && present; ++k) {
        present = merge.existing[start + (k - i)] == lines[k].bytes;
      }
    }
    for (std::size_t k = i; k < end; ++k) {
      if (present) {
        ++report.duplicates;
        continue;
      }
      merge.added += lines[k].bytes + "\r\n";
      ++report.written[{lines[k].file,
                        lines[k].bytes.empty() ? ' ' : lines[k].bytes[0]}];
    }
    i = end;
  }

  std::vector<std::pair<std::string, std::string>> writes;
  for (auto& [file, merge] : merges) {
    if (merge.added.empty()) continue;
    std::string contents = merge.head + merge.added + merge.tail;
    report.contents[file] = contents;
    writes.emplace_back(merge.path, std::move(contents));
  }
  if (dry_run) return report;
  PutInPlace(fs, folder, writes);
  return report;
}

}  // namespace kestovar::data
