#include "display/png_writer.h"

#include <ansilove.h>
#include <sys/mman.h>

#include <string>

#include "base/failure.h"
#include "display/code_writer.h"

namespace kestovar {
namespace {

class StringOutput : public OutputFile {
 public:
  void Append(std::string_view bytes) override { text.append(bytes); }
  void Commit() override {}
  std::string text;
};

// Frees what libansilove allocated; the input is ours, not a mapping.
struct AnsiloveContext {
  ansilove_ctx ctx{};
  ~AnsiloveContext() {
    ctx.buffer = static_cast<uint8_t*>(MAP_FAILED);
    ansilove_clean(&ctx);
  }
};

class PngWriter : public DisplaySink {
 public:
  explicit PngWriter(OutputFile& out)
      : out_(out), ansi_(MakeAnsiWriter(ansi_text_, nullptr)) {}

  void Text(std::string_view text, const PcAttribute& attribute) override {
    ansi_->Text(text, attribute);
  }
  void LineEnd() override { ansi_->LineEnd(); }
  void Clear() override { ansi_->Clear(); }
  void Pause(const PcAttribute& attribute) override { ansi_->Pause(attribute); }
  void Enter(const PcAttribute& attribute) override { ansi_->Enter(attribute); }
  void Cursor(std::string_view sequence) override { ansi_->Cursor(sequence); }

  void End(bool last_line_ended) override {
    ansi_->End(last_line_ended);
    AnsiloveContext context;
    ansilove_options options{};
    if (ansilove_init(&context.ctx, &options) != 0) {
      throw Failure(kOutOfMemory, "libansilove: cannot start");
    }
    options.font = ANSILOVE_FONT_CP437;
    options.bits = 8;
    options.columns = 80;
    options.icecolors = false;
    std::string& ansi = ansi_text_.text;
    context.ctx.buffer = reinterpret_cast<uint8_t*>(ansi.data());
    context.ctx.length = ansi.size();
    context.ctx.maplen = 0;
    if (ansilove_ansi(&context.ctx, &options) != 0) {
      const int number = context.ctx.error == ANSILOVE_MEMORY_ERROR
                             ? kOutOfMemory
                             : kPathFileAccessError;
      throw Failure(
          number, std::string("libansilove: ") + ansilove_error(&context.ctx));
    }
    // libgd can fail to encode (a picture past libpng's height limit)
    // while libansilove reports success, with no picture.
    if (context.ctx.png.buffer == nullptr || context.ctx.png.length <= 0) {
      throw Failure(kPathFileAccessError,
                    "libansilove: the picture is too large to encode");
    }
    out_.Append(
        std::string_view(reinterpret_cast<const char*>(context.ctx.png.buffer),
                         static_cast<std::size_t>(context.ctx.png.length)));
  }

 private:
  OutputFile& out_;
  StringOutput ansi_text_;
  std::unique_ptr<DisplaySink> ansi_;
};

}  // namespace

std::unique_ptr<DisplaySink> MakePngWriter(OutputFile& out) {
  return std::make_unique<PngWriter>(out);
}

}  // namespace kestovar
