// Face surfaces of real models and of faces made in code for every kind, read through the peer
// connector's exporters and imported: at a 5 x 5 grid over each face's span the kernel surface,
// reached through the importer's map, has the source surface's point (as the exporter's answers
// rebuild it) and, with the importer's sense, the face's normal; under the identity and a 0.001
// unit morph, on faces of both senses. After every import the partition holds the surface and
// what it is built on, nothing else.
#include <gtest/gtest.h>
#include <unistd.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "ProtectedInterfaces/ps_selfintersectioncheckguard.h"
#include "connector_fixture.h"
#include "dravo/zilk_geometry_exporter.h"
#include "gk/gk_bsplnetdiscutil.h"
#include "representation/entities/zilkgenericsurfaceimporter.h"
#include "zilkbase/zilk_file.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil_testing/test_hooks.h"
#include "zilkpeer/zilk_peer_brep_exporter.h"
#include "zilkpeer/zilk_peer_document.h"
#include "zilktest/brep_walk.h"
#include "zilktest/engine_allocations.h"
#include "zilktest/partition_state.h"

namespace {

// Points agree within this part of the model's size.
constexpr double kRelativeAgreement = 1e-9;
// Unit normals point the same way when their dot product is above this.
constexpr double kSameWay = 0.999;

struct SourceFace {
  ZILKIdentifier surface;
  bool orientation = true;
  double u[2] = {0.0, 0.0}, v[2] = {0.0, 0.0};
  int kind = 0;
};

// Every face of every body, with its surface, orientation, span and kind.
std::vector<SourceFace> FacesOf(ZILKBRepExporter& x, ZILKGeometryExporter& g) {
  std::vector<SourceFace> out;
  auto shell = [&](const ZILKIdentifier& s) {
    int n = 0;
    EXPECT_TRUE(x.GetNumberOfFacesFromShell(s, n).IsSuccess());
    for (int i = 0; i < n; ++i) {
      ZILKIdentifier face;
      SourceFace f;
      EXPECT_TRUE(x.GetFaceFromShellAt(s, i, face).IsSuccess());
      EXPECT_TRUE(x.GetFaceSurface(face, f.surface).IsSuccess());
      EXPECT_TRUE(x.GetFaceSurfaceOrientation(face, f.orientation).IsSuccess());
      EXPECT_TRUE(x.GetFaceSpan(face, f.u, f.v).IsSuccess());
      EXPECT_TRUE(g.GetSurfaceType(f.surface, f.kind).IsSuccess());
      out.push_back(f);
    }
  };
  int bodies = 0;
  EXPECT_TRUE(x.GetNumberOfBodies(bodies).IsSuccess());
  for (int b = 0; b < bodies; ++b) {
    ZILKIdentifier body;
    int lumps = 0, shells = 0;
    EXPECT_TRUE(x.GetBodyAt(b, body).IsSuccess());
    EXPECT_TRUE(x.GetNumberOfLumpsFromBody(body, lumps).IsSuccess());
    for (int l = 0; l < lumps; ++l) {
      ZILKIdentifier lump;
      int volumes = 0;
      EXPECT_TRUE(x.GetLumpFromBodyAt(body, l, lump).IsSuccess());
      EXPECT_TRUE(x.GetNumberOfVolumesFromLump(lump, volumes).IsSuccess());
      for (int v = 0; v < volumes; ++v) {
        ZILKIdentifier volume, s;
        int count = 0;
        EXPECT_TRUE(x.GetVolumeFromLumpAt(lump, v, volume).IsSuccess());
        EXPECT_TRUE(x.GetNumberOfShellsFromVolume(volume, count).IsSuccess());
        for (int i = 0; i < count; ++i) {
          EXPECT_TRUE(x.GetShellFromVolumeAt(volume, i, s).IsSuccess());
          shell(s);
        }
      }
    }
    EXPECT_TRUE(x.GetNumberOfShellsFromBody(body, shells).IsSuccess());
    for (int i = 0; i < shells; ++i) {
      ZILKIdentifier s;
      EXPECT_TRUE(x.GetShellFromBodyAt(body, i, s).IsSuccess());
      shell(s);
    }
  }
  return out;
}

// The surfaces a kernel surface is built on (its offset base, its profile and what that is
// trimmed from), nearest first.
std::vector<int> BuiltOn(int surface) {
  std::vector<int> out;
  int c = 0;
  EXPECT_EQ(ZILKMILEntityGetClass(surface, &c), zilkmil::kResultOk);
  int curve = 0;
  if (c == zilkmil::kClassOffsetSurface) {
    ZILKMILOffsetSurfaceDef def;
    EXPECT_EQ(ZILKMILGetOffsetSurface(surface, &def), zilkmil::kResultOk);
    out.push_back(def.base_surface);
    for (int t : BuiltOn(def.base_surface)) out.push_back(t);
    return out;
  }
  if (c == zilkmil::kClassSweptSurface) {
    ZILKMILSweptSurfaceDef def;
    EXPECT_EQ(ZILKMILGetSweptSurface(surface, &def), zilkmil::kResultOk);
    curve = def.profile;
  } else if (c == zilkmil::kClassSpunSurface) {
    ZILKMILSpunSurfaceDef def;
    EXPECT_EQ(ZILKMILGetSpunSurface(surface, &def), zilkmil::kResultOk);
    curve = def.profile;
  }
  while (curve != 0) {
    out.push_back(curve);
    int cc = 0;
    EXPECT_EQ(ZILKMILEntityGetClass(curve, &cc), zilkmil::kResultOk);
    if (cc != zilkmil::kClassTrimmedCurve) break;
    ZILKMILTrimCurveDef trim;
    EXPECT_EQ(ZILKMILGetTrimCurveData(curve, &trim), zilkmil::kResultOk);
    curve = trim.basis_curve;
  }
  return out;
}

// How far the G1 repair of the import may move a B-spline surface (source units): the largest
// control-point move of the smoothing of its net; 0 for other kinds.
double G1RepairMove(ZILKGeometryExporter& g, const ZILKIdentifier& surface, int kind) {
  if (kind >= 1 && kind <= 9 && kind != ZILKGeometryExporter::ZILKSurfaceBSpline) return 0.0;
  int ud = 0, vd = 0, rows = 0, perRow = 0, nu = 0, nv = 0, uc = 0, vc = 0;
  double *points = nullptr, *weights = nullptr, *uk = nullptr, *vk = nullptr;
  int *um = nullptr, *vm = nullptr;
  if (g.GetNurbsSurfaceData(surface, ud, vd, rows, perRow, points, weights, nu, uk, um, nv, vk, vm,
                            uc, vc)
          .IsFailure())
    return 0.0;
  ZILKPolygonNetWeight3D poles(rows, perRow);
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < perRow; ++j) {
      const int k = i * perRow + j;
      poles.at(i, j) =
          ZILKWeightPoint3D(brep_walk::ToPoint(points + 3 * k), weights ? weights[k] : 1.0, true);
    }
  }
  ZILKBSplineNetDef3D net(brep_walk::Knots(ud, uk, um, nu), brep_walk::Knots(vd, vk, vm, nv), poles,
                          uc == ZILKGeometryExporter::ZILKClosurePeriodic,
                          vc == ZILKGeometryExporter::ZILKClosurePeriodic);
  EXPECT_TRUE(g.DeleteNurbsSurfaceData(points, weights, uk, um, vk, vm).IsSuccess());
  Gk_BSplNetDiscUtil smoothing(net, Gk_Def::FuzzPos);
  smoothing.makeG1();
  return smoothing.maxMove();
}

