// Reads a text file a line at a time, streaming through a fixed buffer.
//
// A line ends at CR, at CR LF, or at a lone LF. NUL bytes are dropped and a
// CTRL-Z (26) ends the file as its physical end does; the last line needs
// no line end. A line longer than kMaxLineLength is cut to its first
// kMaxLineLength characters and the rest of it is skipped. Memory use is
// the buffer plus the longest line kept, whatever the size of the file.
//
// Usage, with the end tested before each read:
//   LineReader reader(*file);
//   while (!reader.AtEnd()) { std::string_view line = reader.ReadLine(); }
//
// Read failures of the file propagate as Failure from either call.
#ifndef KESTOVAR_BASE_LINE_READER_H_
#define KESTOVAR_BASE_LINE_READER_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_system.h"

namespace kestovar {

class LineReader {
 public:
  static constexpr std::size_t kMaxLineLength = 32767;
  static constexpr std::size_t kBufferSize = 256 * 1024;

  // `file` must outlive the reader.
  explicit LineReader(InputFile& file);

  // True when no further line can be read: at the physical end, or when
  // only NULs, or NULs and a CTRL-Z, come before it.
  bool AtEnd();

  // The next line without its line end. The view stays valid until the
  // next call on this reader. At the end it returns an empty line.
  std::string_view ReadLine();

 private:
  // Makes at least one byte available; false at the physical end.
  bool Fill();

  InputFile& file_;
  std::vector<char> buffer_;
  std::size_t position_ = 0;
  std::size_t limit_ = 0;
  bool ended_ = false;  // physical end or CTRL-Z reached
  std::string line_;
};

}  // namespace kestovar

#endif  // KESTOVAR_BASE_LINE_READER_H_
