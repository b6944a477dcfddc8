// The surface importer on surfaces a scripted exporter describes: the plane's parameter map
// under a morph, the sense table, tori the kernel holds only in another form, and offsets the
// kernel refuses (nothing left behind, the base only at no distance).
#include "representation/entities/zilkgenericsurfaceimporter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "connector_fixture.h"
#include "dravo/zilk_geometry_exporter.h"
#include "gk/gk_def.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil_testing/test_hooks.h"
#include "zilktest/partition_state.h"

namespace {

void Copy3(double* to, double x, double y, double z) {
  to[0] = x, to[1] = y, to[2] = z;
}

// Answers one plane (kind 1), one torus (kind 5) or one offset (kind 9) of that plane, as set.
class ScriptedExporter : public ZILKGeometryExporter {
 public:
  double map[6] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0};
  bool forward = true;
  // The torus.
  double major = 3.0, minor = 1.0;
  int toroidalType = ZILKTorusDoughnut;
  double distance = 0.0;
  int kindQueries = 0;
  // The plane's data query fails with this result (success: it answers).
  ZILPResult planeData = zilk_result::kSuccess;

  static ZILKIdentifier Id(uintptr_t n) {
    return ZILKIdentifier(reinterpret_cast<const void*>(n), ZILKGeometryTypeSurface, nullptr, "");
  }
  static constexpr uintptr_t kPlane = 1, kTorus = 2, kOffset = 3;

  ZILPResult GetSurfaceType(const ZILKIdentifier& s, int& kind) override {
    ++kindQueries;
    const uintptr_t n = s.GetEntityValue();
    kind = n == kPlane ? ZILKSurfacePlane : n == kTorus ? ZILKSurfaceTorus : ZILKSurfaceOffset;
    return zilk_result::kSuccess;
  }
  ZILPResult GetSurfaceParameterization(const ZILKIdentifier& s, double* c, bool& f) override {
    // The offset's base goes in its own parameters.
    const bool own = s.GetEntityValue() != kOffset;
    for (int i = 0; i < 6; ++i) c[i] = own ? map[i] : (i == 0 || i == 4 ? 1.0 : 0.0);
    f = forward;
    return zilk_result::kSuccess;
  }
  ZILPResult GetPlanarSurfaceData(const ZILKIdentifier&, double* o, double* x, double* n) override {
    if (planeData.IsFailure()) return planeData;
    Copy3(o, 1.0, 2.0, 3.0);
    Copy3(x, 0.0, 1.0, 0.0);
    Copy3(n, 0.0, 0.0, 1.0);
    return zilk_result::kSuccess;
  }
  ZILPResult GetToroidalSurfaceData(const ZILKIdentifier&, double& R, double& r, int& type,
                                    double* o, double* x, double* n) override {
    R = major, r = minor, type = toroidalType;
    Copy3(o, 0.5, 0.0, 0.0);
    Copy3(x, 1.0, 0.0, 0.0);
    Copy3(n, 0.0, 0.0, 1.0);
    return zilk_result::kSuccess;
  }
  ZILPResult GetOffsetSurfaceData(const ZILKIdentifier&, double& d, ZILKIdentifier& base) override {
    d = distance;
    base = Id(kPlane);
    return zilk_result::kSuccess;
  }
};

class SurfaceImporter : public ConnectorSession {
 protected:
  void TearDown() override {
    zilkmil::test::ClearInjections();
    ConnectorSession::TearDown();
  }

  // The kernel surface's point at the source parameters (u, v), through the importer's map.
  static ZILKPoint3D KernelPointAt(const ZILKGenericSurfaceImporter& importer, double u, double v) {
    const ZILKPoint2D k = importer.GetParamMap().invert(ZILKPoint2D(u, v));
    ZILKMILVector p{};
    EXPECT_EQ(ZILKMILEvaluateSurface(importer.GetTag(), ZILKMILUVPoint{k.x(), k.y()}, 0, 0, 0, &p),
              zilkmil::kResultOk);
    return ZILKPoint3D(p.x, p.y, p.z);
  }

  static int ClassOf(int entity) {
    int c = 0;
    EXPECT_EQ(ZILKMILEntityGetClass(entity, &c), zilkmil::kResultOk);
    return c;
  }