ZILKPoint3D ToPoint(const ZILKMILVector& v) {
  return ZILKPoint3D(v.x, v.y, v.z);
}

// What a sweep over faces found: the failures, each named once with a count.
struct Findings {
  std::map<std::string, int> failures;
  int faces = 0, checked = 0;
  void Add(const std::string& what) { ++failures[what]; }
  std::string Report() const {
    std::ostringstream s;
    for (const auto& [what, n] : failures) s << "\n  " << n << " x " << what;
    return s.str();
  }
};

std::string KindName(int kind) {
  static const char* const names[] = {"?",     "plane",    "cylinder", "cone",  "sphere",
                                      "torus", "B-spline", "spun",     "swept", "offset"};
  return kind >= 1 && kind <= 9 ? names[kind] : "B-spline (kind " + std::to_string(kind) + ")";
}

class SurfaceImportRoundTrip : public ConnectorSession {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(ZILKPeerDocument::Register().IsSuccess()); }

  // Imports every face's surface under both morphs and both face senses and checks it.
  void Sweep(const std::string& path, const char* kind, Findings& found) {
    ZILKDocumentHandle document(new ZILKPeerDocument(true, false, kind));
    {
      // The engine's readers keep their controllers for the process.
      const zilktest::EngineAllocations engine;
      ASSERT_TRUE(
          document->DoLoad(ZILKFileHandle(new ZILKFile(ZILKFilePath(path.c_str())))).IsSuccess());
    }
    ZILKPeerBRepExporter x(static_cast<ZILKPeerDocument*>(document.Get()));
    ZILKGeometryExporter* g = nullptr;
    ASSERT_TRUE(x.GetGeometryExporter(g).IsSuccess());
    ASSERT_NE(g, nullptr);
    const std::vector<SourceFace> faces = FacesOf(x, *g);
    ASSERT_FALSE(faces.empty());
    // The model's size: the diagonal of the box of every sampled point.
    double low[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, high[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (const SourceFace& f : faces) {
      ZILPResult read;
      const brep_walk::SurfaceForm at = brep_walk::ReadSurface(*g, f.surface, read);
      for (int i = 0; i <= 4; ++i) {
        for (int j = 0; j <= 4; ++j) {
          const ZILKPoint3D p = at(Grid(f.u, i), Grid(f.v, j));
          for (int k = 0; k < 3; ++k)
            low[k] = std::min(low[k], p[k]), high[k] = std::max(high[k], p[k]);
        }
      }
    }
    const double size = std::sqrt((high[0] - low[0]) * (high[0] - low[0]) +
                                  (high[1] - low[1]) * (high[1] - low[1]) +
                                  (high[2] - low[2]) * (high[2] - low[2]));
    for (const SourceFace& f : faces) {
      ++found.faces;
      for (double scale : {1.0, 0.001}) {
        for (bool faceSense : {f.orientation, !f.orientation}) {
          // The G1 repair moves a net with tangent breaks on purpose, by at most its largest
          // control-point move.
          const double repair = G1RepairMove(*g, f.surface, f.kind);
          Check(*g, f, scale, faceSense,
                (kRelativeAgreement * std::max(size, 1.0) + repair) * scale, found);
        }
      }
    }
  }

  static double Grid(const double* range, int i) {
    return range[0] + (range[1] - range[0]) * i / 4.0;
  }

  void Check(ZILKGeometryExporter& g, const SourceFace& f, double scale, bool faceSense,
             double tolerance, Findings& found) {
    const std::string what = KindName(f.kind) + (scale == 1.0 ? "" : ", 0.001 morph");
    // As the topology route imports them: without the kernel's continuity and self-intersection
    // checks, so that nets with G1 breaks are made and then repaired.
    const Ps_ContinuityCheckGuard continuity(false);
    const Ps_SelfIntersectionCheckGuard selfIntersection(false);
    const zilktest::PartitionState before(partition_);
    ZILKGenericSurfaceImporter importer(
        &g, faceSense, Gk_Span(Gk_Domain(f.u[0], f.u[1]), Gk_Domain(f.v[0], f.v[1])));
    importer.SetMorph(ZILKMorph3D(scale));
    const ZILPResult result = importer.ImportSurface(f.surface);
    int tag = importer.GetTag();
    if (result.IsFailure() || tag == 0) {
      found.Add(what + ": not imported");
      if (!before.NothingLeftBehind()) found.Add(what + ": failure left entities behind");
      return;
    }
    const std::vector<int> bases = BuiltOn(tag);
    if (before.NewEntities() != 1 + static_cast<long>(bases.size()))
      found.Add(what + ": entities left besides the surface and its bases");
    if (before.NewAllocations() != 0) found.Add(what + ": kernel arrays left");
    ZILPResult read;
    const brep_walk::SurfaceData data = brep_walk::ReadSurfaceData(g, f.surface, read);
    double m[6] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0};
    bool forward = true;
    EXPECT_TRUE(g.GetSurfaceParameterization(f.surface, m, forward).IsSuccess());
    const Gk_BiLinMap map = importer.GetParamMap();
    for (int i = 0; i <= 4; ++i) {
      for (int j = 0; j <= 4; ++j) {
        const double u = Grid(f.u, i), v = Grid(f.v, j);
        const double a = m[0] * u + m[1] * v + m[2], b = m[3] * u + m[4] * v + m[5];
        const ZILKPoint3D source = data.at(a, b) * scale;
        const ZILKPoint2D k = map.invert(ZILKPoint2D(u, v));
        ZILKMILVector point{}, normal{};
        if (ZILKMILSurfaceEvalWithNormal(tag, ZILKMILUVPoint{k.x(), k.y()}, 0, 0, 0, &point,
                                         &normal) != zilkmil::kResultOk) {
          // A pole or apex has no normal: the point alone is checked there.
          ZILKMILVector only{};
          if (ZILKMILEvaluateSurface(tag, ZILKMILUVPoint{k.x(), k.y()}, 0, 0, 0, &only) !=
              zilkmil::kResultOk) {
            // A face whose boundary the source laid on its surface continued past the surface's
            // box spans points beyond it: none of them the imported surface's to have.
            ZILKMILSpan own;
            if (ZILKMILSurfaceGetSpan(tag, &own) == zilkmil::kResultOk &&
                (k.x() < own.u_low || k.x() > own.u_high || k.y() < own.v_low ||
                 k.y() > own.v_high))
              continue;
            found.Add(what + ": kernel surface not evaluated");
            continue;
          }
          ++found.checked;
          if (ToPoint(only).Distance(source) > tolerance) found.Add(what + ": point off");
          continue;
        }
        ++found.checked;
        if (ToPoint(point).Distance(source) > tolerance) {
          found.Add(what + ": point off");
          continue;
        }
        // The source's normal: S_u x S_v by differences taken inside the face (its span's
        // edges may lie on a tangent break), which is det(map) times the data form's
        // S_a x S_b; turned by forward, then by the face. Where it is not defined (a pole), the
        // point alone is checked.
        auto at = [&](double uu, double vv) {
          return data.at(m[0] * uu + m[1] * vv + m[2], m[3] * uu + m[4] * vv + m[5]);
        };
        const double hu = 1e-6 * (f.u[1] - f.u[0]) * (i == 4 ? -1.0 : 1.0);
        const double hv = 1e-6 * (f.v[1] - f.v[0]) * (j == 4 ? -1.0 : 1.0);
        const ZILKPoint3D su = (at(u + hu, v) - at(u, v)) * (1.0 / hu);
        const ZILKPoint3D sv = (at(u, v + hv) - at(u, v)) * (1.0 / hv);
        ZILKPoint3D n = su.VectorProduct(sv);
        // At a pole (a row gathered into a point) the normal turns with the way it is left.
        const double slow = std::min(su.Length(), sv.Length());
        const double fast = std::max(su.Length(), sv.Length());
        if (!(slow > 1e-4 * fast) || !(n.Length() > 1e-3 * su.Length() * sv.Length())) continue;
        n = n * (1.0 / n.Length());
        if (m[0] * m[4] - m[1] * m[3] < 0.0) n = -n;
        if (data.forward != faceSense) n = -n;
        ZILKPoint3D kn = ToPoint(normal);
        if (!importer.GetSense()) kn = -kn;
        if (n * kn < kSameWay) found.Add(what + ": normal not the face's");
      }
    }
    EXPECT_EQ(ZILKMILDeleteEntity(1, &tag), zilkmil::kResultOk);
    for (int base : bases) EXPECT_EQ(ZILKMILDeleteEntity(1, &base), zilkmil::kResultOk);
  }
};

