// Shows a display file the way a caller's ANSI terminal shows it.
//
// A display file is lines of code page 437 text, each ended by CR LF (a
// lone LF is taken too). Inside a line these codes act:
//   @XY@     a PC text attribute, X and Y hex digits (either case): X the
//            background, Y the foreground. A background digit 8 to F means
//            blink over background X-8; a foreground digit 8 to F is the
//            bright form. Shown as one complete SGR sequence.
//   @CLS@    clears the screen and resets the colours.
//   @PAUSE@  "[Press any key]", then a wait for any key.
//   @ENTER@  "[Press ENTER]", then a wait for the Enter key.
// A form feed at the start of a line clears the screen as @CLS@ does (the
// clear-screen code of plain files). Every other @ is shown as it stands,
// so "@user@", "@0G@" or a lone "@" reach the screen unchanged. Every byte
// outside 32..126 other than the line ends and those form feeds is shown as
// its code page 437 glyph, so no control byte of the file reaches the
// terminal. The output ends with SGR 0, and with a newline when the file's
// last line had no line end of its own.
#ifndef KESTOVAR_VIEWER_DISPLAY_RENDERER_H_
#define KESTOVAR_VIEWER_DISPLAY_RENDERER_H_

#include <string_view>

namespace kestovar {

enum class KeyPrompt {
  kAnyKey,  // @PAUSE@
  kEnter,   // @ENTER@
};

// Where the rendered file goes: the caller's screen and keyboard.
class CallerScreen {
 public:
  virtual ~CallerScreen() = default;
  // Shows `bytes` (UTF-8 text and ANSI sequences) after what came before.
  virtual void Write(std::string_view bytes) = 0;
  // Called once the prompt for `prompt` has been written; returns when the
  // caller has pressed the key, or at once when nobody can press one.
  virtual void WaitForKey(KeyPrompt prompt) = 0;
};

// Renders the whole of `file` (its bytes as read) to `screen`, a line at a
// time, stopping at each @PAUSE@ and @ENTER@ for the key.
void RenderDisplayFile(std::string_view file, CallerScreen& screen);

}  // namespace kestovar

#endif  // KESTOVAR_VIEWER_DISPLAY_RENDERER_H_
