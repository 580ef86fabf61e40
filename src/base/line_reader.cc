#include "base/line_reader.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestovar {
namespace {

constexpr char kCtrlZ = 26;

// The bytes that end a run of ordinary line characters.
constexpr bool IsSpecial(char c) {
  return c == '\r' || c == '\n' || c == '\0' || c == kCtrlZ;
}

// The position of the first special byte in data[from, to), or `to`.
// Lines are long runs of ordinary bytes, so the scan looks at sixteen
// bytes at a time where the processor allows.
std::size_t FindSpecial(const char* data, std::size_t from, std::size_t to) {
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i nul = _mm_setzero_si128();
  const __m128i ctrl_z = _mm_set1_epi8(kCtrlZ);
  for (; i + 16 <= to; i += 16) {
    __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    __m128i hits = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf)),
        _mm_or_si128(_mm_cmpeq_epi8(chunk, nul),
                     _mm_cmpeq_epi8(chunk, ctrl_z)));
    int mask = _mm_movemask_epi8(hits);
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(mask));
  }
#endif
  while (i < to && !IsSpecial(data[i])) ++i;
  return i;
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
    std::size_t end = FindSpecial(data, start, limit_);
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
      // starts the next buffer; NULs are dropped before anything else, so
      // CR NUL LF is CR LF. Refilling moves the buffer, so a view into it
      // is copied first.
      for (;;) {
        if (position_ == limit_) {
          if (!copying) {
            line_.assign(line);
            line = line_;
            copying = true;
          }
          if (!Fill()) break;
        }
        if (buffer_[position_] == '\0') {
          ++position_;
          continue;
        }
        if (buffer_[position_] == '\n') ++position_;
        break;
      }
    }
    return line;
  }
  return line_;
}

}  // namespace kestovar
