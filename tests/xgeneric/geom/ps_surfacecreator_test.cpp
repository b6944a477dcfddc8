// The surface creator: toolkit surfaces translated onto the faces of a real body (the 10 mm box)
// take the face's place, face the body's outside, and leave a body that passes the kernel's
// check; the session's check flags read as before, whether the attach worked or not.
#include "geom/ps_surfacecreator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "connector_fixture.h"
#include "geom_test_support.h"
#include "gk/gk_offsetsurface3def.h"
#include "gk/gk_plane3def.h"
#include "gk/gk_surface3.h"
#include "gk/gk_surfaces3.h"
#include "gk/gk_sweptsurface3def.h"
#include "gk/zilkcurve3d.h"
#include "gk/zilkcurves3d.h"
#include "gk/zilklinedef.h"
#include "zilkmil/zilkmil_brep.h"

namespace {

// A kernel plane's frame in toolkit points.
struct Frame {
  ZILKPoint3D origin, x, y, n;
};

ZILKPoint3D P(const ZILKMILVector& v) {
  return ZILKPoint3D(v.x, v.y, v.z);
}

// Knots of the plane's own parameter (length from the origin) over [-20, 20].
Gk_Partition Linear() {
  const double knots[2] = {-20.0, 20.0};
  const int mults[2] = {2, 2};
  return Gk_Partition(1, knots, 2, mults, 2, false);
}

// Toolkit surfaces that hold a face's plane and whose own normal is the plane's normal.
struct CreatorCase {
  const char* name;
  std::function<Gk_BaseSurface3Handle(const Frame&)> make;
};

const CreatorCase kCases[] = {
    {"plane",
     [](const Frame& f) { return new Gk_PlaneSurface3(Gk_Plane3Def(f.origin, f.x, f.y)); }},
    {"swept line",
     [](const Frame& f) {
       const ZILKBaseCurve3DHandle line =
           new ZILKLine3D(ZILKLineDef3D(f.origin, f.x), Gk_Domain(-30.0, 30.0));
       return new Gk_SweptSurface3(Gk_SweptSurface3Def(ZILKCurve3D::Create(line), f.y));
     }},
    {"offset of a parallel plane",
     [](const Frame& f) {
       const Gk_BaseSurface3Handle below =
           new Gk_PlaneSurface3(Gk_Plane3Def(f.origin - f.n * 2.0, f.x, f.y));
       return new Gk_OffsetSurface3(Gk_OffsetSurface3Def(below, 2.0));
     }},
    {"bilinear B-spline",
     [](const Frame& f) {
       ZILKPolygonNetWeight3D net(2, 2);
       for (int i = 0; i < 2; ++i)
         for (int j = 0; j < 2; ++j)
           net.at(i, j) = ZILKWeightPoint3D(
               f.origin + f.x * (40.0 * i - 20.0) + f.y * (40.0 * j - 20.0), 1.0, true);
       return new Gk_BSSurface3(ZILKBSplineNetDef3D(Linear(), Linear(), net, false, false));
     }},
};

class SurfaceCreator : public ConnectorSession {
 protected:
  void SetUp() override {
    ConnectorSession::SetUp();
    ASSERT_EQ(zilkmil::ImportBrepFile(geom_test::ModelPath("box10.brep").c_str(), &body_),
              zilkmil::kResultOk);
    faces_ = geom_test::Tags(ZILKMILBodyGetFaces, body_);
    ASSERT_EQ(faces_.size(), 6u);
    for (int face : faces_) {
      bool sense = true;
      frames_.push_back(PlaneFrame(face, sense));
      senses_.push_back(sense);
    }
  }
  void TearDown() override {
    if (body_ != 0) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &body_);
    ConnectorSession::TearDown();
  }
  // The frame of the face's plane as the box has it, and the face's sense.
  Frame OutsideFrame(int face, bool& sense) {
    for (size_t i = 0; i < faces_.size(); ++i) {
      if (faces_[i] == face) {
        sense = senses_[i];
        return frames_[i];
      }
    }
    ADD_FAILURE() << "no face " << face;
    return Frame();
  }
  static Frame PlaneFrame(int face, bool& sense) {
    int surface = 0;
    ZILKMILLogical s = 1;
    EXPECT_EQ(ZILKMILFaceGetOrientedSurface(face, &surface, &s), zilkmil::kResultOk);
    ZILKMILPlaneDef plane;
    EXPECT_EQ(ZILKMILGetPlane(surface, &plane), zilkmil::kResultOk);
    sense = s != 0;
    Frame f;
    f.origin = P(plane.basis.location);
    f.n = P(plane.basis.axis);
    f.x = P(plane.basis.ref_direction);
    f.y = f.n.VectorProduct(f.x);
    return f;
  }
  int Faults() {
    ZILKMILBodyCheckOpt options;
    int n = 0;
    ZILKMILCheckError* faults = nullptr;
    EXPECT_EQ(ZILKMILCheckBody(body_, &options, &n, &faults), zilkmil::kResultOk);
    if (faults != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, faults);
    return faults != nullptr ? n : 0;
  }
  int body_ = 0;
  std::vector<int> faces_;
  std::vector<Frame> frames_;
  std::vector<bool> senses_;
};

