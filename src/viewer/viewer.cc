#include "viewer/viewer.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

#include "base/failure.h"
#include "base/version.h"
#include "display/display_parser.h"
#include "shell/exit_status.h"

namespace kestovar {

std::string ViewerHelp() {
  std::string help =
      "Usage: kestovar-view [--to FORMAT] [-o OUT] [--sauce] [--title TEXT]\n"
      "                     [--no-pager] [--codepage N] FILE\n"
      "Shows the display file FILE as a caller of the board sees it, or\n"
      "converts it for other boards, the web or a picture.\n"
      "\n"
      "  --to FORMAT  convert to FORMAT (below) instead of showing the file\n"
      "  -o OUT       write the converted file to OUT, which is replaced only\n"
      "               when complete (without -o: standard output)\n"
      "  --sauce      with --to ansi: end with a SAUCE record (title: the\n"
      "               name of FILE, today's date, 80 columns, the line count)\n"
      "  --title TEXT the title of the web page and of the SAUCE record\n"
      "               (without it: the name of FILE)\n"
      "  --no-pager   show the whole file without a \"-- More --\" prompt\n"
      "  --codepage N read FILE in DOS code page N (default 437; also 737,\n"
      "               775, 850, 852, 855, 857, 860, 861, 862, 863, 865, 866,\n"
      "               869) for the terminal, html and text, and draw png in\n"
      "               that code page's font\n"
      "  -h, --help   show this text and exit\n"
      "  --version    show the version and exit\n"
      "\n"
      "Shown in a terminal: colour codes as colours (NO_COLOR: bold and\n"
      "reverse instead), the code page as UTF-8, a wait for a key at each\n"
      "@PAUSE@ and for Enter at each @ENTER@, and at each screenful a\n"
      "\"-- More --\" prompt: Enter shows a line more, space a screenful, q\n"
      "quits. When standard output or input is not a terminal, the whole\n"
      "file is written and the prompts are passed over.\n"
      "\n"
      "FORMAT is one of:\n";
  for (const DisplayFormat& format : DisplayFormats()) {
    std::string name(format.name);
    name.resize(8, ' ');
    help += "  " + name + ' ' + std::string(format.help) + '\n';
  }
  help +=
      "\n"
      "Exit status: 0 done, 1 a file cannot be read or written or the\n"
      "picture library is missing, 2 wrong usage (one line on standard\n"
      "error says what is wrong, and nothing is done).\n";
  return help;
}

namespace {

// Which side of the conversion failed.
struct ReadFailure {
  Failure failure;
};
// A writer that cannot start (the picture library missing): its own words.
struct WriterFailure {
  std::string what;
};

// Input whose failures are read failures.
class ReadingInput {
 public:
  explicit ReadingInput(InputFile& file) : file_(file) {}
  std::size_t Read(char* buffer, std::size_t size) {
    try {
      return file_.Read(buffer, size);
    } catch (const Failure& failure) {
      throw ReadFailure{failure};
    }
  }

 private:
  InputFile& file_;
};

}  // namespace

ViewerOptions ParseViewerOptions(const std::vector<std::string>& args,
                                 std::string& error) {
  ViewerOptions options;
  error.clear();
  bool have_file = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool has_value = i + 1 < args.size();
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      return options;
    } else if (arg == "--version") {
      options.version = true;
      return options;
    } else if (arg == "--to" && has_value) {
      options.format = FormatNamed(args[++i]);
      if (!options.format) {
        std::vector<std::string_view> names;
        for (const DisplayFormat& format : DisplayFormats()) {
          names.push_back(format.name);
        }
        error =
            "unknown format: " + args[i] + "; " + ChoicesText("format", names);
        return options;
      }
    } else if (arg == "-o" && has_value) {
      options.output = args[++i];
      if (options.output.empty()) {
        error = "-o needs a file name";
        return options;
      }
    } else if (arg == "--title" && has_value) {
      options.title = args[++i];
    } else if (arg == "--codepage" && has_value) {
      std::optional<int> page = ParseCodePage(args[++i]);
      if (!page) {
        error = "--codepage takes one of " + SupportedCodePageList();
        return options;
      }
      options.code_page = *page;
    } else if (arg == "--sauce") {
      options.sauce = true;
    } else if (arg == "--no-pager") {
      options.no_pager = true;
    } else if (arg.starts_with("-") && arg != "-") {
      error = arg == "--to" || arg == "-o" || arg == "--title" ||
                      arg == "--codepage"
                  ? arg + " needs a value"
                  : "unknown option: " + arg;
      return options;
    } else if (have_file) {
      error = "one FILE only";
      return options;
    } else {
      options.file = arg;
      have_file = true;
    }
  }
  if (!have_file) {
    error = "no FILE given";
  } else if (!options.output.empty() && !options.format) {
    error = "-o needs --to";
  } else if (options.sauce &&
             !(options.format && options.format->takes_sauce)) {
    error = "--sauce needs --to ansi";
  }
  return options;
}

