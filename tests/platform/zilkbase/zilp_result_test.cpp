// Results combine keeping the gravest (of failures the first); the two qualified successes are
// named and queried; printers reach the installed sink.
#include "zilkbase/zilp_result.h"

#include <gtest/gtest.h>

#include <vector>

#include "zilkbase/zilk_error.h"

// Folds step results into one ZILPResult with &=, queries the outcome, then checks the printers. A
// failure outranks kPartialSuccess, which outranks kNothingToImport, which outranks kSuccess. The
// printer test replaces a shared sink and puts the former one back.
TEST(ZILPResult, AndAssignKeepsFirstFailure) {
  // A default result has to start as plain success, or the first check would fail after kSuccess
  // is folded in.
  ZILPResult r;
  r &= zilk_result::kSuccess;
  EXPECT_TRUE(r.IsSuccess());
  r &= zilk_result::kNullArgument;
  r &= zilk_result::kFailure;
  r &= zilk_result::kSuccess;
  EXPECT_EQ(r.Code(), zilk_result::kNullArgument);
}

TEST(ZILPResult, CombiningLetsNoQualifiedSuccessHideAFailure) {
  using namespace zilk_result;
  struct Case {
    const char* what;
    uint32_t first, second, combined;
  };
  // Pairs appear in both orders to show that rank decides, not position: kPartialSuccess with
  // kNothingToImport gives kPartialSuccess either way. Only between two failures does the order
  // count.
  const Case cases[] = {
      {"partial, then a failed step", kPartialSuccess, kFileError, kFileError},
      {"nothing to import, then a failed step", kNothingToImport, kFailure, kFailure},
      {"partial alone", kPartialSuccess, kSuccess, kPartialSuccess},
      {"success, then partial", kSuccess, kPartialSuccess, kPartialSuccess},
      {"nothing to import, then success", kNothingToImport, kSuccess, kNothingToImport},
      {"partial, then partial", kPartialSuccess, kPartialSuccess, kPartialSuccess},
      {"a failure, then partial", kFailure, kPartialSuccess, kFailure},
      {"a failure, then nothing to import", kNullArgument, kNothingToImport, kNullArgument},
      // Something was lost in one step: nothing to import in another does not hide it.
      {"nothing to import, then partial", kNothingToImport, kPartialSuccess, kPartialSuccess},
      {"partial, then nothing to import", kPartialSuccess, kNothingToImport, kPartialSuccess},
      {"two failures: the first is kept", kNotFound, kAborted, kNotFound},
  };
  for (const Case& c : cases) {
    ZILPResult r = c.first;
    r &= c.second;
    EXPECT_EQ(r.Code(), c.combined) << c.what;
  }
}

TEST(ZILPResult, QualifiedSuccessesAreNoPlainSuccess) {
  using namespace zilk_result;
  struct Case {
    uint32_t code;
    bool success, failure, qualified;
  };
  // A qualified success also answers true to IsFailure, so a caller that tests only that treats a
  // partial result as failed; IsQualifiedSuccess tells the two apart.
  const Case cases[] = {
      {kSuccess, true, false, false},        {kPartialSuccess, false, true, true},
      {kNothingToImport, false, true, true}, {kFailure, false, true, false},
      {kNotImplemented, false, true, false}, {kAborted, false, true, false},
  };
  for (const Case& c : cases) {
    const ZILPResult r = c.code;
    EXPECT_EQ(r.IsSuccess(), c.success) << c.code;
    EXPECT_EQ(r.IsFailure(), c.failure) << c.code;
    EXPECT_EQ(r.IsQualifiedSuccess(), c.qualified) << c.code;
  }
}

TEST(ZILKPrinters, SinkReceivesFormattedText) {
  std::vector<std::string> seen;
  // The sink holds `seen` by reference, so it must not stay installed after this test returns.
  auto old = zilk_printer::SetSink([&](zilk_printer::Kind kind, const std::string& text) {
    seen.push_back((kind == zilk_printer::Kind::kError ? "E:" : "W:") + text);
  });
  ZILKError::Printf("Save to PS version %d failed.", 35);
  ZILKWarning::Printf("%s", "careful");
  // Restored before the assertions: a failing ASSERT_EQ leaves the test at once and would skip it.
  zilk_printer::SetSink(old);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], "E:Save to PS version 35 failed.");
  EXPECT_EQ(seen[1], "W:careful");
}
