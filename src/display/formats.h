// The outputs of the converter by name, as `--to` takes them.
#ifndef KESTOVAR_DISPLAY_FORMATS_H_
#define KESTOVAR_DISPLAY_FORMATS_H_

#include <memory>
#include <optional>
#include <string_view>

#include "base/file_system.h"
#include "display/code_writer.h"
#include "display/display_sink.h"

namespace kestovar {

enum class Format { kAnsi, kCtrlA, kPipe, kPcboard, kHtml, kPng, kText };

// "ansi", "ctrl-a", "pipe", "pcboard", "html", "png", "text".
std::optional<Format> FormatNamed(std::string_view name);

struct WriterOptions {
  std::string_view title;              // html: the page's title
  const SauceFields* sauce = nullptr;  // ansi: a SAUCE record when given
};

// The writer of `format` onto `out` (which must outlive it).
std::unique_ptr<DisplaySink> MakeWriter(Format format, OutputFile& out,
                                        const WriterOptions& options);

}  // namespace kestovar

#endif  // KESTOVAR_DISPLAY_FORMATS_H_
