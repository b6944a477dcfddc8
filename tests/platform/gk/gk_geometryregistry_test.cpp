// Live geometry by persistent identifier: found while someone holds it, the same object, and
// never after it is gone.
#include "gk/gk_geometryregistry.h"

#include <gtest/gtest.h>

#include "gk/gk_surfaces3.h"
#include "gk/zilkcurves2d.h"
#include "gk/zilkcurves3d.h"

namespace {

template <class Handle, class Find>
void ExpectFoundWhileHeld(Handle made, Find find) {
  ASSERT_TRUE(made);
  const uint32_t id = made->GetPersistentIdentifier();
  Handle found = find(id);
  EXPECT_EQ(found.get(), made.get());
  EXPECT_EQ(made->GetReferenceCount(), 2);  // the lookup shares the object
  made.reset();
  EXPECT_TRUE(find(id));  // still held through the found handle
  found.reset();
  EXPECT_FALSE(find(id));  // gone
}

TEST(GkGeometryRegistryTest, EachKindIsFoundExactlyWhileItLives) {
  ExpectFoundWhileHeld(ZILKCurve3D::Create(new ZILKLine3D(
                           ZILKLineDef3D(ZILKPoint3D(), ZILKPoint3D(1, 0, 0)), Gk_Domain(0, 1))),
                       Gk_FindCurve3D);
  ExpectFoundWhileHeld(ZILKCurve2D::Create(new ZILKLine2D(
                           ZILKLineDef2D(ZILKPoint2D(), ZILKPoint2D(1, 0)), Gk_Domain(0, 1))),
                       Gk_FindCurve2D);
  ExpectFoundWhileHeld(Gk_Surface3::Create(new Gk_PlaneSurface3(Gk_Plane3Def(
                           ZILKPoint3D(), ZILKPoint3D(1, 0, 0), ZILKPoint3D(0, 1, 0)))),
                       Gk_FindSurface3);
  EXPECT_FALSE(Gk_FindSurface3(0));
  // Kinds are kept apart: a curve's identifier names no surface.
  const ZILKCurve3DHandle curve = ZILKCurve3D::Create(
      new ZILKLine3D(ZILKLineDef3D(ZILKPoint3D(), ZILKPoint3D(0, 1, 0)), Gk_Domain(0, 1)));
  EXPECT_FALSE(Gk_FindSurface3(curve->GetPersistentIdentifier()));
  EXPECT_FALSE(Gk_FindCurve2D(curve->GetPersistentIdentifier()));
}

}  // namespace
