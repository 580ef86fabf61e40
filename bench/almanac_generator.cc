#include "bench/almanac_generator.h"

#include <array>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace kestovar::bench {
namespace {

constexpr std::array<std::string_view, 48> kWords = {
    "the",      "of",           "first",    "born",      "in",
    "and",      "King",         "Queen",    "composer",  "painter",
    "writer",   "actress",      "inventor", "founded",   "treaty",
    "signed",   "day",          "festival", "national",  "saint",
    "feast",    "remember",     "meeting",  "club",      "city",
    "river",    "bridge",       "opened",   "first",     "flight",
    "across",   "Atlantic",     "election", "won",       "record",
    "declared", "independence", "island",   "observed",  "celebrated",
    "Lord",     "Mary",         "Johann",   "Sebastian", "Amelia",
    "sysop",    "callers",      "board"};

constexpr std::array<int, 12> kMonthLength = {31, 29, 31, 30, 31, 30,
                                              31, 31, 30, 31, 30, 31};

// splitmix64: small, fast and the same on every platform.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 to n - 1.
  int Below(int n) { return static_cast<int>(Next() % n); }
  // True with probability `share`.
  bool Chance(double share) {
    return static_cast<double>(Next() >> 11) * 0x1.0p-53 < share;
  }

 private:
  std::uint64_t state_;
};

void AppendTwoDigits(std::string& out, int value) {
  out += static_cast<char>('0' + value / 10 % 10);
  out += static_cast<char>('0' + value % 10);
}

void AppendFourDigits(std::string& out, int value) {
  AppendTwoDigits(out, value / 100);
  AppendTwoDigits(out, value % 100);
}

class Generator {
 public:
  Generator(const AlmanacShape& shape)
      : shape_(shape),
        random_(shape.seed),
        days_(kMonthLength.at(shape.month - 1)) {}

  // Appends one record and its continuation lines to `out`.
  void AppendRecordGroup(std::string& out, GeneratedFile& counts) {
    std::string head;
    int pick = random_.Below(100);
    if (pick < 4) {
      AppendNeverTaken(head);
      Finish(out, head, counts);
      return;
    }
    char letter = pick < 32   ? 'B'
                  : pick < 46 ? 'D'
                  : pick < 54 ? 'H'
                  : pick < 60 ? 'I'
                  : pick < 70 ? 'R'
                  : pick < 74 ? 'Y'
                              : 'S';
    int day = Day();
    head += letter;
    AppendTwoDigits(head, shape_.month);
    if (letter == 'R' && random_.Chance(0.1)) {
      head += "00";  // the whole month
    } else {
      AppendTwoDigits(head, day);
    }
    AppendYearField(head, letter, day);
    std::string columns1to9 = head;
    head += DayMarker();
    AppendText(head);
    Finish(out, head, counts);

    if (random_.Chance(0.12)) {
      int lines = 1 + random_.Below(3);
      for (int i = 0; i < lines; ++i) {
        std::string continuation = columns1to9;
        continuation += 'C';
        AppendText(continuation);
        Finish(out, continuation, counts);
      }
    }
  }

 private:
  // The run day with the shape's share, otherwise another day.
  int Day() {
    return random_.Chance(shape_.run_day_share) ? shape_.run_day : OtherDay();
  }

  int OtherDay() {
    if (days_ == 1) return shape_.run_day;
    int day = 1 + random_.Below(days_ - 1);
    return day >= shape_.run_day ? day + 1 : day;
  }

  void AppendYearField(std::string& line, char letter, int day) {
    int pick = random_.Below(100);
    if (letter == 'R') {
      if (pick < 35) {
        // A range: mostly forward within the month, sometimes into the
        // next month, sometimes ending before its start.
        int month = shape_.month;
        int end = day + random_.Below(10);
        if (random_.Chance(0.1)) end = day - 1 - random_.Below(3);
        if (end > days_ || end < 1) {
          month = month % 12 + 1;
          end = 1 + random_.Below(5);
        }
        AppendFourDigits(line, month * 100 + end);
      } else if (pick < 70) {
        line += "    ";
      } else if (pick < 85) {
        AppendFourDigits(line, 1900 + random_.Below(124));
      } else {
        line += "0000";
      }
      return;
    }
    if (letter == 'Y' && pick < 90) {
      line += "    ";
    } else if (pick < 85) {
      AppendFourDigits(line, 1000 + random_.Below(1024));
    } else if (pick < 95) {
      line += "    ";
    } else {
      line += "0000";
    }
  }

