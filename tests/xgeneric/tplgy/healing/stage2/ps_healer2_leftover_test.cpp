// The stage-2 healer's faces with bad loops and the sheet of the faces left: a face without
// loops is excluded and the rest of the body becomes a sheet that keeps its faces' names and
// colours (sewn through the stitcher when asked for, with sliver removal off for the sewing
// only); a face with ordinary loops has its surface attached again with its own sense; every face
// excluded marks the body to be dropped.
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ProtectedInterfaces/ps_rollback.h"
#include "connector_fixture.h"
#include "gk/gk_errmgr.h"
#include "gk/gk_option.h"
#include "tplgy/healing/stage1/ps_healerfaceloopfix.h"
#include "tplgy/healing/stage2/ps_healer2.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_error.h"
#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_task_event.h"
#include "zilktest/body_pieces.h"
#include "zilktest/box_faces.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/heal_recorders.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/kernel_script.h"
#include "zilktest/model_checks.h"
#include "zilktest/partition_state.h"

namespace {

using zilkmil::testing::Alive;
using zilkmil::testing::Amount;
using zilkmil::testing::FaultCount;
using zilktest::Fault;

constexpr double kHbSize = 10.0;

ZILKMILVector HbVec(double x, double y, double z) {
  ZILKMILVector v;
  v.x = x;
  v.y = y;
  v.z = z;
  return v;
}

ZILKMILVector HbCorner(int v) {
  return HbVec((v & 1) ? kHbSize : 0.0, (v & 2) ? kHbSize : 0.0, (v & 4) ? kHbSize : 0.0);
}

// The box's six faces as a sheet in one shell, each with its plane, each edge a line and each
// vertex a point; face `loopless` keeps its plane but has lost its loop (its edges stay, as the
// boundary of the other faces). Names and colours on the body and every face. The faces' tags
// in box order.
struct HbLooplessCube {
  int body = 0;
  std::vector<int> faces;
};

HbLooplessCube HbMakeLooplessCube(int loopless) {
  std::vector<int> classes, parents, children;
  std::vector<ZILKMILTplgySenseEnm> senses;
  auto add = [&](int c) {
    classes.push_back(c);
    return static_cast<int>(classes.size()) - 1;
  };
  auto relate = [&](int p, int c, int s) {
    parents.push_back(p);
    children.push_back(c);
    senses.push_back(s);
  };
  std::map<int, int> vertexEntry;
  std::map<std::pair<int, int>, int> edgeEntry;  // (start, end) as made
  std::vector<int> faceEntries;
  const int shell = add(zilkmil::kClassShell);
  for (int f = 0; f < zilktest::kBoxFaceCount; ++f) {
    const int face = add(zilkmil::kClassFace);
    faceEntries.push_back(face);
    relate(shell, face, zilkmil::kSenseNone);
    const int loop = f == loopless ? -1 : add(zilkmil::kClassLoop);
    if (loop >= 0) relate(face, loop, zilkmil::kSenseNone);
    for (int i = 0; i < 4; ++i) {
      const int a = zilktest::kBoxFaces[f][i], b = zilktest::kBoxFaces[f][(i + 1) % 4];
      int sense = zilkmil::kSenseForward;
      auto it = edgeEntry.find({a, b});
      if (it == edgeEntry.end()) {
        it = edgeEntry.find({b, a});
        sense = zilkmil::kSenseReversed;
      }
      if (it == edgeEntry.end()) {
        const int e = add(zilkmil::kClassEdge);
        it = edgeEntry.emplace(std::make_pair(a, b), e).first;
        sense = zilkmil::kSenseForward;
        for (const int v : {a, b}) {
          if (!vertexEntry.count(v)) vertexEntry[v] = add(zilkmil::kClassVertex);
          relate(e, vertexEntry[v], zilkmil::kSenseNone);
        }
      }
      if (loop >= 0) relate(loop, it->second, sense);
    }
  }
  HbLooplessCube cube;
  std::vector<int> tags(classes.size(), 0);
  ZILKMILBodyFaultsEnm fault = 0;
  int faultIndex = 0;
  if (ZILKMILCreateSheetTplgy(static_cast<int>(classes.size()), classes.data(),
                              static_cast<int>(parents.size()), parents.data(), children.data(),
                              senses.data(), &cube.body, tags.data(), &fault,
                              &faultIndex) != zilkmil::kResultOk)
    return {};

  std::vector<int> vertices, points;
  for (const auto& [v, entry] : vertexEntry) {
    ZILKMILPointDef def;
    def.position = HbCorner(v);
    int point = 0;
    if (ZILKMILCreatePoint(&def, &point) != zilkmil::kResultOk) return {};
    vertices.push_back(tags[static_cast<size_t>(entry)]);
    points.push_back(point);
  }
  std::vector<int> edges, curves;
  for (const auto& [ends, entry] : edgeEntry) {
    const ZILKMILVector a = HbCorner(ends.first), b = HbCorner(ends.second);
    ZILKMILLineDef def;
    def.location = a;
    def.direction = HbVec((b.x - a.x) / kHbSize, (b.y - a.y) / kHbSize, (b.z - a.z) / kHbSize);
    int curve = 0;
    if (ZILKMILCreateLine(&def, &curve) != zilkmil::kResultOk) return {};
    edges.push_back(tags[static_cast<size_t>(entry)]);
    curves.push_back(curve);
  }
  std::vector<int> surfaces;
  for (int f = 0; f < zilktest::kBoxFaceCount; ++f) {
    const int axis = zilktest::kBoxFaceAxis[f];
    const double sign = zilktest::kBoxFaceSign[f];
    double normal[3] = {0, 0, 0}, centre[3] = {kHbSize / 2, kHbSize / 2, kHbSize / 2},
           ref[3] = {0, 0, 0};
    normal[axis] = sign;
    centre[axis] = sign > 0 ? kHbSize : 0.0;
    ref[(axis + 1) % 3] = 1.0;
    ZILKMILPlaneDef def;
    def.basis.location = HbVec(centre[0], centre[1], centre[2]);
    def.basis.axis = HbVec(normal[0], normal[1], normal[2]);
    def.basis.ref_direction = HbVec(ref[0], ref[1], ref[2]);
    int plane = 0;
    if (ZILKMILCreatePlane(&def, &plane) != zilkmil::kResultOk) return {};
    surfaces.push_back(plane);
    cube.faces.push_back(tags[static_cast<size_t>(faceEntries[static_cast<size_t>(f)])]);
  }
  const std::vector<ZILKMILLogical> faceSenses(cube.faces.size(), 1);
  if (ZILKMILVertexAttachPoint(static_cast<int>(vertices.size()), vertices.data(), points.data()) !=
          zilkmil::kResultOk ||
      ZILKMILEdgeAttachCurves(static_cast<int>(edges.size()), edges.data(), curves.data()) !=
          zilkmil::kResultOk ||
      ZILKMILFacesAttachSurfaces(static_cast<int>(cube.faces.size()), cube.faces.data(),
                                 surfaces.data(), faceSenses.data()) != zilkmil::kResultOk)
    return {};
  if (!zilkmil::testing::Label(cube.body, "cube without a loop")) return {};
  for (size_t f = 0; f < cube.faces.size(); ++f) {
    const double t = static_cast<double>(f) / 5.0;
    if (!zilkmil::testing::Label(cube.faces[f], "face " + std::to_string(f), {t, 0.5, 1.0 - t}))
      return {};
  }
  return cube;
}

using HbLabels = std::map<std::string, std::vector<double>>;

HbLabels HbLabelsOf(const std::vector<int>& faces) {
  HbLabels labels;
  for (const int face : faces)
    labels[zilkmil::testing::NameOf(face)] = zilkmil::testing::ColourOf(face);
  return labels;
}

// A face's surface and sense.
std::pair<int, ZILKMILLogical> HbOrientedSurface(int face) {
  int surface = 0;
  ZILKMILLogical sense = -1;
  EXPECT_EQ(ZILKMILFaceGetOrientedSurface(face, &surface, &sense), zilkmil::kResultOk);
  return {surface, sense};
}

std::vector<int> HbFaceEdges(int face) {
  int n = 0;
  int* edges = nullptr;
  EXPECT_EQ(ZILKMILFaceGetEdges(face, &n, &edges), zilkmil::kResultOk);
  std::vector<int> list(edges, edges + n);
  if (edges != nullptr) {
    EXPECT_EQ(ZILKMILMemoryRelease(edges), zilkmil::kResultOk);
  }
  return list;
}

bool HbOption(Gk_Option* option) {
  bool value = false;
  EXPECT_TRUE(option->GetValue(value).IsSuccess());
  return value;
}

// Runs `act` at the start of every sewing while it lives.
class HbOnSewingStart {
 public:
  template <class Act>
  explicit HbOnSewingStart(Act act)
      : subscription_(ZILKEventBus::GetEventBus(), [act](const ZILKEvent& event) {
          const auto* start = dynamic_cast<const ZILKStartTaskEvent*>(&event);
          if (start != nullptr && start->GetEventName().ToUTF8() == "StitchStart") act();
        }) {}

