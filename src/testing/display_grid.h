// What an 80-column ANSI terminal shows of a display file: a grid of cells
// (a code page 437 byte and its attribute), as the model says it should
// look. It takes the parser's events (as a DisplaySink) and the plain
// terminal operations that ReadAnsi() (ansi_reader.h) finds in ANSI bytes,
// so a converted file can be compared with its source cell by cell.
//
// Like a VT100-style terminal: writing into the last column leaves the
// cursor there and the next character wraps; a line feed on the bottom row
// scrolls the rows up. A clear blanks every cell (space, 07) and homes the
// cursor. Pauses and Enter waits show nothing here.
#ifndef KESTOVAR_TESTING_DISPLAY_GRID_H_
#define KESTOVAR_TESTING_DISPLAY_GRID_H_

#include <string>
#include <string_view>
#include <vector>

#include "display/display_sink.h"

namespace kestovar {

struct GridCell {
  unsigned char byte = ' ';
  PcAttribute attribute;
  bool operator==(const GridCell&) const = default;
};

class DisplayGrid : public DisplaySink {
 public:
  static constexpr int kColumns = 80;

  explicit DisplayGrid(int rows = 25);

  int rows() const { return rows_; }
  // Row and column count from 1.
  const GridCell& At(int row, int column) const;
  bool operator==(const DisplayGrid& other) const;

  // Terminal operations.
  void Put(unsigned char byte, const PcAttribute& attribute);
  void CarriageReturn();
  void LineFeed();
  void ClearScreen();
  // An ANSI cursor sequence: "ESC [ n A" (B, C, D) moves, "ESC [ r ; c H"
  // (or f) goes to row r, column c; out-of-range values stop at the edge.
  void MoveCursor(std::string_view sequence);

  // DisplaySink.
  void Text(std::string_view text, const PcAttribute& attribute) override;
  void LineEnd() override;
  void Clear() override { ClearScreen(); }
  void Pause(const PcAttribute&) override {}
  void Enter(const PcAttribute&) override {}
  void Cursor(std::string_view sequence) override { MoveCursor(sequence); }
  void End(bool) override {}

  // The rows as text for test messages: each cell's byte, '.' for bytes
  // outside 32..126.
  std::string Picture() const;

 private:
  GridCell& Cell(int row, int column);

  int rows_;
  // The rows as a ring: a scroll moves top_ instead of every cell.
  std::vector<GridCell> cells_;
  int top_ = 0;
  int row_ = 1;
  int column_ = 1;
  bool wrap_pending_ = false;
};

}  // namespace kestovar

#endif  // KESTOVAR_TESTING_DISPLAY_GRID_H_