struct CorpusFile {
  const char* path;
  const char* kind;
};

const CorpusFile kCorpus[] = {
    {"occ/Bottom.brep", ZILKPeerDocument::kBRep},   {"occ/Motor-c.brep", ZILKPeerDocument::kBRep},
    {"occ/wing.brep", ZILKPeerDocument::kBRep},     {"occ/shell1.brep", ZILKPeerDocument::kBRep},
    {"step/screw.step", ZILKPeerDocument::kStep},   {"step/linkrods.step", ZILKPeerDocument::kStep},
    {"iges/bearing.iges", ZILKPeerDocument::kIges}, {"iges/hammer.iges", ZILKPeerDocument::kIges},
};

TEST_F(SurfaceImportRoundTrip, SampleModelFaceSurfacesComeBackWithTheirPointsAndNormals) {
  for (const CorpusFile& file : kCorpus) {
    SCOPED_TRACE(file.path);
    Findings found;
    Sweep(std::string("/usr/share/opencascade/data/") + file.path, file.kind, found);
    EXPECT_GT(found.checked, 0);
    EXPECT_TRUE(found.failures.empty()) << found.faces << " faces:" << found.Report();
  }
}

// ---- Faces made in code -----------------------------------------------------------------------

gp_Ax3 Frame() {
  return gp_Ax3(gp_Pnt(1.0, -2.0, 0.5), gp_Dir(0.0, 0.6, 0.8), gp_Dir(1.0, 0.0, 0.0));
}

