// The stream formatter writes numbers and text, ends lines and indents by its margin.
#include "zilkbase/zilk_stream_formatter.h"

#include <gtest/gtest.h>

namespace {

TEST(ZILKStreamFormatter, WritesWithMarginsAndLineEnds) {
  ZILKStringOutputStream out;
  ZILKStreamFormatter f(&out);
  const ZILKLineEnd endl;
  f.IncrementMargin();
  f << " Classes" << endl << 307 << " " << 308 << " " << endl;
  f.DecrementMargin();
  f << "Relations" << endl << L"\u00E9" << 0.5 << " " << -3 << endl;
  f.DecrementMargin();  // never below no margin
  f << ZILKString("x") << static_cast<size_t>(7) << 8u << 9L << endl;
  EXPECT_EQ(out.GetText(),
            "   Classes\n  307 308 \nRelations\n\xC3\xA9"
            "0.5 -3\nx789\n");
  EXPECT_EQ(f.GetMargin(), 0);
}

TEST(ZILKStreamFormatter, WithoutTargetWritesNothing) {
  ZILKStreamFormatter f;
  f << "Failed to create 3d curve" << ZILKLineEnd() << 1;  // accepted, goes nowhere
  ZILKStringOutputStream out;
  f.SetTarget(&out);
  f << "Sheet create failed." << ZILKLineEnd();
  EXPECT_EQ(out.GetText(), "Sheet create failed.\n");
}

}  // namespace
