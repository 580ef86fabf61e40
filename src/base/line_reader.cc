#include "base/line_reader.h"

#include <algorithm>

namespace kestovar {
namespace {

constexpr char kCtrlZ = 26;

// The bytes that end a run of ordinary line characters.
constexpr bool IsSpecial(char c) {
  return c == '\r' || c == '\n' || c == '\0' || c == kCtrlZ;
}

}  // namespace

LineReader::LineReader(InputFile& file) : file_(file), buffer_(kBufferSize) {}

bool LineReader::Fill() {
  if (ended_) return false;
  if (position_ < limit_) return true;
  std::size_t n = file_.Read(buffer_.data(), buffer_.size());
  position_ = 0;
  limit_ = n;
  if (n == 0) ended_ = true;
  return n > 0;
}

bool LineReader::AtEnd() {
  // NULs before the next line are dropped here, so that a file ending in
  // NULs has no extra empty line, and a CTRL-Z that starts a line ends the
  // file just as its physical end would.
  while (Fill()) {
    char c = buffer_[position_];
    if (c == kCtrlZ) {
      ended_ = true;
      return true;
    }
    if (c != '\0') return false;
    ++position_;
  }
  return true;
}

std::string_view LineReader::ReadLine() {
  line_.clear();
  // While the line lies whole in the buffer it is returned as a view of
  // it; a NUL or a buffer boundary inside the line moves it to line_.
  bool copying = false;
  auto keep = [&](std::size_t from, std::size_t to) {
    std::size_t room = kMaxLineLength - std::min(kMaxLineLength, line_.size());
    line_.append(buffer_.data() + from, std::min(room, to - from));
  };
  while (Fill()) {
    const char* data = buffer_.data();
    std::size_t start = position_;
    std::size_t end = start;
    while (end < limit_ && !IsSpecial(data[end])) ++end;
    if (end == limit_) {
      keep(start, end);
      copying = true;
      position_ = end;
      continue;
    }
    char c = data[end];
    position_ = end + 1;
    if (c == '\0') {
      keep(start, end);
      copying = true;
      continue;
    }
    std::string_view line;
    if (copying) {
      keep(start, end);
      line = line_;
    } else {
      line = std::string_view(data + start, end - start);
      if (line.size() > kMaxLineLength) line = line.substr(0, kMaxLineLength);
    }
    if (c == kCtrlZ) {
      ended_ = true;
    } else if (c == '\r') {
      // An LF right after the CR belongs to this line end, even when it
      // starts the next buffer. Refilling may move the buffer, so a view
      // into it is copied first.
      if (position_ == limit_ && !copying) {
        line_.assign(line);
        line = line_;
      }
      if (Fill() && buffer_[position_] == '\n') ++position_;
    }
    return line;
  }
  return line_;
}

}  // namespace kestovar