gp_Ax3 LeftHanded() {
  gp_Ax3 frame = Frame();
  frame.YReverse();
  return frame;
}

Handle(Geom_BSplineCurve) Profile() {
  TColgp_Array1OfPnt poles(1, 4);
  poles(1) = gp_Pnt(3.0, 0.0, 0.0);
  poles(2) = gp_Pnt(4.0, 0.0, 1.0);
  poles(3) = gp_Pnt(3.5, 0.0, 2.0);
  poles(4) = gp_Pnt(4.5, 0.0, 3.0);
  TColStd_Array1OfReal knots(1, 2);
  knots(1) = 0.0, knots(2) = 1.0;
  TColStd_Array1OfInteger mults(1, 2);
  mults(1) = 4, mults(2) = 4;
  return new Geom_BSplineCurve(poles, knots, mults, 3);
}

// A bicubic patch whose first row of control points gathers into one point: a collapsed row.
Handle(Geom_BSplineSurface) CollapsedPatch() {
  TColgp_Array2OfPnt poles(1, 4, 1, 4);
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= 4; ++j) {
      const double r = i == 1 ? 0.0 : i;
      const double angle = 1.2 * (j - 1) / 3.0;
      poles(i, j) = gp_Pnt(r * std::cos(angle), r * std::sin(angle), 3.0 - 0.3 * i * i);
    }
  }
  TColStd_Array1OfReal knots(1, 2);
  knots(1) = 0.0, knots(2) = 1.0;
  TColStd_Array1OfInteger mults(1, 2);
  mults(1) = 4, mults(2) = 4;
  return new Geom_BSplineSurface(poles, knots, knots, mults, mults, 3, 3);
}

