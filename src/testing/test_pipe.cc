/*
 * Wraps a POSIX pipe whose two ends are closed separately, with -1 marking an end that is not
 * open.
 */
#include "testing/test_pipe.h"

#include <fcntl.h>
#include <unistd.h>

namespace kestovar {
namespace {

void CloseEnd(int& fd) {
  // Setting -1 afterwards makes a repeated close harmless, even if the number has been reused.
  if (fd >= 0) close(fd);
  fd = -1;
}

}  // namespace

TestPipe::TestPipe() {
  int fds[2];
  // On failure both ends stay -1, which ok() reports.
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  read_end = fds[0];
  write_end = fds[1];
}

TestPipe::~TestPipe() {
  CloseReadEnd();
  CloseWriteEnd();
}

bool TestPipe::Write(std::string_view bytes) {
  // write() may take only part, so the rest is sent again.
  while (!bytes.empty()) {
    const ssize_t written = write(write_end, bytes.data(), bytes.size());
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

void TestPipe::CloseWriteEnd() { CloseEnd(write_end); }
void TestPipe::CloseReadEnd() { CloseEnd(read_end); }

std::string TestPipe::Drain() {
  // Without O_NONBLOCK the last read() would wait for more; the old flags are restored afterwards.
  const int flags = fcntl(read_end, F_GETFL);
  fcntl(read_end, F_SETFL, flags | O_NONBLOCK);
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = read(read_end, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(got));
  fcntl(read_end, F_SETFL, flags);
  return text;
}

// Close this object's write end first, or the end never comes.
std::string TestPipe::ReadToEnd() {
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = read(read_end, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(got));
  return text;
}

}  // namespace kestovar
