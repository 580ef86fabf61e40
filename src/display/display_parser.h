// Parses a kestovar display file, streaming, into DisplaySink events.
//
// The file is code page 437 text in lines ended by CR LF (a lone LF is
// taken too; a CR before anything else is text). Inside a line:
//   @XY@     a PC attribute, X and Y hex digits (either case): X the
//            background (8 to F: blink over X-8), Y the foreground.
//   @CLS@    clear the screen; the attribute goes back to 07.
//   @PAUSE@  wait for any key.   @ENTER@  wait for the Enter key.
// A form feed at the start of a line clears the screen as @CLS@ does (the
// clear-screen code of plain files). ANSI sequences already in a file (art
// in a header or footer): a complete colour sequence (ESC [ ... m) sets
// the attribute as ANSI.SYS would; a complete cursor sequence (ESC [ ...
// A, B, C, D, H or f) becomes a Cursor event; any other complete
// ESC [ sequence is dropped. Everything else is text, so an unknown
// @-sequence ("@user@", "@0G@"), a lone ESC or an unfinished sequence is
// text as written.
//
// Feed() takes the file in pieces of any size; memory stays a few
// kilobytes whatever the file's size (text runs are cut at kMaxRun).
#ifndef KESTOVAR_DISPLAY_DISPLAY_PARSER_H_
#define KESTOVAR_DISPLAY_DISPLAY_PARSER_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "display/display_sink.h"

namespace kestovar {

class DisplayParser {
 public:
  static constexpr std::size_t kMaxRun = 4096;
  // Longest ANSI sequence taken as one; a longer one is text.
  static constexpr std::size_t kMaxSequence = 32;

  // `sink` must outlive the parser.
  explicit DisplayParser(DisplaySink& sink) : sink_(sink) {}

  // Parses the next piece of the file.
  void Feed(std::string_view bytes);
  // The end of the file: what is pending is text, then End().
  void Finish();

 private:
  void Step(char c);
  // Acts on pending_ when it is a whole code, or drops to text when it
  // can no longer become one.
  void CheckPending();
  void FailPending();
  void AppendText(char c);
  // AppendText() of each byte of `text`, none of which can start a code.
  void AppendSpan(std::string_view text);
  void FlushRun();
  void ApplyEscape(std::string_view sequence);

  DisplaySink& sink_;
  PcAttribute attribute_;
  std::string run_;
  PcAttribute run_attribute_;
  std::string pending_;  // a code or sequence that may still complete
  bool carriage_return_ = false;
  bool line_start_ = true;
  bool line_has_bytes_ = false;
};

// Applies the parameters of an SGR sequence ("1;33;44", "" for reset) to
// `attribute` as ANSI.SYS does: 0 resets to 07, 1 and 22 bright on and
// off, 5 and 25 blink, 30-37 and 39, 40-47 and 49, 90-97 bright colours.
void ApplySgrParameters(std::string_view parameters, PcAttribute& attribute);

}  // namespace kestovar

#endif  // KESTOVAR_DISPLAY_DISPLAY_PARSER_H_
