// The complaints a program makes, kept as they would reach standard error
// ("PROGRAM: text\n" each), for tests of a program's run.
#ifndef KESTOVAR_TESTING_STRING_COMPLAINTS_H_
#define KESTOVAR_TESTING_STRING_COMPLAINTS_H_

#include <string>
#include <string_view>

#include "shell/complaints.h"

namespace kestovar {

class StringComplaints : public Complaints {
 public:
  explicit StringComplaints(std::string program)
      : program_(std::move(program)) {}

  void Line(std::string_view text) override {
    text_ += ComplaintLine(program_, text);
  }

  const std::string& text() const { return text_; }
  void Clear() { text_.clear(); }

 private:
  std::string program_;
  std::string text_;
};

}  // namespace kestovar

#endif  // KESTOVAR_TESTING_STRING_COMPLAINTS_H_
