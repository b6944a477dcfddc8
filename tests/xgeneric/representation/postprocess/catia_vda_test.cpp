// The CATIA V4, CATIA V5 and VDA body branches of the post-processing on bodies made in code: a
// looping wire cut at its crossing, a zigzag split into its edges, a wire cut at its tangent
// breaks, a box taken apart into sheets over the trim route, sliver sheets and a sheet with a
// sliver face. The pieces check clean (the kernel's check and the engine's analyzer), keep the
// length, area and attributes of what they replace, and the document lists exactly the bodies the
// partition holds: nothing split or deleted is left behind, nothing made is left loose.
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepTools.hxx>
#include <TopoDS_Shape.hxx>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gp_Pln.hxx>
#include <gp_Vec.hxx>
#include <map>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_errmgr.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/testshapes.h"
#include "tplgy/testsolids.h"
#include "tplgy/topology_fixture.h"
#include "util/attributes/ps_attribtransfer.h"
#include "xgeneric/zilkgenericpostprocessutils.h"
#include "zilkbase/zilk_error.h"
#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkbase/zilk_translate_event.h"
#include "zilkmil/zilkmil_session.h"
#include "zilktest/body_pieces.h"
#include "zilktest/heal_damage.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/kernel_script.h"
#include "zilktest/partition_state.h"
#include "zilktest/wire_bodies.h"

namespace {

using zilkmil::testing::V;

// A cubic from (0,0,0) to (3,0,0) through a loop that crosses itself at (1.5, 2, 0).
int CvLoopingWire() {
  const int curve =
      zilktest::BSplineCurve(3, {0, 0, 0, 4, 4, 0, -1, 4, 0, 3, 0, 0}, {0, 0, 0, 0, 1, 1, 1, 1});
  return zilktest::UncheckedWire({curve}, {{0.0, 1.0}});
}

// A zigzag of quadratic pieces over (0, 3) whose tangent turns at 1 and 2: one edge.
int CvKinkedWire() {
  const int curve = zilktest::BSplineCurve(
      2, {0, 0, 0, 0.5, 0.5, 0, 1, 0, 0, 1.5, 0.5, 0, 2, 0, 0, 2.5, 0.5, 0, 3, 0, 0},
      {0, 0, 0, 1, 1, 2, 2, 3, 3, 3});
  return zilktest::UncheckedWire({curve}, {{0.0, 3.0}});
}

// A minimum body: one vertex at the point.
int CvPointBody(ZILKMILVector at) {
  int body = 0;
  EXPECT_EQ(ZILKMILCreatePointMinimumBody(testbody::Point(at), &body), zilkmil::kResultOk);
  return body;
}

// A sheet of copies of the first n faces of a box of side 2 about the centre (the box deleted).
int CvBoxSheet(int n, ZILKMILVector centre) {
  int box = testbody::MakeBox(2.0, centre);
  EXPECT_NE(box, 0);
  const std::vector<int> faces = zilktest::FacesOfBody(box);
  int sheet = 0;
  EXPECT_EQ(ZILKMILFaceMakeSheetBody(n, faces.data(), &sheet), zilkmil::kResultOk);
  EXPECT_EQ(ZILKMILDeleteEntity(1, &box), zilkmil::kResultOk);
  return sheet;
}

// The shape made by the engine, read into the kernel.
int CvImport(const TopoDS_Shape& shape) {
  const std::string path = testsolid::ScratchPath("postprocess", ".brep");
  EXPECT_TRUE(BRepTools::Write(shape, path.c_str()));
  int body = 0;
  EXPECT_EQ(zilkmil::ImportBrepFile(path.c_str(), &body), zilkmil::kResultOk);
  std::remove(path.c_str());
  return body;
}

// A plane face of length 1 and the given width made by the engine: at a width of 1e-7 its short
// edges are shorter than their tolerance, and the kernel's check says so.
int CvEngineStrip(double width) {
  return CvImport(BRepBuilderAPI_MakeFace(gp_Pln(), 0.0, 1.0, 0.0, width).Shape());
}

// The side of a unit box whose vertical edge at x = 1, y = 1 is cut by a chamfer `chamfer` wide:
// an open tube of five plane faces, one of them a sliver.
int CvChamferedTube(double chamfer) {
  BRepBuilderAPI_MakePolygon polygon;
  polygon.Add(gp_Pnt(0, 0, 0));
  polygon.Add(gp_Pnt(1, 0, 0));
  polygon.Add(gp_Pnt(1, 1 - chamfer, 0));
  polygon.Add(gp_Pnt(1 - chamfer, 1, 0));
  polygon.Add(gp_Pnt(0, 1, 0));
  polygon.Close();
  return CvImport(BRepPrimAPI_MakePrism(polygon.Wire(), gp_Vec(0, 0, 1)).Shape());
}

double CvWireLength(const std::vector<int>& bodies) {
  double total = 0.0;
  for (const int body : bodies) total += zilktest::WireLength(body);
  return total;
}

// The kernel's check and the engine's analyzer both pass the body.
void CvExpectSound(int body) {
  EXPECT_EQ(testbody::CheckFaults(body), 0) << "body " << body;
  const TopoDS_Shape shape = zilktest::KernelBodyShape(body);
  ASSERT_FALSE(shape.IsNull()) << "body " << body;
  EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid()) << "body " << body;
}

