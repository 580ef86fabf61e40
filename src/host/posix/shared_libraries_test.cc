// The host's loader on the system's own libraries.
#include "host/shared_libraries.h"

#include <gtest/gtest.h>

#include <string>

#include "base/failure.h"

namespace kestovar {
namespace {

TEST(HostSharedLibrariesTest, FindsAFunctionOrSaysWhyNot) {
  HostSharedLibraries libraries;
  using Strlen = unsigned long (*)(const char*);
  // The loader hands out a plain void*, so the caller must supply the function's true type.
  const auto strlen =
      reinterpret_cast<Strlen>(libraries.Function("libc.so.6", "strlen"));
  ASSERT_NE(strlen, nullptr);
  EXPECT_EQ(strlen("four"), 4u);

  try {
    libraries.Function("libkestovar-none.so.9", "f");
    ADD_FAILURE() << "a missing library was found";
  } catch (const Failure& failure) {
    // The soname must be in the message, whether dlerror gave the text or the loader's own
    // fallback did.
    EXPECT_EQ(failure.number(), kFileNotFound);
    EXPECT_NE(std::string(failure.what()).find("libkestovar-none.so.9"),
              std::string::npos)
        << failure.what();
  }
  // The library is already in the loader's map by now, so it is the symbol lookup that fails.
  EXPECT_THROW(libraries.Function("libc.so.6", "kestovar_no_such_function"),
               Failure);
}

}  // namespace
}  // namespace kestovar
