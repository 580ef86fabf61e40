#include "bulletin/write_bulletin.h"

namespace kestovar {

void WriteBulletin(RunState& state, Console& console, const DosFiles& files) {
  (void)console;
  std::unique_ptr<OutputFile> output =
      files.CreateForWriting(state.settings.outputFile);
  output->Commit();
}

}  // namespace kestovar
