// Cylinder recognition on the sample models: every cylindrical face, its surface made a B-spline
// over the face's span and attached, is recognised with its own axis and radius, and the kernel
// cylinder made in its place leaves a valid solid of the same volume. Cone, sphere and torus
// faces made B-splines alike are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "connector_fixture.h"
#include "cylinder_net_support.h"
#include "geom/pssimpgeom.h"
#include "util/ps_trimmingutil.h"
#include "zilkmil/zilkmil_brep.h"
#include "zilktest/test_models.h"

namespace {

constexpr double kSimpGeomClose = 1e-6;

// The check's findings as (code, entity) pairs; the face-against-face pass is left out, as in
// every whole-model sweep.
std::set<std::pair<int, int>> SimpGeomFindings(int body) {
  ZILKMILBodyCheckOpt options;
  options.check_face_face = 0;
  int n = 0;
  ZILKMILCheckError* faults = nullptr;
  EXPECT_EQ(ZILKMILCheckBody(body, &options, &n, &faults), zilkmil::kResultOk);
  std::set<std::pair<int, int>> out;
  for (int i = 0; faults != nullptr && i < n; ++i) out.insert({faults[i].code, faults[i].entity});
  if (faults != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, faults);
  return out;
}

double SimpGeomVolume(int body) {
  double volume = -1.0, periphery = -1.0;
  EXPECT_TRUE(Ps_TrimmingUtil::GetMassProps(&body, &volume, &periphery));
  return volume;
}

class SimpGeomModels : public ConnectorSession {
 protected:
  struct Tally {
    int cylinders = 0;
    int refused = 0;
  };

  static std::vector<int> Faces(int body) {
    int n = 0;
    int* faces = nullptr;
    EXPECT_EQ(ZILKMILBodyGetFaces(body, &n, &faces), zilkmil::kResultOk);
    std::vector<int> out(faces, faces + (faces != nullptr ? n : 0));
    if (faces != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, faces);
    return out;
  }

  // The face's surface as a B-spline over the face's span; 0 when the kernel made none. A face
  // span read from its boundary may run a few 1e-9 past a whole turn, which the conversion
  // refuses: it is taken as the turn. The engine converts no sphere span that reaches a pole:
  // such a span is drawn in by a hundredth.
  static int SplineOverFace(int face, int surface) {
    ZILKMILSpan span;
    EXPECT_EQ(ZILKMILFaceGetSpan(face, &span), zilkmil::kResultOk);
    constexpr double kTurn = 2.0 * 3.14159265358979323846;
    auto snap = [](double low, double& high) {
      const double excess = high - low - kTurn;
      if (excess > 0.0 && excess < 1e-6) high = low + kTurn;
    };
    snap(span.u_low, span.u_high);
    snap(span.v_low, span.v_high);
    int spline = 0;
    ZILKMILLogical exact = 0;
    if (ZILKMILSurfaceConvertToBSpline(surface, span, 0, 0, 1e-9, &spline, &exact) ==
        zilkmil::kResultOk)
      return spline;
    const double inset = (span.v_high - span.v_low) / 100.0;
    span.v_low += inset;
    span.v_high -= inset;
    EXPECT_EQ(ZILKMILSurfaceConvertToBSpline(surface, span, 0, 0, 1e-9, &spline, &exact),
              zilkmil::kResultOk)
        << "surface class " << cylinder_test::ClassOf(surface);
    return spline;
  }

  static bool Attached(ZILKMILResult result) {
    return result == zilkmil::kResultOk || result == zilkmil::kResultAcceptedWithChecksOff;
  }

