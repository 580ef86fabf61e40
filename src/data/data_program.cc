#include "data/data_program.h"

#include <map>
#include <new>
#include <optional>
#include <set>

#include "base/dos_files.h"
#include "base/failure.h"
#include "base/line_reader.h"
#include "base/terminal_text.h"
#include "base/version.h"
#include "config/read_settings.h"
#include "data/almanac_writer.h"
#include "data/calendar_source.h"
#include "data/charset.h"
#include "data/check.h"
#include "data/csv.h"
#include "data/ics_source.h"
#include "data/record.h"
#include "data/text_encoder.h"
#include "data/whole_file.h"

namespace kestovar::data {

const char kDataUsage[] =
    "Usage: kestovar-data import FORMAT [OPTIONS] DATADIR FILE...\n"
    "       kestovar-data check [--codepage N] [DATADIR | --config "
    "KESTOVAR.CFG]\n"
    "       kestovar-data export csv [--codepage N] DATADIR\n"
    "\n"
    "import writes the records of FILE... into the almanac files of DATADIR\n"
    "(ZENTA.JAN to ZENTA.DEC, or ZENTA.LCL), after the lines already there;\n"
    "a record already present is not written again. FORMAT is one of:\n"
    "  calendar   BSD calendar(1) files\n"
    "  ics        iCalendar files (events become reminders in ZENTA.LCL)\n"
    "  csv        a spreadsheet with the columns date, kind, year, text\n"
    "             (and end, weekday, file, line)\n"
    "Options:\n"
    "  --kind LETTER   the category of every record: B, D, H, I, R, S or Y\n"
    "  --year YYYY     the year for dates with no lasting form (default: this\n"
    "                  year)\n"
    "  --local         write every record to ZENTA.LCL\n"
    "  --charset NAME  the character set of the sources (default: their own,\n"
    "                  else UTF-8)\n"
    "  --codepage N    the almanac's DOS code page (default 437; also 737,\n"
    "                  775, 850, 852, 855, 857, 860, 861, 862, 863, 865,\n"
    "                  866, 869); what it lacks is transliterated\n"
    "  --dry-run       write nothing; report what would be written\n"
    "  --no-wait       fail at once when another import into DATADIR is\n"
    "                  running (by default the import waits for it)\n"
    "\n"
    "check reports every line of the almanac and birthday files that\n"
    "kestovar can never take or will not show as meant, as FILE:LINE:\n"
    "message; with --config, or with no argument (KESTOVAR.CFG in the\n"
    "current directory), in the data folder that the configuration names.\n"
    "\n"
    "export csv writes the almanac files of DATADIR to standard output as\n"
    "the CSV that import csv reads. check and export read the files in the\n"
    "code page --codepage gives.\n"
    "\n"
    "  --help      show this text\n"
    "  --version   show the version\n"
    "\n"
    "Exit status: 0 when done (check: nothing found); 1 when a source could\n"
    "not be read or the data folder not written (check: findings); 2 for\n"
    "wrong usage.\n";

namespace {

constexpr char kVersion[] = "kestovar-data " KESTOVAR_VERSION "\n";

// File names, arguments and the lines of a source, shown on a terminal
// in a message or the report: never obeyed by it (base/terminal_text.h).
std::string Shown(std::string_view text) { return TerminalSafe(text); }

const std::string kCodePageUsage =
    "--codepage takes one of " + SupportedCodePageList();

std::optional<int> CodePageOption(const std::optional<std::string>& value) {
  if (!value) return std::nullopt;
  return ParseCodePage(*value);
}

// Takes "--codepage N" out of `args` (after the command) into `page`;
// false when its value is missing or not a code page.
bool TakeCodePage(std::vector<std::string>& args, int& page) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] != "--codepage") continue;
    std::optional<int> number = CodePageOption(
        i + 1 < args.size() ? std::optional<std::string>(args[i + 1])
                            : std::nullopt);
    if (!number) return false;
    page = *number;
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
               args.begin() + static_cast<std::ptrdiff_t>(i + 2));
    return true;
  }
  return true;
}

int Usage(Environment& env, const std::string& problem) {
  env.err << "kestovar-data: " << Shown(problem) << "\n"
          << "Try 'kestovar-data --help'.\n";
  return 2;
}

