// What each program takes from the host before anything else: its
// arguments, and standard streams that carry bytes unchanged.
#ifndef KESTOVAR_HOST_PROGRAM_START_H_
#define KESTOVAR_HOST_PROGRAM_START_H_

#include <string>
#include <vector>

namespace kestovar {

// The arguments after the program's name, as UTF-8: `argv` on POSIX; on
// Windows the wide-character command line, since `argv` there holds only
// what the ANSI code page can.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Standard input, output and error read and write bytes as they are; on
// Windows the C run time would otherwise turn LF into CR LF and back.
void BytesOnStandardStreams();

}  // namespace kestovar

#endif  // KESTOVAR_HOST_PROGRAM_START_H_
