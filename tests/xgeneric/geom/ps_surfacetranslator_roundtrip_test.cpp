// Round trip of kernel surfaces through the toolkit: a kernel surface offered to the toolkit by
// its adapter and traversed, on a face of either sense, with a translator on the identity
// transform comes back as a kernel surface of the same points (through the translator's map)
// whose face, attached with the translator's sense, faces the way the face did.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "connector_fixture.h"
#include "geom/ps_basesurface.h"
#include "geom/ps_surfacetranslator.h"
#include "gk/gk_surface3.h"
#include "surface_test_support.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilktest/numbers.h"

namespace {

using zilktest::kAgreement;

// Unit normals of one face agree in direction within this distance.
constexpr double kSameDirection = 1e-7;

struct RoundTripCase {
  const char* name;
  std::function<int()> make;
};

const RoundTripCase kAnalytic[] = {
    {"plane", surface_test::MakePlane}, {"cylinder", surface_test::MakeCylinder},
    {"cone", surface_test::MakeCone},   {"sphere", surface_test::MakeSphere},
    {"torus", surface_test::MakeTorus},
};

const RoundTripCase kProcedural[] = {
    {"B-spline", [] { return surface_test::MakeBSpline(true, false); }},
    {"spun", surface_test::MakeSpun},
    {"swept", surface_test::MakeSwept},
    {"offset", [] { return surface_test::MakeOffsetOf(surface_test::MakeCylinder(), 0.5); }},
};

// The kernel surface's parameter span, cut to a finite window and kept clear of its edges
// (apexes and poles have no normal).
ZILKMILSpan SampleWindow(int surface) {
  ZILKMILSpan span;
  EXPECT_EQ(ZILKMILSurfaceGetSpan(surface, &span), zilkmil::kResultOk);
  auto cut = [](double& low, double& high) {
    low = std::max(low, -6.0);
    high = std::min(high, 6.0);
    const double inset = 0.05 * (high - low);
    low += inset;
    high -= inset;
  };
  cut(span.u_low, span.u_high);
  cut(span.v_low, span.v_high);
  return span;
}

class SurfaceRoundTrip : public ConnectorSession {
 protected:
  void TearDown() override {
    for (int tag : made_) EXPECT_EQ(ZILKMILDeleteEntity(1, &tag), zilkmil::kResultOk);
    ConnectorSession::TearDown();
  }

  // Runs the round trip of the case on faces of both senses; false when the translator made no
  // surface (nothing else is checked then).
  bool RoundTrip(const RoundTripCase& c) {
    const int kernel = c.make();
    EXPECT_NE(kernel, 0);
    if (kernel == 0) return true;
    made_.push_back(kernel);
    const ZILKMILSpan window = SampleWindow(kernel);
    for (bool faceSense : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (faceSense ? ", forward face" : ", reversed face"));
      const Gk_BaseSurface3Handle adapter(
          new (std::nothrow) Ps_BaseSurface(Ps_TagPointer<Ps_SurfaceTag>(kernel), Gk_Span()));
      const Gk_Surface3Handle face = Gk_Surface3::Create(adapter, faceSense);
      EXPECT_TRUE(face);
      if (!face) return true;
      Ps_SurfaceTranslator translator{ZILKMorph3D()};
      face->traverse(&translator);
      const int back = translator.GetSurface();
      if (back == 0) return false;
      made_.push_back(back);
      const Gk_BiLinMap toBack = translator.getMap().inverse();
      for (int i = 0; i <= 4; ++i) {
        for (int j = 0; j <= 4; ++j) {
          const ZILKPoint2D uv(window.u_low + (window.u_high - window.u_low) * i / 4.0,
                               window.v_low + (window.v_high - window.v_low) * j / 4.0);
          const ZILKPoint2D backUV = toBack.apply(uv);
          ZILKPoint3D p, n, q, m;
          const bool haveNormal = surface_test::KernelPointAndNormal(kernel, uv.x(), uv.y(), p, n);
          const bool haveBackNormal =
              surface_test::KernelPointAndNormal(back, backUV.x(), backUV.y(), q, m);
          EXPECT_EQ(haveNormal, haveBackNormal) << "at (" << uv.x() << ", " << uv.y() << ")";
          EXPECT_LT(p.Distance(q), kAgreement) << "at (" << uv.x() << ", " << uv.y() << ")";
          if (!haveNormal || !haveBackNormal) continue;
          const ZILKPoint3D faceNormal = faceSense ? n : -n;
          const ZILKPoint3D backFaceNormal = translator.getSense() ? m : -m;
          EXPECT_LT(faceNormal.Distance(backFaceNormal), kSameDirection)
              << "at (" << uv.x() << ", " << uv.y() << "), translator sense "
              << translator.getSense();
        }
      }
    }
    return true;
  }

  std::vector<int> made_;
};

TEST_F(SurfaceRoundTrip, AnalyticSurfacesComeBackWithTheirPointsAndFaceNormals) {
  for (const RoundTripCase& c : kAnalytic) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(RoundTrip(c)) << "no kernel surface made";
  }
}

// The translator's spun, swept, offset and B-spline overloads are built elsewhere: a kind it
// does not make yet is named in the skip, every kind it makes is checked.
TEST_F(SurfaceRoundTrip, ProceduralAndSplineSurfacesComeBackWithTheirPointsAndFaceNormals) {
  std::string notMade;
  for (const RoundTripCase& c : kProcedural) {
    SCOPED_TRACE(c.name);
    if (!RoundTrip(c)) notMade += std::string(notMade.empty() ? "" : ", ") + c.name;
  }
  EXPECT_TRUE(notMade.empty()) << "the translator made no kernel surface for: " << notMade;
}

}  // namespace
