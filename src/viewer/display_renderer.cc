#include "viewer/display_renderer.h"

#include <string>

#include "console/cp437.h"

namespace kestovar {
namespace {

constexpr std::string_view kClearScreen = "\x1b[0m\x1b[2J\x1b[H";
constexpr std::string_view kResetColours = "\x1b[0m";
constexpr std::string_view kAnyKeyPrompt = "[Press any key]";
constexpr std::string_view kEnterPrompt = "[Press ENTER]";
constexpr char kFormFeed = '\f';

// The value of hex digit `c`, or -1 when it is none.
int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// PC colours number blue as 1 and red as 4; ANSI the other way round.
int AnsiColour(int pc_colour) {
  static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsi[pc_colour & 7];
}

// One SGR sequence that sets every part of the attribute, so nothing of
// the previous one (blink above all) stays in force.
std::string AttributeSgr(int background_digit, int foreground_digit) {
  std::string sgr = "\x1b[0;";
  if (background_digit >= 8) sgr += "5;";
  int foreground_base = foreground_digit >= 8 ? 90 : 30;
  sgr += std::to_string(foreground_base + AnsiColour(foreground_digit));
  sgr += ';';
  sgr += std::to_string(40 + AnsiColour(background_digit));
  sgr += 'm';
  return sgr;
}

class LineRenderer {
 public:
  explicit LineRenderer(CallerScreen& screen) : screen_(screen) {}

  void Render(std::string_view line) {
    size_t i = 0;
    while (i < line.size() && line[i] == kFormFeed) {
      out_ += kClearScreen;
      ++i;
    }
    while (i < line.size()) {
      if (line[i] == '@') {
        size_t used = RenderCode(line.substr(i));
        if (used > 0) {
          i += used;
          continue;
        }
      }
      out_ += Cp437Glyph(static_cast<unsigned char>(line[i]));
      ++i;
    }
  }

  void Append(std::string_view bytes) { out_ += bytes; }

  void Flush() {
    if (out_.empty()) return;
    screen_.Write(out_);
    out_.clear();
  }

 private:
  // Acts on the display code at the start of `text` (which starts with
  // '@') and returns its length; returns 0 when no code starts there.
  size_t RenderCode(std::string_view text) {
    if (text.size() >= 4 && text[3] == '@') {
      int background = HexDigitValue(text[1]);
      int foreground = HexDigitValue(text[2]);
      if (background >= 0 && foreground >= 0) {
        out_ += AttributeSgr(background, foreground);
        return 4;
      }
    }
    if (text.starts_with("@CLS@")) {
      out_ += kClearScreen;
      return 5;
    }
    if (text.starts_with("@PAUSE@")) {
      Prompt(kAnyKeyPrompt, KeyPrompt::kAnyKey);
      return 7;
    }
    if (text.starts_with("@ENTER@")) {
      Prompt(kEnterPrompt, KeyPrompt::kEnter);
      return 7;
    }
    return 0;
  }

  void Prompt(std::string_view text, KeyPrompt prompt) {
    out_ += text;
    Flush();
    screen_.WaitForKey(prompt);
  }

  CallerScreen& screen_;
  std::string out_;
};

}  // namespace

void RenderDisplayFile(std::string_view file, CallerScreen& screen) {
  LineRenderer renderer(screen);
  bool last_line_unended = false;
  size_t start = 0;
  while (start < file.size()) {
    size_t line_feed = file.find('\n', start);
    bool ended = line_feed != std::string_view::npos;
    size_t end = ended ? line_feed : file.size();
    std::string_view line = file.substr(start, end - start);
    // CR LF and a lone LF end a line; a CR left at the very end of the
    // file is a line end whose LF was lost.
    if (line.ends_with('\r')) line.remove_suffix(1);
    renderer.Render(line);
    if (ended) renderer.Append("\n");
    renderer.Flush();
    last_line_unended = !ended;
    start = end + 1;
  }
  renderer.Append(kResetColours);
  if (last_line_unended) renderer.Append("\n");
  renderer.Flush();
}

}  // namespace kestovar
