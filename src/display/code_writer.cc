#include "display/code_writer.h"

namespace kestovar {

unsigned char SafeTextByte(unsigned char byte) {
  if (byte == 0) return ' ';
  if (byte < 32 || byte == 127) return '?';
  return byte;
}

void CodeWriter::Write(std::string_view bytes) {
  if (bytes.empty()) return;
  out_.Append(bytes);
  bytes_written_ += bytes.size();
}

void CodeWriter::Text(std::string_view text, const PcAttribute& attribute) {
  if (!attribute_known_ || !(attribute == attribute_)) {
    Write(dialect_.attribute_code(attribute));
    attribute_ = attribute;
    attribute_known_ = true;
  }
  text_.clear();
  for (char c : text) {
    text_ += static_cast<char>(SafeTextByte(static_cast<unsigned char>(c)));
  }
  Write(text_);
}

void CodeWriter::LineEnd() {
  Write("\r\n");
  ++lines_;
}

void CodeWriter::Clear() {
  Write(dialect_.clear);
  attribute_known_ = false;
}

void CodeWriter::Cursor(std::string_view sequence) {
  if (dialect_.keeps_cursor_sequences) Write(sequence);
}

void CodeWriter::End(bool last_line_ended) {
  Write(dialect_.end);
  if (!last_line_ended) ++lines_;
}

}  // namespace kestovar
