// The post-processing of a document of bodies, on bodies made in the kernel: the branch the
// format options choose, the validity filter, the single-body checks and the IGES branch (wires
// repaired by their first fault, sliver sheets, sewing, the order of the list).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_observable.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/testshapes.h"
#include "tplgy/topology_fixture.h"
#include "util/ps_optiondoc.h"
#include "xgeneric/zilkgenericpostprocessutils.h"
#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_task_event.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/file_test_support.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/model_checks.h"
#include "zilktest/wire_bodies.h"

namespace {

namespace zt = zilkmil::testing;
using zt::V;

// A wire of one quadratic zigzag whose tangent turns at its inner knots: a fault of its geometry
// only.
int PbKinkedWire() {
  const ZILKMILLogical continuity = ZILKMILSessionIsContinuityCheckEnabled();
  ZILKMILSessionSetContinuityCheckFlag(0);
  const int curve = zilktest::BSplineCurve(2, {0, 0, 0, 0.5, 0.5, 0, 1, 0, 0, 1.5, 0.5, 0, 2, 0, 0},
                                           {0, 0, 0, 1, 1, 2, 2, 2});
  ZILKMILSessionSetContinuityCheckFlag(continuity);
  return zilktest::UncheckedWire({curve}, {{0.0, 2.0}});
}

// A zigzag whose first and last legs cross: the check asks for it to be split into its edges.
int PbCrossingWire() {
  return zilktest::Polyline({V(0, 0, 0), V(2, 0, 0), V(2, 1, 0), V(1, -1, 0)});
}

int PbPoint(ZILKMILVector at) {
  ZILKMILPointDef def;
  def.position = at;
  int point = 0, body = 0;
  EXPECT_EQ(ZILKMILCreatePoint(&def, &point), zilkmil::kResultOk);
  EXPECT_EQ(ZILKMILCreatePointMinimumBody(point, &body), zilkmil::kResultOk);
  return body;
}

std::vector<int> PbBodies(const Ps_DocumentTag& document) {
  std::vector<int> tags;
  for (int i = 0; i < document.GetNumberOfSolids(); ++i)
    tags.push_back(Ps_TagValue(document.GetSolidAt(i)));
  return tags;
}

int PbType(int body) {
  int type = -1;
  EXPECT_EQ(ZILKMILBodyGetType(body, &type), zilkmil::kResultOk);
  return type;
}

void PbSet(Gk_Option* option, bool value) {
  ASSERT_TRUE(option->SetValue(value).IsSuccess());
}

// The task events of the post-processing, by event name.
class PbTaskEvents {
 public:
  PbTaskEvents()
      : subscription_(ZILKEventBus::GetEventBus(), [this](const ZILKEvent& event) {
          if (const auto* start = dynamic_cast<const ZILKStartTaskEvent*>(&event))
            names.push_back(start->GetEventName().ToUTF8());
          else if (const auto* end = dynamic_cast<const ZILKEndTaskEvent*>(&event))
            names.push_back(end->GetEventName().ToUTF8());
        }) {}
  std::vector<std::string> names;