  // Every cylindrical face of the body: its surface becomes a B-spline over its span, attached;
  // the B-spline is recognised with the face's own axis and radius, and the kernel cylinder made
  // for it takes its place. Cone, sphere and torus faces, their surfaces made B-splines alike,
  // are refused.
  static void ReplaceCylinders(int body, Tally& tally) {
    for (const int face : Faces(body)) {
      int surface = 0;
      ASSERT_EQ(ZILKMILFaceGetSurface(face, &surface), zilkmil::kResultOk);
      const int kind = cylinder_test::ClassOf(surface);
      SCOPED_TRACE(face);
      if (kind == zilkmil::kClassCone || kind == zilkmil::kClassSphere ||
          kind == zilkmil::kClassTorus) {
        const int spline = SplineOverFace(face, surface);
        ASSERT_NE(spline, 0);
        int out = 0;
        EXPECT_FALSE(PSSimpGeom(spline).SimplifyToCylinder(out)) << "surface class " << kind;
        EXPECT_EQ(out, 0);
        PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &spline);
        ++tally.refused;
        continue;
      }
      if (kind != zilkmil::kClassCylinder) continue;
      ZILKMILCylinderDef original;
      ASSERT_EQ(ZILKMILGetCylinder(surface, &original), zilkmil::kResultOk);
      const int spline = SplineOverFace(face, surface);
      ASSERT_NE(spline, 0);
      ASSERT_TRUE(Attached(Ps_TrimmingUtil::AttachFaceSurface(face, spline, true, false)));

      PSSimpGeom simplifier(spline);
      ZILKMILVector point, direction, radiusVector;
      bool outward = false;
      ASSERT_TRUE(simplifier.IsCylinder(point, direction, radiusVector, outward));
      EXPECT_NEAR(cylinder_test::Length(cylinder_test::Cross(direction, original.basis.axis)), 0.0,
                  kSimpGeomClose);
      EXPECT_NEAR(cylinder_test::FromLine(point, original.basis.location, original.basis.axis), 0.0,
                  kSimpGeomClose);
      EXPECT_NEAR(cylinder_test::Length(radiusVector), original.radius, kSimpGeomClose);

      int cylinder = 0;
      ASSERT_TRUE(simplifier.SimplifyToCylinder(cylinder));
      ASSERT_EQ(cylinder_test::ClassOf(cylinder), zilkmil::kClassCylinder);
      // The kernel cylinder's normal points away from its axis: the face keeps its side when the
      // B-spline's did too, and turns otherwise.
      ASSERT_TRUE(Attached(Ps_TrimmingUtil::AttachFaceSurface(face, cylinder, outward, false)));
      int attached = 0;
      ASSERT_EQ(ZILKMILFaceGetSurface(face, &attached), zilkmil::kResultOk);
      EXPECT_EQ(attached, cylinder);
      EXPECT_FALSE(cylinder_test::IsLive(spline)) << "the B-spline replaced stays behind";
      ++tally.cylinders;
    }
  }
};

// All 190 cylindrical faces of the two models are recognised with their axis and radius and
// replaced by kernel cylinders; every cone, sphere and torus face is refused.
TEST_F(SimpGeomModels, CylindricalFacesAreRecognisedAndReplacedOthersRefused) {
  const char* models[] = {"Bottom.brep", "Motor-c.brep"};
  Tally tally;
  for (const char* model : models) {
    SCOPED_TRACE(model);
    int body = 0;
    ASSERT_EQ(zilkmil::ImportBrepFile(zilktest::OcctModel(model).c_str(), &body),
              zilkmil::kResultOk);
    ReplaceCylinders(body, tally);
  }
  EXPECT_EQ(tally.cylinders, 190);
  EXPECT_GT(tally.refused, 0);
}

// After the replacements the solid is as it was: no fault the check did not find before, the
// volume within 1e-6.
TEST_F(SimpGeomModels, ReplacedCylindersLeaveTheSolidValidWithItsVolume) {
  int body = 0;
  ASSERT_EQ(zilkmil::ImportBrepFile(zilktest::OcctModel("Bottom.brep").c_str(), &body),
            zilkmil::kResultOk);
  const double volume = SimpGeomVolume(body);
  ASSERT_GT(volume, 0.0);
  const std::set<std::pair<int, int>> before = SimpGeomFindings(body);
  Tally tally;
  ReplaceCylinders(body, tally);
  ASSERT_GT(tally.cylinders, 0);
  for (const auto& finding : SimpGeomFindings(body))
    EXPECT_EQ(before.count(finding), 1u)
        << "new fault " << finding.first << " on entity " << finding.second;
  EXPECT_NEAR(SimpGeomVolume(body), volume, kSimpGeomClose * volume);
}

}  // namespace