  char DayMarker() {
    int pick = random_.Below(100);
    if (pick < 88) return ' ';
    if (pick < 98) return static_cast<char>('1' + random_.Below(7));
    constexpr std::string_view kOthers = "089X";
    return kOthers[random_.Below(static_cast<int>(kOthers.size()))];
  }

  void AppendText(std::string& line) {
    std::size_t length = random_.Chance(0.01) ? 200 + random_.Below(200)
                                              : 20 + random_.Below(100);
    std::size_t start = line.size();
    while (line.size() - start < length) {
      if (line.size() > start) line += ' ';
      if (random_.Chance(0.002)) {
        line += "ZENTA";
      } else {
        line += kWords[random_.Below(static_cast<int>(kWords.size()))];
      }
    }
  }

  void AppendNeverTaken(std::string& line) {
    switch (random_.Below(5)) {
      case 0:
        break;  // a blank line
      case 1:
        line += "* ---- entries for the week ----";
        break;
      case 2:
        line += 'b';
        AppendTwoDigits(line, shape_.month);
        AppendTwoDigits(line, Day());
        line += "1950 lower-case letter";
        break;
      case 3:
        line += 'U';
        AppendTwoDigits(line, shape_.month);
        AppendTwoDigits(line, Day());
        line += "     user line in the wrong file";
        break;
      default:
        line += 'B';
        AppendTwoDigits(line, shape_.month);
        AppendTwoDigits(line, Day());
        break;  // too short for column 10
    }
  }

  void Finish(std::string& out, const std::string& line,
              GeneratedFile& counts) {
    out += line;
    out += "\r\n";
    counts.bytes += line.size() + 2;
    ++counts.lines;
    if (line.size() >= 5 && line[1] - '0' == shape_.month / 10 &&
        line[2] - '0' == shape_.month % 10 &&
        line[3] - '0' == shape_.run_day / 10 &&
        line[4] - '0' == shape_.run_day % 10) {
      ++counts.run_day_lines;
    }
  }

  AlmanacShape shape_;
  Random random_;
  int days_;
};

template <typename Sink>
GeneratedFile Generate(const AlmanacShape& shape, Sink sink) {
  if (shape.month < 1 || shape.month > 12 || shape.run_day < 1 ||
      shape.run_day > kMonthLength.at(shape.month - 1)) {
    throw std::invalid_argument("run day outside the month");
  }
  Generator generator(shape);
  GeneratedFile counts;
  std::string chunk;
  constexpr std::size_t kChunk = 1 << 20;
  chunk.reserve(kChunk + 4096);
  while (counts.bytes < shape.bytes) {
    generator.AppendRecordGroup(chunk, counts);
    if (chunk.size() >= kChunk) {
      sink(chunk);
      chunk.clear();
    }
  }
  sink(chunk);
  return counts;
}

}  // namespace

GeneratedFile WriteAlmanacFile(const std::string& path,
                               const AlmanacShape& shape) {
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "wb"));
  if (!file) throw std::runtime_error("cannot create " + path);
  GeneratedFile counts = Generate(shape, [&](const std::string& chunk) {
    if (std::fwrite(chunk.data(), 1, chunk.size(), file.get()) !=
        chunk.size()) {
      throw std::runtime_error("cannot write " + path);
    }
  });
  if (std::fclose(file.release()) != 0) {
    throw std::runtime_error("cannot write " + path);
  }
  return counts;
}

std::string GenerateAlmanac(const AlmanacShape& shape) {
  std::string all;
  Generate(shape, [&](const std::string& chunk) { all += chunk; });
  return all;
}

}  // namespace kestovar::bench
