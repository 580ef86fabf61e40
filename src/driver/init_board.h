// `kestovar --init DIR`: a new board, ready to run, in one folder.
//
// The folder gets the sample board: its data folder (almanac files,
// ZENTA.BIR, ZENTA.LCL, header and footer), its output folder (with a
// note, ABOUT, so that no install holds an empty folder), and
// a KESTOVAR.CFG whose DRIVE line makes drive C: the folder, so the
// board's drive-form paths hold wherever the folder is. Nothing that is
// there already is overwritten: when KESTOVAR.CFG (in any case) or any
// file of the sample board exists, nothing is written at all.
#ifndef KESTOVAR_DRIVER_INIT_BOARD_H_
#define KESTOVAR_DRIVER_INIT_BOARD_H_

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/file_system.h"
#include "driver/sample_board.h"

namespace kestovar {

// Why a board was not made; nothing has been written. what() is the
// sentence for the operator.
class InitRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The KESTOVAR.CFG of a board in host folder `board`: a DRIVE line for C:
// and the lines of `sample_config` that are not comments, CR LF ended.
std::string NewBoardConfig(std::string_view board,
                           std::string_view sample_config);

// Makes the board in `board`, an absolute host path whose parent exists,
// from `sample` (whose "KESTOVAR.CFG" is the model of the new one).
// Throws InitRefused when `board` cannot stand in a DRIVE line (a line
// break, CTRL-Z, a blank at its end) or something would be overwritten;
// Failure when a folder or file cannot be made. KESTOVAR.CFG is written
// last, so a board whose making failed never looks complete.
void InitBoard(FileSystem& files, const std::string& board,
               std::span<const SampleEntry> sample);

}  // namespace kestovar

#endif  // KESTOVAR_DRIVER_INIT_BOARD_H_