void CvName(int entity, const char* name) {
  ASSERT_TRUE(Ps_AttribTransfer::SetAttName(entity, ZILKString(name)));
}

void CvExpectNamed(int entity, const char* name) {
  ZILKString found;
  EXPECT_TRUE(Ps_AttribTransfer::GetAttName(entity, found)) << "entity " << entity;
  EXPECT_TRUE(found == ZILKString(name)) << "entity " << entity;
}

int CvFirstFault(int body) {
  const std::vector<ZILKMILCheckError> faults = zilkmil::testing::CheckRecords(body);
  return faults.empty() ? 0 : faults[0].code;
}

bool CvHas(const std::vector<int>& tags, int tag) {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// A kernel call that fails: once `passed` calls of it have run as usual, the next one answers a
// failure.
struct CvFailure {
  const char* name;
  const char* function;
  int passed;
};

class BodyBranch : public TopologySession {
 protected:
  BodyBranch()
      : subscription_(ZILKEventBus::GetEventBus(), [this](const ZILKEvent& e) {
          if (dynamic_cast<const ZILKStartTranslateRepairEvent*>(&e) != nullptr) ++repairEvents_;
        }) {}

  void SetUp() override {
    TopologySession::SetUp();
    // Curves that cross themselves or turn sharply are made with the checks off.
    ZILKMILSessionSetSelf_X_CheckFlag(0);
    ZILKMILSessionSetContinuityCheckFlag(0);
  }

  void List(const std::vector<int>& bodies) {
    for (const int body : bodies) ASSERT_TRUE(document_.AddEntity(body));
  }
  std::vector<int> Listed() const {
    std::vector<int> tags;
    for (Ps_BodyTag* body : document_.GetSolids()) tags.push_back(Ps_TagValue(body));
    return tags;
  }
  // The document lists each body of the partition once, and nothing else.
  void ExpectListIsPartition() {
    const std::vector<int> listed = Listed();
    EXPECT_EQ(zilktest::Sorted(listed), PartitionBodies()) << "a body left loose or lost";
  }
  static void SetOption(const wchar_t* key, bool on) {
    Gk_Option* option = Gk_OptionDoc::fetchOption(key);
    ASSERT_NE(option, nullptr);
    ASSERT_TRUE(option->SetValue(on).IsSuccess());
  }
  static void TrimRoute() {
    SetOption(ZILKOptionName::XGeneric_Import_Mode_Solid_Tplgy, false);
    SetOption(ZILKOptionName::XGeneric_Import_Mode_Solid_Tplgy_false_Trim, true);
  }

  Ps_DocumentTag document_{false, true};
  int repairEvents_ = 0;
  ZILKEventSubscription subscription_;
};

// ---- Null document ----------------------------------------------------------------------------

TEST_F(BodyBranch, NullDocumentIsNoWork) {
  const int wire = CvLoopingWire();
  TrimRoute();
  EXPECT_EQ(ZILKGenericPostprocessUtils::PostProcessCatiaV4Brep(nullptr).Code(), 0u);
  EXPECT_EQ(ZILKGenericPostprocessUtils::PostProcessCatiaV5Brep(nullptr).Code(), 0u);
  EXPECT_EQ(ZILKGenericPostprocessUtils::PostProcessVdaBrep(nullptr).Code(), 0u);
  EXPECT_EQ(repairEvents_, 0);
  EXPECT_EQ(PartitionBodies(), std::vector<int>{wire});
}

// ---- CATIA V4 ---------------------------------------------------------------------------------

// The looping wire is cut where it crosses itself: its pieces take its place at its position, each
// sound and named as it was, their length the wire's but for the gap at the cut. The other bodies
// stay as they were.
TEST_F(BodyBranch, CatiaV4CutsAWireAtItsCrossing) {
  const int straight = zilktest::Polyline({V(0, 0, 5), V(1, 0, 5)});
  const int looping = CvLoopingWire();
  const int sheet = CvBoxSheet(3, V(10, 0, 0));
  ASSERT_EQ(CvFirstFault(looping), zilkmil::kFaultGeomSelfIntersects);
  CvName(looping, "lasso");
  const double length = CvWireLength(std::vector<int>{looping});
  const double area = zilktest::AreaOfBodies({sheet});
  List({straight, looping, sheet});

  EXPECT_EQ(ZILKGenericPostprocessUtils::PostProcessCatiaV4Brep(&document_).Code(), 0u);

  const std::vector<int> listed = Listed();
  ASSERT_EQ(listed.size(), 4u);
  EXPECT_EQ(listed.front(), straight);
  EXPECT_EQ(listed.back(), sheet);
  const std::vector<int> pieces(listed.begin() + 1, listed.end() - 1);
  for (const int piece : pieces) {
    EXPECT_EQ(testbody::BodyType(piece), zilkmil::kBodyTypeWire);
    CvExpectSound(piece);
    CvExpectNamed(piece, "lasso");
  }
  EXPECT_FALSE(zilkmil::testing::Alive(looping));
  EXPECT_LT(CvWireLength(pieces), length);
  EXPECT_GT(CvWireLength(pieces), length - 1e-2);
  EXPECT_NEAR(zilktest::AreaOfBodies({sheet}), area, 1e-9);
  EXPECT_EQ(zilktest::FacesOfBody(sheet).size(), 3u);
  // The split body fires no event; the two others do.
  EXPECT_EQ(repairEvents_, 2);
  ExpectListIsPartition();
}

// Pieces that cannot be made, or that would be worse than the wire, are given up: the wire stays
// as it was and nothing is left loose.
TEST_F(BodyBranch, CatiaV4KeepsTheWireWhenItsPiecesAreGivenUp) {
  const CvFailure cases[] = {
      {"no B-spline of a piece", "ZILKMILGetBSplineOfCurve", 0},
      {"the wire cannot be deleted", "ZILKMILDeleteEntity", 0},
  };
  for (const CvFailure& c : cases) {
    SCOPED_TRACE(c.name);
    document_.EmptyBodyVector();
    const int looping = CvLoopingWire();
    const double length = CvWireLength(std::vector<int>{looping});
    List({looping});
    {
      zilktest::KernelScript script;
      script.AnswerAfter(c.function, c.passed, zilkmil::kResultFailure, 1);
      EXPECT_EQ(ZILKGenericPostprocessUtils::PostProcessCatiaV4Brep(&document_).Code(), 0u);
    }
    EXPECT_EQ(Listed(), std::vector<int>{looping});
    EXPECT_NEAR(CvWireLength(std::vector<int>{looping}), length, 1e-12);
    EXPECT_EQ(CvFirstFault(looping), zilkmil::kFaultGeomSelfIntersects);
    ExpectListIsPartition();
    int tag = looping;
    ASSERT_EQ(ZILKMILDeleteEntity(1, &tag), zilkmil::kResultOk);
  }
}

// ---- CATIA V5 ---------------------------------------------------------------------------------

// Over the topology route only rubber faces go; over the trim route a sheet of three faces becomes
// three sheets of the same area whose faces keep their attributes, while wires, point bodies and a
// body of faces and a wire stay whole, and no sheet made of the mixed body is left.
TEST_F(BodyBranch, CatiaV5TakesBodiesApartOnlyOverTheTrimRoute) {
  for (const bool trim : {false, true}) {
    SCOPED_TRACE(trim ? "trim route" : "topology route");
    if (trim) TrimRoute();
    document_.EmptyBodyVector();
    const int sheet = CvBoxSheet(3, V(0, 0, 0));
    const std::vector<int> sheetFaces = zilktest::FacesOfBody(sheet);
    CvName(sheetFaces[1], "middle");
    CvName(sheet, "three");
    const double area = zilktest::AreaOfBodies({sheet});
    const int wire = zilktest::Polyline({V(0, 0, 5), V(1, 0, 5), V(1, 1, 5)});
    const int point = CvPointBody(V(0, 0, 7));
    // A sheet of two faces, one of them without a surface.
    const int rubber = CvBoxSheet(2, V(20, 0, 0));
    ASSERT_EQ(ZILKMILTplgyDeleteGeom(zilktest::FacesOfBody(rubber)[1]), zilkmil::kResultOk);
    // A face and a wire in one body.
    const int mixed = CvBoxSheet(1, V(10, 0, 0));
    const int mixedWire = zilktest::Polyline({V(10, 0, 5), V(11, 0, 5)});
    ASSERT_EQ(
        ZILKMILRegionCombineBodies(zilktest::PiecesQuery(ZILKMILBodyGetLumps, mixed)[0], mixedWire),
        zilkmil::kResultOk);
    ASSERT_EQ(testbody::BodyType(mixed), zilkmil::kBodyTypeGeneral);
    ASSERT_EQ(testbody::BodyType(point), zilkmil::kBodyTypeMinimum);
    List({sheet, wire, point, rubber, mixed});

    EXPECT_EQ(ZILKGenericPostprocessUtils::PostProcessCatiaV5Brep(&document_).Code(), 0u);

    EXPECT_EQ(repairEvents_, 5);
    repairEvents_ = 0;
    const std::vector<int> listed = Listed();
    if (!trim) {
      EXPECT_EQ(listed, (std::vector<int>{sheet, wire, point, rubber, mixed}));
      EXPECT_EQ(zilktest::FacesOfBody(sheet).size(), 3u);
      EXPECT_EQ(zilktest::FacesOfBody(rubber).size(), 1u) << "the rubber face was not deleted";
    } else {
      // The three faces of the sheet and the face left of the rubber sheet become sheets, listed
      // first in that order; the bodies kept follow.
      ASSERT_EQ(listed.size(), 7u);
      EXPECT_FALSE(zilkmil::testing::Alive(sheet));
      EXPECT_FALSE(zilkmil::testing::Alive(rubber));
      const std::vector<int> sheets(listed.begin(), listed.begin() + 4);
      EXPECT_EQ(std::vector<int>(listed.begin() + 4, listed.end()),
                (std::vector<int>{wire, point, mixed}));
      for (const int made : sheets) {
        EXPECT_EQ(zilktest::FacesOfBody(made).size(), 1u);
        CvExpectSound(made);
      }
      EXPECT_NEAR(zilktest::AreaOfBodies({sheets[0], sheets[1], sheets[2]}), area, 1e-9 * area);
      CvExpectNamed(zilktest::FacesOfBody(sheets[1])[0], "middle");
      for (int k = 0; k < 3; ++k) CvExpectNamed(sheets[k], "three");
    }
    EXPECT_EQ(testbody::BodyType(mixed), zilkmil::kBodyTypeGeneral);
    EXPECT_EQ(zilktest::FacesOfBody(mixed).size(), 1u);
    EXPECT_EQ(zilktest::EdgesOfBody(mixed).size(), 5u);
    EXPECT_EQ(testbody::BodyType(point), zilkmil::kBodyTypeMinimum);
    EXPECT_EQ(zilktest::EdgesOfBody(wire).size(), 2u);
    ExpectListIsPartition();
    std::vector<int> all = PartitionBodies();
    ASSERT_EQ(ZILKMILDeleteEntity(static_cast<int>(all.size()), all.data()), zilkmil::kResultOk);
  }
}

// A body whose every face cannot become a sheet, or that cannot be deleted once they have, stays
// whole, and the sheets made of it go.
TEST_F(BodyBranch, CatiaV5KeepsABodyThatCannotBeTakenApartWhole) {
  const CvFailure cases[] = {
      {"the second sheet fails", "ZILKMILFaceMakeSheetBody", 1},
      {"the first sheet fails", "ZILKMILFaceMakeSheetBody", 0},
      {"the body cannot be deleted", "ZILKMILDeleteEntity", 0},
  };
  TrimRoute();
  for (const CvFailure& c : cases) {
    SCOPED_TRACE(c.name);
    document_.EmptyBodyVector();
    const int sheet = CvBoxSheet(3, V(0, 0, 0));
    const double area = zilktest::AreaOfBodies({sheet});
    List({sheet});
    {
      zilktest::KernelScript script;
      script.AnswerAfter(c.function, c.passed, zilkmil::kResultFailure, 1);
      EXPECT_EQ(ZILKGenericPostprocessUtils::PostProcessCatiaV5Brep(&document_).Code(), 0u);
    }
    EXPECT_EQ(Listed(), std::vector<int>{sheet});
    EXPECT_EQ(zilktest::FacesOfBody(sheet).size(), 3u);
    EXPECT_NEAR(zilktest::AreaOfBodies({sheet}), area, 1e-9 * area);
    ExpectListIsPartition();
    int tag = sheet;
    ASSERT_EQ(ZILKMILDeleteEntity(1, &tag), zilkmil::kResultOk);
  }
}

// ---- VDA --------------------------------------------------------------------------------------

// A sliver sheet goes, a sheet with a sliver face loses it, a zigzag wire comes apart into its
// edges, a wire is cut at its tangent breaks; a clean sheet and a clean wire stay as they were.
TEST_F(BodyBranch, VdaRepairsSheetsAndWires) {
  const int clean = CvBoxSheet(1, V(0, 0, 10));
  const double cleanArea = zilktest::AreaOfBodies({clean});
  const int sliver = CvEngineStrip(1e-7);
  // A sliver too, but one the check finds nothing wrong with: it stays.
  const int unconfirmed = CvEngineStrip(1e-6);
  const int tube = CvChamferedTube(1e-6);
  const double tubeArea = zilktest::AreaOfBodies({tube});
  const int zigzag = zilktest::Polyline({V(0, 0, 0), V(2, 2, 0), V(2, 0, 0), V(0, 2, 0)});
  const double zigzagLength = CvWireLength(std::vector<int>{zigzag});
  CvName(zigzag, "zigzag");
  const int kinked = CvKinkedWire();
  const double kinkedLength = CvWireLength(std::vector<int>{kinked});
  CvName(kinked, "kinked");
  const int looping = CvLoopingWire();
  const double loopingLength = CvWireLength(std::vector<int>{looping});
  CvName(looping, "lasso");
  const int straight = zilktest::Polyline({V(0, 0, 5), V(1, 0, 5)});
  // A face and a zigzag in one body: cutting its wire into edges would lose the face.
  const int mixed = CvBoxSheet(1, V(10, 0, 0));
  const int mixedZigzag = zilktest::Polyline({V(10, 0, 5), V(12, 2, 5), V(12, 0, 5), V(10, 2, 5)});
  ASSERT_EQ(
      ZILKMILRegionCombineBodies(zilktest::PiecesQuery(ZILKMILBodyGetLumps, mixed)[0], mixedZigzag),
      zilkmil::kResultOk);
  ASSERT_EQ(testbody::BodyType(mixed), zilkmil::kBodyTypeGeneral);
  ASSERT_EQ(CvFirstFault(mixed), zilkmil::kFaultWireSelfIntersects);
  ASSERT_EQ(CvFirstFault(looping), zilkmil::kFaultGeomSelfIntersects);
  ASSERT_EQ(CvFirstFault(zigzag), zilkmil::kFaultWireSelfIntersects);
  ASSERT_EQ(CvFirstFault(kinked), zilkmil::kFaultNotG1);
  ASSERT_EQ(zilktest::FacesOfBody(tube).size(), 5u);
  List({clean, sliver, unconfirmed, tube, zigzag, kinked, looping, straight, mixed});

  EXPECT_EQ(ZILKGenericPostprocessUtils::PostProcessVdaBrep(&document_).Code(), 0u);

  const std::vector<int> listed = Listed();
  EXPECT_TRUE(CvHas(listed, clean));
  EXPECT_NEAR(zilktest::AreaOfBodies({clean}), cleanArea, 1e-12);
  EXPECT_TRUE(CvHas(listed, straight));
  EXPECT_TRUE(CvHas(listed, unconfirmed));
  EXPECT_TRUE(CvHas(listed, mixed));
  EXPECT_EQ(zilktest::FacesOfBody(mixed).size(), 1u);
  EXPECT_EQ(zilktest::EdgesOfBody(mixed).size(), 7u);
  EXPECT_FALSE(zilkmil::testing::Alive(sliver)) << "the sliver sheet was kept";
  EXPECT_FALSE(CvHas(listed, zigzag));
  EXPECT_FALSE(CvHas(listed, kinked));
  EXPECT_FALSE(CvHas(listed, looping));
  // The pieces of each wire carry its name; the rest is what became of the tube.
  std::map<std::string, std::vector<int>> pieces;
  for (const int body : listed) {
    if (body == clean || body == straight || body == unconfirmed || body == mixed) continue;
    ZILKString name;
    pieces[Ps_AttribTransfer::GetAttName(body, name) ? name.ToUTF8() : "tube"].push_back(body);
  }
  const std::vector<int>& zigzagPieces = pieces["zigzag"];
  const std::vector<int>& kinkedPieces = pieces["kinked"];
  const std::vector<int>& loopingPieces = pieces["lasso"];
  const std::vector<int>& tubePieces = pieces["tube"];
  EXPECT_EQ(zigzagPieces.size(), 3u);
  EXPECT_NEAR(CvWireLength(zigzagPieces), zigzagLength, 1e-9);
  EXPECT_EQ(kinkedPieces.size(), 3u);
  EXPECT_LT(CvWireLength(kinkedPieces), kinkedLength);
  EXPECT_GT(CvWireLength(kinkedPieces), kinkedLength - 1e-2);
  EXPECT_EQ(loopingPieces.size(), 2u);
  EXPECT_LT(CvWireLength(loopingPieces), loopingLength);
  EXPECT_GT(CvWireLength(loopingPieces), loopingLength - 1e-2);
  for (const int piece : loopingPieces) CvExpectSound(piece);
  for (const int piece : zigzagPieces) CvExpectSound(piece);
  for (const int piece : kinkedPieces) CvExpectSound(piece);
  ASSERT_FALSE(tubePieces.empty());
  int tubeFaces = 0;
  for (const int piece : tubePieces)
    tubeFaces += static_cast<int>(zilktest::FacesOfBody(piece).size());
  EXPECT_EQ(tubeFaces, 4) << "the sliver face was not removed";
  // The tube loses the chamfer's area alone.
  EXPECT_NEAR(zilktest::AreaOfBodies(tubePieces), tubeArea - std::sqrt(2.0) * 1e-6, 1e-9);
  for (const int piece : tubePieces) CvExpectSound(piece);
  // Events for the bodies that went on as they were: the clean sheet, the strip the check passes,
  // the straight wire and the mixed body.
  EXPECT_EQ(repairEvents_, 4);
  ExpectListIsPartition();
}

// A cut at tangent breaks that fails inside (the kernel raising an error while the break points
// are sought) is taken back, and one that loses a piece (no B-spline of it) is given up: the wire
// stays exactly as it was and nothing is left behind.
TEST_F(BodyBranch, VdaKeepsAWireWhoseCutAtTangentBreaksFails) {
  struct Case {
    CvFailure failure;
    bool raise;  // the error the failing call reports is raised
  };
  const Case cases[] = {
      {{"the break points cannot be found", "ZILKMILFindG1DiscontinuityOnBSplineCurve", 0}, true},
      {{"no B-spline of the second piece", "ZILKMILGetBSplineOfCurve", 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failure.name);
    document_.EmptyBodyVector();
    const int kinked = CvKinkedWire();
    ASSERT_EQ(CvFirstFault(kinked), zilkmil::kFaultNotG1);
    List({kinked});
    const zilktest::PartitionState before(partition_);
    bool raised = false;
    zilk_printer::Sink previous =
        zilk_printer::SetSink([&raised, &c](zilk_printer::Kind, const std::string&) {
          if (raised || !c.raise) return;
          raised = true;
          throw Gk_Exception("G1");
        });
    {
      zilktest::KernelScript script;
      script.AnswerAfter(c.failure.function, c.failure.passed, zilkmil::kResultFailure, 1);
      EXPECT_EQ(ZILKGenericPostprocessUtils::PostProcessVdaBrep(&document_).Code(), 0u);
    }
    zilk_printer::SetSink(std::move(previous));
    EXPECT_EQ(raised, c.raise);
    EXPECT_EQ(Listed(), std::vector<int>{kinked});
    EXPECT_TRUE(before.ExactlyAsItWas());
    EXPECT_EQ(before.NewEntities(), 0);
    int tag = kinked;
    ASSERT_EQ(ZILKMILDeleteEntity(1, &tag), zilkmil::kResultOk);
  }
}

// A square sheet with an edge shorter than its tolerance at a corner is made again from its plane
// over the face's span: the new sheet checks clean, has the square's area and carries the old
// sheet's and its face's names; the old sheet is gone.
TEST_F(BodyBranch, VdaRemakesASheetWithAShortEdgeFromItsSurface) {
  BRepBuilderAPI_MakePolygon polygon;
  polygon.Add(gp_Pnt(0, 0, 0));
  polygon.Add(gp_Pnt(1, 0, 0));
  polygon.Add(gp_Pnt(1, 1, 0));
  polygon.Add(gp_Pnt(1 - 1.5e-7, 1, 0));
  polygon.Add(gp_Pnt(0, 1, 0));
  polygon.Close();
  const int sheet = CvImport(BRepBuilderAPI_MakeFace(polygon.Wire(), true).Shape());
  ASSERT_EQ(CvFirstFault(sheet), zilkmil::kFaultShortEdge);
  CvName(sheet, "square");
  CvName(zilktest::FacesOfBody(sheet)[0], "face");
  List({sheet});

  EXPECT_EQ(ZILKGenericPostprocessUtils::PostProcessVdaBrep(&document_).Code(), 0u);

  const std::vector<int> listed = Listed();
  ASSERT_EQ(listed.size(), 1u);
  const int remade = listed[0];
  EXPECT_NE(remade, sheet);
  EXPECT_FALSE(zilkmil::testing::Alive(sheet));
  CvExpectSound(remade);
  EXPECT_NEAR(zilktest::AreaOfBodies({remade}), 1.0, 1e-9);
  CvExpectNamed(remade, "square");
  ASSERT_EQ(zilktest::FacesOfBody(remade).size(), 1u);
  CvExpectNamed(zilktest::FacesOfBody(remade)[0], "face");
  EXPECT_EQ(repairEvents_, 1);
  ExpectListIsPartition();
}

}  // namespace
