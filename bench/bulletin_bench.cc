#include "bench/bulletin_bench.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "almanac/run_state.h"
#include "base/dos_files.h"
#include "bulletin/bulletin_writer.h"
#include "bulletin/write_bulletin.h"
#include "console/console.h"
#include "testing/fakes.h"
#include "testing/memory_file_system.h"
#include "testing/memory_terminal.h"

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

RunState FullRunState() {
  RunState state;
  Settings& settings = state.settings;
  settings.dataPath = "C:\\DATA\\";
  settings.boardName = "The Night Owl";
  settings.outputFile = "C:\\OUT\\FACTS.BBS";
  settings.optionCls = true;
  settings.optionPause = true;
  settings.categories = {true, true, true, true, true, true, true};
  state.runDates.runDay.longDate = "Thursday, July 4, 2024";
  state.runDates.runDay.dateKey = "0704";
  FillList(state.birthdayList, 'B', 1);
  FillList(state.deathList, 'D', 2);
  FillList(state.holidayList, 'H', 3);
  FillList(state.religiousEventList, 'I', 4);
  FillList(state.reminderList, 'R', 5);
  FillList(state.specialEventList, 'S', 6);
  FillUsers(state.userBirthdaysYesterday, " (yesterday)");
  FillUsers(state.userBirthdaysToday, " (today)");
  FillUsers(state.userBirthdaysTomorrow, " (tomorrow)");
  state.mostUserBirthdays = SectionList::kUserCapacity;
  return state;
}

void WriteFullBulletin(benchmark::State& bench) {
  RunState state = FullRunState();
  MemoryFileSystem fs;
  fs.AddDirectory("OUT");
  fs.AddFile("DATA/ZNHEADER.DAT", "@0A@ Welcome to the board\r\n\r\n");
  fs.AddFile("DATA/ZNTAIL.DAT", "@0A@ See you tomorrow\r\n");
  DosFiles files(fs, state.settings.driveRoots);
  MemoryTerminal terminal({25, true});
  FakeClock clock;
  FakeKeyboard keys;
  Console console(terminal, clock, keys);
  std::int64_t bytes = 0;
  for (auto _ : bench) {
    WriteBulletin(state, console, files);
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
  std::int64_t textBytes = 0;
  for (int i = 0; i < 900; ++i) {
    texts.push_back("    In 1776 " + EntryText(i) + " " + EntryText(i + 5));
    textBytes += static_cast<std::int64_t>(texts.back().size());
  }
  std::int64_t bytes = 0;
  for (auto _ : bench) {
    CountingOutput output;
    BulletinWriter writer(output, ChooseDisplayCodes("C:\\OUT\\FACTS.BBS"));
    writer.SelectColour(ColourRole::kBody);
    for (const std::string& text : texts) writer.WriteWrapped(text);
    writer.Close();
    benchmark::DoNotOptimize(output.size());
    bytes += textBytes;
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
