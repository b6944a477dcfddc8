// An edge repair that changes its body writes only the edges, coedges and vertices it changed and
// checks the faces around them, then brings its conversion of the body up to the store for the
// next repair. Written over the whole body instead, or with the body read and converted afresh
// after each write (the test hooks), the same runs of repairs answer alike and leave the same
// tolerances, points and faults: on a box, a sphere's poles, a torus, a cylinder's seam and every
// sample model, each with two corners moved off their edges. A write spoilt on its way in is
// refused and leaves the partition as it was.
#include <algorithm>
#include <string>
#include <vector>

#include "zilkmil/zilkmil_brep.h"
#include "zilkmil_testing/test_hooks.h"
#include "zilktest/body_pieces.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/partition_state.h"
#include "zilktest/session_fixture.h"
#include "zilktest/test_models.h"

using namespace zilkmil;

namespace {

// What the usual runs are compared with: repairs writing their whole body back, or writing in
// place with the next repair reading and converting the body afresh.
enum class EreReference { kWholeBodies, kFreshReads };

// While it stands, edge repairs work as the reference does.
class EreReferenceOn {
 public:
  explicit EreReferenceOn(EreReference reference) : reference_(reference) { Set(true); }
  ~EreReferenceOn() { Set(false); }
  EreReferenceOn(const EreReferenceOn&) = delete;
  EreReferenceOn& operator=(const EreReferenceOn&) = delete;