 private:
  ZILKEventSubscription subscription_;
};

using Healer2LeftoverFaces = ConnectorSession;

// The loopless face of the cube is excluded, and the other five become one sheet with their
// names and colours; the cube itself is left as it was for the caller. A solid's sheet goes
// through the stitcher when sewing is asked for (the kernel makes no solid with a loopless face,
// so the healer is told the body was one); a sheet's never does.
TEST_F(Healer2LeftoverFaces, TheFacesLeftBecomeASheetWithTheirNamesAndColours) {
  const struct {
    const char* name;
    bool stitch;
    int bodyType;
    bool sewn;
  } cases[] = {
      {"no sewing asked for", false, 2, false},
      {"sewing asked for, a solid", true, 2, true},
      {"sewing asked for, a sheet", true, 4, false},
  };
  constexpr int kLoopless = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Ps_OptionDoc::StitchSheetBodies->SetValue(c.stitch).IsSuccess());
    ASSERT_TRUE(Ps_OptionDoc::RemoveSliverSheets->SetValue(true).IsSuccess());
    const HbLooplessCube cube = HbMakeLooplessCube(kLoopless);
    ASSERT_NE(cube.body, 0);
    std::vector<int> kept = cube.faces;
    kept.erase(kept.begin() + kLoopless);
    const HbLabels labels = HbLabelsOf(kept);
    ASSERT_EQ(labels.size(), 5u);