  ScriptedExporter exporter_;
};

// A plane whose data runs at 2 and 0.5 times the surface's own parameters, under a morph of
// scale 10: the kernel plane's unit-speed parameters reach the surface's through 1 / (10 * 2)
// and 1 / (10 * 0.5), and its points are the data's scaled by 10.
TEST_F(SurfaceImporter, PlaneMapTakesTheMorphScaleAndTheDataSpeeds) {
  exporter_.map[0] = 2.0;
  exporter_.map[4] = 0.5;
  ZILKGenericSurfaceImporter importer(&exporter_, true, Gk_Span());
  importer.SetMorph(ZILKMorph3D(10.0));
  ASSERT_TRUE(importer.ImportSurface(ScriptedExporter::Id(ScriptedExporter::kPlane)).IsSuccess());
  ASSERT_NE(importer.GetTag(), 0);
  EXPECT_EQ(ClassOf(importer.GetTag()), zilkmil::kClassPlane);
  const Gk_BiLinMap map = importer.GetParamMap();
  EXPECT_NEAR(map.uMap()[0], 0.05, 1e-15);
  EXPECT_NEAR(map.vMap()[1], 0.2, 1e-15);
  EXPECT_NEAR(map.uMap()[1], 0.0, 1e-15);
  EXPECT_NEAR(map.vMap()[0], 0.0, 1e-15);
  // Data form origin + a X + b (N x X) with a = 2u, b = v / 2, X = y, N x X = -x.
  const ZILKPoint3D p = KernelPointAt(importer, 1.5, 4.0);
  EXPECT_LT(p.Distance(ZILKPoint3D(1.0 - 2.0, 2.0 + 3.0, 3.0) * 10.0), 1e-12);
  EXPECT_TRUE(importer.GetSense());
  int tag = importer.GetTag();
  EXPECT_EQ(ZILKMILDeleteEntity(1, &tag), zilkmil::kResultOk);
}

// The kernel surface's normal is the face's when an even number of these turn it: a face
// against its surface, a source normal against the data form's S_a x S_b, and a kernel whose
// parameters turn the data form's over.
TEST_F(SurfaceImporter, SenseAccumulatesFaceSenseExporterForwardAndKernelMap) {
  const struct {
    bool face, forward, kernelForward, expected;
  } cases[] = {
      {true, true, true, true},   {false, true, true, false},   {true, false, true, false},
      {true, true, false, false}, {false, false, true, true},   {false, true, false, true},
      {true, false, false, true}, {false, false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ZILKGenericSurfaceImporter::ResultSense(c.face, c.forward, c.kernelForward),
              c.expected)
        << c.face << c.forward << c.kernelForward;
  }
  // On a real import: a reversed face on a plane whose data runs against u.
  exporter_.map[0] = -1.0;
  ZILKGenericSurfaceImporter importer(&exporter_, false, Gk_Span());
  importer.SetMorph(ZILKMorph3D());
  ASSERT_TRUE(importer.ImportSurface(ScriptedExporter::Id(ScriptedExporter::kPlane)).IsSuccess());
  EXPECT_FALSE(importer.GetSense());
  int tag = importer.GetTag();
  EXPECT_EQ(ZILKMILDeleteEntity(1, &tag), zilkmil::kResultOk);
}

