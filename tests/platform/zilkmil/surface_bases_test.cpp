// The base of a swept, spun or offset surface that was written back by a modelling operation
// (a sheet made over part of the surface) is asked for: the first question makes its record, a
// profile or base of the same shape that the surface depends on, and later questions answer it.
#include <cmath>
#include <vector>

#include "zilktest/kernel_queries.h"
#include "zilktest/session_fixture.h"

using namespace zilkmil;

namespace {

class SurfaceBases : public ZilkmilSession {};

int BasesProfile() {
  const double points[12] = {2.0, 0, 0, 2.8, 0, 1, 2.4, 0, 2, 3.0, 0, 3};
  const double knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
  int curve = 0;
  EXPECT_EQ(ZILKMILCreateBSplineCurve_2(3, 4, 4, points, knots, 0, &curve), kResultOk);
  return curve;
}

int BasesPatch() {
  std::vector<double> vertices;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      vertices.push_back(i);
      vertices.push_back(j);
      vertices.push_back((i == 1 || i == 2) && (j == 1 || j == 2) ? 0.5 : 0.0);
    }
  const double knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
  int surface = 0;
  EXPECT_EQ(
      ZILKMILCreateBSplSurface_2(3, 4, 4, 4, 4, vertices.data(), knots, knots, 0, 0, &surface),
      kResultOk);
  return surface;
}

// The surface of the only face of a sheet made over part of the surface.
int BasesSheetSurface(int surface, ZILKMILSpan span) {
  int body = 0;
  EXPECT_EQ(ZILKMILSurfaceMakeSheetBody(surface, span, &body), kResultOk);
  const std::vector<int> faces = TagList(ZILKMILBodyGetFaces, body);
  EXPECT_EQ(faces.size(), 1u);
  int own = 0;
  ZILKMILLogical sense = 1;
  EXPECT_EQ(ZILKMILFaceGetOrientedSurface(faces.at(0), &own, &sense), kResultOk);
  return own;
}

double BasesGap(const ZILKMILVector& a, const ZILKMILVector& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

ZILKMILVector BasesOnCurve(int curve, double t) {
  ZILKMILVector p[1];
  EXPECT_EQ(ZILKMILEvaluateCurve(curve, t, 0, p), kResultOk);
  return p[0];
}

ZILKMILVector BasesOnSurface(int surface, double u, double v) {
  ZILKMILVector p{};
  EXPECT_EQ(ZILKMILEvaluateSurface(surface, ZILKMILUVPoint{u, v}, 0, 0, 0, &p), kResultOk);
  return p;
}

TEST_F(SurfaceBases, WrittenBackSurfacesAnswerABaseOfTheirShape) {
  ZILKMILSweptSurfaceDef sweptDef;
  sweptDef.direction = {0, 1, 0};
  sweptDef.profile = BasesProfile();
  int swept = 0;
  ASSERT_EQ(ZILKMILCreateSweptSurface(&sweptDef, &swept), kResultOk);
  ZILKMILSpunSurfaceDef spunDef;
  spunDef.profile = BasesProfile();
  int spun = 0;
  ASSERT_EQ(ZILKMILCreateSpunSurface(&spunDef, &spun), kResultOk);
  ZILKMILOffsetSurfaceDef offsetDef;
  offsetDef.distance = 0.25;
  offsetDef.base_surface = BasesPatch();
  int offset = 0;
  ASSERT_EQ(ZILKMILCreateOffsetSurface(&offsetDef, &offset), kResultOk);

  const int sheetSwept = BasesSheetSurface(swept, ZILKMILSpan{0.2, 0.0, 0.7, 2.0});
  const int sheetSpun = BasesSheetSurface(spun, ZILKMILSpan{0.0, 0.1, 1.0, 0.9});
  const int sheetOffset = BasesSheetSurface(offset, ZILKMILSpan{0.2, 0.2, 0.8, 0.8});

  // A swept surface at v 0 and a spun one at u 0 are their profiles, parameter for parameter.
  for (const int s : {sheetSwept, sheetSpun}) {
    const bool isSwept = s == sheetSwept;
    SCOPED_TRACE(isSwept ? "swept" : "spun");
    int profile = 0;
    if (isSwept) {
      ZILKMILSweptSurfaceDef def;
      ASSERT_EQ(ZILKMILGetSweptSurface(s, &def), kResultOk);
      profile = def.profile;
      ZILKMILSweptSurfaceDef again;
      ASSERT_EQ(ZILKMILGetSweptSurface(s, &again), kResultOk);
      EXPECT_EQ(again.profile, profile);
    } else {
      ZILKMILSpunSurfaceDef def;
      ASSERT_EQ(ZILKMILGetSpunSurface(s, &def), kResultOk);
      profile = def.profile;
      ZILKMILSpunSurfaceDef again;
      ASSERT_EQ(ZILKMILGetSpunSurface(s, &again), kResultOk);
      EXPECT_EQ(again.profile, profile);
    }
    ASSERT_NE(profile, 0);
    for (const double t : {0.0, 0.3, 1.0}) {
      const ZILKMILVector onSurface =
          isSwept ? BasesOnSurface(s, t, 0.0) : BasesOnSurface(s, 0.0, t);
      EXPECT_LT(BasesGap(BasesOnCurve(profile, t), onSurface), 1e-12) << t;
    }
    // The surface depends on it: the profile cannot go first.
    EXPECT_EQ(ZILKMILDeleteEntity(1, &profile), kResultEntityInUse);
  }
  ZILKMILOffsetSurfaceDef def;
  ASSERT_EQ(ZILKMILGetOffsetSurface(sheetOffset, &def), kResultOk);
  ASSERT_NE(def.base_surface, 0);
  EXPECT_NEAR(def.distance, 0.25, 1e-15);
  const ZILKMILVector base = BasesOnSurface(def.base_surface, 0.4, 0.6);
  const ZILKMILVector original = BasesOnSurface(offsetDef.base_surface, 0.4, 0.6);
  EXPECT_LT(BasesGap(base, original), 1e-12);
}

}  // namespace
