#include "viewer/viewer.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

#include "base/failure.h"
#include "base/terminal_text.h"
#include "base/version.h"
#include "display/display_parser.h"

namespace kestovar {

std::string ViewerHelp() {
  std::string help =
      "Usage: kestovar-view [--to FORMAT] [-o OUT] [--sauce] [--no-pager] "
      "[--codepage N] FILE\n"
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
      "  --help       show this text and exit\n"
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
      "picture library is missing, 2 wrong usage.\n";
  return help;
}

namespace {

// One line on standard error; file names and arguments in it are shown
// to the terminal, never obeyed by it.
void Complain(std::FILE* err, const std::string& message) {
  std::fprintf(err, "kestovar-view: %s\n", TerminalSafe(message).c_str());
}

// Which side of the conversion failed.
struct ReadFailure {
  std::string what;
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
      throw ReadFailure{failure.what()};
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
    if (arg == "--help") {
      options.help = true;
      return options;
    } else if (arg == "--version") {
      options.version = true;
      return options;
    } else if (arg == "--to" && has_value) {
      options.format = FormatNamed(args[++i]);
      if (!options.format) {
        error = "unknown format: " + args[i];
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

int RunViewer(const std::vector<std::string>& args, ViewerPlatform& platform) {
  std::string error;
  const ViewerOptions options = ParseViewerOptions(args, error);
  if (!error.empty()) {
    const std::string help = ViewerHelp();
    Complain(platform.standard_error, error);
    std::fprintf(platform.standard_error, "%s",
                 help.substr(0, help.find('\n') + 1).c_str());
    return 2;
  }
  // A picture's bytes would only garble the terminal.
  if (options.format && options.format->binary && options.output.empty() &&
      platform.standard_output_is_terminal) {
    Complain(platform.standard_error,
             "--to " + std::string(options.format->name) +
                 " is not written to a terminal: name a file with -o");
    return 2;
  }
  if (options.help || options.version) {
    const std::string text =
        options.help ? ViewerHelp()
                     : std::string("kestovar-view " KESTOVAR_VERSION "\n");
    try {
      platform.standard_output.Append(text);
      platform.standard_output.Commit();
    } catch (const Failure&) {
      return 1;
    }
    return 0;
  }

  try {
    CodePageFor(options.code_page);
  } catch (const std::runtime_error& missing) {
    // iconv without the page's converter: said in one line.
    Complain(platform.standard_error, missing.what());
    return 1;
  }

  std::unique_ptr<InputFile> input;
  try {
    input = platform.files.OpenForReading(options.file);
  } catch (const Failure& failure) {
    Complain(platform.standard_error,
             std::string("cannot read ") + failure.what());
    return 1;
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
    const SauceFields sauce{title, platform.today};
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
  } catch (const ReadFailure& failure) {
    Complain(platform.standard_error, "cannot read " + failure.what);
    return 1;
  } catch (const WriterFailure& failure) {
    Complain(platform.standard_error, failure.what);
    return 1;
  } catch (const Failure& failure) {
    // A file's failure names its path; others are named here.
    const std::string what = failure.what();
    Complain(platform.standard_error,
             "cannot write " +
                 (what.starts_with(target) ? what : target + ": " + what));
    return 1;
  }
  return 0;
}

}  // namespace kestovar
