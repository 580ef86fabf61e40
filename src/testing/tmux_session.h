// A tmux server of the test's own (its own socket, no settings file, the
// caller's TMUX ignored) holding at most one session, and killed with
// everything in it when the object goes. Needs tmux on PATH.
#ifndef KESTOVAR_TESTING_TMUX_SESSION_H_
#define KESTOVAR_TESTING_TMUX_SESSION_H_

#include <filesystem>
#include <string>

#include "testing/scoped_temp_dir.h"

namespace kestovar {

class TmuxSession {
 public:
  // The session's name, for tmux commands given to Run and Query.
  static constexpr char kName[] = "test";

  TmuxSession();
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Runs the tmux command `command` (shell text after "tmux") and gives
  // the shell's status.
  int Run(const std::string& command);
  // The text the tmux command `command` prints.
  std::string Query(const std::string& command);

  // Starts `command` (shell text) in a `columns` x `rows` session in
  // `dir`. When the command ends its status goes to the file "status" in
  // `dir` (whole as soon as it is there) and the pane stays as it was.
  int Start(const std::filesystem::path& dir, int columns, int rows,
            const std::string& command);
  // Types `keys` (as tmux send-keys takes them) into the session.
  int SendKeys(const std::string& keys);
  // The pane's text, capture-pane given `options` besides -p.
  std::string Capture(const std::string& options = "");

 private:
  std::string socket_;
  ScopedTempDir answers_;
};

}  // namespace kestovar

#endif  // KESTOVAR_TESTING_TMUX_SESSION_H_
