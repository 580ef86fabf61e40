// How the almanac readers tell what they are doing.
//
// Each reader reports its file before it opens it, so that when the read
// fails the last report names the file that failed.
#ifndef KESTOVAR_ALMANAC_READ_PROGRESS_H_
#define KESTOVAR_ALMANAC_READ_PROGRESS_H_

#include <exception>
#include <string>

namespace kestovar {

enum class ReadStep { kUserBirthdays, kLocalRecords, kMonthlyRecords };

class ReadProgress {
 public:
  virtual ~ReadProgress() = default;
  // `message` is the operator's text for the step: the file being read,
  // or that it was not found.
  virtual void Report(ReadStep step, const std::string& message) = 0;
  // After the not-found report of a file the bulletin needs (the month's
  // file; ZENTA.BIR when U is chosen): its drive-form `name` and the
  // `host_path` it was looked for at. Not called for ZENTA.LCL.
  virtual void NeededFileMissing(ReadStep /*step*/, const std::string& /*name*/,
                                 const std::string& /*host_path*/) {}
  // The local trap of ZENTA.LCL caught `error`: the rest of file `name`
  // is left out and the run goes on.
  virtual void FailureTrapped(const std::string& /*name*/,
                              const std::exception& /*error*/) {}
};

}  // namespace kestovar

#endif  // KESTOVAR_ALMANAC_READ_PROGRESS_H_