// Tori the kernel holds in another form: a lemon (negative major radius in its data form) is the
// kernel torus of positive major radius with its tube mirrored; a major radius below 1e-8 is the
// sphere of the tube. Both keep the data form's points.
TEST_F(SurfaceImporter, LemonAndVanishingTorusKeepTheDataFormsPointsAndNormal) {
  const struct {
    const char* name;
    double major;
    int type;
    int kernelClass;
  } cases[] = {
      {"doughnut", 3.0, ZILKGeometryExporter::ZILKTorusDoughnut, zilkmil::kClassTorus},
      {"lemon", 1.0, ZILKGeometryExporter::ZILKTorusLemon, zilkmil::kClassTorus},
      {"vanishing", 5e-9, ZILKGeometryExporter::ZILKTorusDoughnut, zilkmil::kClassSphere},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    exporter_.major = c.major;
    exporter_.minor = 2.0;
    exporter_.toroidalType = c.type;
    ZILKGenericSurfaceImporter importer(&exporter_, true, Gk_Span());
    importer.SetMorph(ZILKMorph3D());
    ASSERT_TRUE(importer.ImportSurface(ScriptedExporter::Id(ScriptedExporter::kTorus)).IsSuccess());
    EXPECT_EQ(ClassOf(importer.GetTag()), c.kernelClass);
    const double R = c.type == ZILKGeometryExporter::ZILKTorusLemon ? -c.major : c.major;
    // (The lemon's data form turns R and X round.)
    const double X = c.type == ZILKGeometryExporter::ZILKTorusLemon ? -1.0 : 1.0;
    // centre (0.5, 0, 0) + (R + r cos b)(cos a X + sin a (N x X)) + r sin b N.
    auto form = [&](double a, double b) {
      const double w = R + 2.0 * std::cos(b);
      return ZILKPoint3D(0.5 + w * std::cos(a) * X, w * std::sin(a) * X, 2.0 * std::sin(b));
    };
    for (double a : {0.3, 2.0}) {
      for (double b : {-1.0, 0.4, 1.2}) {
        // The vanishing torus lies its 5e-9 major radius off the sphere.
        EXPECT_LT(KernelPointAt(importer, a, b).Distance(form(a, b)), 1e-8) << a << " " << b;
        // The source's normal is the data form's S_a x S_b (forward): the kernel's, with the
        // importer's sense, points the same way.
        const double h = 1e-6;
        ZILKPoint3D n =
            (form(a + h, b) - form(a - h, b)).VectorProduct(form(a, b + h) - form(a, b - h));
        n = n * (1.0 / n.Length());
        const ZILKPoint2D k = importer.GetParamMap().invert(ZILKPoint2D(a, b));
        ZILKMILVector p{}, kn{};
        ASSERT_EQ(ZILKMILSurfaceEvalWithNormal(importer.GetTag(), ZILKMILUVPoint{k.x(), k.y()}, 0,
                                               0, 0, &p, &kn),
                  zilkmil::kResultOk);
        const double dot = n.x() * kn.x + n.y() * kn.y + n.z() * kn.z;
        EXPECT_GT(importer.GetSense() ? dot : -dot, 0.999) << a << " " << b;
      }
    }
    int tag = importer.GetTag();
    EXPECT_EQ(ZILKMILDeleteEntity(1, &tag), zilkmil::kResultOk);
  }
}

// An offset the kernel refuses: at -5 units away its base is not it, and without a span to fit
// it over nothing is made and nothing is left; at 1e-9 the base itself is the offset.
TEST_F(SurfaceImporter, RefusedOffsetTakesItsBaseOnlyAtNoDistance) {
  for (double d : {-5.0, 5.0, 1e-9, -1e-9}) {
    SCOPED_TRACE(d);
    exporter_.distance = d;
    const zilktest::PartitionState before(partition_);
    zilkmil::test::InjectResult("ZILKMILCreateOffsetSurface", zilkmil::kResultBadArgument);
    ZILKGenericSurfaceImporter importer(&exporter_, true, Gk_Span());
    importer.SetMorph(ZILKMorph3D());
    const ZILPResult result =
        importer.ImportSurface(ScriptedExporter::Id(ScriptedExporter::kOffset));
    if (std::fabs(d) > 1e-8) {
      EXPECT_TRUE(result.IsFailure());
      EXPECT_EQ(importer.GetTag(), 0);
      EXPECT_TRUE(before.NothingLeftBehind()) << before.NewEntities() << " entities";
    } else {
      ASSERT_TRUE(result.IsSuccess());
      EXPECT_EQ(ClassOf(importer.GetTag()), zilkmil::kClassPlane);
      EXPECT_EQ(before.NewEntities(), 1);
      int tag = importer.GetTag();
      EXPECT_EQ(ZILKMILDeleteEntity(1, &tag), zilkmil::kResultOk);
    }
  }
}

