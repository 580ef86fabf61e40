#include "shell/standard_output.h"

#include <cerrno>

#include "host/streams.h"

namespace kestovar {

Failure StandardOutputFailure() {
  if (errno == 0) {
    return Failure(kDeviceIoError, "standard output", "the output was refused");
  }
  return ErrnoFailure(errno, "standard output");
}

bool WriteStandardOutput(std::string_view text, Complaints& complaints) {
  errno = 0;
  if (WriteAll(kStandardOutput, text)) return true;
  complaints.Line(FailureComplaint("cannot write standard output",
                                   StandardOutputFailure()));
  return false;
}

StandardOutputStream::Buffer::Buffer() : bytes(64 * 1024, '\0') {
  setp(bytes.data(), bytes.data() + bytes.size());
}

bool StandardOutputStream::Buffer::Drain() {
  if (failure) return false;
  const std::size_t count = static_cast<std::size_t>(pptr() - pbase());
  setp(bytes.data(), bytes.data() + bytes.size());
  errno = 0;
  if (WriteAll(kStandardOutput, bytes.data(), count)) return true;
  failure = StandardOutputFailure();
  return false;
}

StandardOutputStream::Buffer::int_type StandardOutputStream::Buffer::overflow(
    int_type c) {
  if (!Drain()) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int StandardOutputStream::Buffer::sync() { return Drain() ? 0 : -1; }

StandardOutputStream::StandardOutputStream() : std::ostream(&buffer_) {}

StandardOutputStream::~StandardOutputStream() { buffer_.pubsync(); }

}  // namespace kestovar
