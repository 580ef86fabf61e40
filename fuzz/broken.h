// How a fuzz target reports a property that its input broke. The files
// the targets read and write are those of src/testing.
#ifndef KESTOVAR_FUZZ_BROKEN_H_
#define KESTOVAR_FUZZ_BROKEN_H_

#include <string_view>

namespace kestovar::fuzz {

// Ends the run with a message naming the broken property; libFuzzer then
// saves the input.
[[noreturn]] void Broken(const char* property, std::string_view detail = {});

}  // namespace kestovar::fuzz

#endif  // KESTOVAR_FUZZ_BROKEN_H_