struct MadeFace {
  const char* name;
  Handle(Geom_Surface) surface;
  double u0, u1, v0, v1;
};

std::vector<MadeFace> MadeFaces() {
  const Handle(Geom_Surface) sphere = new Geom_SphericalSurface(Frame(), 2.0);
  // A rational B-spline: a piece of the sphere converted.
  const Handle(Geom_Surface) rational = GeomConvert::SurfaceToBSplineSurface(
      new Geom_RectangularTrimmedSurface(sphere, 0.2, 1.4, -0.6, 0.7));
  return {
      {"sphere", sphere, 0.3, 2.5, -1.2, 1.0},
      {"ring torus", new Geom_ToroidalSurface(Frame(), 3.0, 1.0), 0.2, 4.0, -2.0, 2.5},
      {"cone", new Geom_ConicalSurface(Frame(), 0.4, 1.5), 0.5, 5.0, -0.5, 2.0},
      {"cone opening against its axis", new Geom_ConicalSurface(Frame(), -0.4, 1.5), 0.5, 5.0, -0.5,
       2.0},
      {"cylinder on a left-handed frame", new Geom_CylindricalSurface(LeftHanded(), 1.2), 0.5, 5.0,
       -1.0, 2.0},
      // The part of a self-crossing torus (major radius below the minor) inside the axis.
      {"lemon torus", new Geom_ToroidalSurface(Frame(), 1.0, 2.0), 0.2, 4.0, 2.3, 3.9},
      {"offset", new Geom_OffsetSurface(new Geom_CylindricalSurface(Frame(), 1.5), 0.25), 0.2, 5.5,
       -1.0, 2.0},
      {"rational B-spline", rational, 0.3, 1.3, -0.5, 0.6},
      {"collapsed row", CollapsedPatch(), 0.0, 1.0, 0.0, 1.0},
  };
}

