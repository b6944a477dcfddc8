// Surface adapter: kernel surfaces of every kind traversed into toolkit definitions that are the
// kernel surface (points, normals, ranges), the cached sub-geometry, clones and the reports of
// surfaces that cannot be handed over.
#include "geom/ps_basesurface.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "connector_fixture.h"
#include "gk/gk_def.h"
#include "gk/gk_errmgr.h"
#include "gk/gk_observable.h"
#include "gk/gk_surface3.h"
#include "surface_test_support.h"
#include "util/ps_optiondoc.h"
#include "zilkmil/zilkmil_brep.h"
#include "zilktest/numbers.h"

namespace {

using namespace surface_test;
using zilktest::kPi;

// Wraps kernel surfaces in adapters, traverses them into a recording callback and samples the
// recorded definition against the kernel surface over a window of parameters. The span given to an
// adapter bounds its B-spline forms, while its range queries answer with the kernel surface's own
// range. Adapters leave their kernel surfaces in the session when they go, clones included. Two
// global options change what is handed over, either a B-spline in place of an offset or a B-spline
// as a spun surface's profile, so the fixture resets them after each test.
Gk_Span Window(double u0, double u1, double v0, double v1) {
  return Gk_Span(Gk_Domain(u0, u1), Gk_Domain(v0, v1));
}

// One row of the traversal table. The surface is made by a function and not stored as a tag, so it
// is created inside the loop, where a failure is reported under the row's name. The overload is
// the callback that must be reached, and gkType is what the adapter must answer when asked for its
// type.
struct TraverseCase {
  const char* name;
  std::function<int()> make;
  Gk_Span window;  // kernel parameters to sample
  Overload overload;
  Gk_SurfaceType3::Enum gkType;
  double tol;
};

class SurfaceAdapter : public ConnectorSession {
 protected:
  // The options outlive a session: put back what the tests change.
  void TearDown() override {
    // Both options are reset whichever test ran, so a test that stops early at a failed ASSERT
    // leaves no setting behind for the next one. The reset comes before the session's own
    // teardown, and an option that is null is skipped.
    for (Gk_Option* o : {Ps_OptionDoc::OffsetAsApproximate, Ps_OptionDoc::SubsetSpinCurve})
      if (o != nullptr) o->ResetToDefault();
    ConnectorSession::TearDown();
  }
};

TEST_F(SurfaceAdapter, EveryKindTraversesIntoTheKernelSurface) {
  // The toolkit has fewer kinds than the kernel: a cylinder arrives as a cone and a sphere as an
  // ellipsoid. The sphere's window stops at 1.5 in v, just short of its poles at pi/2 (about
  // 1.571), where the surface collapses to a point. The offset B-spline is sampled 0.1 inside the
  // window used for the plain B-spline.
  const TraverseCase cases[] = {
      {"plane", MakePlane, Window(-4, 3, -2, 5), Overload::kPlane, Gk_SurfaceType3::Plane, 1e-9},
      {"cylinder", MakeCylinder, Window(0, 2 * kPi, -3, 4), Overload::kCone, Gk_SurfaceType3::Cone,
       1e-9},
      {"cone", MakeCone, Window(0, 2 * kPi, -5, 3), Overload::kCone, Gk_SurfaceType3::Cone, 1e-9},
      {"sphere", MakeSphere, Window(0, 2 * kPi, -1.5, 1.5), Overload::kEllipsoid,
       Gk_SurfaceType3::Ellipsoid, 1e-9},
      {"torus", MakeTorus, Window(0, 2 * kPi, 0, 2 * kPi), Overload::kTorus, Gk_SurfaceType3::Torus,
       1e-9},
      {"B-spline", [] { return MakeBSpline(false, false); }, Window(0, 2, 0, 2.5),
       Overload::kBSpline, Gk_SurfaceType3::BSpline, 1e-9},
      {"rational B-spline", [] { return MakeBSpline(true, false); }, Window(0, 2, 0, 2.5),
       Overload::kBSpline, Gk_SurfaceType3::BSpline, 1e-9},
      {"periodic B-spline", [] { return MakeBSpline(false, true); }, Window(0, 6, 0, 2.5),
       Overload::kBSpline, Gk_SurfaceType3::BSpline, 1e-9},
      {"offset cylinder", [] { return MakeOffsetOf(MakeCylinder(), 0.5); },
       Window(0, 2 * kPi, -3, 4), Overload::kOffset, Gk_SurfaceType3::Offset, 1e-9},
      {"offset B-spline", [] { return MakeOffsetOf(MakeBSpline(false, false), -0.2); },
       Window(0.1, 1.9, 0.1, 2.4), Overload::kOffset, Gk_SurfaceType3::Offset, 1e-9},
      {"swept", MakeSwept, Window(0, 1, -2, 3), Overload::kSwept, Gk_SurfaceType3::Swept, 1e-9},
      {"spun", MakeSpun, Window(0, 2 * kPi, 0, 1), Overload::kSpun, Gk_SurfaceType3::Spun, 1e-9},
  };
  for (const TraverseCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int surface = c.make();
    ASSERT_NE(surface, 0) << "the kernel made no surface";
    Ps_SurfaceTag* tag = Ps_TagPointer<Ps_SurfaceTag>(surface);
    // The row's window serves twice: as the adapter's own span here and as the sampling area
    // further down.
    const Gk_BaseSurface3Handle adapter(new Ps_BaseSurface(tag, c.window));
    EXPECT_EQ(adapter->GetGkSurfaceType3(), c.gkType);
    RecordingCallback rec;
    adapter->traverse(&rec);
    EXPECT_EQ(rec.calls, 1);
    EXPECT_EQ(rec.overload, c.overload);
    EXPECT_TRUE(rec.forward);
    ExpectDefinitionIsSurface(rec, surface, c.window, c.tol);
    // The adapter's ranges are the kernel surface's.
    ZILKMILSpan span;
    // The adapter's own span must not show up in these answers: the offset B-spline was wrapped
    // with u from 0.1 to 1.9, yet has to report the ends that the kernel gives.
    ASSERT_EQ(ZILKMILSurfaceGetSpan(surface, &span), zilkmil::kResultOk);
    EXPECT_DOUBLE_EQ(adapter->uDomain().low(), span.u_low);
    EXPECT_DOUBLE_EQ(adapter->vDomain().high(), span.v_high);
    EXPECT_DOUBLE_EQ(adapter->GetSpan().uDomain().high(), span.u_high);
  }
  // The count is absolute and not a difference, so an assertion raised by any row, even while its
  // surface was being made, fails the test here.
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), 0);
}