 private:
  ZILKEventSubscription subscription_;
};

// Every ErrorMsg text while it lives.
class PbMessages : public Gk_Observer {
 public:
  PbMessages() { Ps_OptionDoc::ErrorMsg.observable()->attach(this); }
  ~PbMessages() override { Ps_OptionDoc::ErrorMsg.observable()->detach(this); }
  void update(const Gk_Observable& source, Event event) override {
    if (event == Event::kText)
      texts.push_back(std::string(source.text().begin(), source.text().end()));
  }
  std::vector<std::string> texts;
};

class PostProcessBrepTest : public TopologySession {
 protected:
  // Faces and area of the document's bodies.
  static std::pair<int, double> FacesAndArea(const Ps_DocumentTag& document) {
    int faces = 0;
    double area = 0.0;
    for (int body : PbBodies(document)) {
      for (int face : zt::ListOf(ZILKMILBodyGetFaces, body)) {
        ++faces;
        area += zt::Amount(face);
      }
    }
    return {faces, area};
  }
};

// The first format option that is on chooses the branch: a document of a point and two plane
// sheets that share an edge. The STEP and IGES branches sew the sheets into one; the others leave
// them. No branch loses a face.
TEST_F(PostProcessBrepTest, TheFirstFormatOptionOnChoosesTheBranch) {
  struct Row {
    const char* name;
    std::vector<Gk_Option**> on;
    int bodies;  // left in the document
  };
  const std::vector<Row> rows = {
      {"no format", {}, 3},
      {"formats without work",
       {&Ps_OptionDoc::HealBodyPostProcessUg, &Ps_OptionDoc::HealBodyPostProcessProe,
        &Ps_OptionDoc::HealBodyPostProcessOrvo, &Ps_OptionDoc::HealBodyPostProcessIdeas},
       3},
      {"IGES sews", {&Ps_OptionDoc::HealBodyPostProcessIges}, 2},
      {"STEP sews", {&Ps_OptionDoc::HealBodyPostProcessStep}, 2},
      {"CATIA V4 before IGES",
       {&Ps_OptionDoc::HealBodyPostProcessV4, &Ps_OptionDoc::HealBodyPostProcessIges},
       3},
      {"CATIA V5 before STEP",
       {&Ps_OptionDoc::HealBodyPostProcessV5, &Ps_OptionDoc::HealBodyPostProcessStep},
       3},
      {"STEP before VDA",
       {&Ps_OptionDoc::HealBodyPostProcessStep, &Ps_OptionDoc::HealBodyPostProcessVda},
       2},
      {"VDA before IGES",
       {&Ps_OptionDoc::HealBodyPostProcessVda, &Ps_OptionDoc::HealBodyPostProcessIges},
       3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (Gk_Option* option : Gk_OptionDoc::fetchOptions(L"")) option->ResetToDefault();
    for (Gk_Option** option : row.on) PbSet(*option, true);
    Ps_DocumentTag document(false, true);
    ASSERT_TRUE(document.AddEntity(PbPoint(V(5, 5, 5))));
    ASSERT_TRUE(document.AddEntity(testbody::PlaneStripSheet(0, 1)));
    ASSERT_TRUE(document.AddEntity(testbody::PlaneStripSheet(1, 2)));
    EXPECT_EQ(ZILKGenericPostprocessUtils::PostProcessBrep(&document).Code(),
              zilk_result::kSuccess);
    EXPECT_EQ(document.GetNumberOfSolids(), row.bodies);
    for (int body : PbBodies(document)) EXPECT_TRUE(zt::Alive(body));
    const auto [faces, area] = FacesAndArea(document);
    EXPECT_EQ(faces, 2);
    EXPECT_NEAR(area, 2.0, 1e-9);
  }
}

// Both task events around the work; an empty document ends in failure, a null one does nothing
// after the start event.
TEST_F(PostProcessBrepTest, EventsAndResults) {
  {
    PbTaskEvents events;
    EXPECT_EQ(ZILKGenericPostprocessUtils::PostProcessBrep(nullptr).Code(), zilk_result::kSuccess);
    EXPECT_EQ(events.names, std::vector<std::string>{"PostProcessBrepStart"});
  }
  {
    Ps_DocumentTag empty(false, true);
    PbTaskEvents events;
    EXPECT_EQ(ZILKGenericPostprocessUtils::PostProcessBrep(&empty).Code(), zilk_result::kFailure);
    ASSERT_FALSE(events.names.empty());
    EXPECT_EQ(events.names.front(), "PostProcessBrepStart");
    EXPECT_EQ(events.names.back(), "PostProcessBrepEnd");
  }
  for (auto* branch : {&ZILKGenericPostprocessUtils::PostProcessIgesBrep,
                       &ZILKGenericPostprocessUtils::PostProcessStepBrep,
                       &ZILKGenericPostprocessUtils::PostProcessVdaBrep,
                       &ZILKGenericPostprocessUtils::PostProcessCatiaV4Brep,
                       &ZILKGenericPostprocessUtils::PostProcessCatiaV5Brep}) {
    EXPECT_EQ(branch(nullptr).Code(), zilk_result::kSuccess);
  }
}

// The assembly pass fires its end event on every way out: after the formats whose assemblies are
// left as they came too. A document without assemblies ends in failure, unless such a format
// left it alone.
TEST_F(PostProcessBrepTest, AssemblyPassEndsItsTaskOnEveryPath) {
  struct Row {
    const char* name;
    Gk_Option** on;
    uint32_t result;
  };
  const std::vector<Row> rows = {
      {"no format", nullptr, zilk_result::kFailure},
      {"CATIA V4", &Ps_OptionDoc::HealBodyPostProcessV4, zilk_result::kSuccess},
      {"CATIA V5", &Ps_OptionDoc::HealBodyPostProcessV5, zilk_result::kSuccess},
      {"VDA", &Ps_OptionDoc::HealBodyPostProcessVda, zilk_result::kSuccess},
      {"UG", &Ps_OptionDoc::HealBodyPostProcessUg, zilk_result::kFailure},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (Gk_Option* option : Gk_OptionDoc::fetchOptions(L"")) option->ResetToDefault();
    if (row.on != nullptr) PbSet(*row.on, true);
    Ps_DocumentTag document(false, true);
    PbTaskEvents events;
    EXPECT_EQ(ZILKGenericPostprocessUtils::PostProcessAssembly(&document).Code(), row.result);
    const std::vector<std::string> expected = {"PostProcessAssemblyStart",
                                               "PostProcessAssemblyEnd"};
    EXPECT_EQ(events.names, expected);
  }
  PbTaskEvents events;
  EXPECT_EQ(ZILKGenericPostprocessUtils::PostProcessAssembly(nullptr).Code(),
            zilk_result::kSuccess);
  EXPECT_EQ(events.names, std::vector<std::string>{"PostProcessAssemblyStart"});
}

// The validity filter keeps the bodies that check clean; the geometry of a body is judged only
// under "/XGeneric/StringentChecks". A body the filter drops stays in the partition.
TEST_F(PostProcessBrepTest, OnlyValidBodiesAreKept) {
  const int box = testbody::MakeBox(2.0, V(0, 0, 0));
  const int kinked = PbKinkedWire();
  ASSERT_NE(box, 0);
  for (bool stringent : {false, true}) {
    SCOPED_TRACE(stringent ? "stringent" : "lenient");
    PbSet(Ps_OptionDoc::StringentChecks, stringent);
    Ps_DocumentTag document(false, true);
    ASSERT_TRUE(document.AddEntity(box));
    ASSERT_TRUE(document.AddEntity(kinked));
    ZILKGenericPostprocessUtils::KeepOnlyValidBodies(&document);
    const std::vector<int> kept = stringent ? std::vector<int>{box} : std::vector<int>{box, kinked};
    EXPECT_EQ(PbBodies(document), kept);
    EXPECT_TRUE(zt::Alive(kinked));
    EXPECT_EQ(ZILKGenericPostprocessUtils::IsBodyValid(kinked), !stringent);
    EXPECT_TRUE(ZILKGenericPostprocessUtils::IsBodyValid(box));
  }
  // The filter is what "/XGeneric/OutPutOnlyValidParts" asks of the whole pass.
  PbSet(Ps_OptionDoc::OutPutOnlyValidParts, true);
  PbSet(Ps_OptionDoc::StringentChecks, true);
  Ps_DocumentTag document(false, true);
  ASSERT_TRUE(document.AddEntity(kinked));
  EXPECT_EQ(ZILKGenericPostprocessUtils::PostProcessBrep(&document).Code(), zilk_result::kFailure);
  EXPECT_EQ(document.GetNumberOfSolids(), 0);
}

TEST_F(PostProcessBrepTest, FaultCountsAndSliverSheets) {
  const int box = testbody::MakeBox(2.0, V(0, 0, 0));
  const int crossing = PbCrossingWire();
  const int square = testbody::PlaneStripSheet(0, 1);
  const int strip = testbody::PlaneStripSheet(0, 5e-6);
  int dead = testbody::PlaneStripSheet(3, 4);
  ASSERT_EQ(ZILKMILDeleteEntity(1, &dead), zilkmil::kResultOk);
  struct Row {
    const char* name;
    int body;
    int faults;  // -1: the check cannot run; 1: some
  };
  for (const Row& row : std::vector<Row>{{"clean solid", box, 0},
                                         {"crossing wire", crossing, 1},
                                         {"null", 0, -1},
                                         {"deleted", dead, -1}}) {
    SCOPED_TRACE(row.name);
    const int count = ZILKGenericPostprocessUtils::GetBodyFaultCount(row.body);
    if (row.faults == 1)
      EXPECT_GE(count, 1);
    else
      EXPECT_EQ(count, row.faults);
  }
  // A sliver is removable as it is; confirmed only when a check finds it faulty too (a clean
  // strip is not).
  EXPECT_TRUE(ZILKGenericPostprocessUtils::IsRemovableSliverSheet(strip, true, false));
  EXPECT_FALSE(ZILKGenericPostprocessUtils::IsRemovableSliverSheet(strip, true, true));
  EXPECT_FALSE(ZILKGenericPostprocessUtils::IsRemovableSliverSheet(square, true, false));
  EXPECT_FALSE(ZILKGenericPostprocessUtils::IsRemovableSliverSheet(box, true, false));
}

// The IGES branch: a crossing wire comes apart into its edges (the wire goes, its length stays),
// a sliver sheet goes when slivers are to go and the sheets are sewn, and stays otherwise; the
// list ends bodies of faces, wires, points.
TEST_F(PostProcessBrepTest, IgesRepairsWiresDropsSliversAndOrdersTheList) {
  struct Row {
    const char* name;
    bool removeSlivers;
    bool sew;
    bool noHealing;
    bool sliverKept;
    int wires;  // wire bodies left
  };
  const std::vector<Row> rows = {
      {"defaults", false, true, false, true, 3},
      {"slivers go when sewn", true, true, false, false, 3},
      {"a clean sliver stays unsewn", true, false, false, true, 3},
      {"no healing at all", true, true, true, true, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (Gk_Option* option : Gk_OptionDoc::fetchOptions(L"")) option->ResetToDefault();
    PbSet(Ps_OptionDoc::RemoveSliverSheets, row.removeSlivers);
    PbSet(Ps_OptionDoc::SewBody, row.sew);
    PbSet(Ps_OptionDoc::AbsolutelyNoHealing, row.noHealing);
    const int point = PbPoint(V(5, 5, 5));
    const int crossing = PbCrossingWire();
    const double length = zilktest::WireLength(crossing);
    const int strip = testbody::PlaneStripSheet(5, 5 + 5e-6);
    Ps_DocumentTag document(false, true);
    for (int body :
         {point, crossing, testbody::PlaneStripSheet(0, 1), strip, testbody::PlaneStripSheet(1, 2)})
      ASSERT_TRUE(document.AddEntity(body));
    EXPECT_EQ(ZILKGenericPostprocessUtils::PostProcessIgesBrep(&document).Code(),
              zilk_result::kSuccess);

    const std::vector<int> bodies = PbBodies(document);
    ASSERT_FALSE(bodies.empty());
    EXPECT_EQ(bodies.back(), point);
    int wires = 0;
    double wireLength = 0.0;
    int rank = 0;
    for (int body : bodies) {
      EXPECT_TRUE(zt::Alive(body));
      const int type = PbType(body);
      const int bodyRank = type == zilkmil::kBodyTypeWire ? 1 : body == point ? 2 : 0;
      EXPECT_GE(bodyRank, rank) << "bodies of faces, then wires, then points";
      rank = bodyRank;
      if (type == zilkmil::kBodyTypeWire) {
        ++wires;
        wireLength += zilktest::WireLength(body);
        EXPECT_EQ(ZILKGenericPostprocessUtils::GetBodyFaultCount(body), row.noHealing ? 1 : 0);
      }
    }
    EXPECT_EQ(wires, row.wires);
    EXPECT_NEAR(wireLength, length, 1e-9 * length);
    EXPECT_EQ(zt::Alive(crossing), row.noHealing) << "a wire split into pieces goes";
    EXPECT_EQ(zt::Alive(strip), row.sliverKept);
    const auto [faces, area] = FacesAndArea(document);
    EXPECT_EQ(faces, row.sliverKept ? 3 : 2);
    EXPECT_NEAR(area, row.sliverKept ? 2.0 + 5e-6 : 2.0, 1e-9);
  }
}

// A wire whose check reports an invalid parametrisation (the check's answer is forced) leaves the
// document when it reaches past the size box, staying in the partition, and the user is told;
// inside the box it stays.
TEST_F(PostProcessBrepTest, IgesDropsAWireOutsideTheSizeBoxAndSaysSo) {
  for (double reach : {100.0, 1e4}) {
    SCOPED_TRACE(reach);
    const bool outside = reach > 500.0;
    const int wire = zilktest::Polyline({V(0, 0, 0), V(reach, 0, 0)});
    Ps_DocumentTag document(false, true);
    ASSERT_TRUE(document.AddEntity(wire));
    ZILKMILCheckError fault;
    fault.entity = wire;
    fault.code = zilkmil::kFaultSPCurveInvalid;
    zilkmil::test::InjectFaults("ZILKMILCheckBody", {fault});
    PbMessages messages;
    EXPECT_EQ(ZILKGenericPostprocessUtils::PostProcessIgesBrep(&document).Code(),
              zilk_result::kSuccess);
    zilkmil::test::ClearInjections();
    EXPECT_EQ(PbBodies(document), outside ? std::vector<int>{} : std::vector<int>{wire});
    EXPECT_TRUE(zt::Alive(wire));
    ASSERT_EQ(messages.texts.size(), outside ? 1u : 0u);
    if (outside) {
      EXPECT_NE(messages.texts[0].find("size box"), std::string::npos) << messages.texts[0];
    }
  }
}

}  // namespace
