// How the fuzz targets report what they find: the finding on standard error, then an abort, which
// libFuzzer keeps as a crash with the input that led to it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace vortana::fuzz {

[[noreturn]] inline void Report(const std::string& what) {
  std::fprintf(stderr, "\n*** %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

inline void Check(bool holds, const std::string& what) {
  if (!holds) Report(what);
}

}  // namespace vortana::fuzz
