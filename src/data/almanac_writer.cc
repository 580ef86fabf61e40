#include "data/almanac_writer.h"

#include <algorithm>
#include <unordered_map>

#include "base/text.h"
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

}  // namespace

std::vector<std::string> AlmanacLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t end = bytes.find('\x1a');
  if (end != std::string_view::npos) bytes = bytes.substr(0, end);
  std::string line;
  bool open = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\0') continue;
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      open = false;
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      continue;
    }
    line += c;
    open = true;
  }
  if (open) lines.push_back(line);
  return lines;
}

std::string FindInFolder(FileSystem& fs, const std::string& folder,
                         const std::string& name) {
  std::string exact = folder + "/" + name;
  if (fs.Kind(exact) != EntryKind::kNone) return exact;
  std::vector<std::string> names = fs.List(folder);
  std::sort(names.begin(), names.end());
  std::string wanted = ToUpperAscii(name);
  for (const std::string& entry : names) {
    if (ToUpperAscii(entry) == wanted) return folder + "/" + entry;
  }
  return exact;
}

MergeReport MergeIntoFolder(FileSystem& fs, const std::string& folder,
                            const std::vector<ImportLine>& lines,
                            bool dry_run) {
  std::map<std::string, Merge> merges;
  auto merge_for = [&](const std::string& file) -> Merge& {
    auto found = merges.find(file);
    if (found != merges.end()) return found->second;
    Merge& merge = merges[file];
    merge.path = FindInFolder(fs, folder, file);
    if (fs.Kind(merge.path) != EntryKind::kNone) {
      std::string bytes = ReadWholeFile(fs, merge.path);
      std::size_t stop = bytes.find('\x1a');
      merge.head = bytes.substr(0, stop);
      if (stop != std::string::npos) merge.tail = bytes.substr(stop);
      if (!merge.head.empty() && merge.head.back() != '\r' &&
          merge.head.back() != '\n') {
        merge.head += "\r\n";
      }
      merge.existing = AlmanacLines(merge.head);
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
  // Every file is written out before any is put in place, so that a file
  // that cannot be created or filled (no permission, a full disk) leaves
  // all of them as they were.
  std::vector<std::unique_ptr<OutputFile>> outputs;
  for (const auto& [path, contents] : writes) {
    outputs.push_back(fs.CreateForWriting(path));
    outputs.back()->Append(contents);
  }
  for (const std::unique_ptr<OutputFile>& out : outputs) out->Commit();
  return report;
}

}  // namespace kestovar::data
