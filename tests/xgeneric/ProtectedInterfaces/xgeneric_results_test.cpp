// Result codes: every code names one outcome, so that "not implemented" is never read as refused
// input and the other way round.
#include "ProtectedInterfaces/xgeneric_results.h"

#include <gtest/gtest.h>

#include <set>

#include "zilkbase/zilp_result.h"

namespace {

TEST(ResultCodes, EveryOutcomeHasACodeOfItsOwn) {
  const uint32_t codes[] = {
      zilk_result::kFailure,        zilk_result::kNullArgument, zilk_result::kUnsupportedRepType,
      zilk_result::kNotFound,       zilk_result::kInvalidValue, zilk_result::kInvalidInput,
      zilk_result::kNotImplemented, zilk_result::kFileError,    zilk_result::kBodyOutsideSizeBox,
      zilk_result::kBodyTooSmall,   zilk_result::kAborted,      xgeneric_result::kNothingToCheck};
  EXPECT_EQ(std::set<uint32_t>(std::begin(codes), std::end(codes)).size(), std::size(codes));
  EXPECT_NE(zilk_result::kNotImplemented, xgeneric_result::kBadScaleFactor);
  // The size checks answer the documented codes.
  EXPECT_EQ(xgeneric_result::kBadScaleFactor, 0x100000bu);
  EXPECT_EQ(xgeneric_result::kOutsideSizeBox, zilk_result::kBodyOutsideSizeBox);
  EXPECT_EQ(xgeneric_result::kTooSmall, zilk_result::kBodyTooSmall);
}

}  // namespace
