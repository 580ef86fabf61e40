// The text output: UTF-8 text without codes for mail, logs or a plain web
// page. Code page 437 as Unicode (base/cp437.h; a control byte as
// SafeTextByte() shows it), LF line ends; colours, clears, pauses, Enter
// waits and cursor sequences are dropped. No byte below 32 other than LF
// is written.
#ifndef KESTOVAR_DISPLAY_TEXT_WRITER_H_
#define KESTOVAR_DISPLAY_TEXT_WRITER_H_

#include <memory>

#include "base/file_system.h"
#include "display/display_sink.h"

namespace kestovar {

std::unique_ptr<DisplaySink> MakeTextWriter(OutputFile& out);

}  // namespace kestovar

#endif  // KESTOVAR_DISPLAY_TEXT_WRITER_H_
