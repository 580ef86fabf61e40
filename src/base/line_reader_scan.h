// Finds the bytes the line reader stops at (CR, LF, NUL and CTRL-Z) in a
// block of text and lists their positions, so that the reader goes from
// one line end to the next without looking at the bytes between.
//
// The search is done in plain C++, with SSE2 (16 bytes a step) or AVX2
// (32 bytes a step) on x86, or with NEON (16 bytes a step) on ARM; all
// give the same list. BestScanLevel() is the fastest that the processor
// running the program has.
#ifndef KESTOVAR_BASE_LINE_READER_SCAN_H_
#define KESTOVAR_BASE_LINE_READER_SCAN_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestovar {

enum class ScanLevel { kPlain, kSse2, kAvx2, kNeon };

// The levels this processor runs, kPlain first.
std::vector<ScanLevel> SupportedScanLevels();
ScanLevel BestScanLevel();

// How many entries past the last one found a search may overwrite.
inline constexpr std::size_t kStopListSlack = 4;

// Writes base + i for each i below `size` where data[i] is a stop byte to
// `stops`, in increasing order, and returns how many there are. `stops`
// has room for size + kStopListSlack entries; `level` must be supported.
std::size_t FindStopBytes(ScanLevel level, const char* data, std::size_t size,
                          std::uint32_t base, std::uint32_t* stops);

// FindLineFeeds' answer for a block that is not plain text.
inline constexpr std::size_t kNotPlainText = SIZE_MAX;

// For a block of plain text, where every CR is followed by an LF in the
// block and there is no NUL or CTRL-Z, the LF stops alone, as
// FindStopBytes would list them; otherwise kNotPlainText, with anything
// in `stops`. Same room and levels as FindStopBytes; the byte data[size]
// is read as well, so it must be there (its value does not matter).
std::size_t FindLineFeeds(ScanLevel level, const char* data, std::size_t size,
                          std::uint32_t base, std::uint32_t* stops);

}  // namespace kestovar

#endif  // KESTOVAR_BASE_LINE_READER_SCAN_H_
