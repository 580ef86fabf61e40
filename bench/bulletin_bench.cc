#include "bench/bulletin_bench.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "almanac/almanac_lists.h"
#include "base/dos_files.h"
#include "bulletin/bulletin_writer.h"
#include "bulletin/write_bulletin.h"
#include "bulletin/write_progress.h"
#include "calendar/calendar_day.h"
#include "config/settings.h"
#include "testing/memory_file_system.h"

namespace kestovar::bench {
namespace {

// Texts of 20 to 220 characters made of words, so that about a third of
// them need breaking.
std::string EntryText(int index) {
  static constexpr const char* kWords[] = {
      "composer", "of",   "the", "first", "national",
      "anthem",   "born", "in",  "a",     "small",
      "village",  "near", "the", "river", "Danube"};
  std::string text;
  std::size_t length = 20 + (index * 37) % 200;
  for (int word = index; text.size() < length; ++word) {
    if (!text.empty()) text += ' ';
    text += kWords[word % 15];
  }
  return text;
}

void FillList(SectionList& list, char letter, int days) {
  for (int i = 0; i < list.capacity(); ++i) {
    std::string entry(1, letter);
    entry += "0704";
    entry += letter == 'R' ? (i % 3 == 0 ? "0710" : "    ")
                           : std::to_string(1700 + (i * 7) % 320);
    entry += ' ';
    entry += EntryText(i + days);
    list.AddLine(entry);
  }
}

void FillUsers(SectionList& list, const char* suffix) {
  for (int i = 0; i < list.capacity(); ++i) {
    list.AddLine("Caller Number " + std::to_string(i) + suffix);
  }
}

// A run with every list full.
struct FullRun {
  FullRun() {
    settings.data_path = "C:\\DATA\\";
    settings.board_name = "The Night Owl";
    settings.output_file = "C:\\OUT\\FACTS.BBS";
    settings.option_cls = true;
    settings.option_pause = true;
    for (const CategoryInfo& info : kCategories) {
      settings.categories.Add(info.category);
    }
    run_day.long_date = "Thursday, July 4, 2024";
    run_day.date_key = "0704";
    for (int i = 0; i < kAlmanacCategoryCount; ++i) {
      const CategoryInfo& info = kCategories[i];
      FillList(almanac[info.category], info.letter, i + 1);
    }
    FillUsers(users.yesterday, " (yesterday)");
    FillUsers(users.today, " (today)");
    FillUsers(users.tomorrow, " (tomorrow)");
  }

  Settings settings;
  CalendarDay run_day;
  UserBirthdays users;
  AlmanacLists almanac;
};

// Progress reports go nowhere: the screen is not what is measured.
class NoProgress : public WriteProgress {
 public:
  void HeaderAndFooterCopied(const std::string&) override {}
};

void WriteFullBulletin(benchmark::State& bench) {
  FullRun run;
  MemoryFileSystem fs;
  fs.AddDirectory("OUT");
  fs.AddFile("DATA/ZNHEADER.DAT", "@0A@ Welcome to the board\r\n\r\n");
  fs.AddFile("DATA/ZNTAIL.DAT", "@0A@ See you tomorrow\r\n");
  DosFiles files(fs, run.settings.drive_roots);
  NoProgress progress;
  const BulletinSource source{run.settings, run.run_day, run.users, run.almanac,
                              false};
  std::int64_t bytes = 0;
  for (auto _ : bench) {
    WriteBulletin(source, files, progress);
    bytes += static_cast<std::int64_t>(fs.Contents("OUT/FACTS.BBS")->size());
  }
  bench.SetBytesProcessed(bytes);
  bench.counters["file_bytes"] =
      static_cast<double>(fs.Contents("OUT/FACTS.BBS")->size());
}

// An output that only counts what it is given.
class CountingOutput : public OutputFile {
 public:
  void Append(std::string_view bytes) override { size_ += bytes.size(); }
  void Commit() override {}
  std::size_t size() const { return size_; }

 private:
  std::size_t size_ = 0;
};

void WriteWrappedTexts(benchmark::State& bench) {
  std::vector<std::string> texts;
  std::int64_t text_bytes = 0;
  for (int i = 0; i < 900; ++i) {
    texts.push_back("    In 1776 " + EntryText(i) + " " + EntryText(i + 5));
    text_bytes += static_cast<std::int64_t>(texts.back().size());
  }
  std::int64_t bytes = 0;
  for (auto _ : bench) {
    CountingOutput output;
    BulletinWriter writer(output, ChooseDisplayCodes("C:\\OUT\\FACTS.BBS"));
    writer.SelectColour(ColourRole::kBody);
    for (const std::string& text : texts) writer.WriteWrapped(text);
    writer.Close();
    benchmark::DoNotOptimize(output.size());
    bytes += text_bytes;
  }
  bench.SetBytesProcessed(bytes);
}

}  // namespace

void RegisterBulletinBenchmarks() {
  benchmark::RegisterBenchmark("BM_WriteBulletin", WriteFullBulletin)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_WriteWrapped", WriteWrappedTexts)
      ->Unit(benchmark::kMicrosecond);
}

}  // namespace kestovar::bench
