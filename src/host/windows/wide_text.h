// Names and text between the program's UTF-8 and the UTF-16 of the
// wide-character Win32 calls.
#ifndef KESTOVAR_HOST_WINDOWS_WIDE_TEXT_H_
#define KESTOVAR_HOST_WINDOWS_WIDE_TEXT_H_

#include <string>
#include <string_view>

namespace kestovar {

// `utf8` as UTF-16; an invalid sequence becomes U+FFFD.
std::wstring Widen(std::string_view utf8);

// `wide` as UTF-8; a lone surrogate becomes U+FFFD.
std::string Narrow(std::wstring_view wide);

}  // namespace kestovar

#endif  // KESTOVAR_HOST_WINDOWS_WIDE_TEXT_H_
