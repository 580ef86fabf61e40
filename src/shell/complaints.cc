#include "shell/complaints.h"

#include "base/terminal_text.h"

namespace kestovar {

std::string ComplaintLine(std::string_view program, std::string_view text) {
  std::string line(program);
  line += ": ";
  line += TerminalSafe(text);
  line += '\n';
  return line;
}

std::string UsageErrorText(std::string_view program, std::string_view problem) {
  return std::string(problem) + " (" + std::string(program) +
         " --help lists the options)";
}

std::string ReasonOf(const Failure& failure) {
  if (!failure.detail().empty()) return failure.detail();
  // A failure of the program's own says why in its text.
  if (failure.path().empty() && *failure.what() != '\0') return failure.what();
  return ErrorWords(failure.number());
}

std::string FailureComplaint(std::string_view doing, const Failure& failure) {
  return std::string(doing) + ": " + ReasonOf(failure);
}

std::string ChoicesText(std::string_view noun,
                        const std::vector<std::string_view>& choices) {
  std::string text = "the " + std::string(noun) + "s are ";
  std::size_t at = 0;
  for (std::string_view choice : choices) {
    if (at > 0) text += at + 1 == choices.size() ? " and " : ", ";
    text += choice;
    ++at;
  }
  return text;
}

}  // namespace kestovar