// The toolkit sets the callback's map to its own surface's map before the adapter is called;
// the adapter's map from the definition to the kernel comes first, the toolkit's after it.
TEST_F(SurfaceAdapter, TraversalThroughAMappedToolkitSurfaceKeepsTheToolkitsMap) {
  // The two directions get different coefficients, so maps that are swapped or composed in the
  // wrong order give points that do not match.
  const Gk_BiLinMap toolkitMap(Gk_LinMapExt(2.0, 0.0, 1.0), Gk_LinMapExt(0.0, 0.5, -3.0));
  const std::function<int()> makers[] = {MakeCylinder, MakeCone, MakeSphere, MakeSpun};
  for (const auto& make : makers) {
    const int surface = make();
    ASSERT_NE(surface, 0);
    const Gk_BaseSurface3Handle adapter(
        new Ps_BaseSurface(Ps_TagPointer<Ps_SurfaceTag>(surface), Gk_Span()));
    const Gk_Surface3Handle mapped = Gk_Surface3::Create(adapter, true, toolkitMap);
    ASSERT_TRUE(mapped.IsValid());
    RecordingCallback rec;
    mapped->traverse(&rec);
    // The window in the toolkit surface's parameters: the image of a kernel window.
    const ZILKPoint2D a = toolkitMap.apply(ZILKPoint2D(0.2, 0.1));
    const ZILKPoint2D b = toolkitMap.apply(ZILKPoint2D(6.0, 0.9));
    // The corners are sorted because a map may reverse a direction, and a domain takes its low end
    // first.
    const Gk_Span window(Gk_Domain(std::min(a.x(), b.x()), std::max(a.x(), b.x())),
                         Gk_Domain(std::min(a.y(), b.y()), std::max(a.y(), b.y())));
    // The window is in the toolkit surface's parameters, so the reference points come from the
    // mapped surface and not from the kernel surface at the same u and v.
    ExpectDefinitionIsSurface(rec, surface, window, 1e-9,
                              [&](double u, double v, ZILKPoint3D& p, ZILKPoint3D& n) {
                                p = mapped->eval(ZILKPoint2D(u, v));
                                n = mapped->normal(ZILKPoint2D(u, v));
                                // A unit normal gives 1 here and a vanished one gives 0, so the
                                // result tells whether the sample has a usable normal.
                                return n * n > 0.5;
                              });
  }
}