    Ps_Healer2 healer(cube.body);
    healer.BodyType = c.bodyType;
    zilktest::TaskEventRecorder events;
    bool sliverRemovalWhileSewing = true;
    const HbOnSewingStart probe(
        [&] { sliverRemovalWhileSewing = HbOption(Ps_OptionDoc::RemoveSliverSheets); });
    {
      // The kernel's check names the open shell; the healers' check names the face.
      zilktest::KernelScript script;
      script.Report("ZILKMILCheckBody", {Fault(zilkmil::kFaultBadLoops, cube.faces[kLoopless]),
                                         Fault(zilkmil::kFaultShortEdge, 0)});
      EXPECT_EQ(healer.ResetEdgeTolerances(), zilkmil::kResultOk);
      EXPECT_EQ(script.Calls("ZILKMILFacesAttachSurfaces"), 0);
    }
    ASSERT_EQ(healer.ExcludedFaces.Count(), 1);
    EXPECT_EQ(healer.ExcludedFaces[0], cube.faces[kLoopless]);

    EXPECT_EQ(healer.SewLeftoverFaces(), zilkmil::kResultOk);
    EXPECT_FALSE(healer.DropBody);
    ASSERT_EQ(healer.ResultBodies.Count(), 1);
    const int sheet = healer.ResultBodies[0];
    EXPECT_NE(sheet, cube.body);
    ASSERT_TRUE(Alive(sheet));
    const std::vector<int> sheetFaces = zilktest::FacesOfBody(sheet);
    EXPECT_EQ(sheetFaces.size(), 5u);
    EXPECT_EQ(HbLabelsOf(sheetFaces), labels);
    EXPECT_NEAR(Amount(sheet), 5 * kHbSize * kHbSize, 1e-9);
    EXPECT_EQ(FaultCount(sheet), 0);
    // The cube is the caller's to drop: untouched.
    EXPECT_EQ(zilktest::FacesOfBody(cube.body), cube.faces);

