// The png output of a build without a picture library (the Windows
// build): there is none, and the viewer says so before it gets here.
#include "base/failure.h"
#include "display/png_writer.h"

namespace kestovar {

bool PictureOutputAvailable() { return false; }

std::unique_ptr<DisplaySink> MakePngWriter(OutputFile&, SharedLibraries&, int) {
  throw Failure(kIllegalFunctionCall, "this build has no picture output");
}

}  // namespace kestovar