TEST_F(SurfaceAdapter, FaceSurfacesOfARealModelTraverseIntoTheirKernelSurfaces) {
  const char* path = "/usr/share/opencascade/data/occ/Motor-c.brep";
  int body = 0;
  ASSERT_EQ(zilkmil::ImportBrepFile(path, &body), zilkmil::kResultOk) << path;
  int n = 0;
  int* faces = nullptr;
  ASSERT_EQ(ZILKMILBodyGetFaces(body, &n, &faces), zilkmil::kResultOk);
  // The face tags are copied out first, because the array comes from the kernel and is released on
  // the next line, before the loop runs.
  std::vector<int> list(faces, faces + n);
  PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, faces);
  ASSERT_GT(n, 0);
  // Indexed by the tag's type number, so every type met in the model must lie between 0 and 11.
  int kinds[12] = {};
  for (int face : list) {
    int surface = 0;
    ASSERT_EQ(ZILKMILFaceGetSurface(face, &surface), zilkmil::kResultOk);
    ZILKMILSpan span;
    ASSERT_EQ(ZILKMILSurfaceGetSpan(surface, &span), zilkmil::kResultOk);
    // A window inside the surface's range (open directions cut down near the model).
    auto clip = [](double lo, double hi) {
      // A full turn from 0 to 2 pi passes unchanged, while a range from -1000 to 1000 becomes -50
      // to 50. The range has to reach into that interval, otherwise the low end would come out
      // above the high end.
      return Gk_Domain(std::max(lo, -50.0), std::min(hi, 50.0));
    };
    const Gk_Span window(clip(span.u_low, span.u_high), clip(span.v_low, span.v_high));
    const Gk_BaseSurface3Handle adapter(
        new Ps_BaseSurface(Ps_TagPointer<Ps_SurfaceTag>(surface), window));
    RecordingCallback rec;
    adapter->traverse(&rec);
    const int kind = Ps_TagPointer<Ps_SurfaceTag>(surface)->GetType();
    ++kinds[kind];
    SCOPED_TRACE("face " + std::to_string(face) + " kind " + std::to_string(kind));
    ASSERT_EQ(rec.calls, 1);
    ExpectDefinitionIsSurface(rec, surface, window, kind == 0 ? 1e-2 : 1e-7);
  }
  // The model has planes, cylinders and cones at least.
  EXPECT_GT(kinds[Ps_SurfaceTag::kPlane], 0);
  EXPECT_GT(kinds[Ps_SurfaceTag::kCylinder], 0);
}

// A spun surface of a circle refers to the circle itself, or, while the option asks for it, to a
// B-spline of the circle over the surface's range along its profile.
TEST_F(SurfaceAdapter, SpunCircleRefersToTheCircleOrToItsBSplineOverTheProfileRange) {
  // The circle of radius 1 is centred 3 away from the spin axis, so it stays at least 2 away from
  // it. The spun surface therefore has no point where it collapses, and the inversion below has a
  // definite answer everywhere.
  ZILKMILCircleDef circle;
  circle.basis = Frame(V(3, 0, 0), V(0, 1, 0), V(1, 0, 0));
  circle.radius = 1.0;
  ZILKMILSpunSurfaceDef d;
  ASSERT_EQ(ZILKMILCreateCircle(&circle, &d.profile), zilkmil::kResultOk);
  d.axis_point = V(0, 0, 0);
  d.axis_direction = V(0, 0, 1);
  int spun = 0;
  ASSERT_EQ(ZILKMILCreateSpunSurface(&d, &spun), zilkmil::kResultOk);
  const Gk_Span window = Window(0.1, 6.0, 0.2, 6.1);
  for (bool subset : {false, true}) {
    SCOPED_TRACE(subset ? "B-spline profile" : "circle profile");
    ASSERT_TRUE(Ps_OptionDoc::SubsetSpinCurve->SetValue(subset).IsSuccess());
    // Each pass needs a new adapter: an adapter keeps the profile curve it built first, so a
    // reused one would still hand over the circle after the option has changed.
    const Gk_BaseSurface3Handle a(new Ps_BaseSurface(Ps_TagPointer<Ps_SurfaceTag>(spun), window));
    RecordingCallback rec;
    a->traverse(&rec);
    ASSERT_EQ(rec.overload, Overload::kSpun);
    ASSERT_TRUE(rec.spun.RevolvedCurve().IsValid());
    EXPECT_EQ(rec.spun.RevolvedCurve()->GetZILKCurveType(),
              subset ? ZILKCurveType::kBSpline : ZILKCurveType::kEllipse);
    // The profile covers the surface's full turn of 2 pi and not the window's 0.2 to 6.1, which
    // would be only 5.9 long.
    EXPECT_NEAR(rec.spun.getSpinCurveDomain().high() - rec.spun.getSpinCurveDomain().low(), 2 * kPi,
                1e-9);
    // The circle keeps the kernel's parameters, so it can be compared point by point at equal
    // parameters; only the B-spline needs the looser check below.
    if (!subset) {
      ExpectDefinitionIsSurface(rec, spun, window, 1e-9);
      continue;
    }
    // The B-spline runs along the circle at its own pace: the same surface, its points on the
    // kernel's within the conversion's tolerance.
    for (double t = 0.0; t <= 2 * kPi; t += 0.5) {
      for (double angle = 0.0; angle <= 2 * kPi; angle += 0.7) {
        // The definition takes the profile parameter first and the angle second, the other way
        // round from the kernel surface, whose u is the angle.
        const ZILKPoint3D p =
            rec.spun.eval(ZILKPoint2D(rec.spun.getSpinCurveDomain().low() + t, angle));
        ZILKPoint3D q, n;
        // Equal parameters mean different points here, so the kernel is asked for the parameters
        // nearest to p and the two points are compared. The steps of 0.5 and 0.7 give 13 by 9, or
        // 117 samples.
        const ZILKPoint2D uv = Ps_TagPointer<Ps_SurfaceTag>(spun)->Invert(p);
        ASSERT_TRUE(KernelPointAndNormal(spun, uv.x(), uv.y(), q, n));
        EXPECT_LT(Dist(p, q), 1e-6);
      }
    }
  }
}

