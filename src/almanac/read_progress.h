// How the almanac readers tell what they are doing.
//
// Each reader reports its file before it opens it, so that when the read
// fails the last report names the file that failed.
#ifndef KESTOVAR_ALMANAC_READ_PROGRESS_H_
#define KESTOVAR_ALMANAC_READ_PROGRESS_H_

#include <string>

namespace kestovar {

enum class ReadStep { kUserBirthdays, kLocalRecords, kMonthlyRecords };

class ReadProgress {
 public:
  virtual ~ReadProgress() = default;
  // `message` is the operator's text for the step: the file being read,
  // or that it was not found.
  virtual void Report(ReadStep step, const std::string& message) = 0;
};

}  // namespace kestovar

#endif  // KESTOVAR_ALMANAC_READ_PROGRESS_H_
