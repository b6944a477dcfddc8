// Cylinder and cone faces of both senses (and faces of other kinds whose frames turn their
// parameters against the exported data's) made native and translated by the connector into the
// peer's .brep document: each face comes back with the native face's normal, read by the peer
// from the surface's `forward` as the geometry exporter answers it.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <cmath>
#include <string>

#include "dravo/zilk_converter.h"
#include "dravo/zilk_translation.h"
#include "peer_brep_translation.h"
#include "xgeneric/xgeneric_entrypoints.h"
#include "zilkbase/zilk_file.h"
#include "zilkmil/zilkmil.h"
#include "zilkmil/zilkmil_brep.h"
#include "zilkpeer/zilk_peer_document.h"
#include "zilktest/file_test_support.h"

namespace {

// The part file is in metres, the peer's .brep in millimetres.
constexpr double kFsMetresToBRep = 1000.0;

enum class FsKind { kCylinder, kCone, kSphere, kTorus, kRevolved, kOffsetCylinder };

struct FsCase {
  const char* name;
  FsKind kind;
  bool reversed;
  bool leftHanded;  // the surface's frame, which turns its u the other way
};

// A piece of a surface of the kind on a frame off the origin, in the sense asked for.
TopoDS_Face FsFace(const FsCase& c) {
  gp_Ax3 frame(gp_Pnt(0.1, 0.2, 0.3), gp_Dir(0.0, 0.6, 0.8), gp_Dir(1.0, 0.0, 0.0));
  if (c.leftHanded) frame.YReverse();
  Handle(Geom_Surface) surface;
  double v0 = 0.0, v1 = 0.3;
  switch (c.kind) {
    case FsKind::kCylinder:
      surface = new Geom_CylindricalSurface(frame, 0.15);
      break;
    case FsKind::kCone:
      surface = new Geom_ConicalSurface(frame, 0.3, 0.2);
      break;
    case FsKind::kSphere:
      surface = new Geom_SphericalSurface(frame, 0.2);
      v0 = -0.8, v1 = 0.9;
      break;
    case FsKind::kTorus:
      surface = new Geom_ToroidalSurface(frame, 0.3, 0.1);
      v0 = 0.5, v1 = 2.5;
      break;
    case FsKind::kRevolved: {
      // A tilted segment turned about the frame's axis.
      const Handle(Geom_Curve) segment = new Geom_TrimmedCurve(
          new Geom_Line(gp_Pnt(0.3, 0.2, 0.3), gp_Dir(0.3, 0.48, 0.64)), 0.0, 0.3);
      surface = new Geom_SurfaceOfRevolution(segment, frame.Axis());
      v0 = 0.02, v1 = 0.28;
      break;
    }
    case FsKind::kOffsetCylinder:
      // Offset along the cylinder's own normal, outwards.
      surface = new Geom_OffsetSurface(new Geom_CylindricalSurface(frame, 0.15), 0.05);
      break;
  }
  const TopoDS_Face face = BRepBuilderAPI_MakeFace(surface, 0.2, 4.0, v0, v1, 1e-7).Face();
  return c.reversed ? TopoDS::Face(face.Reversed()) : face;
}

gp_Vec FsVec(const ZILKMILVector& v) {
  return gp_Vec(v.x, v.y, v.z);
}

class PeerFaceSense : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(ConnectorStartup(), 0);
    ASSERT_TRUE(ZILKPeerDocument::Register().IsSuccess());
  }
  static void TearDownTestSuite() { ConnectorShutdown(); }

  // The face as a one-face native part file; the kernel face's point and unit normal (its
  // surface's d/du x d/dv turned by its sense) at the middle of its span.
  std::string MakeNative(const TopoDS_Face& face, bool& forward, gp_Pnt& point, gp_Dir& normal) {
    const std::string brep = folder_.File("face.brep");
    EXPECT_TRUE(BRepTools::Write(face, brep.c_str()));
    int body = 0;
    EXPECT_EQ(zilkmil::ImportBrepFile(brep.c_str(), &body), zilkmil::kResultOk);
    int n = 0;
    int* faces = nullptr;
    EXPECT_EQ(ZILKMILBodyGetFaces(body, &n, &faces), zilkmil::kResultOk);
    EXPECT_EQ(n, 1);
    const int kernelFace = n > 0 ? faces[0] : 0;
    EXPECT_EQ(ZILKMILMemoryRelease(faces), zilkmil::kResultOk);
    int surface = 0;
    ZILKMILLogical sense = 1;
    EXPECT_EQ(ZILKMILFaceGetOrientedSurface(kernelFace, &surface, &sense), zilkmil::kResultOk);
    ZILKMILSpan span;
    EXPECT_EQ(ZILKMILFaceGetSpan(kernelFace, &span), zilkmil::kResultOk);
    const ZILKMILUVPoint middle{0.5 * (span.u_low + span.u_high), 0.5 * (span.v_low + span.v_high)};
    ZILKMILVector d[4];  // S, S_u, S_v, S_uv
    EXPECT_EQ(ZILKMILEvaluateSurface(surface, middle, 1, 1, 0, d), zilkmil::kResultOk);
    const gp_Vec n0 = FsVec(d[1]).Crossed(FsVec(d[2]));
    forward = sense != 0;
    point = gp_Pnt(d[0].x, d[0].y, d[0].z);
    normal = gp_Dir(forward ? n0 : -n0);
    const std::string native = folder_.File("face.x_t");
    const std::u16string wide(native.begin(), native.end());
    ZILKMILFileSaveOpt options;
    EXPECT_EQ(ZILKMILSave(1, &body, wide.c_str(), &options), zilkmil::kResultOk);
    return native;
  }

  // The native file translated into the peer's .brep and read back.
  TopoDS_Shape Translate(const std::string& native) {
    return TranslateToPeerBRep(native, folder_.File("out.brep"));
  }

  zilkmil::testing::TempFolder folder_;
};

