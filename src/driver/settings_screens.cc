#include "driver/settings_screens.h"

#include <string_view>

namespace kestovar {
namespace {

void WriteAt(Console& console, int row, std::string_view text) {
  console.MoveTo(row, 10);
  console.Write(text);
}

void FinishSettingsScreen(Console& console) {
  WriteAt(console, 16, "See documentation for appropriate structure for file.");
  console.MoveToRow(22);
  console.Beep();
  console.TimedWait(8);
}

}  // namespace

void ShowSettingsMissing(Console& console) {
  console.ClearScreen();
  console.Beep();
  WriteAt(console, 10, "ERROR -- KESTOVAR.CFG file not found in current path.");
  WriteAt(console, 12, "This file MUST BE PRESENT for the program to operate.");
  FinishSettingsScreen(console);
}

void ShowSettingsFormatError(Console& console) {
  console.Beep();
  WriteAt(console, 10, "ERROR - KESTOVAR.CFG file not in correct data format.");
  WriteAt(console, 12, "The file's data is incorrect or lines may be missing.");
  FinishSettingsScreen(console);
}

}  // namespace kestovar