    const std::vector<std::string> names = events.Names();
    const bool sewn = std::find(names.begin(), names.end(), "StitchStart") != names.end();
    EXPECT_EQ(sewn, c.sewn);
    EXPECT_TRUE(events.Balanced());
    if (c.sewn) {
      EXPECT_FALSE(sliverRemovalWhileSewing);
    }
    EXPECT_TRUE(HbOption(Ps_OptionDoc::RemoveSliverSheets));
  }
}

// Sliver removal is off while the sheet is sewn and back as it was afterwards, whatever it was
// and also when the sewing leaves by an exception (which the caller receives).
TEST_F(Healer2LeftoverFaces, SliverRemovalIsBackAfterASewingThatEndsOrThrows) {
  ASSERT_TRUE(Ps_OptionDoc::StitchSheetBodies->SetValue(true).IsSuccess());
  for (const bool removal : {true, false}) {
    for (const bool throws : {false, true}) {
      SCOPED_TRACE(std::to_string(removal) + (throws ? " thrown" : " normal"));
      ASSERT_TRUE(Ps_OptionDoc::RemoveSliverSheets->SetValue(removal).IsSuccess());
      const int body = zilkmil::testing::VertexOffEdges(true);
      ASSERT_NE(body, 0);
      const std::vector<int> faces = zilktest::FacesOfBody(body);
      Ps_Healer2 healer(body);
      ASSERT_EQ(healer.BodyType, 2);
      healer.ExcludedFaces.Add(faces[0]);
      int sewings = 0;
      bool whileSewing = true;
      const HbOnSewingStart probe([&] {
        ++sewings;
        whileSewing = HbOption(Ps_OptionDoc::RemoveSliverSheets);
        if (throws) throw Gk_Exception("SEW");
      });
      bool thrown = false;
      try {
        EXPECT_EQ(healer.SewLeftoverFaces(), zilkmil::kResultOk);
      } catch (const Gk_Exception&) {
        thrown = true;
      }
      EXPECT_EQ(thrown, throws);
      EXPECT_EQ(sewings, 1);
      EXPECT_FALSE(whileSewing);
      EXPECT_EQ(HbOption(Ps_OptionDoc::RemoveSliverSheets), removal);
      if (!throws) {
        ASSERT_EQ(healer.ResultBodies.Count(), 1);
        EXPECT_EQ(zilktest::FacesOfBody(healer.ResultBodies[0]).size(), 5u);
      }
    }
  }
}

// A sewing that fails leaves the unsewn sheet as the result; a sewing that lost the sheet leaves
// only live bodies in the results.
TEST_F(Healer2LeftoverFaces, AFailedSewingLeavesOnlyLiveBodies) {
  ASSERT_TRUE(Ps_OptionDoc::StitchSheetBodies->SetValue(true).IsSuccess());
  for (const bool sheetDies : {false, true}) {
    SCOPED_TRACE(sheetDies ? "the sheet dies" : "the kernel refuses");
    const int body = zilkmil::testing::VertexOffEdges(true);
    ASSERT_NE(body, 0);
    const std::vector<int> faces = zilktest::FacesOfBody(body);
    Ps_Healer2 healer(body);
    healer.ExcludedFaces.Add(faces[5]);
    zilktest::KernelScript script;
    if (!sheetDies) script.Answer("ZILKMILStitchBodies", zilkmil::kResultFailure, 100);
    int made = 0;
    const HbOnSewingStart probe([&] {
      // The sheet is the newest body: the one the sewing was given.
      int n = 0;
      int* bodies = nullptr;
      ASSERT_EQ(ZILKMILPartitionAskBodies(partition_, &n, &bodies), zilkmil::kResultOk);
      made = n > 0 ? bodies[n - 1] : 0;
      if (bodies != nullptr) {
        EXPECT_EQ(ZILKMILMemoryRelease(bodies), zilkmil::kResultOk);
      }
      if (sheetDies) {
        EXPECT_EQ(ZILKMILDeleteEntity(1, &made), zilkmil::kResultOk);
      }
    });
    EXPECT_EQ(healer.SewLeftoverFaces(), zilkmil::kResultOk);
    ASSERT_NE(made, 0);
    ASSERT_NE(made, body);
    for (int i = 0; i < healer.ResultBodies.Count(); ++i)
      EXPECT_TRUE(Alive(healer.ResultBodies[i]));
    if (!sheetDies) {
      ASSERT_EQ(healer.ResultBodies.Count(), 1);
      EXPECT_EQ(healer.ResultBodies[0], made);
      EXPECT_EQ(zilktest::FacesOfBody(made).size(), 5u);
    }
  }
}