// Faces built on other geometry: they need the curve importer for their profiles.
std::vector<MadeFace> ProfileFaces() {
  return {
      {"extrusion", new Geom_SurfaceOfLinearExtrusion(Profile(), gp_Dir(0.2, 1.0, 0.1)), 0.1, 0.9,
       -1.0, 2.0},
      {"revolution", new Geom_SurfaceOfRevolution(Profile(), Frame().Axis()), 0.2, 5.0, 0.1, 0.9},
      // Profiles the kernel runs in parameters of their own: a circle off the origin's angle,
      // a line by length.
      {"extruded circle",
       new Geom_SurfaceOfLinearExtrusion(
           new Geom_Circle(gp_Ax2(gp_Pnt(0.5, 0.2, 0.0), gp_Dir(0.0, 0.0, 1.0)), 1.5),
           gp_Dir(0.3, 0.1, 1.0)),
       0.4, 2.8, -1.0, 2.5},
      {"spun line",
       new Geom_SurfaceOfRevolution(new Geom_Line(gp_Pnt(2.0, 0.5, 0.0), gp_Dir(0.3, 0.2, 0.9)),
                                    Frame().Axis()),
       0.3, 4.5, 0.5, 3.0},
  };
}

// A degree-2 profile in a plane through the frame's axis, along it by 2 t and off it by
// lift + 4 (t - 0.25)(0.75 - t): with lift 0 it meets the axis at t = 0.25 and 0.75.
Handle(Geom_BSplineCurve) AxisProfile(double lift) {
  const gp_Ax3 frame = Frame();
  const gp_Vec along(frame.Direction()), off(frame.XDirection());
  const double lifts[3] = {lift - 0.75, lift + 1.25, lift - 0.75};
  TColgp_Array1OfPnt poles(1, 3);
  for (int i = 0; i < 3; ++i)
    poles(i + 1) = frame.Location().Translated(along * (1.0 * i) + off * lifts[i]);
  TColStd_Array1OfReal knots(1, 2);
  knots(1) = 0.0, knots(2) = 1.0;
  TColStd_Array1OfInteger mults(1, 2);
  mults(1) = 3, mults(2) = 3;
  return new Geom_BSplineCurve(poles, knots, mults, 2);
}

class MadeFaceRoundTrip : public SurfaceImportRoundTrip {
 protected:
  void TearDown() override {
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    SurfaceImportRoundTrip::TearDown();
  }

  // The faces, each of both senses, in one .brep; swept as a model.
  void SweepFaces(const std::vector<MadeFace>& faces) {
    Findings found;
    WriteAndSweep(faces, found);
    EXPECT_TRUE(found.failures.empty()) << found.Report();
  }