TEST_F(SurfaceAdapter, SubGeometryIsBuiltOnceAndReusedByLaterTraversals) {
  const int offset = MakeOffsetOf(MakeCylinder(), 0.5);
  const int spun = MakeSpun();
  ASSERT_NE(offset, 0);
  ASSERT_NE(spun, 0);
  const Gk_BaseSurface3Handle a(
      new Ps_BaseSurface(Ps_TagPointer<Ps_SurfaceTag>(offset), Gk_Span()));
  RecordingCallback first, second;
  a->traverse(&first);
  a->traverse(&second);
  ASSERT_TRUE(first.offset.ReferenceSurface().IsValid());
  // The handles themselves are compared: an equal but newly built surface would not do, since the
  // second traversal has to reuse the first one's.
  EXPECT_EQ(first.offset.ReferenceSurface(), second.offset.ReferenceSurface());
  // The reference is the cylinder under the offset, which the toolkit knows as a cone.
  EXPECT_EQ(first.offset.ReferenceSurface()->getBase()->GetGkSurfaceType3(), Gk_SurfaceType3::Cone);

  const Gk_BaseSurface3Handle b(new Ps_BaseSurface(Ps_TagPointer<Ps_SurfaceTag>(spun), Gk_Span()));
  RecordingCallback third, fourth;
  b->traverse(&third);
  b->traverse(&fourth);
  ASSERT_TRUE(third.spun.RevolvedCurve().IsValid());
  EXPECT_EQ(third.spun.RevolvedCurve(), fourth.spun.RevolvedCurve());
}

TEST_F(SurfaceAdapter, CloneAndDestructionLeaveKernelSurfacesInTheSession) {
  const int offset = MakeOffsetOf(MakeCylinder(), 0.5);
  ASSERT_NE(offset, 0);
  Gk_BaseSurface3Handle clone;
  {
    const Gk_BaseSurface3Handle a(
        new Ps_BaseSurface(Ps_TagPointer<Ps_SurfaceTag>(offset), Window(0, 1, 0, 1)));
    RecordingCallback rec;
    // Traversed before it is cloned, so the clone is taken from an adapter that has already built
    // its reference surface. The adapter then dies at the end of the block and the clone has to
    // work alone.
    a->traverse(&rec);
    clone = a->clone();
  }
  ZILKMILLogical alive = 0;
  ASSERT_EQ(ZILKMILIsEntity(offset, &alive), zilkmil::kResultOk);
  EXPECT_EQ(alive, 1) << "the adapter's kernel surface must stay";
  ASSERT_TRUE(clone.IsValid());
  // The persistent identifier is the kernel tag. It must differ from the original's, because a
  // clone stands on its own kernel copy.
  const int copy = static_cast<int>(clone->GetPersistentIdentifier());
  EXPECT_NE(copy, offset);
  RecordingCallback rec;
  clone->traverse(&rec);
  EXPECT_EQ(rec.overload, Overload::kOffset);
  // The window goes beyond the 0 to 1 span of the original adapter, since that span does not limit
  // an offset definition.
  ExpectDefinitionIsSurface(rec, copy, Window(0, 2 * kPi, -1, 1), 1e-9);
  // Releasing the clone must not delete its kernel copy, the opposite of the pcurve adapter, which
  // takes its curve with it.
  clone.reset();
  ASSERT_EQ(ZILKMILIsEntity(copy, &alive), zilkmil::kResultOk);
  EXPECT_EQ(alive, 1) << "the clone's kernel copy stays in the session";
}

