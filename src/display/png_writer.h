// The png output: the ansi form of the file (code_writer.h) rendered by
// libansilove in the 8x16 PC font of the code page (437 unless given), 80
// columns of 8 pixels, the CGA colours. Blink is shown steady, pauses and Enter
// waits leave no trace, and a clear starts again at the top as on a screen, so
// what came before it is drawn over. The picture needs the whole ansi form in
// memory: a picture of a file is as large as the file. It is at most
// kMaxPictureRows rows of 16 pixels (about 100 MB while it is drawn); a
// file that reaches further is refused at the row past the limit, before
// more of it is held.
#ifndef KESTOVAR_DISPLAY_PNG_WRITER_H_
#define KESTOVAR_DISPLAY_PNG_WRITER_H_

#include <cstdint>
#include <memory>

#include "base/file_system.h"
#include "base/shared_libraries.h"
#include "codepage/code_page.h"
#include "display/display_sink.h"

namespace kestovar {

inline constexpr std::uint64_t kMaxPictureRows = 10000;

// libansilove, by its soname: loaded from `libraries` only when a picture
// is asked for.
inline constexpr char kPictureLibrary[] = "libansilove.so.1";

// Writes the PNG bytes to `out` at End(), drawn in libansilove's font for
// `code_page` (it has one for every page of SupportedCodePages()). Throws
// Failure (53) saying the picture library is missing when `libraries`
// cannot give it. A picture that cannot be drawn or encoded (taller than
// kMaxPictureRows, which a cursor sequence can ask for) throws Failure (7
// when memory runs out, 75 otherwise) and writes nothing.
std::unique_ptr<DisplaySink> MakePngWriter(OutputFile& out,
                                           SharedLibraries& libraries,
                                           int code_page = kDefaultCodePage);

// False where this build has no picture library at all (libansilove is
// not built for Windows): the viewer then says so in one line, and
// MakePngWriter throws Failure (5) if called.
bool PictureOutputAvailable();

}  // namespace kestovar

#endif  // KESTOVAR_DISPLAY_PNG_WRITER_H_