// Nothing excluded: nothing happens. Every face excluded: the body is to be dropped, and nothing
// is made. Faces that cannot be read: the body stays and is not dropped.
TEST_F(Healer2LeftoverFaces, NoFaceOrEveryFaceExcludedOrFacesUnreadable) {
  const struct {
    const char* name;
    int excluded;  // how many of the cube's faces, from the first
    bool facesUnreadable;
    ZILKMILResult result;
    bool drop;
  } cases[] = {
      {"none excluded", 0, false, zilkmil::kResultOk, false},
      {"every face excluded", 6, false, zilkmil::kResultOk, true},
      {"faces unreadable", 1, true, zilkmil::kResultCheckIncomplete, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int body = zilkmil::testing::VertexOffEdges(true);
    ASSERT_NE(body, 0);
    const std::vector<int> faces = zilktest::FacesOfBody(body);
    Ps_Healer2 healer(body);
    for (int i = 0; i < c.excluded; ++i) healer.ExcludedFaces.Add(faces[static_cast<size_t>(i)]);
    const zilktest::PartitionState before(partition_);
    zilktest::KernelScript script;
    if (c.facesUnreadable) script.Answer("ZILKMILBodyGetFaces", c.result);
    EXPECT_EQ(healer.SewLeftoverFaces(), c.result);
    EXPECT_EQ(healer.DropBody, c.drop);
    EXPECT_EQ(healer.HasNoLeftoverFaces(), c.drop);
    EXPECT_EQ(healer.ResultBodies.Count(), 0);
    EXPECT_TRUE(before.NothingLeftBehind());
    EXPECT_TRUE(before.ExactlyAsItWas());
    EXPECT_EQ(script.Calls("ZILKMILFaceMakeSheetBody"), 0);
  }
}

// One sheet of the faces left refused: a sheet of each face alone, in order, each with its
// face's name and colour.
TEST_F(Healer2LeftoverFaces, ARefusedSheetGivesOneSheetPerFace) {
  const int body = zilkmil::testing::VertexOffEdges(true);
  ASSERT_NE(body, 0);
  const std::vector<int> faces = zilktest::FacesOfBody(body);
  Ps_Healer2 healer(body);
  healer.ExcludedFaces.Add(faces[2]);
  zilktest::KernelScript script;
  script.Answer("ZILKMILFaceMakeSheetBody", zilkmil::kResultFailure);
  EXPECT_EQ(healer.SewLeftoverFaces(), zilkmil::kResultOk);
  EXPECT_EQ(script.Calls("ZILKMILFaceMakeSheetBody"), 6);
  ASSERT_EQ(healer.ResultBodies.Count(), 5);
  std::vector<int> kept = faces;
  kept.erase(kept.begin() + 2);
  for (int i = 0; i < 5; ++i) {
    const std::vector<int> single = zilktest::FacesOfBody(healer.ResultBodies[i]);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(zilkmil::testing::NameOf(single[0]),
              zilkmil::testing::NameOf(kept[static_cast<size_t>(i)]));
    EXPECT_EQ(zilkmil::testing::ColourOf(single[0]),
              zilkmil::testing::ColourOf(kept[static_cast<size_t>(i)]));
    EXPECT_NEAR(Amount(healer.ResultBodies[i]), kHbSize * kHbSize, 1e-9);
  }
}

using Healer2FaceLoopFix = ConnectorSession;

// Every face of a sound cube attached again keeps its surface and sense: the cube checks clean
// with its volume. The loopless face is only marked.
TEST_F(Healer2FaceLoopFix, AFaceIsClassifiedAndItsSurfaceAttachedWithItsOwnSense) {
  const int body = zilkmil::testing::VertexOffEdges(true);
  ASSERT_NE(body, 0);
  const double volume = Amount(body);
  for (const int face : zilktest::FacesOfBody(body)) {
    const auto surface = HbOrientedSurface(face);
    Ps_HealerFaceLoopFix fix(face);
    EXPECT_EQ(fix.GetKind(), Ps_HealerFaceLoopFix::kKindUnknown);
    zilktest::KernelScript script;
    EXPECT_EQ(fix.Fix(), zilkmil::kResultOk);
    EXPECT_EQ(fix.GetKind(), Ps_HealerFaceLoopFix::kKindReattach);
    EXPECT_FALSE(fix.IsLoopless());
    EXPECT_EQ(script.Calls("ZILKMILFacesAttachSurfaces"), 1);
    EXPECT_EQ(HbOrientedSurface(face), surface);
  }
  EXPECT_EQ(FaultCount(body), 0);
  EXPECT_NEAR(Amount(body), volume, 1e-9 * volume);

  const HbLooplessCube cube = HbMakeLooplessCube(3);
  ASSERT_NE(cube.body, 0);
  const zilktest::PartitionState before(partition_);
  Ps_HealerFaceLoopFix loopless(cube.faces[3]);
  EXPECT_EQ(loopless.Fix(), zilkmil::kResultOk);
  EXPECT_EQ(loopless.GetKind(), Ps_HealerFaceLoopFix::kKindLoopless);
  EXPECT_TRUE(loopless.IsLoopless());
  EXPECT_TRUE(before.ExactlyAsItWas());
}

// A refused attach, a refused detach or a surface that cannot be read leave the face with its
// surface: the partition is exactly as it was, and the refusal is the answer.
TEST_F(Healer2FaceLoopFix, ARefusedReattachLeavesTheFaceAsItWas) {
  const struct {
    const char* function;
    ZILKMILResult result;
    int attaches;
  } cases[] = {
      {"ZILKMILFacesAttachSurfaces", 84, 1},
      {"ZILKMILTplgyDeleteGeom", zilkmil::kResultFailure, 0},
      {"ZILKMILFaceGetOrientedSurface", zilkmil::kResultNotAnEntity, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.function);
    const int body = zilkmil::testing::VertexOffEdges(true);
    ASSERT_NE(body, 0);
    const int face = zilktest::FacesOfBody(body)[1];
    const auto surface = HbOrientedSurface(face);
    const zilktest::PartitionState before(partition_);
    zilktest::KernelScript script;
    script.Answer(c.function, c.result);
    Ps_HealerFaceLoopFix fix(face);
    EXPECT_EQ(fix.ReattachSurface(), c.result);
    EXPECT_EQ(script.Calls("ZILKMILFacesAttachSurfaces"), c.attaches);
    EXPECT_EQ(HbOrientedSurface(face), surface);
    EXPECT_TRUE(before.ExactlyAsItWas());
    EXPECT_EQ(FaultCount(body), 0);
  }
}

// Every edge of the face becomes 1e-5 tolerant and the cube stays clean; a refusal stops at the
// first edge with its result.
TEST_F(Healer2FaceLoopFix, EdgeTolerancesOfAFaceStopAtTheFirstRefusal) {
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused);
    const int body = zilkmil::testing::VertexOffEdges(true);
    ASSERT_NE(body, 0);
    const double volume = Amount(body);
    const int face = zilktest::FacesOfBody(body)[0];
    const std::vector<int> edges = HbFaceEdges(face);
    ASSERT_EQ(edges.size(), 4u);
    zilktest::KernelScript script;
    if (refused) script.Answer("ZILKMILEdgeSetTolerance", zilkmil::kResultToleranceTooLarge);
    Ps_HealerFaceLoopFix fix(face);
    EXPECT_EQ(fix.SetEdgeTolerances(),
              refused ? zilkmil::kResultToleranceTooLarge : zilkmil::kResultOk);
    EXPECT_EQ(script.Calls("ZILKMILEdgeSetTolerance"), refused ? 1 : 4);
    for (const int edge : edges)
      EXPECT_DOUBLE_EQ(zilkmil::testing::EdgeTolerance(edge), refused ? 0.0 : 1e-5);
    EXPECT_EQ(FaultCount(body), 0);
    EXPECT_NEAR(Amount(body), volume, 1e-9 * volume);
  }
}

