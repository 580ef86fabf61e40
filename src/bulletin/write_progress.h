// How the bulletin writer tells what it has done.
#ifndef KESTOVAR_BULLETIN_WRITE_PROGRESS_H_
#define KESTOVAR_BULLETIN_WRITE_PROGRESS_H_

#include <string>

namespace kestovar {

class WriteProgress {
 public:
  virtual ~WriteProgress() = default;
  // Once both copies are made, before the bulletin is completed (which may
  // still fail): which of the header and footer went in, in the operator's
  // words (HeaderFooterMessage).
  virtual void HeaderAndFooterCopied(const std::string& message) = 0;
};

}  // namespace kestovar

#endif  // KESTOVAR_BULLETIN_WRITE_PROGRESS_H_
