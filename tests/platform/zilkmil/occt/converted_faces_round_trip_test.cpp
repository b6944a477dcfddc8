// Faces of the periodic solids given a B-spline of their surface through the kernel's API: the
// pcurves follow the new surface's parameters, so the body checks as before, keeps its volume, and
// comes back the same from its native file.
#include <gtest/gtest.h>

#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <cmath>

#include "kernel_round_trip.h"
#include "zilkmil/zilkmil.h"

namespace zilkmil::testing {
namespace {

constexpr double kPi = 3.14159265358979323846;

using ConvertedFaces = KernelSession;

// Every face on a surface that is not a plane takes a B-spline of its surface over its span.
void ConvertCurvedFaces(int body) {
  int n = 0;
  int* faces = nullptr;
  ASSERT_EQ(ZILKMILBodyGetFaces(body, &n, &faces), kResultOk);
  for (int i = 0; i < n; ++i) {
    const int face = faces[i];
    int surface = 0, surface_class = 0;
    ASSERT_EQ(ZILKMILFaceGetSurface(face, &surface), kResultOk);
    ASSERT_EQ(ZILKMILEntityGetClass(surface, &surface_class), kResultOk);
    if (surface_class == kClassPlane) continue;
    ZILKMILSpan span;
    ASSERT_EQ(ZILKMILFaceGetSpan(face, &span), kResultOk);
    int bsurface = 0;
    ZILKMILLogical exact = 0;
    ASSERT_EQ(ZILKMILSurfaceConvertToBSpline(surface, span, 0, 0, 1e-6, &bsurface, &exact),
              kResultOk);
    EXPECT_EQ(exact, 1);
    ZILKMILLogical sense = 1;
    ASSERT_EQ(ZILKMILFaceGetOrientedSurface(face, &surface, &sense), kResultOk);
    ASSERT_EQ(ZILKMILTplgyDeleteGeom(face), kResultOk);
    // A sphere's B-spline collapses at its poles: attached with the checks off, as callers do.
    ZILKMILSessionSetContinuityCheckFlag(0);
    ZILKMILSessionSetSelf_X_CheckFlag(0);
    EXPECT_EQ(ZILKMILFacesAttachSurfaces(1, &face, &bsurface, &sense), kResultOk);
    ZILKMILSessionSetContinuityCheckFlag(1);
    ZILKMILSessionSetSelf_X_CheckFlag(1);
    EXPECT_EQ(ZILKMILDeleteEntity(1, &surface), kResultOk) << "no pcurve left on the old surface";
  }
  if (faces) {
    EXPECT_EQ(ZILKMILMemoryRelease(faces), kResultOk);
  }
}

TEST_F(ConvertedFaces, KeepTheirCheckAndVolumeThroughTheNativeFile) {
  struct Case {
    const char* name;
    TopoDS_Shape shape;
    double volume;
  };
  const Case cases[] = {
      {"cylinder", BRepPrimAPI_MakeCylinder(2.0, 5.0).Shape(), kPi * 4.0 * 5.0},
      {"cone", BRepPrimAPI_MakeCone(3.0, 1.0, 4.0).Shape(), kPi * 4.0 / 3.0 * 13.0},
      {"sphere", BRepPrimAPI_MakeSphere(2.5).Shape(), 4.0 / 3.0 * kPi * 2.5 * 2.5 * 2.5},
      {"torus", BRepPrimAPI_MakeTorus(4.0, 1.0).Shape(), 2.0 * kPi * kPi * 4.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int body = Import(c.shape);
    ASSERT_NE(body, 0);
    ConvertCurvedFaces(body);
    const BodyFacts converted = FactsOf(body);
    EXPECT_EQ(converted.check, kResultOk);
    EXPECT_TRUE(converted.faults.empty()) << converted.faults.size() << " fault(s), the first "
                                          << (converted.faults.empty() ? 0 : converted.faults[0]);
    // The engine's integration of rational B-splines holds to some 1e-7.
    EXPECT_NEAR(converted.amount, c.volume, c.volume * 1e-6);
    for (int format : {0, 1}) {
      ZILKMILResult result = kResultOk;
      const int back = RoundTrip(body, format, &result);
      ASSERT_EQ(result, kResultOk) << "format " << format;
      ExpectSameFacts(converted, FactsOf(back), format == 0 ? "text" : "binary");
    }
  }
}

}  // namespace
}  // namespace zilkmil::testing