// Only faults 21 are treated: faces with ordinary loops are attached again and not recorded; a
// check that fails treats nothing and is the answer.
TEST_F(Healer2FaceLoopFix, TheEdgeToleranceResetTreatsOnlyFacesWithBadLoops) {
  const int body = zilkmil::testing::VertexOffEdges(true);
  ASSERT_NE(body, 0);
  const double volume = Amount(body);
  const std::vector<int> faces = zilktest::FacesOfBody(body);
  {
    zilktest::KernelScript script;
    script.Report("ZILKMILCheckBody", {Fault(zilkmil::kFaultBadLoops, faces[0]),
                                       Fault(zilkmil::kFaultShortEdge, faces[1]),
                                       Fault(zilkmil::kFaultBadLoops, faces[4])});
    Ps_Healer2 healer(body);
    EXPECT_EQ(healer.ResetEdgeTolerances(), zilkmil::kResultOk);
    EXPECT_EQ(script.Calls("ZILKMILFacesAttachSurfaces"), 2);
    EXPECT_EQ(healer.ExcludedFaces.Count(), 0);
    EXPECT_EQ(healer.SewLeftoverFaces(), zilkmil::kResultOk);
    EXPECT_EQ(healer.ResultBodies.Count(), 0);
  }
  EXPECT_EQ(FaultCount(body), 0);
  EXPECT_NEAR(Amount(body), volume, 1e-9 * volume);

  const zilktest::PartitionState before(partition_);
  zilktest::KernelScript script;
  script.Answer("ZILKMILCheckBody", zilkmil::kResultCheckIncomplete);
  Ps_Healer2 healer(body);
  EXPECT_EQ(healer.ResetEdgeTolerances(), zilkmil::kResultCheckIncomplete);
  EXPECT_EQ(script.Calls("ZILKMILFacesAttachSurfaces"), 0);
  EXPECT_TRUE(before.ExactlyAsItWas());
}

