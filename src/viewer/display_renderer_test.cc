/*
 * Feeds small display files to RenderDisplayFile and compares everything it sends, byte for byte,
 * with an expected string. RecordingScreen puts writes and waits into one string, so the order of
 * text and waits is checked, while the split into separate Write calls is not. The closing reset
 * comes after the last newline when the file ends in LF, and before an added newline when its last
 * line is unended.
 */
#include "viewer/display_renderer.h"

#include <gtest/gtest.h>

#include <string>

namespace kestovar {
namespace {

// Records what the caller would see, with a mark where each wait falls.
class RecordingScreen : public CallerScreen {
 public:
  void Write(std::string_view bytes) override { shown += bytes; }
  void WaitForKey(KeyPrompt prompt) override {
    shown += prompt == KeyPrompt::kAnyKey ? "<any key>" : "<enter>";
  }
  std::string shown;
};

std::string Render(std::string_view file) {
  RecordingScreen screen;
  RenderDisplayFile(file, screen);
  return screen.shown;
}

// Written out again because the renderer keeps its own constants in an unnamed namespace; a change
// to the sequences there has to be made here too.
constexpr const char* kClear = "\x1b[0m\x1b[2J\x1b[H";
constexpr const char* kEnd = "\x1b[0m";

// Take @9E@: background 9 is 8 or more, so it blinks (5), and 9 & 7 = 1 maps to ANSI 4, giving 44.
// Foreground E is bright, so 90 is the base, and 14 & 7 = 6 maps to ANSI 3, giving 93.
TEST(DisplayRendererTest, EachColourCodeGivesItsSgr) {
  struct Case {
    const char* code;
    const char* sgr;
  } cases[] = {
      // PC colour numbers in the foreground, over black.
      {"@00@", "\x1b[0;30;40m"},
      {"@01@", "\x1b[0;34;40m"},
      {"@02@", "\x1b[0;32;40m"},
      {"@03@", "\x1b[0;36;40m"},
      {"@04@", "\x1b[0;31;40m"},
      {"@05@", "\x1b[0;35;40m"},
      {"@06@", "\x1b[0;33;40m"},
      {"@07@", "\x1b[0;37;40m"},
      {"@08@", "\x1b[0;90;40m"},
      {"@09@", "\x1b[0;94;40m"},
      {"@0A@", "\x1b[0;92;40m"},
      {"@0B@", "\x1b[0;96;40m"},
      {"@0C@", "\x1b[0;91;40m"},
      {"@0D@", "\x1b[0;95;40m"},
      {"@0E@", "\x1b[0;93;40m"},
      {"@0F@", "\x1b[0;97;40m"},
      // Backgrounds, with the blinking half.
      {"@10@", "\x1b[0;30;44m"},
      {"@27@", "\x1b[0;37;42m"},
      {"@37@", "\x1b[0;37;46m"},
      {"@47@", "\x1b[0;37;41m"},
      {"@57@", "\x1b[0;37;45m"},
      {"@60@", "\x1b[0;30;43m"},
      {"@70@", "\x1b[0;30;47m"},
      {"@1E@", "\x1b[0;93;44m"},
      {"@8F@", "\x1b[0;5;97;40m"},
      {"@9E@", "\x1b[0;5;93;44m"},
      {"@C7@", "\x1b[0;5;37;41m"},
      {"@FF@", "\x1b[0;5;97;47m"},
      // Lower-case hex digits.
      {"@1e@", "\x1b[0;93;44m"},
      {"@cf@", "\x1b[0;5;97;41m"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Render(std::string(c.code) + "Hi\r\n"),
              std::string(c.sgr) + "Hi\n" + kEnd)
        << "case " << c.code;
  }
}

// Near misses: a digit that is not hex, a missing closing @, too few or too many characters, or a
// named code in lower case, which only the hex digits may use.
TEST(DisplayRendererTest, OtherAtSequencesAreShownAsWritten) {
  const char* cases[] = {
      "@user@", "@",       "@@",      "a@b",  "@0G@",    "@G0@",
      "@0E",    "@0E!",    "@0EE@",   "@ 1@", "@cls@",   "@CLS",
      "@PAUSE", "@pause@", "@Enter@", "@0@",  "me@host", "@@@",
  };
  for (const char* line : cases) {
    EXPECT_EQ(Render(std::string(line) + "\r\n"),
              std::string(line) + "\n" + kEnd)
        << "case " << line;
  }
  // A code that follows a stray @ still acts.
  EXPECT_EQ(Render("@@0E@x\r\n"), std::string("@\x1b[0;93;40mx\n") + kEnd);
  // G is no hex digit, so the first @ is shown as text and scanning goes on one byte later; the @
  // after G then opens @0E@.
  EXPECT_EQ(Render("a@0G@0E@b"),
            std::string("a@0G\x1b[0;93;40mb") + kEnd + "\n");
}

TEST(DisplayRendererTest, ClearScreenCodesResetTheColours) {
  // The line end after @CLS@ is still sent, so the text lands on the second row.
  EXPECT_EQ(Render("@CLS@\r\n@0B@Text\r\n"),
            std::string(kClear) + "\n\x1b[0;96;40mText\n" + kEnd);
  EXPECT_EQ(Render("@0B@a@CLS@b\r\n"),
            std::string("\x1b[0;96;40ma") + kClear + "b\n" + kEnd);
  // The form feed of a plain file, at the start of a line only.
  EXPECT_EQ(Render("\f\r\nText\r\n"), std::string(kClear) + "\nText\n" + kEnd);
  EXPECT_EQ(Render("\fText\r\n"), std::string(kClear) + "Text\n" + kEnd);
  EXPECT_EQ(Render("\f\fx"), std::string(kClear) + kClear + "x" + kEnd + "\n");
  // Past the start of a line the form feed goes through the glyph table like any other byte.
  EXPECT_EQ(Render("a\fb\r\n"), std::string("a\xe2\x99\x80") + "b\n" + kEnd);
}

TEST(DisplayRendererTest, PromptsAreShownBeforeTheirWait) {
  // The prompt appears in the colour in force, and the line's own newline follows the wait.
  EXPECT_EQ(Render("Bye\r\n@0B@@PAUSE@\r\n"),
            std::string("Bye\n\x1b[0;96;40m[Press any key]<any key>\n") + kEnd);
  EXPECT_EQ(Render("@ENTER@\r\n"),
            std::string("[Press ENTER]<enter>\n") + kEnd);
  EXPECT_EQ(Render("@PAUSE@\r\n@ENTER@\r\nafter\r\n"),
            std::string("[Press any key]<any key>\n[Press ENTER]<enter>\n"
                        "after\n") +
                kEnd);
  // Mid-line, the rest of the line follows the wait.
  EXPECT_EQ(Render("a@PAUSE@b"),
            std::string("a[Press any key]<any key>b") + kEnd + "\n");
}

TEST(DisplayRendererTest, BytesOutsidePrintableAsciiShowAsGlyphs) {
  struct Case {
    // A std::string, since the last case holds a NUL, where a C string would end.
    std::string line;
    std::string shown;
  } cases[] = {
      {"\xcd\xcd", "\xe2\x95\x90\xe2\x95\x90"},  // 205: double line
      {"\x1b[2J", "\xe2\x86\x90[2J"},            // ESC cannot act
      {"\x07", "\xe2\x80\xa2"},                  // BEL cannot ring
      {"a\rb",
       "a\xe2\x99\xaa"
       "b"},  // a CR inside a line
      {"\t", "\xe2\x97\x8b"},
      {"\x7f", "\xe2\x8c\x82"},
      {"\x81", "\xc3\xbc"},
      {std::string(1, '\0'), " "},
  };
  // Only a CR that is the last byte of its line is dropped, which is why the one in `a\rb` shows
  // as a glyph.
  for (const Case& c : cases) {
    EXPECT_EQ(Render(c.line + "\r\n"), c.shown + "\n" + kEnd)
        << "case " << c.shown;
  }
}

// In `a\r\nb\r` the last CR is dropped, but no LF was found, so the line counts as unended and its
// newline follows the reset. An empty file has no lines, so it gives the reset alone.
TEST(DisplayRendererTest, LineEnds) {
  struct Case {
    const char* file;
    const char* shown;
  } cases[] = {
      {"", "\x1b[0m"},
      {"a\r\nb\r\n", "a\nb\n\x1b[0m"},
      {"a\nb\n", "a\nb\n\x1b[0m"},
      {"a\r\nb\n", "a\nb\n\x1b[0m"},
      {"a\r\n\r\n\r\nb\r\n", "a\n\n\nb\n\x1b[0m"},
      // A last line without its line end is closed after the reset.
      {"a\r\nb", "a\nb\x1b[0m\n"},
      {"a\r\nb\r", "a\nb\x1b[0m\n"},
      {"@0E@b", "\x1b[0;93;40mb\x1b[0m\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Render(c.file), c.shown) << "case " << c.file;
  }
}

}  // namespace
}  // namespace kestovar
