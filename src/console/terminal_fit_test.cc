/*
 * Runs WhyNotLive over a table of TERM values and sizes, comparing the whole sentence because the
 * operator reads it.
 */
#include "console/terminal_fit.h"

#include <gtest/gtest.h>

namespace kestovar {
namespace {

// Exactly 80 by 24 still fits, and one column less does not. One short dimension is enough to
// refuse, yet the message gives both, as with 79 by 50. An empty TERM counts as unset.
TEST(TerminalFitTest, TheFrameNeedsEightyByTwentyFourAndCursorAddressing) {
  struct Case {
    const char* term;
    TerminalSize size;
    const char* why;  // empty: drawn live
  } cases[] = {
      {"xterm", {80, 24}, ""},
      {"xterm", {100, 30}, ""},
      {"linux", {0, 0}, ""},  // a size not known is not held against it
      {"xterm",
       {79, 50},
       "the terminal is 79 columns by 50 rows, smaller "
       "than 80 by 24"},
      {"xterm",
       {80, 20},
       "the terminal is 80 columns by 20 rows, smaller "
       "than 80 by 24"},
      {"screen",
       {60, 20},
       "the terminal is 60 columns by 20 rows, smaller "
       "than 80 by 24"},
      {"dumb", {80, 24}, "TERM is dumb"},
      {nullptr, {80, 24}, "TERM is not set"},
      {"", {132, 50}, "TERM is not set"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WhyNotLive(c.term, c.size), c.why)
        << (c.term ? c.term : "(unset)") << " " << c.size.columns << "x"
        << c.size.rows;
  }
}

}  // namespace
}  // namespace kestovar
