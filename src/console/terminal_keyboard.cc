/*
 * Collects terminal bytes in pending_ and removes them one key press at a time. KeyWaiting reads
 * more only when pending_ is empty; ReadKey asks KeyPressLength how many bytes the first press
 * takes.
 */
#include "console/terminal_keyboard.h"

#include <algorithm>

namespace kestovar {
namespace {

constexpr unsigned char kEscape = 0x1B;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::size_t KeyPressLength(std::string_view bytes) {
  if (bytes.empty()) return 0;
  const auto at = [&](std::size_t i) {
    return static_cast<unsigned char>(bytes[i]);
  };
  const unsigned char first = at(0);
  if (first == kEscape) {
    if (bytes.size() == 1) return 1;
    if (at(1) == '[') {
      // Parameter and intermediate bytes, then one final byte.
      std::size_t i = 2;
      while (i < bytes.size() && at(i) >= 0x20 && at(i) <= 0x3F) ++i;
      // Without a valid final byte, only the bytes scanned so far are counted.
      return i < bytes.size() && at(i) >= 0x40 && at(i) <= 0x7E ? i + 1 : i;
    }
    if (at(1) == 'O') return std::min<std::size_t>(3, bytes.size());
    // Of two escapes the first stands alone, so the second can begin a sequence: ESC ESC [ A is 1
    // byte, then 3.
    return at(1) == kEscape ? 1 : 2;
  }
  std::size_t length = 1;
  if (first >= 0xC0 && first <= 0xDF) {
    length = 2;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
  } else if (first >= 0xF0 && first <= 0xF7) {
    length = 4;
  }
  // Stops at the first byte that is not a continuation: C3 A9 gives 2, C3 followed by x gives 1.
  std::size_t i = 1;
  while (i < length && i < bytes.size() && IsContinuation(at(i))) ++i;
  return i;
}

TerminalKeyboard::TerminalKeyboard(int fd) : fd_(fd), mode_(fd) {
  mode_.Begin(KeyReads::kReturnAtOnce);
}

void TerminalKeyboard::Fill() {
  char buffer[256];
  const long got = ReadWaiting(fd_, buffer, sizeof buffer);
  if (got > 0) pending_.append(buffer, static_cast<std::size_t>(got));
}

bool TerminalKeyboard::KeyWaiting() {
  if (pending_.empty()) Fill();
  return !pending_.empty();
}

void TerminalKeyboard::ReadKey() {
  if (!KeyWaiting()) return;
  // The rest of an escape sequence may still be on its way.
  if (KeyPressLength(pending_) == pending_.size()) Fill();
  // Measured again because Fill may have completed the sequence: ESC [ was 2 bytes, and with A it
  // is 3.
  pending_.erase(0, KeyPressLength(pending_));
}

}  // namespace kestovar
