// The exit status of kestovar, kestovar-view and kestovar-data: one type,
// so that no program returns a number of its own.
#ifndef KESTOVAR_SHELL_EXIT_STATUS_H_
#define KESTOVAR_SHELL_EXIT_STATUS_H_

namespace kestovar {

enum ExitStatus : int {
  kExitSuccess = 0,  // done (check: nothing found)
  kExitFailure = 1,  // a file could not be read or written (check: findings)
  kExitUsage = 2,    // wrong usage: one line says what, nothing was run

  // kestovar's names for the same numbers: its design gives an unexpected
  // failure the status of wrong usage.
  kRunCompleted = kExitSuccess,         // the bulletin written, or the board
  kConfigurationFailed = kExitFailure,  // KESTOVAR.CFG missing or not valid,
                                        // or --init refused
  kUnexpectedFailure = 2,               // the error trap reported a failure
};

}  // namespace kestovar

#endif  // KESTOVAR_SHELL_EXIT_STATUS_H_