 private:
  void Set(bool on) {
    if (reference_ == EreReference::kWholeBodies)
      zilkmil::test::WriteEdgeRepairsOnWholeBodies(on);
    else
      zilkmil::test::KeepEdgeRepairsAfterWrites(!on);
  }
  EreReference reference_;
};

// What a run leaves: each call's answer, the edges' and vertices' tolerances and the vertices'
// points in the body's orders, and the body check's fault codes.
struct EreOutcome {
  std::vector<ZILKMILResult> answers;
  std::vector<double> tolerances;
  std::vector<double> points;
  std::vector<int> fault_codes;
};

class EdgeRepairEdits : public ZilkmilSession {
 protected:
  // The repairs' tolerance ceiling, and a lower one for the first repairs at the moved corners
  // when set.
  double ere_cap_ = 1e-3;
  double ere_corner_cap_ = 0.0;
  int EreImport(const std::string& path) {
    int body = 0;
    if (ImportBrepFile(path.c_str(), &body) != kResultOk) return 0;
    return body;
  }
  // The body's first vertex and the one halfway down its list (a torus has one), moved off their
  // edges; the edges at them, then every edge of the body (at most `most`, spread over the list)
  // to repair.
  std::vector<int> EreDamage(int body, size_t most, size_t* at_corners = nullptr) {
    const std::vector<int> vertices = TagList(ZILKMILBodyGetVertices, body);
    std::vector<int> order;
    std::vector<int> moved{vertices.front()};
    if (vertices.size() > 1) moved.push_back(vertices[vertices.size() / 2]);
    for (int v : moved) {
      zilkmil::testing::MoveVertexAlongX(v, 1e-4);
      for (int e : zilkmil::testing::EdgesAtVertex(v)) order.push_back(e);
    }
    if (at_corners) *at_corners = order.size();
    const std::vector<int> all = TagList(ZILKMILBodyGetEdges, body);
    const size_t n = most == 0 ? all.size() : std::min(most, all.size());
    for (size_t i = 0; i < n; ++i) order.push_back(all[i * all.size() / n]);
    return order;
  }
  ZILKMILResult EreRepair(int edge, double cap = 0.0) {
    ZILKMILEdgeRepairOpt options;
    options.repair_tolerance = 1;
    options.max_tolerance = cap > 0.0 ? cap : ere_cap_;
    ZILKMILTplgyTrack track;
    const ZILKMILResult r = ZILKMILEdgeRepair(1, &edge, &options, &track);
    EXPECT_EQ(ZILKMILTrackMemoryFree(&track), kResultOk);
    return r;
  }
  double EreTolerance(ZILKMILResult (*ask)(int, double*), int tag) {
    double t = -1.0;
    EXPECT_EQ(ask(tag, &t), kResultOk);
    return t;
  }
  EreOutcome EreRun(int body, size_t most) {
    EreOutcome out;
    size_t at_corners = 0;
    const std::vector<int> order = EreDamage(body, most, &at_corners);
    for (size_t i = 0; i < order.size(); ++i)
      out.answers.push_back(EreRepair(order[i], i < at_corners ? ere_corner_cap_ : 0.0));
    for (int e : TagList(ZILKMILBodyGetEdges, body))
      out.tolerances.push_back(EreTolerance(ZILKMILEdgeGetTolerance, e));
    for (int v : TagList(ZILKMILBodyGetVertices, body)) {
      out.tolerances.push_back(EreTolerance(ZILKMILVertexGetTolerance, v));
      ZILKMILPointDef def;
      EXPECT_EQ(ZILKMILGetPoint(OneTag(ZILKMILVertexGetPoint, v), &def), kResultOk);
      out.points.insert(out.points.end(), {def.position.x, def.position.y, def.position.z});
    }
    ZILKMILBodyCheckOpt options;
    int n = 0;
    ZILKMILCheckError* faults = nullptr;
    EXPECT_EQ(ZILKMILCheckBody(body, &options, &n, &faults), kResultOk);
    for (int i = 0; i < n; ++i) out.fault_codes.push_back(faults[i].code);
    if (faults) {
      EXPECT_EQ(ZILKMILArrayDelete(faults), kResultOk);
    }
    std::sort(out.fault_codes.begin(), out.fault_codes.end());
    return out;
  }
  // The model imported twice and run the usual way and the reference's: the same outcome. False
  // when it did not import.
  bool EreCompare(const std::string& path, size_t most, EreReference reference, bool dirty) {
    return EreCompare(path, most, std::vector<EreReference>{reference}, dirty);
  }
  // The same against each of the references, the usual way run once for them all.
  bool EreCompare(const std::string& path, size_t most, const std::vector<EreReference>& references,
                  bool dirty) {
    const int usual = EreImport(path);
    if (usual == 0 || TagList(ZILKMILBodyGetVertices, usual).empty()) return false;
    const EreOutcome in_place = EreRun(usual, most);
    for (const EreReference reference : references) {
      SCOPED_TRACE(reference == EreReference::kWholeBodies ? "whole bodies" : "fresh reads");
      const int other = EreImport(path);
      if (other == 0) return false;
      EreOutcome expected;
      {
        const EreReferenceOn on(reference);
        expected = EreRun(other, most);
      }
      EreExpectSame(in_place, expected, reference, dirty);
    }
    return true;
  }
  void EreExpectSame(const EreOutcome& in_place, const EreOutcome& expected, EreReference reference,
                     bool dirty) {
    EXPECT_EQ(in_place.answers, expected.answers);
    EXPECT_EQ(in_place.points, expected.points);
    EXPECT_EQ(in_place.fault_codes, expected.fault_codes);
    // The whole body's write also records every tolerance its conversion widened, far from the
    // repair too, and each write widens some again on a dirty model: there no tolerance in place
    // is wider; otherwise they are the same.
    EXPECT_EQ(in_place.tolerances.size(), expected.tolerances.size());
    const bool exact = reference == EreReference::kFreshReads || !dirty;
    int wider = 0;
    for (size_t i = 0; i < std::min(in_place.tolerances.size(), expected.tolerances.size()); ++i) {
      wider += in_place.tolerances[i] > expected.tolerances[i] ? 1 : 0;
      if (exact) {
        EXPECT_EQ(in_place.tolerances[i], expected.tolerances[i]) << i;
      }
    }
    EXPECT_EQ(wider, 0);
  }
};

TEST_F(EdgeRepairEdits, BoxPolesSeamsAndTorusMatchTheReferences) {
  const int written = zilkmil::test::EdgeRepairsWrittenInPlace();
  const int kept = zilkmil::test::EdgeRepairsKeptAfterWrites();
  for (const EreReference reference : {EreReference::kWholeBodies, EreReference::kFreshReads})
    for (const char* model :
         {"box10.brep", "sphere_r5.brep", "torus_r10_r3.brep", "cylinder_r3_h20.brep"}) {
      SCOPED_TRACE(model);
      EXPECT_TRUE(EreCompare(zilktest::KernelModel(model), 0, reference, false));
    }
  // The comparisons are not of the references' ways alone.
  EXPECT_GT(zilkmil::test::EdgeRepairsWrittenInPlace(), written);
  EXPECT_GT(zilkmil::test::EdgeRepairsKeptAfterWrites(), kept);
}

// The first repairs at the moved corners with a ceiling below the corners' gap are refused and
// write nothing, but their fixes had changed the kept conversion (the corner widened, its edges'
// ranges); the repairs after them, at the same corners too, with the usual ceiling, answer and
// leave the body as with the body read and converted afresh after each refusal. Throughout with
// the low ceiling: the same.
TEST_F(EdgeRepairEdits, RefusedRepairsMatchFreshReads) {
  const int kept = zilkmil::test::EdgeRepairsKeptAfterRefusals();
  for (const bool all_low : {false, true}) {
    ere_corner_cap_ = 5e-5;
    ere_cap_ = all_low ? 5e-5 : 1e-3;
    for (const char* model :
         {"box10.brep", "sphere_r5.brep", "torus_r10_r3.brep", "cylinder_r3_h20.brep"}) {
      SCOPED_TRACE(model);
      EXPECT_TRUE(EreCompare(zilktest::KernelModel(model), 0, EreReference::kFreshReads, false));
    }
  }
  EXPECT_GT(zilkmil::test::EdgeRepairsKeptAfterRefusals(), kept + 8);
}

// Two corners of a box moved off their edges; the first one's edges repaired (the first write
// takes the whole body: the moved corner left its edges without ranges). A repair at the second
// corner writes in place; spoilt before it is stored, or as the store holds it, it is refused
// with the faults kept and the partition is exactly as it was.
TEST_F(EdgeRepairEdits, SpoiltWriteIsRefusedAndLeavesThePartition) {
  for (const bool spoil_store : {false, true}) {
    SCOPED_TRACE(spoil_store ? "store spoilt" : "result spoilt");
    const int box = EreImport(zilktest::KernelModel("box10.brep"));
    ASSERT_NE(box, 0);
    const std::vector<int> vertices = TagList(ZILKMILBodyGetVertices, box);
    zilkmil::testing::MoveVertexAlongX(vertices.front(), 1e-4);
    zilkmil::testing::MoveVertexAlongX(vertices.back(), 1e-4);
    for (int e : zilkmil::testing::EdgesAtVertex(vertices.front()))
      ASSERT_EQ(EreRepair(e), kResultOk);
    const int edge = zilkmil::testing::EdgesAtVertex(vertices.back()).front();
    const zilktest::PartitionState state(partition_);
    const int in_place = zilkmil::test::EdgeRepairsWrittenInPlace();
    if (spoil_store)
      zilkmil::test::SpoilNextStores(1);
    else
      zilkmil::test::SpoilNextResults(1);
    EXPECT_EQ(EreRepair(edge), kResultInvalidResult);
    EXPECT_EQ(zilkmil::test::EdgeRepairsWrittenInPlace(), in_place + 1);
    int n = 0;
    ZILKMILCheckError* faults = nullptr;
    ASSERT_EQ(ZILKMILGetRefusedResultFaults(&n, &faults), kResultOk);
    EXPECT_GT(n, 0);
    if (faults) {
      EXPECT_EQ(ZILKMILArrayDelete(faults), kResultOk);
    }
    EXPECT_TRUE(state.ExactlyAsItWas());
    EXPECT_TRUE(state.NothingLeftBehind());
    // Unspoilt, the same repair writes.
    EXPECT_EQ(EreRepair(edge), kResultOk);
    EXPECT_FALSE(state.ExactlyAsItWas());
    ASSERT_EQ(ZILKMILDeleteEntity(1, &box), kResultOk);
  }
}

// A suite of its own: the sanitized build leaves the whole-model sweeps to the plain build.
class EdgeRepairEditsModels : public EdgeRepairEdits {};

// Every sample model that imports: the edges at its two moved corners and up to 40 more spread
// over the model.
TEST_F(EdgeRepairEditsModels, EverySampleModelMatchesTheReferences) {
  const std::vector<std::string> paths = zilktest::OcctBrepModels();
  ASSERT_GT(paths.size(), 30u);
  const int written = zilkmil::test::EdgeRepairsWrittenInPlace();
  const int kept = zilkmil::test::EdgeRepairsKeptAfterWrites();
  // The usual run of a model is compared with both references.
  int compared = 0;
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    if (EreCompare(path, 40, {EreReference::kWholeBodies, EreReference::kFreshReads}, true))
      ++compared;
    for (int body : zilktest::BodiesOf(partition_))
      ASSERT_EQ(ZILKMILDeleteEntity(1, &body), kResultOk);
  }
  EXPECT_GT(compared, 30);
  EXPECT_GT(zilkmil::test::EdgeRepairsWrittenInPlace(), written + 40);
  EXPECT_GT(zilkmil::test::EdgeRepairsKeptAfterWrites(), kept + 20);
}

}  // namespace
