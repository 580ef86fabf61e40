// A pipe for tests of code that reads or writes a stream (host/streams.h
// names streams by number): the code under test gets `read_end` or
// `write_end`, the test the other.
#ifndef KESTOVAR_TESTING_TEST_PIPE_H_
#define KESTOVAR_TESTING_TEST_PIPE_H_

#include <string>
#include <string_view>

namespace kestovar {

class TestPipe {
 public:
  TestPipe();
  ~TestPipe();  // closes the ends still open
  TestPipe(const TestPipe&) = delete;
  TestPipe& operator=(const TestPipe&) = delete;

  bool ok() const { return read_end >= 0 && write_end >= 0; }

  // Writes all of `bytes` to the write end; false when that fails.
  bool Write(std::string_view bytes);
  void CloseWriteEnd();
  void CloseReadEnd();
  // What has reached the read end so far, without waiting for more.
  std::string Drain();
  // Everything until every write end (this process's and a child's) is
  // closed.
  std::string ReadToEnd();

  int read_end = -1;
  int write_end = -1;
};

}  // namespace kestovar

#endif  // KESTOVAR_TESTING_TEST_PIPE_H_
