/*
 * Resets the screen in a fixed order, with the line end last because it must be written from the
 * bottom row.
 */
#include "driver/finish_run.h"

namespace kestovar {

void FinishRun(Console& console) {
  int rows = console.ProbeScreen().rows;
  if (rows < 2) rows = 24;
  console.UseWholeScreen(rows);
  console.MoveTo(rows, 79);
  console.SetColoursDirect(7, 0);
  console.EndOfRun();
  console.LineEnd();
}

}  // namespace kestovar
