// Straight 2D curves through a translation into the peer's .brep and STEP documents: the edges of
// a box's faces, plane or B-spline, whose 2D curves the connector hands over as B-splines, arrive
// in Open CASCADE as lines (as its own shapes hold them) and go into the STEP file as lines, on a
// valid shape with the box's faces and area.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Plane.hxx>
#include <STEPControl_Reader.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <string>

#include "gk/gk_optiondoc.h"
#include "peer_brep_translation.h"
#include "xgeneric/xgeneric_entrypoints.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkmil/zilkmil.h"
#include "zilkmil/zilkmil_brep.h"
#include "zilkpeer/zilk_peer_document.h"
#include "zilktest/engine_allocations.h"
#include "zilktest/file_test_support.h"

namespace {

// The part file is in metres, the peer's .brep in millimetres.
constexpr double kPlMetresToBRep = 1000.0;

double PlArea(const TopoDS_Shape& shape) {
  GProp_GProps props;
  BRepGProp::SurfaceProperties(shape, props);
  return props.Mass();
}

class PeerPCurveLines : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(ConnectorStartup(), 0);
    ASSERT_TRUE(ZILKPeerDocument::Register().IsSuccess());
  }
  static void TearDownTestSuite() { ConnectorShutdown(); }
  void TearDown() override {
    Gk_Option* analytic =
        Gk_OptionDoc::fetchOption(ZILKOptionName::XGeneric_PCurvesForAnalyticSurf);
    if (analytic != nullptr) analytic->ResetToDefault();
  }

  // The shape saved as a native part file; its path.
  std::string MakeNative(const TopoDS_Shape& shape) {
    const std::string brep = folder_.File("in.brep");
    EXPECT_TRUE(BRepTools::Write(shape, brep.c_str()));
    int body = 0;
    EXPECT_EQ(zilkmil::ImportBrepFile(brep.c_str(), &body), zilkmil::kResultOk);
    const std::string native = folder_.File("in.x_t");
    const std::u16string wide(native.begin(), native.end());
    ZILKMILFileSaveOpt options;
    EXPECT_EQ(ZILKMILSave(1, &body, wide.c_str(), &options), zilkmil::kResultOk);
    return native;
  }

  zilkmil::testing::TempFolder folder_;
};

// The faces of the shape, the uses of edges in them and how many of those have a line for 2D
// curve; every face on a surface of the kind asked for.
struct PlCounts {
  int faces = 0, uses = 0, lines = 0;
};
PlCounts PlCount(const TopoDS_Shape& shape, bool bsplineFaces) {
  PlCounts counts;
  for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next(), ++counts.faces) {
    const TopoDS_Face& face = TopoDS::Face(f.Current());
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    if (bsplineFaces) {
      EXPECT_FALSE(Handle(Geom_BSplineSurface)::DownCast(surface).IsNull());
    } else {
      EXPECT_FALSE(Handle(Geom_Plane)::DownCast(surface).IsNull());
    }
    for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next(), ++counts.uses) {
      double first = 0.0, last = 0.0;
      Handle(Geom2d_Curve) pcurve =
          BRep_Tool::CurveOnSurface(TopoDS::Edge(e.Current()), face, first, last);
      if (pcurve.IsNull()) continue;
      while (!Handle(Geom2d_TrimmedCurve)::DownCast(pcurve).IsNull())
        pcurve = Handle(Geom2d_TrimmedCurve)::DownCast(pcurve)->BasisCurve();
      if (!Handle(Geom2d_Line)::DownCast(pcurve).IsNull()) ++counts.lines;
    }
  }
  return counts;
}

TEST_F(PeerPCurveLines, StraightPCurvesOfABoxArriveAsLines) {
  struct Case {
    const char* name;
    bool bspline;          // the box's faces as B-spline surfaces
    bool analyticPCurves;  // the connector hands over 2D curves on planes too
  };
  const Case cases[] = {
      {"plane faces with their 2D curves handed over", false, true},
      {"B-spline faces", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Gk_Option* analytic =
        Gk_OptionDoc::fetchOption(ZILKOptionName::XGeneric_PCurvesForAnalyticSurf);
    ASSERT_NE(analytic, nullptr);
    ASSERT_TRUE(analytic->SetValue(c.analyticPCurves).IsSuccess());
    TopoDS_Shape box = BRepPrimAPI_MakeBox(0.1, 0.2, 0.3).Shape();
    if (c.bspline) box = BRepBuilderAPI_NurbsConvert(box).Shape();
    const std::string native = MakeNative(box);
    // The .brep holds the shape the peer built; the STEP file read back shows what was written.
    const TopoDS_Shape built = TranslateToPeerBRep(native, folder_.File("out.brep"));
    TopoDS_Shape written;
    {
      const zilktest::EngineAllocations step_allocations;
      const std::string step = folder_.File("out.step");
      ASSERT_TRUE(TranslateToPeer(native, ZILKPeerDocument::kStep, step));
      STEPControl_Reader reader;
      ASSERT_EQ(reader.ReadFile(step.c_str()), IFSelect_RetDone);
      ASSERT_GT(reader.TransferRoots(), 0);
      written = reader.OneShape();
    }
    for (const TopoDS_Shape& back : {built, written}) {
      ASSERT_FALSE(back.IsNull());
      EXPECT_TRUE(BRepCheck_Analyzer(back).IsValid());
      // Both in millimetres (the STEP reader converts the file's metres).
      const double scale = kPlMetresToBRep * kPlMetresToBRep;
      EXPECT_NEAR(PlArea(back), PlArea(box) * scale, 1e-9 * PlArea(box) * scale);
      const PlCounts counts = PlCount(back, c.bspline);
      EXPECT_EQ(counts.faces, 6);
      EXPECT_EQ(counts.uses, 24);
      EXPECT_EQ(counts.lines, counts.uses);
    }
  }
}

}  // namespace