// Each kind of surface goes onto every face of the box; the face then lies on the new surface,
// its normal (surface normal by face sense) is the outward normal it had, and the body checks.
TEST_F(SurfaceCreator, TranslatedSurfacesTakeTheFacesOfABox) {
  for (const CreatorCase& c : kCases) {
    for (int face : faces_) {
      SCOPED_TRACE(std::string(c.name) + ", face " + std::to_string(face));
      bool sense = true;
      const Frame frame = OutsideFrame(face, sense);
      const ZILKPoint3D outside = sense ? frame.n : -frame.n;
      int old = 0;
      ZILKMILLogical s = 1;
      ASSERT_EQ(ZILKMILFaceGetOrientedSurface(face, &old, &s), zilkmil::kResultOk);
      // The toolkit surface runs the face's way: its normal is the outside.
      const Gk_Surface3Handle toolkit = Gk_Surface3::Create(c.make(frame), sense);
      Ps_SurfaceCreator creator(face, ZILKMorph3D());
      EXPECT_FALSE(creator.IsAttached());
      toolkit->traverse(&creator);
      ASSERT_NE(creator.GetSurface(), 0);
      EXPECT_TRUE(creator.IsAttached());
      int now = 0;
      ASSERT_EQ(ZILKMILFaceGetOrientedSurface(face, &now, &s), zilkmil::kResultOk);
      EXPECT_EQ(now, creator.GetSurface());
      ZILKMILUVPoint uv;
      ASSERT_EQ(ZILKMILInvertOnSurface(now,
                                       static_cast<ZILKMILVector>(ZILKMILVector{
                                           frame.origin.x(), frame.origin.y(), frame.origin.z()}),
                                       &uv),
                zilkmil::kResultOk);
      ZILKMILVector point, normal;
      ASSERT_EQ(ZILKMILSurfaceEvalWithNormal(now, uv, 0, 0, 0, &point, &normal),
                zilkmil::kResultOk);
      EXPECT_LT(geom_test::Distance(point, frame.origin), 1e-9);
      ZILKPoint3D faceNormal = P(normal);
      if (s == 0) faceNormal = -faceNormal;
      EXPECT_LT(faceNormal.Distance(outside), 1e-9);
      EXPECT_EQ(Faults(), 0);
      PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &old);
    }
  }
}

// Traversed with the toolkit surface reversed, the plane goes on with the other sense byte.
TEST_F(SurfaceCreator, AReversedTraversalAttachesTheOtherSense) {
  bool sense = true;
  const int face = faces_.front();
  const Frame frame = OutsideFrame(face, sense);
  ZILKMILLogical senses[2] = {0, 0};
  for (int k = 0; k < 2; ++k) {
    const Gk_Surface3Handle toolkit =
        Gk_Surface3::Create(kCases[0].make(frame), k == 0 ? sense : !sense);
    Ps_SurfaceCreator creator(face, ZILKMorph3D());
    toolkit->traverse(&creator);
    ASSERT_TRUE(creator.IsAttached());
    int now = 0;
    ASSERT_EQ(ZILKMILFaceGetOrientedSurface(face, &now, &senses[k]), zilkmil::kResultOk);
  }
  EXPECT_NE(senses[0], senses[1]);
}

// The continuity and self-intersection check flags read as before the attach, in both states,
// after an attach that worked and after one that failed (no surface made, a dead face).
TEST_F(SurfaceCreator, CheckFlagsAreRestoredAfterTheAttach) {
  bool sense = true;
  const Frame frame = OutsideFrame(faces_.front(), sense);
  const Gk_Surface3Handle toolkit = Gk_Surface3::Create(kCases[0].make(frame), sense);
  const ZILKMILLogical continuity = ZILKMILSessionIsContinuityCheckEnabled();
  const ZILKMILLogical crossing = ZILKMILSessionIsSelf_X_CheckEnabled();
  for (ZILKMILLogical flag : {0, 1}) {
    for (int face : {faces_.front(), 987654}) {
      SCOPED_TRACE(std::to_string(flag) + ", face " + std::to_string(face));
      ZILKMILSessionSetContinuityCheckFlag(flag);
      ZILKMILSessionSetSelf_X_CheckFlag(flag);
      Ps_SurfaceCreator creator(face, ZILKMorph3D());
      toolkit->traverse(&creator);
      EXPECT_EQ(creator.IsAttached(), face != 987654);
      if (face == 987654 && creator.GetSurface() != 0) {
        const int made = creator.GetSurface();
        PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &made);
      }
      EXPECT_EQ(ZILKMILSessionIsContinuityCheckEnabled(), flag);
      EXPECT_EQ(ZILKMILSessionIsSelf_X_CheckEnabled(), flag);
    }
  }
  ZILKMILSessionSetContinuityCheckFlag(continuity);
  ZILKMILSessionSetSelf_X_CheckFlag(crossing);
  // Nothing made: nothing attached, and the face keeps its surface.
  Ps_SurfaceCreator creator(faces_.front(), ZILKMorph3D());
  int before = 0, after = 0;
  ZILKMILLogical s = 1;
  ASSERT_EQ(ZILKMILFaceGetOrientedSurface(faces_.front(), &before, &s), zilkmil::kResultOk);
  creator.AttachSurface(0);
  EXPECT_FALSE(creator.IsAttached());
  ASSERT_EQ(ZILKMILFaceGetOrientedSurface(faces_.front(), &after, &s), zilkmil::kResultOk);
  EXPECT_EQ(after, before);
}

}  // namespace
