// The display-file model and every writer on any file.
//
// Input: byte 0 sets the size of the pieces the file is fed in (bits 0-3:
// 1 to 16 bytes, so codes and line ends fall across them) and whether a
// picture is drawn too (bit 4, for files up to 1 KB: drawing is slow); the
// rest is the file.
// Checked: nothing crashes or throws (but a picture too large to draw); html
// and text hold no control byte but LF (and html no tag but its own); the board
// dialects no control byte but CR, LF and their own codes; the terminal form no
// control byte but CR, LF and the ESC of its own sequences; the ansi form read
// back as a terminal reads it gives the model's grid.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "display/ansi_reader.h"
#include "display/code_writer.h"
#include "display/display_grid.h"
#include "display/display_parser.h"
#include "display/formats.h"
#include "display/terminal_writer.h"
#include "fuzz/broken.h"
#include "testing/display_testing.h"
#include "testing/string_files.h"

namespace {

using namespace kestovar;
using kestovar::StringOutput;
using kestovar::fuzz::Broken;

// Sends every event to each sink.
class Fan : public DisplaySink {
 public:
  std::vector<DisplaySink*> sinks;
  void Text(std::string_view t, const PcAttribute& a) override {
    for (DisplaySink* s : sinks) s->Text(t, a);
  }
  void LineEnd() override {
    for (DisplaySink* s : sinks) s->LineEnd();
  }
  void Clear() override {
    for (DisplaySink* s : sinks) s->Clear();
  }
  void Pause(const PcAttribute& a) override {
    for (DisplaySink* s : sinks) s->Pause(a);
  }
  void Enter(const PcAttribute& a) override {
    for (DisplaySink* s : sinks) s->Enter(a);
  }
  void Cursor(std::string_view q) override {
    for (DisplaySink* s : sinks) s->Cursor(q);
  }
  void End(bool e) override {
    for (DisplaySink* s : sinks) s->End(e);
  }
};

// The model's grid of what the ansi form shows: text bytes as the board
// dialects write them.
class ShownGrid : public DisplayGrid {
 public:
  void Text(std::string_view text, const PcAttribute& attribute) override {
    for (char c : text) {
      Put(SafeTextByte(static_cast<unsigned char>(c)), attribute);
    }
  }
};

// The picture, whose drawing may fail cleanly (Failure) when the file's
// cursor moves make it too large for libgd; nothing else may throw.
class GuardedPicture : public DisplaySink {
 public:
  explicit GuardedPicture(DisplaySink& picture) : picture_(picture) {}
  void Text(std::string_view t, const PcAttribute& a) override {
    picture_.Text(t, a);
  }
  void LineEnd() override { picture_.LineEnd(); }
  void Clear() override { picture_.Clear(); }
  void Pause(const PcAttribute& a) override { picture_.Pause(a); }
  void Enter(const PcAttribute& a) override { picture_.Enter(a); }
  void Cursor(std::string_view q) override { picture_.Cursor(q); }
  void End(bool e) override {
    try {
      picture_.End(e);
    } catch (const Failure&) {
      failed = true;
    }
  }
  bool failed = false;

 private:
  DisplaySink& picture_;
};

class SomeKeys : public KeyWaiter {
 public:
  int WaitForKey(KeyPrompt) override { return (++count_ % 3) ? ' ' : '\r'; }

 private:
  int count_ = 0;
};

void OnlyControls(const std::string& out, std::string_view allowed,
                  const char* property) {
  for (char c : out) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if ((byte < 32 || byte == 127) && allowed.find(c) == std::string::npos) {
      Broken(property, out);
    }
  }
}

void OnlyOwnTags(const std::string& page) {
  static constexpr std::string_view kTags[] = {
      "<span class=\"f", "</span>", "<pre>", "</pre>", "<hr>",
      "</body>",         "</html>"};
  std::size_t at = page.find("<body>");
  if (at == std::string::npos) Broken("html without a body", page);
  while ((at = page.find('<', at + 1)) != std::string::npos) {
    bool own = false;
    for (std::string_view tag : kTags) {
      if (std::string_view(page).substr(at).starts_with(tag)) own = true;
    }
    if (!own) Broken("html tag from the data", page.substr(at));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = data[0] % 16 + 1;
  const std::string_view file(reinterpret_cast<const char*>(data) + 1,
                              size - 1);

  StringOutput ansi, ctrl_a, pipe, pcboard, html, png, text, terminal, paged;
  ShownGrid model;
  NoKeys no_keys;
  SomeKeys some_keys;
  auto ansi_writer = MakeWriter(Format::kAnsi, ansi, {});
  auto ctrl_a_writer = MakeWriter(Format::kCtrlA, ctrl_a, {});
  auto pipe_writer = MakeWriter(Format::kPipe, pipe, {});
  auto pcboard_writer = MakeWriter(Format::kPcboard, pcboard, {});
  auto html_writer = MakeWriter(Format::kHtml, html, {.title = file});
  auto png_writer = MakeWriter(Format::kPng, png, {});
  auto text_writer = MakeWriter(Format::kText, text, {});
  TerminalWriter terminal_writer(terminal, no_keys, {.colour = true});
  TerminalWriter paged_writer(paged, some_keys,
                              {.colour = false, .page_rows = 5});
  Fan fan;
  const bool draw = (data[0] & 0x10) != 0 && file.size() <= 1024;
  fan.sinks = {&model,
               ansi_writer.get(),
               ctrl_a_writer.get(),
               pipe_writer.get(),
               pcboard_writer.get(),
               html_writer.get(),
               text_writer.get(),
               &terminal_writer,
               &paged_writer};
  GuardedPicture picture(*png_writer);
  if (draw) fan.sinks.push_back(&picture);

  DisplayParser parser(fan);
  for (std::size_t i = 0; i < file.size(); i += piece) {
    parser.Feed(file.substr(i, piece));
  }
  parser.Finish();

  OnlyControls(html.text, "\n", "control byte in html");
  OnlyOwnTags(html.text);
  OnlyControls(text.text, "\n", "control byte in text");
  OnlyControls(ctrl_a.text, "\r\n\x01", "control byte in ctrl-a");
  OnlyControls(pipe.text, "\r\n", "control byte in pipe");
  OnlyControls(pcboard.text, "\r\n", "control byte in pcboard");
  OnlyControls(terminal.text, "\n\x1b", "control byte on the terminal");
  OnlyControls(paged.text, "\r\n\x1b", "control byte on the terminal");
  if (draw && !picture.failed &&
      (png.text.size() < 8 || png.text.substr(1, 3) != "PNG")) {
    Broken("png output is no PNG");
  }

  DisplayGrid read_back;
  ReadAnsi(ansi.text, read_back);
  if (!(read_back == model)) {
    Broken("ansi reads back to another grid",
           model.Picture() + "\n" + read_back.Picture());
  }
  return 0;
}
