// The ansi dialect: ANSI.SYS as documented in MS-DOS's ANSI.SYS reference
// (SGR 0 normal, 1 bold, 5 blink, 30-37 and 40-47 colours; ED 2 and CUP).
#include <algorithm>
#include <optional>

#include "base/pc_colours.h"
#include "display/code_writer.h"

namespace kestovar {
namespace {

std::string AnsiSysCode(const PcAttribute& attribute) {
  return PcAttributeSgr(attribute, SgrForm::kAnsiSys);
}

constexpr Dialect kAnsi = {
    .attribute_code = AnsiSysCode,
    .code_starts = "",  // ESC, a control byte, never reaches the text
    .clear = "\x1b[0m\x1b[2J\x1b[1;1H",
    .pause = "",
    .enter = "",
    .end = "\x1b[0m",
    .keeps_cursor_sequences = true,
};

void PutField(std::string& record, std::string_view text, std::size_t size,
              char fill) {
  std::string field(text.substr(0, size));
  field.resize(size, fill);
  record += field;
}

// A SAUCE text field is code page 437 characters that readers show, so a
// control byte from a file name (ESC, a line end, CTRL-Z) becomes "?".
std::string SauceText(std::string_view text) {
  std::string safe(text);
  for (char& c : safe) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return safe;
}

void PutLittleEndian(std::string& record, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    record += static_cast<char>((value >> (8 * i)) & 0xff);
  }
}

class AnsiWriter : public CodeWriter {
 public:
  AnsiWriter(OutputFile& out, const SauceFields* sauce)
      : CodeWriter(kAnsi, out) {
    if (sauce != nullptr) sauce_ = *sauce;
  }

  void End(bool last_line_ended) override {
    CodeWriter::End(last_line_ended);
    if (!sauce_) return;
    const std::uint64_t file_size = bytes_written();
    std::string record = "\x1aSAUCE00";
    PutField(record, SauceText(sauce_->title), 35, ' ');
    PutField(record, "", 20, ' ');  // author
    PutField(record, "", 20, ' ');  // group
    PutField(record, sauce_->date, 8, ' ');
    PutLittleEndian(record, std::min<std::uint64_t>(file_size, 0xffffffff), 4);
    record += '\x01';                // data type: character
    record += '\x01';                // file type: ANSi
    PutLittleEndian(record, 80, 2);  // columns
    PutLittleEndian(record, std::min<std::uint64_t>(lines(), 0xffff), 2);
    PutLittleEndian(record, 0, 2);  // TInfo3
    PutLittleEndian(record, 0, 2);  // TInfo4
    record += '\0';                 // no comment lines
    record += '\0';                 // flags: blink, not iCE colours
    PutField(record, "IBM VGA", 22, '\0');
    Write(record);
  }

 private:
  std::optional<SauceFields> sauce_;
};

}  // namespace

std::unique_ptr<DisplaySink> MakeAnsiWriter(OutputFile& out,
                                            const SauceFields* sauce) {
  return std::make_unique<AnsiWriter>(out, sauce);
}

}  // namespace kestovar
