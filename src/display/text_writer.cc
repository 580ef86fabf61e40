#include "display/text_writer.h"

#include <string>

#include "base/cp437.h"

namespace kestovar {
namespace {

class TextWriter : public DisplaySink {
 public:
  explicit TextWriter(OutputFile& out) : out_(out) {}

  void Text(std::string_view text, const PcAttribute&) override {
    buffer_.clear();
    AppendCp437(buffer_, text);
    out_.Append(buffer_);
  }
  void LineEnd() override { out_.Append("\n"); }
  void Clear() override {}
  void Pause(const PcAttribute&) override {}
  void Enter(const PcAttribute&) override {}
  void Cursor(std::string_view) override {}
  void End(bool last_line_ended) override {
    if (!last_line_ended) out_.Append("\n");
  }

 private:
  OutputFile& out_;
  std::string buffer_;
};

}  // namespace

std::unique_ptr<DisplaySink> MakeTextWriter(OutputFile& out) {
  return std::make_unique<TextWriter>(out);
}

}  // namespace kestovar
