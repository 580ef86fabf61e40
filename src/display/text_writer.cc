#include "display/text_writer.h"

#include <string>

namespace kestovar {
namespace {

class TextWriter : public DisplaySink {
 public:
  TextWriter(OutputFile& out, const CodePage& page) : out_(out), page_(page) {}

  void Text(std::string_view text, const PcAttribute&) override {
    buffer_.clear();
    for (char c : text) {
      buffer_ += page_.Glyph(SafeTextByte(static_cast<unsigned char>(c)));
    }
    out_.Append(buffer_);
    line_open_ = line_open_ || !text.empty();
  }
  void LineEnd() override {
    out_.Append("\n");
    line_open_ = false;
  }
  void Clear() override {}
  void Pause(const PcAttribute&) override {}
  void Enter(const PcAttribute&) override {}
  void Cursor(std::string_view) override {}
  // A last line of text is ended; codes after the last line end add none.
  void End(bool) override {
    if (line_open_) out_.Append("\n");
  }

 private:
  OutputFile& out_;
  const CodePage& page_;
  std::string buffer_;
  bool line_open_ = false;  // text since the last line end
};

}  // namespace

std::unique_ptr<DisplaySink> MakeTextWriter(OutputFile& out,
                                            const CodePage& page) {
  return std::make_unique<TextWriter>(out, page);
}

}  // namespace kestovar