bool IsFolder(FileSystem& fs, const std::string& path) {
  return fs.Kind(path) == EntryKind::kDirectory;
}

// Where a file comes in the report: ZENTA.LCL, then the months in the
// order of the year.
int ReportOrder(const std::string& file) {
  for (int month = 1; month <= 12; ++month) {
    if (file == MonthFileName(month)) return month;
  }
  return 0;
}

void Report(const ImportBatch& batch, const MergeReport& merge, bool dry_run,
            int code_page, std::ostream& out) {
  out << (dry_run ? "Would write:\n" : "Written:\n");
  if (merge.written.empty()) out << "  nothing new\n";
  std::map<std::pair<int, std::string>, std::map<char, int>> by_file;
  int total = 0;
  for (const auto& [where, count] : merge.written) {
    by_file[{ReportOrder(where.first), where.first}][where.second] += count;
    total += count;
  }
  for (const auto& [order, kinds] : by_file) {
    const std::string& file = order.second;
    out << "  " << file << ":";
    const char* separator = " ";
    for (const auto& [kind, count] : kinds) {
      std::optional<Category> category = RecordCategory(kind);
      out << separator << count << " ";
      if (kind == 'Y') {
        out << "yearly reminder";
      } else if (category) {
        out << InfoOf(*category).report_word;
      } else {
        out << "line";
      }
      out << (count == 1 ? "" : "s");
      separator = ", ";
    }
    out << "\n";
  }
  out << "Records written: " << total << "\n";
  out << "Duplicates skipped: " << merge.duplicates << "\n";
  out << "Characters transliterated into code page " << code_page << ": "
      << batch.transliterated << "\n";
  out << "Characters dropped (no transliteration): " << batch.dropped.size()
      << "\n";
  for (const Problem& dropped : batch.dropped) {
    out << "  " << Shown(dropped.origin.file) << ":" << dropped.origin.line
        << ": " << Shown(dropped.reason) << "\n";
  }
  if (!batch.notes.empty()) {
    out << "Notes:\n";
    for (const Problem& note : batch.notes) {
      out << "  " << Shown(note.origin.file) << ":" << note.origin.line << ": "
          << Shown(note.reason) << "\n";
    }
  }
  out << "Not imported: " << batch.problems.size() << "\n";
  for (const Problem& problem : batch.problems) {
    out << "  " << Shown(problem.origin.file);
    if (problem.origin.line != 0) out << ":" << problem.origin.line;
    out << ": " << Shown(problem.reason) << "\n";
  }
}