  void WriteAndSweep(const std::vector<MadeFace>& faces, Findings& found) {
    folder_ = std::filesystem::temp_directory_path() /
              ("zilk_surface_import_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    const std::string path = (folder_ / "faces.brep").string();
    BRep_Builder builder;
    TopoDS_Compound all;
    builder.MakeCompound(all);
    for (const MadeFace& f : faces) {
      const TopoDS_Face face = BRepBuilderAPI_MakeFace(f.surface, f.u0, f.u1, f.v0, f.v1, 1e-7);
      builder.Add(all, face);
      builder.Add(all, TopoDS::Face(face.Reversed()));
    }
    ASSERT_TRUE(BRepTools::Write(all, path.c_str()));
    Sweep(path, ZILKPeerDocument::kBRep, found);
    EXPECT_EQ(found.faces, 2 * static_cast<int>(faces.size()));
  }

  std::filesystem::path folder_;
};

TEST_F(MadeFaceRoundTrip, FacesOfEveryKindComeBackWithTheirPointsAndNormals) {
  SweepFaces(MadeFaces());
}

TEST_F(MadeFaceRoundTrip, SweptAndSpunFacesComeBackWithTheirPointsAndNormals) {
  SweepFaces(ProfileFaces());
}

// A spun surface the kernel refuses (scripted) is made by spinning its profile between its two
// crossings with the axis, about the reversed axis: the same points and face normals.
TEST_F(MadeFaceRoundTrip, RefusedSpunSurfaceSpinsTheProfileBetweenItsAxisCrossings) {
  // Two faces, both senses, two morphs.
  zilkmil::test::InjectResult("ZILKMILCreateSpunSurface", zilkmil::kResultBadArgument, 8);
  // A half circle about a point of the axis, in a plane through it: a sphere.
  const gp_Ax3 frame = Frame();
  const Handle(Geom_Curve) arc =
      new Geom_Circle(gp_Ax2(frame.Location(), frame.YDirection(), frame.Direction()), 1.5);
  SweepFaces({{"spun between crossings", new Geom_SurfaceOfRevolution(arc, frame.Axis()), 0.3, 5.0,
               0.0, M_PI}});
  zilkmil::test::ClearInjections();
}

// Refused, a profile that never meets the axis leaves nothing to spin: no surface, and nothing
// left behind.
TEST_F(MadeFaceRoundTrip, RefusedSpunSurfaceWhoseProfileMissesTheAxisMakesNothing) {
  zilkmil::test::InjectResult("ZILKMILCreateSpunSurface", zilkmil::kResultBadArgument, 8);
  Findings found;
  WriteAndSweep(
      {{"spun off the axis", new Geom_SurfaceOfRevolution(AxisProfile(1.0), Frame().Axis()), 0.3,
        5.0, 0.25, 0.75}},
      found);
  zilkmil::test::ClearInjections();
  const std::map<std::string, int> expected = {{"spun: not imported", 4},
                                               {"spun, 0.001 morph: not imported", 4}};
  EXPECT_EQ(found.failures, expected) << found.Report();
}

}  // namespace

// ---- Periodic B-spline surfaces --------------------------------------------------------------

// B-spline surfaces periodic in u, as a STEP reader makes closed nets: each control point once
// over the knots of one period. A bicubic net round an axis (twelve control points on a wobbling
// ring per row, two rows along it), smooth at its seam; and a rational cylinder made periodic,
// whose seam is a knot of the degree's multiplicity (a C0 knot on a smooth surface, as on
// Bottom's rims).
Handle(Geom_BSplineSurface) PeriodicNet(bool seamOfDegree) {
  if (seamOfDegree) {
    const Handle(Geom_BSplineSurface) cylinder =
        GeomConvert::SurfaceToBSplineSurface(new Geom_RectangularTrimmedSurface(
            new Geom_CylindricalSurface(Frame(), 1.5), 0.0, 2.0 * M_PI, -1.0, 2.0));
    cylinder->SetUPeriodic();
    return cylinder;
  }
  const int perPeriod = 12;
  TColgp_Array2OfPnt poles(1, perPeriod, 1, 2);
  for (int i = 1; i <= perPeriod; ++i) {
    const double angle = 2.0 * M_PI * (i - 1) / perPeriod;
    const double r = 2.0 + 0.3 * std::cos(3.0 * angle);
    for (int j = 1; j <= 2; ++j)
      poles(i, j) = gp_Pnt(r * std::cos(angle) + 0.5, r * std::sin(angle) - 1.0, 1.5 * j);
  }
  TColStd_Array1OfReal uKnots(1, perPeriod + 1);
  TColStd_Array1OfInteger uMults(1, perPeriod + 1);
  for (int k = 1; k <= perPeriod + 1; ++k) uKnots(k) = 0.25 + 1.5 * (k - 1), uMults(k) = 1;
  TColStd_Array1OfReal vKnots(1, 2);
  TColStd_Array1OfInteger vMults(1, 2);
  vKnots(1) = 0.0, vKnots(2) = 2.0;
  vMults(1) = 2, vMults(2) = 2;
  return new Geom_BSplineSurface(poles, uKnots, vKnots, uMults, vMults, 3, 1, true, false);
}

