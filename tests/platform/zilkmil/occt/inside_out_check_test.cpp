// The body check's inside-out verdict takes only the sign of each solid's volume from a coarse
// integration where that sign cannot flip: on every solid of every sample model, as read and
// turned inside out, it flags exactly the solids whose volume the engine's full integration
// finds negative.
#include <gtest/gtest.h>

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "occt/algorithms/body_check.h"
#include "occt_fixtures.h"

namespace zilkmil {
namespace occt {
namespace {

using namespace testing_fixtures;

// Every face of the record turned to its other side, loops run the other way.
void TurnInsideOut(BodyData& body) {
  for (FaceData& f : body.faces) {
    f.forward = !f.forward;
    for (LoopData& l : f.loops) {
      std::reverse(l.coedges.begin(), l.coedges.end());
      for (CoedgeData& c : l.coedges) c.forward = !c.forward;
    }
  }
}

// The solids of the record's shape whose full integration gives a negative volume.
int NegativeSolids(const BodyData& body) {
  TopoDS_Shape shape;
  ShapeTagMap tags;
  EXPECT_EQ(BodyToShape(body, shape, tags, nullptr, false), Status::kOk);
  int negative = 0;
  for (TopExp_Explorer ex(shape, TopAbs_SOLID); ex.More(); ex.Next()) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(ex.Current(), props, Standard_True);
    negative += props.Mass() < 0.0 ? 1 : 0;
  }
  return negative;
}

int InsideOutFaults(const BodyData& body) {
  CheckOptions options;
  options.max_faults = 100000;
  // The verdict alone: the whole-body check takes the solids' signs whatever else it is asked,
  // and the engine's analyzer and the wire and region checks (most of a check's time) add no
  // record of this kind.
  options.topology = false;
  options.regions = false;
  std::vector<Fault> faults;
  EXPECT_EQ(CheckBody(body, options, faults), Status::kOk);
  return static_cast<int>(std::count_if(faults.begin(), faults.end(), [](const Fault& f) {
    return f.kind == FaultKind::kInsideOut;
  }));
}

// A suite of its own: the sanitized build leaves the whole-model sweeps to the plain build.
TEST(InsideOutModels, EverySampleSolidTakesTheSignOfItsFullIntegration) {
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(Sample("")))
    if (entry.path().extension() == ".brep") paths.push_back(entry.path().string());
  std::sort(paths.begin(), paths.end());
  ASSERT_GT(paths.size(), 30u);
  int solids_flagged = 0;
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    BodyData body;
    if (LoadBrepFile(path, body) != Status::kOk) continue;
    int next = 1;
    AssignTags(body, next);
    for (const bool turned : {false, true}) {
      SCOPED_TRACE(turned ? "turned inside out" : "as read");
      if (turned) TurnInsideOut(body);
      const int expected = NegativeSolids(body);
      EXPECT_EQ(InsideOutFaults(body), expected);
      solids_flagged += expected;
    }
  }
  // Solids turned inside out are among them, not only sound ones.
  EXPECT_GT(solids_flagged, 30);
}

}  // namespace
}  // namespace occt
}  // namespace zilkmil
