// Results combine keeping the first failure; printers reach the installed sink.
#include "zilkbase/zilp_result.h"

#include <gtest/gtest.h>

#include <vector>

#include "zilkbase/zilk_error.h"

TEST(ZILPResult, AndAssignKeepsFirstFailure) {
  ZILPResult r;
  r &= zilk_result::kSuccess;
  EXPECT_TRUE(r.IsSuccess());
  r &= zilk_result::kNullArgument;
  r &= zilk_result::kFailure;
  r &= zilk_result::kSuccess;
  EXPECT_EQ(r.Code(), zilk_result::kNullArgument);
}

TEST(ZILKPrinters, SinkReceivesFormattedText) {
  std::vector<std::string> seen;
  auto old = zilk_printer::SetSink([&](zilk_printer::Kind kind, const std::string& text) {
    seen.push_back((kind == zilk_printer::Kind::kError ? "E:" : "W:") + text);
  });
  ZILKError::Printf("Save to PS version %d failed.", 35);
  ZILKWarning::Printf("%s", "careful");
  zilk_printer::SetSink(old);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], "E:Save to PS version 35 failed.");
  EXPECT_EQ(seen[1], "W:careful");
}
