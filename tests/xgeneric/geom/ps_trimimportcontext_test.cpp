// Trim import context: the context a trimmed face starts with and the one that replaces it once
// the face's surface exists; copies share the approximation information safely.
#include "geom/ps_trimimportcontext.h"

#include <gtest/gtest.h>

#include "ProtectedInterfaces/ps_tag.h"

namespace {

TEST(TrimImportContext, StartsWithTheIdentityAndNoSurface) {
  Gk_ImportContext import(nullptr, nullptr);
  const Ps_TrimImportContext context(&import);
  EXPECT_TRUE(context.GetParamMap().isIdentity());
  EXPECT_FALSE(context.GetApproxInfo().IsValid());
  EXPECT_EQ(context.GetSurface(), nullptr);
  EXPECT_EQ(context.GetImportContext(), &import);
}

TEST(TrimImportContext, ReplacedByTheFullContextAndCopiedSafely) {
  Gk_ImportContext import(nullptr, nullptr);
  Ps_TrimImportContext context(&import);
  const Gk_BiLinMap map(Gk_LinMapExt(2.0, 0.0, 1.0), Gk_LinMapExt(0.0, -1.0, 0.5));
  Ps_SurfaceTag* surface = Ps_TagPointer<Ps_SurfaceTag>(42);
  {
    const Gk_SurfApproxInfoHandle info(new Gk_SurfApproxInfo(map, 1e-4));
    context = Ps_TrimImportContext(surface, map, info, &import);
    EXPECT_EQ(info->GetReferenceCount(), 2);
  }
  {
    const Ps_TrimImportContext copy(context);
    EXPECT_EQ(copy.GetApproxInfo(), context.GetApproxInfo());
  }
  // The copy is gone; the information it shared is still there.
  ASSERT_TRUE(context.GetApproxInfo().IsValid());
  EXPECT_EQ(context.GetApproxInfo()->GetReferenceCount(), 2);  // the context and this handle
  EXPECT_DOUBLE_EQ(context.GetApproxInfo()->getTolerance(), 1e-4);
  EXPECT_EQ(context.GetSurface(), surface);
  EXPECT_DOUBLE_EQ(context.GetParamMap().apply(ZILKPoint2D(1.0, 2.0)).x(), 3.0);
  EXPECT_DOUBLE_EQ(context.GetParamMap().apply(ZILKPoint2D(1.0, 2.0)).y(), -1.5);
  EXPECT_EQ(context.GetImportContext(), &import);
}

}  // namespace
