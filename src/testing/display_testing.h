// For tests: NoKeys, a KeyWaiter on which no key is ever pressed;
// RecordingSink, a DisplaySink that writes each event as readable text:
//   text: "[1E:Hi]" (background, foreground hex; "k" after them for
//   blink), line end "/", clear "<cls>", pause "<pause 0B>", Enter
//   "<enter 0B>", cursor "<cur [5;1H>", end "<end>" or "<end unended>".
#ifndef KESTOVAR_TESTING_DISPLAY_TESTING_H_
#define KESTOVAR_TESTING_DISPLAY_TESTING_H_

#include <string>

#include "display/display_sink.h"
#include "display/terminal_writer.h"

namespace kestovar {

class NoKeys : public KeyWaiter {
 public:
  int WaitForKey(KeyPrompt) override { return -1; }
};

class RecordingSink : public DisplaySink {
 public:
  static std::string Hex(const PcAttribute& a) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex{kHex[a.background & 7], kHex[a.foreground & 15]};
    if (a.blink) hex += 'k';
    return hex;
  }
  void Text(std::string_view text, const PcAttribute& a) override {
    // Runs of one attribute are joined, so a test does not depend on
    // where the parser cut them.
    const std::string open = "[" + Hex(a) + ":";
    if (!last_text_open_.empty() && last_text_open_ == open &&
        events.ends_with("]")) {
      events.pop_back();
    } else {
      events += open;
    }
    events += text;
    events += "]";
    last_text_open_ = open;
  }
  void LineEnd() override { Other("/"); }
  void Clear() override { Other("<cls>"); }
  void Pause(const PcAttribute& a) override { Other("<pause " + Hex(a) + ">"); }
  void Enter(const PcAttribute& a) override { Other("<enter " + Hex(a) + ">"); }
  void Cursor(std::string_view s) override {
    Other("<cur " + std::string(s.substr(1)) + ">");
  }
  void End(bool ended) override { Other(ended ? "<end>" : "<end unended>"); }

  std::string events;

 private:
  void Other(const std::string& event) {
    events += event;
    last_text_open_.clear();
  }
  std::string last_text_open_;
};

}  // namespace kestovar

#endif  // KESTOVAR_TESTING_DISPLAY_TESTING_H_