// The two stage-2 steps that start from one body check inside a rollback bracket: a check that
// raises there is a failure of the step, whatever the check answered, and nothing is treated on
// its word; the partition is exactly as it was and nothing stays locked.
TEST_F(Healer2FaceLoopFix, ACheckThatRaisesInItsBracketFailsTheStep) {
  const struct {
    const char* name;
    ZILKMILResult (Ps_Healer2::*step)();
  } steps[] = {
      {"edge tolerance reset", &Ps_Healer2::ResetEdgeTolerances},
      {"face self-intersection removal", &Ps_Healer2::RemoveFaceSelfIntersections},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    const int body = zilkmil::testing::VertexOffEdges(true);
    ASSERT_NE(body, 0);
    const zilktest::PartitionState before(partition_);
    zilktest::KernelScript script;
    script.Answer("ZILKMILCheckBody", zilkmil::kResultFailure);
    bool fired = false;
    zilk_printer::Sink previous =
        zilk_printer::SetSink([&fired](zilk_printer::Kind, const std::string&) {
          if (fired) return;
          fired = true;
          throw Gk_Exception("CHECK");
        });
    Ps_Healer2 healer(body);
    const ZILKMILResult result = (healer.*s.step)();
    zilk_printer::SetSink(std::move(previous));
    EXPECT_TRUE(fired);
    EXPECT_NE(result, zilkmil::kResultOk);
    EXPECT_EQ(script.Calls("ZILKMILCheckBody"), 1);
    EXPECT_EQ(script.Calls("ZILKMILFacesAttachSurfaces"), 0);
    EXPECT_EQ(healer.ExcludedFaces.Count(), 0);
    EXPECT_TRUE(before.ExactlyAsItWas());
    EXPECT_FALSE(Ps_Rollback::IsLocked());
  }
}

}  // namespace
