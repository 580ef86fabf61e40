#include "display/formats.h"

#include "display/html_writer.h"
#include "display/png_writer.h"
#include "display/text_writer.h"

namespace kestovar {

std::optional<Format> FormatNamed(std::string_view name) {
  if (name == "ansi") return Format::kAnsi;
  if (name == "ctrl-a") return Format::kCtrlA;
  if (name == "pipe") return Format::kPipe;
  if (name == "pcboard") return Format::kPcboard;
  if (name == "html") return Format::kHtml;
  if (name == "png") return Format::kPng;
  if (name == "text") return Format::kText;
  return std::nullopt;
}

std::unique_ptr<DisplaySink> MakeWriter(Format format, OutputFile& out,
                                        const WriterOptions& options) {
  switch (format) {
    case Format::kAnsi:
      return MakeAnsiWriter(out, options.sauce);
    case Format::kCtrlA:
      return MakeCtrlAWriter(out);
    case Format::kPipe:
      return MakePipeWriter(out);
    case Format::kPcboard:
      return MakePcboardWriter(out);
    case Format::kHtml:
      return MakeHtmlWriter(out, options.title);
    case Format::kPng:
      return MakePngWriter(out);
    case Format::kText:
      return MakeTextWriter(out);
  }
  return nullptr;
}

}  // namespace kestovar
