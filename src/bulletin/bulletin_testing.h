// Test helpers for the bulletin: a WriteProgress that keeps what it is told.
#ifndef KESTOVAR_BULLETIN_BULLETIN_TESTING_H_
#define KESTOVAR_BULLETIN_BULLETIN_TESTING_H_

#include <string>

#include "bulletin/write_progress.h"

namespace kestovar::testing {

struct RecordingWriteProgress : WriteProgress {
  void HeaderAndFooterCopied(const std::string& text) override {
    message = text;
    ++reports;
  }
  std::string message;  // the last report, empty before the first
  int reports = 0;
};

}  // namespace kestovar::testing

#endif  // KESTOVAR_BULLETIN_BULLETIN_TESTING_H_
