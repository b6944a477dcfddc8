// Faces on a torus whose tube crosses its axis (a screw's rounded head), written to STEP in metres
// and read back: the engine's writer approximates such a torus to its tolerance in the shape's unit
// (a tenth of a micrometre) unless the face comes to it on the exact surface of revolution of the
// torus's meridian circle. The area comes back as the face's own, the attributes put on the face
// follow it onto the face made, and a face on an ordinary torus goes out as a torus.
#include "peer_step_surfaces.h"

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Circle.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Interface_Static.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <cmath>
#include <string>

#include "peer_writers.h"
#include "peer_xcaf_fixture.h"

namespace {

struct StCase {
  const char* what;
  double major, minor;  // in metres
  const char* written;  // the engine type of the surface read back
};

// A screw head's radii (8.25 mm and 54.87 mm), and an ordinary torus's.
const StCase kStCases[] = {
    {"tube across the axis", 0.00825, 0.054873718663856, "Geom_SurfaceOfRevolution"},
    {"ordinary torus", 0.05, 0.01, "Geom_ToroidalSurface"},
};

double StArea(const TopoDS_Shape& shape) {
  GProp_GProps props;
  BRepGProp::SurfaceProperties(shape, props);
  return props.Mass();
}

TEST(PeerStepSurfaces, AFaceOnASpindleTorusGoesOutExact) {
  for (const StCase& c : kStCases) {
    SCOPED_TRACE(c.what);
    const Handle(Geom_ToroidalSurface) torus = new Geom_ToroidalSurface(
        gp_Ax3(gp_Pnt(-0.0179, -0.0008, -0.0463), -gp::DZ(), gp::DY()), c.major, c.minor);
    // A band of the tube's outer side, short of where it crosses the axis.
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(torus, 0.0, 1.4454, 4.3733, 4.5383, 1e-7);
    ZILKPeerShapes shapes;
    shapes.bodies.push_back(face);
    shapes.attributes.emplace_back();
    ZILKPeerAttributes red;
    red.hasColour = true;
    red.rgb[0] = 1.0;
    shapes.faceAttributes.push_back({{face, red}});
    shapes.sourceMetres = 1.0;

    // Made ready, the face lies on the surface written and has the torus's points.
    const ZILKPeerShapes ready = PeerStepReadyShapes(shapes);
    ASSERT_EQ(ready.bodies.size(), 1u);
    TopExp_Explorer made(ready.bodies.front(), TopAbs_FACE);
    ASSERT_TRUE(made.More());
    const TopoDS_Face readyFace = TopoDS::Face(made.Current());
    EXPECT_STREQ(BRep_Tool::Surface(readyFace)->DynamicType()->Name(), c.written);
    for (double u : {0.0, 0.7, 1.4454}) {
      for (double v : {4.3733, 4.45, 4.5383}) {
        EXPECT_LT(BRep_Tool::Surface(readyFace)->Value(u, v).Distance(torus->Value(u, v)), 1e-15)
            << u << " " << v;
      }
    }
    ASSERT_EQ(ready.faceAttributes.size(), 1u);
    ASSERT_EQ(ready.faceAttributes.front().size(), 1u);
    EXPECT_TRUE(ready.faceAttributes.front().front().first.IsSame(readyFace));
    // The source is left as it was.
    EXPECT_STREQ(BRep_Tool::Surface(face)->DynamicType()->Name(), "Geom_ToroidalSurface");

    // Written in metres and read back in millimetres.
    const peer_xcaf::StepAllocations allocations;
    const peer_xcaf::Folder folder;
    const std::string path = folder.File("torus.step");
    ASSERT_TRUE(PeerWriteStep(shapes, 1.0, path).IsSuccess());
    STEPCAFControl_Reader reader;
    ASSERT_EQ(reader.ReadFile(path.c_str()), IFSelect_RetDone);
    Handle(TDocStd_Document) document;
    XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", document);
    ASSERT_TRUE(reader.Transfer(document));
    const Handle(XCAFDoc_ShapeTool) tool = XCAFDoc_DocumentTool::ShapeTool(document->Main());
    TDF_LabelSequence free;
    tool->GetFreeShapes(free);
    ASSERT_EQ(free.Length(), 1);
    const TopoDS_Shape back = tool->GetShape(free.Value(1));
    TopExp_Explorer backFace(back, TopAbs_FACE);
    ASSERT_TRUE(backFace.More());
    EXPECT_STREQ(BRep_Tool::Surface(TopoDS::Face(backFace.Current()))->DynamicType()->Name(),
                 c.written);
    const double want = StArea(face) * 1e6;
    EXPECT_NEAR(StArea(back), want, 1e-9 * want);
    XCAFApp_Application::GetApplication()->Close(document);
  }
}

}  // namespace
