// The text output: UTF-8 text without codes for mail, logs or a plain web
// page. The code page (437 unless given) as Unicode (codepage/code_page.h; a
// control byte as SafeTextByte() shows it), LF line ends; colours, clears,
// pauses, Enter waits and cursor sequences are dropped. No byte below 32 other
// than LF is written.
#ifndef KESTOVAR_DISPLAY_TEXT_WRITER_H_
#define KESTOVAR_DISPLAY_TEXT_WRITER_H_

#include <memory>

#include "base/file_system.h"
#include "codepage/code_page.h"
#include "display/display_sink.h"

namespace kestovar {

// The text is read in code page `page`.
std::unique_ptr<DisplaySink> MakeTextWriter(
    OutputFile& out, const CodePage& page = CodePageFor(kDefaultCodePage));

}  // namespace kestovar

#endif  // KESTOVAR_DISPLAY_TEXT_WRITER_H_
