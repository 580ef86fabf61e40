#include "display/display_parser.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/display_testing.h"

namespace kestovar {
namespace {

std::string Events(std::string_view file) {
  RecordingSink sink;
  DisplayParser parser(sink);
  parser.Feed(file);
  parser.Finish();
  return sink.events;
}

// The same file fed one byte at a time.
std::string EventsByteByByte(std::string_view file) {
  RecordingSink sink;
  DisplayParser parser(sink);
  for (char c : file) parser.Feed(std::string_view(&c, 1));
  parser.Finish();
  return sink.events;
}

TEST(DisplayParserTest, AttributeCodes) {
  struct Case {
    const char* file;
    const char* events;
  } cases[] = {
      {"Hi", "[07:Hi]<end unended>"},
      {"@0E@Hi\r\n", "[0E:Hi]/<end>"},
      {"@1f@a@1F@b", "[1F:ab]<end unended>"},
      {"@8F@a@9E@b@C7@c@FF@d", "[0Fk:a][1Ek:b][47k:c][7Fk:d]<end unended>"},
      {"@70@x@07@y", "[70:x][07:y]<end unended>"},
      // A code that changes nothing in between gives no text.
      {"@0E@@1F@z", "[1F:z]<end unended>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Events(c.file), c.events) << c.file;
    EXPECT_EQ(EventsByteByByte(c.file), c.events) << c.file;
  }
}

TEST(DisplayParserTest, OtherAtSequencesAreText) {
  const char* cases[] = {
      "@user@",  "@",     "@@",      "a@b",   "@0G@", "@G0@",     "@0E",
      "@0E!",    "@0EE@", "@ 1@",    "@cls@", "@CLS", "@PAUSE",   "@pause@",
      "@Enter@", "@0@",   "me@host", "@@@",   "@EN",  "@CLS\r\n",
  };
  for (const char* line : cases) {
    std::string file = line;
    std::string text =
        file.ends_with("\r\n") ? file.substr(0, file.size() - 2) : file;
    std::string expected =
        "[07:" + text + "]" +
        (file.ends_with("\r\n") ? "/<end>" : "<end unended>");
    EXPECT_EQ(Events(file), expected) << line;
    EXPECT_EQ(EventsByteByByte(file), expected) << line;
  }
  // A code right after a stray @ still acts.
  EXPECT_EQ(Events("@@0E@x"), "[07:@][0E:x]<end unended>");
  EXPECT_EQ(Events("a@0G@0E@b"), "[07:a@0G][0E:b]<end unended>");
  EXPECT_EQ(Events("@CL@CLS@"), "[07:@CL]<cls><end unended>");
}

TEST(DisplayParserTest, ClearsPromptsAndLineEnds) {
  struct Case {
    const char* file;
    const char* events;
  } cases[] = {
      {"", "<end>"},
      {"@CLS@\r\n@0B@T\r\n", "<cls>/[0B:T]/<end>"},
      // A clear resets the attribute.
      {"@0B@a@CLS@b", "[0B:a]<cls>[07:b]<end unended>"},
      // Form feeds clear at the start of a line only.
      {"\f\r\nT\r\n", "<cls>/[07:T]/<end>"},
      {"\f\fx", "<cls><cls>[07:x]<end unended>"},
      {"a\fb", "[07:a\fb]<end unended>"},
      {"@0B@@PAUSE@\r\n", "<pause 0B>/<end>"},
      {"a@ENTER@b", "[07:a]<enter 07>[07:b]<end unended>"},
      // CR LF and LF end lines; a CR before anything else is text; a CR
      // at the very end lost its LF.
      {"a\nb\r\n", "[07:a]/[07:b]/<end>"},
      {"a\rb", "[07:a\rb]<end unended>"},
      {"a\r\nb\r", "[07:a]/[07:b]<end unended>"},
      {"a\r\n\r", "[07:a]/<end>"},
      {"a\r\r\n", "[07:a\r]/<end>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Events(c.file), c.events) << c.file;
    EXPECT_EQ(EventsByteByByte(c.file), c.events) << c.file;
  }
}

TEST(DisplayParserTest, AnsiSequencesInTheFile) {
  struct Case {
    const char* file;
    const char* events;
  } cases[] = {
      // Colour sequences set the attribute as ANSI.SYS does.
      {"\x1b[1;33;44mA\x1b[0mB", "[1E:A][07:B]<end unended>"},
      {"\x1b[5;31mA\x1b[25;22;39mB\x1b[mC", "[04k:A][07:BC]<end unended>"},
      {"\x1b[94;46mA\x1b[49mB", "[39:A][09:B]<end unended>"},
      // Cursor sequences are events; other whole sequences are dropped.
      {"a\x1b[5;1Hb\x1b[3C", "[07:a]<cur [5;1H>[07:b]<cur [3C><end unended>"},
      {"a\x1b[?25lb\x1b[2Jc\x1b[Kd", "[07:abcd]<end unended>"},
      // Anything unfinished is text, as written.
      {"\x1b", "[07:\x1b]<end unended>"},
      {"\x1b[1;3", "[07:\x1b[1;3]<end unended>"},
      {"\x1bx", "[07:\x1bx]<end unended>"},
      {"\x1b[1\r\n", "[07:\x1b[1]/<end>"},
      {"\x1b@0E@x", "[07:\x1b][0E:x]<end unended>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Events(c.file), c.events) << c.file;
    EXPECT_EQ(EventsByteByByte(c.file), c.events) << c.file;
  }
  // A sequence past the longest one taken is text.
  std::string long_sequence =
      "\x1b[" + std::string(DisplayParser::kMaxSequence, '1') + "m";
  EXPECT_EQ(Events(long_sequence), "[07:" + long_sequence + "]<end unended>");
}

TEST(DisplayParserTest, LongRunsAreCutButKeepTheirAttribute) {
  int runs = 0;
  struct Counting : RecordingSink {
    int* runs;
    void Text(std::string_view text, const PcAttribute& a) override {
      EXPECT_LE(text.size(), DisplayParser::kMaxRun);
      ++*runs;
      RecordingSink::Text(text, a);
    }
  } counting;
  counting.runs = &runs;
  DisplayParser cutting(counting);
  const std::string line(3 * DisplayParser::kMaxRun, 'x');
  cutting.Feed("@1E@" + line);
  cutting.Finish();
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(counting.events, "[1E:" + line + "]<end unended>");
}

}  // namespace
}  // namespace kestovar