int Import(const std::vector<std::string>& args, Environment& env) {
  if (args.size() < 2) return Usage(env, "import needs a FORMAT");
  const std::string& format = args[1];
  if (format != "calendar" && format != "ics" && format != "csv") {
    return Usage(env, "unknown format '" + format + "'");
  }
  ImportOptions options;
  options.year = env.current_year;
  bool dry_run = false;
  bool wait = true;
  std::vector<std::string> operands;
  for (std::size_t i = 2; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The argument after an option, taken off the list.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    if (arg == "--dry-run") {
      dry_run = true;
    } else if (arg == "--no-wait") {
      wait = false;
    } else if (arg == "--local") {
      options.local = true;
    } else if (arg == "--kind") {
      std::optional<std::string> kind = value();
      if (!kind || kind->size() != 1 || !RecordCategory((*kind)[0])) {
        return Usage(env, "--kind takes one of B, D, H, I, R, S, Y");
      }
      options.kind = (*kind)[0];
    } else if (arg == "--year") {
      std::optional<std::string> year = value();
      if (!year || year->size() != 4 ||
          year->find_first_not_of("0123456789") != std::string::npos ||
          std::stoi(*year) < 1583) {
        return Usage(env, "--year takes a year YYYY from 1583 on");
      }
      options.year = std::stoi(*year);
    } else if (arg == "--charset") {
      std::optional<std::string> charset = value();
      if (!charset) return Usage(env, "--charset needs a name");
      try {
        TextEncoder probe(CodePageFor(kDefaultCodePage), *charset);
      } catch (const std::invalid_argument&) {
        return Usage(env, "unknown character set '" + *charset + "'");
      }
      options.charset = *charset;
    } else if (arg == "--codepage") {
      std::optional<int> page = CodePageOption(value());
      if (!page) return Usage(env, kCodePageUsage);
      options.code_page = *page;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Usage(env, "unknown option '" + arg + "'");
    } else {
      operands.push_back(arg);
    }
  }
  if (operands.size() < 2)
    return Usage(env, "import needs DATADIR and FILE...");
  std::string folder = operands[0];
  std::vector<std::string> sources(operands.begin() + 1, operands.end());
  if (!IsFolder(env.fs, folder)) {
    env.err << "kestovar-data: " << Shown(folder) << " is not a folder\n";
    return 1;
  }

  ImportBatch batch;
  if (format == "calendar") {
    batch = ImportCalendarFiles(env.fs, sources, options,
                                env.system_calendar_folder);
  } else {
    for (const std::string& source : sources) {
      std::string text;
      try {
        text = ReadWholeFile(env.fs, source);
      } catch (const Failure& failure) {
        batch.problems.push_back({{source, 0}, "cannot read the file"});
        batch.unreadable = true;
        continue;
      }
      ImportBatch one = format == "ics" ? ImportIcs(text, source, options)
                                        : ImportCsv(text, source, options);
      for (ImportLine& line : one.lines) batch.lines.push_back(std::move(line));
      for (Problem& p : one.problems) batch.problems.push_back(std::move(p));
      for (Problem& n : one.notes) batch.notes.push_back(std::move(n));
      batch.transliterated += one.transliterated;
      for (Problem& d : one.dropped) batch.dropped.push_back(std::move(d));
      batch.unreadable = batch.unreadable || one.unreadable;
    }
  }
  if (batch.unreadable) {
    for (const Problem& problem : batch.problems) {
      env.err << "kestovar-data: " << Shown(problem.origin.file);
      if (problem.origin.line != 0) env.err << ":" << problem.origin.line;
      env.err << ": " << Shown(problem.reason) << "\n";
    }
    env.err << "kestovar-data: a source could not be read; nothing written\n";
    return 1;
  }
  MergeReport merge;
  try {
    merge = MergeIntoFolder(env.fs, folder, batch.lines, dry_run, wait);
  } catch (const FolderBusy&) {
    env.err << "kestovar-data: another import into " << Shown(folder)
            << " is running; nothing written (without --no-wait the import "
               "waits for it)\n";
    return 1;
  } catch (const Failure& failure) {
    env.err << "kestovar-data: cannot write the almanac files in "
            << Shown(folder) << ": error " << failure.number() << " ("
            << Shown(failure.what()) << ")";
    if (env.fs.Kind(JournalPath(folder)) != EntryKind::kNone) {
      env.err << "; the next import finishes what this one began";
    }
    env.err << "\n";
    return 1;
  }
  Report(batch, merge, dry_run, options.code_page, env.out);
  // The records are in place: a report that cannot be written does not
  // undo them, so it is no failure of the import.
  env.out.flush();
  if (!env.out) {
    env.err << "kestovar-data: the import is complete, but its report could "
               "not be written\n";
    env.out.clear();
  }
  return 0;
}

