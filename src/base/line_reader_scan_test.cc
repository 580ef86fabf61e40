#include "base/line_reader_scan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace kestovar {
namespace {

std::vector<std::uint32_t> Expected(const std::string& data,
                                    std::uint32_t base) {
  std::vector<std::uint32_t> stops;
  for (std::size_t i = 0; i < data.size(); ++i) {
    char c = data[i];
    if (c == '\r' || c == '\n' || c == '\0' || c == 26) {
      stops.push_back(base + static_cast<std::uint32_t>(i));
    }
  }
  return stops;
}

// The LFs of plain text (every CR followed by an LF, no NUL or CTRL-Z),
// or nothing for any other.
std::optional<std::vector<std::uint32_t>> ExpectedLineFeeds(
    const std::string& data, std::uint32_t base) {
  std::vector<std::uint32_t> feeds;
  for (std::size_t i = 0; i < data.size(); ++i) {
    char c = data[i];
    if (c == '\0' || c == 26) return std::nullopt;
    if (c == '\r' && (i + 1 == data.size() || data[i + 1] != '\n')) {
      return std::nullopt;
    }
    if (c == '\n') feeds.push_back(base + static_cast<std::uint32_t>(i));
  }
  return feeds;
}

// Runs of text broken by the stop bytes, and by bytes next to them
// (9, 11, 25, 27, 0x8a, 0x8d) that a search on part of a byte's bits
// would take for them.
std::string RandomText(std::mt19937& random, std::size_t size) {
  static constexpr char kBytes[] = {'\r',   '\n',   '\0',   26,    9,
                                    11,     25,     27,     'a',   ' ',
                                    '\x8a', '\x8d', '\x9a', '\xff'};
  std::string text;
  for (std::size_t i = 0; i < size; ++i) {
    std::uint32_t pick = random() % 64;
    text += pick < sizeof kBytes ? kBytes[pick]
                                 : static_cast<char>('!' + pick % 90);
  }
  return text;
}

TEST(LineReaderScanTest, EveryLevelFindsEveryStopByte) {
  std::mt19937 random(15);
  std::vector<std::string> texts = {"",
                                    "a",
                                    "\r\n",
                                    std::string(64, '\0'),
                                    std::string(200, 'x') + "\n",
                                    std::string(64, '\n') + "tail\r"};
  for (std::size_t size = 0; size < 300; size += 1 + size / 8) {
    texts.push_back(RandomText(random, size));
  }
  texts.push_back(RandomText(random, 4096));
  // A CR that ends the block is not plain text, whatever byte follows it
  // (the search reads that byte).
  const std::string cr_lf = std::string(63, 'a') + "\r\n";
  for (ScanLevel level : SupportedScanLevels()) {
    std::uint32_t stops[64 + kStopListSlack];
    EXPECT_EQ(FindLineFeeds(level, cr_lf.data(), 64, 0, stops), kNotPlainText)
        << "level " << static_cast<int>(level);
  }
  constexpr std::uint32_t kGuard = 0xdeadbeef;
  for (ScanLevel level : SupportedScanLevels()) {
    for (const std::string& text : texts) {
      for (std::uint32_t base : {0u, 4096u}) {
        std::vector<std::uint32_t> stops(text.size() + kStopListSlack + 1,
                                         kGuard);
        std::size_t count =
            FindStopBytes(level, text.data(), text.size(), base, stops.data());
        std::vector<std::uint32_t> found(stops.begin(), stops.begin() + count);
        EXPECT_EQ(found, Expected(text, base))
            << "level " << static_cast<int>(level) << ", "
            << ::testing::PrintToString(text);
        EXPECT_EQ(stops.back(), kGuard) << "written past the room given";

        count =
            FindLineFeeds(level, text.data(), text.size(), base, stops.data());
        std::optional<std::vector<std::uint32_t>> feeds =
            ExpectedLineFeeds(text, base);
        if (feeds) {
          ASSERT_NE(count, kNotPlainText) << ::testing::PrintToString(text);
          EXPECT_EQ(
              std::vector<std::uint32_t>(stops.begin(), stops.begin() + count),
              *feeds)
              << "level " << static_cast<int>(level);
        } else {
          EXPECT_EQ(count, kNotPlainText) << ::testing::PrintToString(text);
        }
        EXPECT_EQ(stops.back(), kGuard) << "written past the room given";
      }
    }
  }
}

TEST(LineReaderScanTest, LevelsStartWithPlainAndEndWithTheBest) {
  std::vector<ScanLevel> levels = SupportedScanLevels();
  ASSERT_FALSE(levels.empty());
  EXPECT_EQ(levels.front(), ScanLevel::kPlain);
  EXPECT_EQ(levels.back(), BestScanLevel());
#if defined(__x86_64__)
  // Every x86-64 processor has SSE2.
  EXPECT_GE(levels.size(), 2u);
#elif defined(__aarch64__)
  // Every 64-bit ARM processor has NEON.
  EXPECT_EQ(levels,
            (std::vector<ScanLevel>{ScanLevel::kPlain, ScanLevel::kNeon}));
#endif
}

// Where the test is told which levels the processor has, as the cross
// build's tests are on emulated processors with and without NEON, the
// levels found at run time are those.
TEST(LineReaderScanTest, LevelsAreThoseOfTheProcessorRunningTheTests) {
  const char* expected = std::getenv("KESTOVAR_SCAN_LEVELS");
  if (expected == nullptr) GTEST_SKIP() << "KESTOVAR_SCAN_LEVELS is not set";
  static constexpr const char* kNames[] = {"plain", "sse2", "avx2", "neon"};
  std::string found;
  for (ScanLevel level : SupportedScanLevels()) {
    if (!found.empty()) found += ',';
    found += kNames[static_cast<int>(level)];
  }
  EXPECT_EQ(found, expected);
}

}  // namespace
}  // namespace kestovar