TEST_F(PeerFaceSense, CylinderAndConeFacesKeepTheNativeNormalInBothSenses) {
  const FsCase cases[] = {
      {"cylinder", FsKind::kCylinder, false, false},
      {"reversed cylinder", FsKind::kCylinder, true, false},
      {"cone", FsKind::kCone, false, false},
      {"reversed cone", FsKind::kCone, true, false},
      {"cylinder on a left-handed frame", FsKind::kCylinder, false, true},
      {"reversed cone on a left-handed frame", FsKind::kCone, true, true},
      {"sphere on a left-handed frame", FsKind::kSphere, false, true},
      {"reversed torus on a left-handed frame", FsKind::kTorus, true, true},
      {"surface of revolution", FsKind::kRevolved, false, false},
      {"reversed surface of revolution", FsKind::kRevolved, true, false},
      {"offset cylinder", FsKind::kOffsetCylinder, false, false},
      {"reversed offset cylinder", FsKind::kOffsetCylinder, true, false},
  };
  bool senses[6][2] = {};  // the kernel face senses met, by kind
  for (const FsCase& c : cases) {
    SCOPED_TRACE(c.name);
    bool forward = true;
    gp_Pnt point;
    gp_Dir native(0.0, 0.0, 1.0);
    const std::string file = MakeNative(FsFace(c), forward, point, native);
    senses[static_cast<int>(c.kind)][forward ? 1 : 0] = true;
    const TopoDS_Shape back = Translate(file);
    TopExp_Explorer faces(back, TopAbs_FACE);
    ASSERT_TRUE(faces.More());
    const TopoDS_Face face = TopoDS::Face(faces.Current());
    const gp_Pnt at = point.XYZ() * kFsMetresToBRep;
    GeomAPI_ProjectPointOnSurf nearest(at, BRep_Tool::Surface(face));
    ASSERT_TRUE(nearest.IsDone());
    ASSERT_GT(nearest.NbPoints(), 0);
    EXPECT_LT(nearest.LowerDistance(), 1e-6 * kFsMetresToBRep);
    double u = 0.0, v = 0.0;
    nearest.LowerDistanceParameters(u, v);
    gp_Pnt on;
    gp_Vec peer;
    BRepGProp_Face(face).Normal(u, v, on, peer);  // the face's orientation taken in
    ASSERT_GT(peer.Magnitude(), 0.0);
    EXPECT_GT(gp_Dir(peer).Dot(native), 0.999);
  }
  // Cylinders and cones were met in both kernel face senses.
  for (FsKind kind : {FsKind::kCylinder, FsKind::kCone}) {
    EXPECT_TRUE(senses[static_cast<int>(kind)][0] && senses[static_cast<int>(kind)][1]);
  }
}

}  // namespace
