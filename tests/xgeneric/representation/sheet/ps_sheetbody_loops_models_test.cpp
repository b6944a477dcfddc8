// The trim data of every face of sample models read through the peer connector, by each route (the
// edges' 3D curves, the coedges' own 2D curves): every loop imported, the sheet made from the trim
// data. The sheet passes the kernel check and the engine's analyzer and has the source face's
// area; every source edge's event names sheet edges; deleting the sheet, the sheet body and its
// surface leaves nothing behind. Faces that fail are listed with their cause.
#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shape.hxx>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "representation/sheet/sheetbody_fixture.h"
#include "representation/sheet/sheetbody_models_fixture.h"
#include "zilktest/heal_damage.h"
#include "zilktest/known_gaps.h"
#include "zilktest/model_checks.h"
#include "zilktest/partition_state.h"
#include "zilktest/sample_models.h"

namespace sheet_loops_models {

using sheet_models::Model;

struct RouteModel {
  Model model;
  int edgeGeometry;  // 2: the edges' 3D curves; 1: the coedges' own 2D curves
  const char* name;
};

const RouteModel kCases[] = {
    {{"occ/Bottom.brep", 1}, 2, "Bottom3D"},
    {{"occ/Bottom.brep", 1}, 1, "Bottom2D"},
    {{"occ/Motor-c.brep", 1}, 2, "MotorC3D"},
    {{"occ/Motor-c.brep", 1}, 1, "MotorC2D"},
    {{"occ/wing.brep", 1}, 2, "Wing3D"},
    {{"occ/wing.brep", 1}, 1, "Wing2D"},
    {{"occ/shell1.brep", 1}, 2, "Shell13D"},
    {{"occ/shell1.brep", 1}, 1, "Shell12D"},
    {{"step/screw.step", 1, ZILKPeerDocument::kStep}, 2, "Screw3D"},
    {{"step/screw.step", 1, ZILKPeerDocument::kStep}, 1, "Screw2D"},
};

// Checks known to fail on a case, with the cause (the case's name, then the kind of check).
const zilktest::KnownGap kGaps[] = {
    // The sweep stops at 1e-3 by design: a loop it cannot close there is not the sheet maker's to
    // close. The face's build takes the edges' 3D curves instead, which make it.
    {"Bottom2D/made", "made on",
     "face 32: its source loop leaves a 1.03e-3 gap between two curve ends (the source face is "
     "valid through an edge tolerance of 0.0106), wider than the sweep's widest tolerance, 1e-3"},
};

struct Sweep {
  int faces = 0, looped = 0, made = 0, faulty = 0, invalid = 0, areaOff = 0;
  int loopFailed = 0, untold = 0, leftovers = 0;
  std::ostringstream first;
  void Note(int& count, const std::string& what) {
    if (count++ == 0 && first.tellp() < 2000) first << what << "; ";
  }
};

class SheetLoopsModels : public sheet_models::SheetModels {};

TEST_P(SheetLoopsModels, EveryFaceBecomesASoundSheetOfItsAreaAndNothingElseIsLeft) {
  const RouteModel& route = kCases[GetParam().stride];
  const auto started = std::chrono::steady_clock::now();
  const TopoDS_Shape shape = zilkmil::testing::ReadModel(sheet_models::ModelPath(route.model.file));
  TopTools_IndexedMapOfShape reference;
  sheet_models::PeerOrderFaces(shape, reference);
  ASSERT_EQ(reference.Extent(), static_cast<int>(tally_.faces.size()));

  Sweep sweep;
  int index = 0;
  for (uintptr_t faceValue : tally_.faces) {
    const TopoDS_Face& sourceFace = TopoDS::Face(reference(++index));
    const ZILKIdentifier face = Id(faceValue, ZILKBRepExporter::ZILKBRepTypeFace);
    int loops = 0;
    ASSERT_TRUE(exporter_->GetNumberOfLoopsFromFace(face, loops).IsSuccess());
    ++sweep.faces;
    if (loops == 0) continue;  // a face without loops is made from its surface alone
    ++sweep.looped;
    const std::string name = "face " + std::to_string(index);
    const zilktest::PartitionState before(partition_);
    int surface = 0;
    bool sense = true;
    ImportFace(face, surface, sense);
    if (HasFatalFailure()) return;
    SetEdgeGeometry(route.edgeGeometry);
    sheetbody_test::EventRecorder events;

    bool imported = true;
    for (int l = 0; l < loops && imported; ++l) {
      ZILKIdentifier loop;
      ASSERT_TRUE(exporter_->GetLoopFromFaceAt(face, l, loop).IsSuccess());
      SetTrim(surface, sense, l + 1);  // as the face's build has it
      imported = body_->ImportLoop(loop, exporter_);
    }
    if (!imported) sweep.Note(sweep.loopFailed, name + ": a loop failed to import");
    const bool made = imported && body_->MakeSheetFromPCurves() && Sheet() != 0;
    const int sheet = made ? Sheet() : 0;
    zilkmil::test::ClearInjections();
    if (made) {
      ++sweep.made;
      const int faults = zilkmil::testing::FaultCount(sheet);
      if (faults != 0) sweep.Note(sweep.faulty, name + ": " + std::to_string(faults) + " faults");
      const TopoDS_Shape made3 = zilktest::KernelBodyShape(sheet);
      if (made3.IsNull() || !BRepCheck_Analyzer(made3).IsValid())
        sweep.Note(sweep.invalid, name + ": the analyzer finds it invalid");
      GProp_GProps props;
      BRepGProp::SurfaceProperties(sourceFace, props, 1e-9);
      const double want = props.Mass(), got = sheet_models::SheetArea(sheet);
      // By the 3D route the boundary is the edges' curves projected, which lie anywhere within
      // their edges' tolerance of the face's own boundary: the area may move by that band.
      const double band = route.edgeGeometry == 2 ? sheet_models::ToleranceBand(sourceFace) : 0.0;
      if (std::abs(got - want) > 1e-6 * std::max(want, 1e-12) + band) {
        std::ostringstream s;
        s << name << ": area " << got << " for " << want;
        sweep.Note(sweep.areaOff, s.str());
      }
      // Every source edge's event names sheet edges, and only those.
      const std::vector<int> sheetEdges = testbody::List(ZILKMILBodyGetEdges, sheet);
      std::map<uintptr_t, int> told;
      for (const auto& e : events.Events()) {
        bool ok = !e.targets.empty();
        for (const int target : e.targets)
          ok = ok && std::find(sheetEdges.begin(), sheetEdges.end(), target) != sheetEdges.end();
        if (!ok) sweep.Note(sweep.untold, name + ": a source edge's event names no sheet edge");
        ++told[e.source];
      }
      if (told.empty()) sweep.Note(sweep.untold, name + ": no event");
    }
    // What the sheet body hands out and its surface go; nothing else stays.
    if (sheet != 0) sheet_models::DeleteSheetWithGeometry(sheet);
    const int last = Surface();
    body_.reset();
    for (int tag : {last, surface})
      if (sheetbody_test::Alive(tag)) static_cast<void>(ZILKMILDeleteEntity(1, &tag));
    if (before.NewEntities() != 0 || before.NewAllocations() != 0)
      sweep.Note(sweep.leftovers,
                 name + ": " + std::to_string(before.NewEntities()) + " entities left behind");
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << route.name << ": " << sweep.faces << " faces, " << sweep.looped << " with loops, "
            << sweep.made << " sheets made, " << sweep.faulty << " faulty, " << sweep.invalid
            << " invalid, " << sweep.areaOff << " off in area, " << sweep.loopFailed
            << " loops failed, " << sweep.untold << " untold, " << sweep.leftovers
            << " with leftovers, " << seconds << " s\n";
  // Each kind of check on its own, so that a known gap of one kind hides no other.
  const std::string name = route.name;
  auto group = [&](const char* kind, int count, int expected) {
    zilktest::RunWithKnownGap(zilktest::FindKnownGap(kGaps, name + "/" + kind), [&] {
      EXPECT_EQ(count, expected) << kind << " on " << name << ": " << sweep.first.str();
    });
  };
  group("made", sweep.made, sweep.looped);
  group("loops", sweep.loopFailed, 0);
  group("sound", sweep.faulty + sweep.invalid, 0);
  group("area", sweep.areaOff, 0);
  group("events", sweep.untold, 0);
  group("leftovers", sweep.leftovers, 0);
}

std::string CaseName(const ::testing::TestParamInfo<Model>& info) {
  return kCases[info.param.stride].name;
}

// One instantiation a case, so that they run side by side; the stride field carries the case.
#define SHEET_LOOPS_CASE(Name, index)                                                      \
  INSTANTIATE_TEST_SUITE_P(                                                                \
      Name, SheetLoopsModels,                                                              \
      ::testing::Values(Model{kCases[index].model.file, index, kCases[index].model.kind}), \
      CaseName)
SHEET_LOOPS_CASE(Bottom3D, 0);
SHEET_LOOPS_CASE(Bottom2D, 1);
SHEET_LOOPS_CASE(MotorC3D, 2);
SHEET_LOOPS_CASE(MotorC2D, 3);
SHEET_LOOPS_CASE(Wing3D, 4);
SHEET_LOOPS_CASE(Wing2D, 5);
SHEET_LOOPS_CASE(Shell13D, 6);
SHEET_LOOPS_CASE(Shell12D, 7);
SHEET_LOOPS_CASE(Screw3D, 8);
SHEET_LOOPS_CASE(Screw2D, 9);
#undef SHEET_LOOPS_CASE

}  // namespace sheet_loops_models
