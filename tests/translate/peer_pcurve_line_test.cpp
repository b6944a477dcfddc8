// Straight 2D curves through a translation into the peer's .brep: the edges of a box's faces, plane
// or B-spline, whose 2D curves the connector hands over as B-splines, arrive in Open CASCADE as
// lines (as its own shapes hold them, and as its STEP writer writes them cheaply), on a valid
// shape with the box's faces and area.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Plane.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <string>

#include "dravo/zilk_converter.h"
#include "dravo/zilk_translation.h"
#include "gk/gk_optiondoc.h"
#include "xgeneric/xgeneric_entrypoints.h"
#include "zilkbase/zilk_file.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkmil/zilkmil.h"
#include "zilkmil/zilkmil_brep.h"
#include "zilkpeer/zilk_peer_document.h"
#include "zilktest/file_test_support.h"

namespace {

// The part file is in metres, the peer's .brep in millimetres.
constexpr double kPlMetresToBRep = 1000.0;

double PlArea(const TopoDS_Shape& shape) {
  GProp_GProps props;
  BRepGProp::SurfaceProperties(shape, props);
  return props.Mass();
}

ZILKFileHandle PlFile(const std::string& path) {
  return ZILKFileHandle(new ZILKFile(ZILKFilePath(path.c_str())));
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

  // The shape as a native part file, translated into the peer's .brep and read back.
  TopoDS_Shape RoundTrip(const TopoDS_Shape& shape) {
    const std::string brep = folder_.File("in.brep");
    EXPECT_TRUE(BRepTools::Write(shape, brep.c_str()));
    int body = 0;
    EXPECT_EQ(zilkmil::ImportBrepFile(brep.c_str(), &body), zilkmil::kResultOk);
    const std::string native = folder_.File("in.x_t");
    const std::u16string wide(native.begin(), native.end());
    ZILKMILFileSaveOpt options;
    EXPECT_EQ(ZILKMILSave(1, &body, wide.c_str(), &options), zilkmil::kResultOk);
    const std::string out = folder_.File("out.brep");
    ZILKDocument* made = nullptr;
    EXPECT_EQ(CreateSourceDocument(&made), 0);
    if (made == nullptr) return TopoDS_Shape();
    ZILKDocumentHandle source(made);
    ZILKConverter converter;
    EXPECT_TRUE(source->SetFileHandle(PlFile(native)).IsSuccess());
    EXPECT_TRUE(source->DoLoadHeader().IsSuccess());
    EXPECT_TRUE(source->DoLoad().IsSuccess());
    ZILKDocumentHandle target(new ZILKPeerDocument(false, true, ZILKPeerDocument::kBRep));
    EXPECT_TRUE(target->SetFileHandle(PlFile(out)).IsSuccess());
    EXPECT_TRUE(ZILKTranslation::Run(&converter, source, target).IsSuccess());
    TopoDS_Shape back;
    BRep_Builder builder;
    EXPECT_TRUE(BRepTools::Read(back, out.c_str(), builder));
    return back;
  }

  zilkmil::testing::TempFolder folder_;
};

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
    const TopoDS_Shape back = RoundTrip(box);
    ASSERT_FALSE(back.IsNull());
    EXPECT_TRUE(BRepCheck_Analyzer(back).IsValid());
    const double scale = kPlMetresToBRep * kPlMetresToBRep;
    EXPECT_NEAR(PlArea(back), PlArea(box) * scale, 1e-9 * PlArea(box) * scale);
    int faces = 0, lines = 0, uses = 0;
    for (TopExp_Explorer f(back, TopAbs_FACE); f.More(); f.Next(), ++faces) {
      const TopoDS_Face& face = TopoDS::Face(f.Current());
      const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
      // The faces came through as the kind they were.
      if (c.bspline) {
        EXPECT_FALSE(Handle(Geom_BSplineSurface)::DownCast(surface).IsNull());
      } else {
        EXPECT_FALSE(Handle(Geom_Plane)::DownCast(surface).IsNull());
      }
      for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next(), ++uses) {
        double first = 0.0, last = 0.0;
        Handle(Geom2d_Curve) pcurve =
            BRep_Tool::CurveOnSurface(TopoDS::Edge(e.Current()), face, first, last);
        ASSERT_FALSE(pcurve.IsNull());
        while (!Handle(Geom2d_TrimmedCurve)::DownCast(pcurve).IsNull())
          pcurve = Handle(Geom2d_TrimmedCurve)::DownCast(pcurve)->BasisCurve();
        if (!Handle(Geom2d_Line)::DownCast(pcurve).IsNull()) ++lines;
      }
    }
    EXPECT_EQ(faces, 6);
    EXPECT_EQ(uses, 24);
    EXPECT_EQ(lines, uses);
  }
}

}  // namespace