int Check(std::vector<std::string> args, Environment& env) {
  std::string folder;
  CheckScope scope;
  if (!TakeCodePage(args, scope.code_page)) return Usage(env, kCodePageUsage);
  std::optional<std::string> config_argument;
  if (args.size() == 3 && args[1] == "--config") {
    config_argument = args[2];
  } else if (args.size() == 1) {
    // As kestovar: KESTOVAR.CFG in the current directory, in any case.
    config_argument = FindInFolder(env.fs, ".", "KESTOVAR.CFG");
  }
  if (config_argument) {
    const std::string& config = *config_argument;
    if (env.fs.Kind(config) != EntryKind::kFile) {
      env.err << "kestovar-data: cannot read " << Shown(config) << "\n";
      return 1;
    }
    Settings settings;
    SettingsOutcome outcome;
    try {
      std::unique_ptr<InputFile> file = env.fs.OpenForReading(config);
      LineReader reader(*file);
      outcome = ParseSettings(reader, settings);
    } catch (const Failure& failure) {
      env.err << "kestovar-data: cannot read " << Shown(config) << ": error "
              << failure.number() << "\n";
      return 1;
    }
    if (outcome != SettingsOutcome::kValid) {
      env.err << "kestovar-data: " << Shown(config)
              << ": not a valid configuration (DATAPATH=, CATEGORIES= and "
                 "OUTFILE= are needed)\n";
      return 1;
    }
    if (!env.change_directory(FolderOf(config))) {
      env.err << "kestovar-data: cannot change to the folder of "
              << Shown(config) << "\n";
      return 1;
    }
    DosFiles files(env.fs, settings.drive_roots);
    folder = files.HostPath(settings.data_path);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    scope.reminders = settings.categories.Has(Category::kReminders);
    scope.users = settings.categories.Has(Category::kUsers);
  } else if (args.size() == 2 && args[1][0] != '-') {
    folder = args[1];
  } else {
    return Usage(env, "check takes DATADIR or --config KESTOVAR.CFG");
  }
  if (!IsFolder(env.fs, folder)) {
    env.err << "kestovar-data: " << Shown(folder) << " is not a folder\n";
    return 1;
  }
  std::vector<Finding> findings;
  try {
    findings = CheckFolder(env.fs, folder, scope);
  } catch (const Failure& failure) {
    env.err << "kestovar-data: cannot read the files in " << Shown(folder)
            << ": error " << failure.number() << " (" << Shown(failure.what())
            << ")\n";
    return 1;
  }
  for (const Finding& finding : findings) {
    env.out << Shown(FormatFinding(finding)) << "\n";
  }
  return findings.empty() ? 0 : 1;
}

int Export(std::vector<std::string> args, Environment& env) {
  int code_page = kDefaultCodePage;
  if (!TakeCodePage(args, code_page)) return Usage(env, kCodePageUsage);
  if (args.size() != 3 || args[1] != "csv") {
    return Usage(env, "export takes csv DATADIR");
  }
  if (!IsFolder(env.fs, args[2])) {
    env.err << "kestovar-data: " << Shown(args[2]) << " is not a folder\n";
    return 1;
  }
  try {
    env.out << ExportCsv(env.fs, args[2], code_page);
  } catch (const Failure& failure) {
    env.err << "kestovar-data: cannot read the files in " << Shown(args[2])
            << ": error " << failure.number() << "\n";
    return 1;
  }
  env.out.flush();
  if (!env.out) {
    env.err << "kestovar-data: cannot write the output\n";
    return 1;
  }
  return 0;
}

}  // namespace

namespace {

int Dispatch(const std::vector<std::string>& args, Environment& env) {
  if (args.empty()) return Usage(env, "a command is needed");
  if (args[0] == "--help" || args[0] == "-h") {
    env.out << kDataUsage;
    return 0;
  }
  if (args[0] == "--version") {
    env.out << kVersion;
    return 0;
  }
  if (args[0] == "import") return Import(args, env);
  if (args[0] == "check") return Check(args, env);
  if (args[0] == "export") return Export(args, env);
  return Usage(env, "unknown command '" + args[0] + "'");
}

}  // namespace

int RunDataProgram(const std::vector<std::string>& args, Environment& env) {
  // Every failure ends with its message and status 1, none by an uncaught
  // exception.
  int status;
  try {
    status = Dispatch(args, env);
  } catch (const Failure& failure) {
    env.err << "kestovar-data: error " << failure.number() << " ("
            << Shown(failure.what()) << ")\n";
    return 1;
  } catch (const std::bad_alloc&) {
    env.err << "kestovar-data: error " << kOutOfMemory << " (out of memory)\n";
    return 1;
  } catch (const std::exception& error) {
    env.err << "kestovar-data: " << Shown(error.what()) << "\n";
    return 1;
  }
  const bool import = !args.empty() && args[0] == "import";
  env.out.flush();
  if (!env.out && status == 0 && !import) {
    env.err << "kestovar-data: cannot write the output\n";
    return 1;
  }
  return status;
}

}  // namespace kestovar::data