TEST_F(SurfaceAdapter, OwnSpanServesTheBSplineFormsAndTheRangeQueriesServeTheKernelRange) {
  const int surface = MakeCylinder();
  ASSERT_NE(surface, 0);
  const Gk_Span own = Window(0.5, 2.0, -1.0, 1.5);
  const Gk_BaseSurface3Handle a(new Ps_BaseSurface(Ps_TagPointer<Ps_SurfaceTag>(surface), own));
  // The kernel's full turn, although the adapter was given u only up to 2.0. The B-spline net
  // below does keep to the given span, from 0.5 in u and up to 1.5 in v.
  EXPECT_DOUBLE_EQ(a->GetSpan().uDomain().high(), 2 * kPi);
  const ZILKBSplineNetDef3D net = a->bspline();
  ASSERT_FALSE(net.isEmpty());
  EXPECT_NEAR(net.uDomain().low(), 0.5, 1e-9);
  EXPECT_NEAR(net.vDomain().high(), 1.5, 1e-9);
  // The length in u follows the kernel range too: 2 pi, and not the 1.5 between 0.5 and 2.0.
  EXPECT_NEAR(static_cast<Ps_BaseSurface*>(a.get())->GetULength(), 2 * kPi, 1e-12);
}

TEST_F(SurfaceAdapter, ApproximatedKindsGoOverAsBSplinesOrAreReported) {
  const int offset = MakeOffsetOf(MakeCylinder(), 0.5);
  ASSERT_NE(offset, 0);
  ASSERT_TRUE(Ps_OptionDoc::OffsetAsApproximate->SetValue(true).IsSuccess());
  {
    const Gk_Span window = Window(0.2, 2.0, -1.0, 1.0);
    const Gk_BaseSurface3Handle a(new Ps_BaseSurface(Ps_TagPointer<Ps_SurfaceTag>(offset), window));
    // The option already changes the answer about the type, before any traversal: without it the
    // same surface reports itself as an offset.
    EXPECT_EQ(a->GetGkSurfaceType3(), Gk_SurfaceType3::BSpline);
    RecordingCallback rec;
    a->traverse(&rec);
    EXPECT_EQ(rec.overload, Overload::kBSpline);
    // The B-spline is an approximation, hence 1e-2 here against 1e-9 for the exact offset.
    ExpectDefinitionIsSurface(rec, offset, window, 1e-2);
  }
  {
    // Over a span the kernel cannot convert (an empty one) nothing is handed over.
    const Gk_BaseSurface3Handle a(
        new Ps_BaseSurface(Ps_TagPointer<Ps_SurfaceTag>(offset), Window(1, 1, 0, 0)));
    RecordingCallback rec;
    a->traverse(&rec);
    EXPECT_EQ(rec.calls, 0);
    // With no callback, the message is the only sign of the skipped surface. The text is compared
    // exactly, including its leading blank.
    EXPECT_EQ(Ps_OptionDoc::ErrorMsg.observable()->text(), L" surface not converted. skipping...");
  }
}

TEST_F(SurfaceAdapter, NullCallbackAndApplyChangeNothing) {
  const int surface = MakeSphere();
  ASSERT_NE(surface, 0);
  Ps_BaseSurface a(Ps_TagPointer<Ps_SurfaceTag>(surface), Gk_Span());
  a.traverse(nullptr);
  const ZILKPoint3D before = a.eval(ZILKPoint2D(0.3, 0.2));
  // Counted after the null traversal, so the one extra assertion below belongs to apply() alone.
  const long asserts = Gk_ErrMgr::assertionCount();
  a.apply(ZILKMorph3D());
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), asserts + 1);
  // Exactly zero is right here: the same untouched surface is evaluated twice at the same
  // parameters.
  EXPECT_EQ(Dist(a.eval(ZILKPoint2D(0.3, 0.2)), before), 0.0);
  std::vector<Gk_SurfacePole> poles;
  a.getPoles(poles);
  EXPECT_EQ(poles.size(), 2u) << "a sphere collapses at both ends of v";
}

}  // namespace