// Refused at -5 with the face's span given, the offset is fitted by a B-spline over it: the base
// goes, the fitted surface lies the distance off the base.
TEST_F(SurfaceImporter, RefusedOffsetWithASpanIsFittedAndTheBaseGoes) {
  exporter_.distance = -5.0;
  const zilktest::PartitionState before(partition_);
  zilkmil::test::InjectResult("ZILKMILCreateOffsetSurface", zilkmil::kResultBadArgument);
  const Gk_Span span(Gk_Domain(0.0, 2.0), Gk_Domain(-1.0, 1.0));
  ZILKGenericSurfaceImporter importer(&exporter_, true, span);
  importer.SetMorph(ZILKMorph3D());
  ASSERT_TRUE(importer.ImportSurface(ScriptedExporter::Id(ScriptedExporter::kOffset)).IsSuccess());
  EXPECT_EQ(ClassOf(importer.GetTag()), zilkmil::kClassBSplineSurface);
  EXPECT_EQ(before.NewEntities(), 1);
  // The plane's point (1, 2, 3) + a y - b x moved 5 against its normal z.
  EXPECT_LT(KernelPointAt(importer, 1.0, 0.5).Distance(ZILKPoint3D(0.5, 3.0, -2.0)), 1e-5);
  int tag = importer.GetTag();
  EXPECT_EQ(ZILKMILDeleteEntity(1, &tag), zilkmil::kResultOk);
}

// Without an exporter, or with a kind the exporter cannot answer, nothing is made.
TEST_F(SurfaceImporter, NoExporterOrNoDataMakesNothing) {
  const zilktest::PartitionState before(partition_);
  ZILKGenericSurfaceImporter none;
  EXPECT_TRUE(none.ImportSurface(ScriptedExporter::Id(1)).IsFailure());
  EXPECT_EQ(none.GetTag(), 0);
  ZILKGeometryExporter silent;  // answers nothing
  ZILKGenericSurfaceImporter importer(&silent, true, Gk_Span());
  EXPECT_TRUE(importer.ImportSurface(ScriptedExporter::Id(1)).IsFailure());
  EXPECT_EQ(importer.GetTag(), 0);
  EXPECT_TRUE(before.NothingLeftBehind());
}

// The exporter's failure on a kind's data is the import's result; a parametrisation that cannot
// be turned back (no way to the surface's own parameters) makes nothing either.
TEST_F(SurfaceImporter, DataFailureAndSingularParametrisationMakeNothing) {
  const zilktest::PartitionState before(partition_);
  exporter_.planeData = zilk_result::kNotFound;
  ZILKGenericSurfaceImporter failing(&exporter_, true, Gk_Span());
  EXPECT_EQ(failing.ImportSurface(ScriptedExporter::Id(ScriptedExporter::kPlane)).Code(),
            zilk_result::kNotFound);
  EXPECT_EQ(failing.GetTag(), 0);
  exporter_.planeData = zilk_result::kSuccess;
  exporter_.map[0] = 1.0, exporter_.map[1] = 2.0, exporter_.map[3] = 0.5, exporter_.map[4] = 1.0;
  ZILKGenericSurfaceImporter singular(&exporter_, true, Gk_Span());
  EXPECT_TRUE(singular.ImportSurface(ScriptedExporter::Id(ScriptedExporter::kPlane)).IsFailure());
  EXPECT_EQ(singular.GetTag(), 0);
  EXPECT_TRUE(before.NothingLeftBehind());
}

// An importer whose morph was never set imports at the identity, not through a morph that
// shrinks everything to a point (whose plane map would divide by zero).
TEST_F(SurfaceImporter, UnsetMorphIsTheIdentity) {
  ZILKGenericSurfaceImporter importer;
  importer.SetExporter(&exporter_);
  importer.SetSense(true);
  ASSERT_TRUE(importer.ImportSurface(ScriptedExporter::Id(ScriptedExporter::kPlane)).IsSuccess());
  EXPECT_NEAR(importer.GetParamMap().uMap()[0], 1.0, 1e-15);
  EXPECT_LT(KernelPointAt(importer, 1.0, 1.0).Distance(ZILKPoint3D(0.0, 3.0, 3.0)), 1e-12);
  int tag = importer.GetTag();
  EXPECT_EQ(ZILKMILDeleteEntity(1, &tag), zilkmil::kResultOk);
}

}  // namespace
