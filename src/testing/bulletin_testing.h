// Test helpers for the bulletin: a WriteProgress that keeps what it is told.
#ifndef KESTOVAR_TESTING_BULLETIN_TESTING_H_
#define KESTOVAR_TESTING_BULLETIN_TESTING_H_

#include <string>
#include <vector>

#include "base/failure.h"
#include "bulletin/write_progress.h"

namespace kestovar::testing {

struct RecordingWriteProgress : WriteProgress {
  void HeaderAndFooterCopied(const std::string& text) override {
    message = text;
    ++reports;
  }
  void FailureTrapped(const std::string& name,
                      const std::exception& error) override {
    const auto* failure = dynamic_cast<const Failure*>(&error);
    trapped.push_back(name + " " +
                      (failure ? std::to_string(failure->number()) : "other"));
  }
  std::string message;  // the last report, empty before the first
  int reports = 0;
  std::vector<std::string> trapped;  // "NAME NUMBER", in order
};

}  // namespace kestovar::testing

#endif  // KESTOVAR_TESTING_BULLETIN_TESTING_H_
