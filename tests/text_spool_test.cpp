// The spool of long outputs: the text comes back whole and in order, whether it stayed in
// memory or went to its temporary file.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "gfx/host/text_spool.hpp"

namespace vortana::gfx {
namespace {

TEST(TextSpool, GivesBackWhatItWasGivenInOrder) {
  for (const std::size_t inMemory : {std::size_t{1} << 20, std::size_t{8}, std::size_t{1}}) {
    TextSpool spool(inMemory);
    std::string expected;
    // Pieces shorter than the buffer, as long as it, and longer.
    for (int i = 0; i < 2000; ++i) {
      const std::string piece = std::string(static_cast<std::size_t>(i % 19), static_cast<char>('a' + i % 26)) + ",";
      spool.Append(piece);
      expected += piece;
    }
    std::ostringstream out;
    spool.CopyTo(out);
    EXPECT_EQ(out.str(), expected) << inMemory;
  }
  TextSpool empty;
  std::ostringstream out;
  empty.CopyTo(out);
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace vortana::gfx