std::string SauceDate(const LocalDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", date.year, date.month,
                date.day);
  return text;
}

int RunViewer(const std::vector<std::string>& args, ViewerPlatform& platform) {
  Complaints& complaints = platform.complaints;
  std::string error;
  const ViewerOptions options = ParseViewerOptions(args, error);
  if (!error.empty()) {
    complaints.Line(UsageErrorText(kViewerProgram, error));
    return kExitUsage;
  }
  // A picture's bytes would only garble the terminal.
  if (options.format && options.format->binary && options.output.empty() &&
      platform.standard_output_is_terminal) {
    complaints.Line(UsageErrorText(
        kViewerProgram, "--to " + std::string(options.format->name) +
                            " is not written to a terminal: name a file "
                            "with -o"));
    return kExitUsage;
  }
  if (options.help || options.version) {
    const std::string text =
        options.help ? ViewerHelp()
                     : std::string("kestovar-view " KESTOVAR_VERSION "\n");
    try {
      platform.standard_output.Append(text);
      platform.standard_output.Commit();
    } catch (const Failure& failure) {
      complaints.Line(
          FailureComplaint("cannot write standard output", failure));
      return kExitFailure;
    }
    return kExitSuccess;
  }

  if (options.format && options.format->unavailable &&
      !options.format->unavailable().empty()) {
    complaints.Line(std::string(options.format->unavailable()));
    return kExitUsage;
  }

  try {
    CodePageFor(options.code_page);
  } catch (const std::runtime_error& missing) {
    // iconv without the page's converter: said in one line.
    complaints.Line(missing.what());
    return kExitFailure;
  }

  std::unique_ptr<InputFile> input;
  try {
    input = platform.files.OpenForReading(options.file);
  } catch (const Failure& failure) {
    complaints.Line(FailureComplaint("cannot read " + options.file, failure));
    return kExitFailure;
  }

  const std::string target =
      options.output.empty() ? "standard output" : options.output;
  try {
    std::unique_ptr<OutputFile> file_output;
    if (!options.output.empty()) {
      file_output = platform.files.CreateForWriting(options.output);
    }
    OutputFile& out = file_output ? *file_output : platform.standard_output;

    const std::string title =
        options.title ? *options.title
                      : std::filesystem::path(options.file).filename().string();
    const SauceFields sauce{title, SauceDate(platform.today)};
    std::unique_ptr<DisplaySink> converter;
    std::unique_ptr<TerminalWriter> terminal;
    DisplaySink* sink = nullptr;
    if (options.format) {
      try {
        converter = options.format->make(
            out, {.title = title,
                  .sauce = options.sauce ? &sauce : nullptr,
                  .libraries = &platform.libraries,
                  .code_page = options.code_page});
      } catch (const Failure& failure) {
        throw WriterFailure{failure.what()};
      }
      sink = converter.get();
    } else {
      TerminalOptions terminal_options;
      terminal_options.colour = platform.colour;
      terminal_options.code_page = &CodePageFor(options.code_page);
      if (platform.output_is_terminal && !options.no_pager) {
        terminal_options.page_rows = platform.terminal_rows;
        terminal_options.columns = platform.terminal_columns;
      }
      terminal = std::make_unique<TerminalWriter>(out, platform.keys,
                                                  terminal_options);
      sink = terminal.get();
    }

    ReadingInput reading(*input);
    DisplayParser parser(*sink);
    std::string buffer(64 * 1024, '\0');
    while (std::size_t count = reading.Read(buffer.data(), buffer.size())) {
      parser.Feed(std::string_view(buffer.data(), count));
      if (terminal && terminal->quit()) break;
    }
    parser.Finish();
    out.Commit();
  } catch (const ReadFailure& read) {
    complaints.Line(
        FailureComplaint("cannot read " + options.file, read.failure));
    return kExitFailure;
  } catch (const WriterFailure& failure) {
    complaints.Line(failure.what);
    return kExitFailure;
  } catch (const Failure& failure) {
    // What cannot be written may be the output, or the picture that the
    // file would make (its own words say why).
    complaints.Line(FailureComplaint("cannot write " + target, failure));
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace kestovar