// The peer exporter hands such a net out as it holds it (each control point once, the knots of
// one period): the import makes the surface, and the kernel surface has the source's points over
// the whole face, under the identity and a 0.001 unit morph, on faces of both senses.
TEST_F(MadeFaceRoundTrip, PeriodicBSplineFacesComeBackWithTheirPoints) {
  for (bool seamOfDegree : {false, true}) {
    SCOPED_TRACE(seamOfDegree ? "seam knot of the degree's multiplicity" : "smooth seam");
    const Handle(Geom_BSplineSurface) source = PeriodicNet(seamOfDegree);
    ASSERT_TRUE(source->IsUPeriodic());
    double u0 = 0.0, u1 = 0.0, v0 = 0.0, v1 = 0.0;
    source->Bounds(u0, u1, v0, v1);
    folder_ = std::filesystem::temp_directory_path() /
              ("zilk_periodic_import_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    const std::string path = (folder_ / "periodic.brep").string();
    BRep_Builder builder;
    TopoDS_Compound all;
    builder.MakeCompound(all);
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(source, u0, u1, v0, v1, 1e-7);
    builder.Add(all, face);
    builder.Add(all, TopoDS::Face(face.Reversed()));
    ASSERT_TRUE(BRepTools::Write(all, path.c_str()));
    ZILKDocumentHandle document(new ZILKPeerDocument(true, false, ZILKPeerDocument::kBRep));
    {
      const zilktest::EngineAllocations engine;
      ASSERT_TRUE(
          document->DoLoad(ZILKFileHandle(new ZILKFile(ZILKFilePath(path.c_str())))).IsSuccess());
    }
    ZILKPeerBRepExporter x(static_cast<ZILKPeerDocument*>(document.Get()));
    ZILKGeometryExporter* g = nullptr;
    ASSERT_TRUE(x.GetGeometryExporter(g).IsSuccess());
    ASSERT_NE(g, nullptr);
    const std::vector<SourceFace> faces = FacesOf(x, *g);
    ASSERT_EQ(faces.size(), 2u);
    for (const SourceFace& f : faces) {
      ASSERT_EQ(f.kind, ZILKGeometryExporter::ZILKSurfaceBSpline);
      for (double scale : {1.0, 0.001}) {
        const Ps_ContinuityCheckGuard continuity(false);
        const Ps_SelfIntersectionCheckGuard selfIntersection(false);
        ZILKGenericSurfaceImporter importer(
            g, f.orientation, Gk_Span(Gk_Domain(f.u[0], f.u[1]), Gk_Domain(f.v[0], f.v[1])));
        importer.SetMorph(ZILKMorph3D(scale));
        const ZILPResult result = importer.ImportSurface(f.surface);
        int tag = importer.GetTag();
        ASSERT_TRUE(result.IsSuccess());
        ASSERT_NE(tag, 0) << "no kernel surface for the periodic net";
        const Gk_BiLinMap map = importer.GetParamMap();
        int checked = 0;
        for (int i = 0; i <= 8; ++i) {
          for (int j = 0; j <= 4; ++j) {
            const double u = f.u[0] + (f.u[1] - f.u[0]) * i / 8.0;
            const double v = f.v[0] + (f.v[1] - f.v[0]) * j / 4.0;
            const ZILKPoint2D k = map.invert(ZILKPoint2D(u, v));
            ZILKMILVector at{};
            ASSERT_EQ(ZILKMILEvaluateSurface(tag, ZILKMILUVPoint{k.x(), k.y()}, 0, 0, 0, &at),
                      zilkmil::kResultOk);
            const gp_Pnt p = source->Value(u, v);
            EXPECT_LT(ToPoint(at).Distance(ZILKPoint3D(p.X(), p.Y(), p.Z()) * scale), 1e-9)
                << "at (" << u << ", " << v << "), morph " << scale;
            ++checked;
          }
        }
        EXPECT_EQ(checked, 45);
        for (int base : BuiltOn(tag)) EXPECT_EQ(ZILKMILDeleteEntity(1, &base), zilkmil::kResultOk);
        EXPECT_EQ(ZILKMILDeleteEntity(1, &tag), zilkmil::kResultOk);
      }
    }
  }
}
