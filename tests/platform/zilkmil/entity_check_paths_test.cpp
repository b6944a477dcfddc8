// A face's or an edge's check reads only what the engine judges it against (the face with the
// faces and wire edges around it), not its whole body; checked on the whole body instead, every
// face and edge gives the same faults to the last bit: on the healing catalogue's fixtures (each
// with its fault), on a sphere's poles, a torus and a cylinder's seam, and on every sample model.
#include <algorithm>
#include <string>
#include <vector>

#include "zilkmil/zilkmil_brep.h"
#include "zilkmil_testing/test_hooks.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/heal_damage.h"
#include "zilktest/session_fixture.h"
#include "zilktest/test_models.h"

using namespace zilkmil;

namespace {

// One check's answer.
struct EcpAnswer {
  ZILKMILResult result = kResultOk;
  std::vector<ZILKMILCheckError> faults;
};

bool operator==(const EcpAnswer& a, const EcpAnswer& b) {
  if (a.result != b.result || a.faults.size() != b.faults.size()) return false;
  for (size_t i = 0; i < a.faults.size(); ++i) {
    const ZILKMILCheckError& f = a.faults[i];
    const ZILKMILCheckError& g = b.faults[i];
    if (f.code != g.code || f.entity != g.entity || f.entity_2 != g.entity_2 ||
        f.position.x != g.position.x || f.position.y != g.position.y ||
        f.position.z != g.position.z)
      return false;
  }
  return true;
}

EcpAnswer EcpTake(ZILKMILResult result, int n, ZILKMILCheckError* faults) {
  EcpAnswer answer;
  answer.result = result;
  if (faults) {
    answer.faults.assign(faults, faults + std::max(n, 0));
    EXPECT_EQ(ZILKMILArrayDelete(faults), kResultOk);
  }
  return answer;
}

// Every switch on.
EcpAnswer EcpFace(int face) {
  ZILKMILFaceCheckOpt options;
  options.check_corruption = 1;
  int n = 0;
  ZILKMILCheckError* faults = nullptr;
  const ZILKMILResult result = ZILKMILFaceCheck(face, &options, &n, &faults);
  return EcpTake(result, n, faults);
}

EcpAnswer EcpEdge(int edge) {
  ZILKMILEdgeCheckOpt options;
  options.check_vertices = 1;
  int n = 0;
  ZILKMILCheckError* faults = nullptr;
  const ZILKMILResult result = ZILKMILEdgeCheck(edge, &options, &n, &faults);
  return EcpTake(result, n, faults);
}

// While it stands, face and edge checks read their whole body.
struct EcpWholeBodies {
  EcpWholeBodies() { zilkmil::test::CheckEntitiesOnWholeBodies(true); }
  ~EcpWholeBodies() { zilkmil::test::CheckEntitiesOnWholeBodies(false); }
  EcpWholeBodies(const EcpWholeBodies&) = delete;
  EcpWholeBodies& operator=(const EcpWholeBodies&) = delete;
};

// While it stands, edge checks run the engine's analyzer over the edge's surroundings.
struct EcpEdgesByAnalyzer {
  EcpEdgesByAnalyzer() { zilkmil::test::CheckEdgesByAnalyzer(true); }
  ~EcpEdgesByAnalyzer() { zilkmil::test::CheckEdgesByAnalyzer(false); }
  EcpEdgesByAnalyzer(const EcpEdgesByAnalyzer&) = delete;
  EcpEdgesByAnalyzer& operator=(const EcpEdgesByAnalyzer&) = delete;
};

// At most `most` of the entities, spread over the list (all of them for 0).
std::vector<int> EcpSpread(const std::vector<int>& all, size_t most) {
  if (most == 0 || all.size() <= most) return all;
  std::vector<int> some;
  for (size_t i = 0; i < most; ++i) some.push_back(all[i * all.size() / most]);
  return some;
}

// The faces and edges of `body` (at most `most` of each; 0: all) checked both ways: the same
// answers. Returns how many of the checks found faults.
int EcpCompareBody(int body, size_t most) {
  int faulty = 0;
  auto compare = [&](const std::vector<int>& entities, EcpAnswer (*check)(int)) {
    std::vector<EcpAnswer> whole;
    {
      const EcpWholeBodies on;
      for (int entity : entities) whole.push_back(check(entity));
    }
    for (size_t i = 0; i < entities.size(); ++i) {
      const EcpAnswer local = check(entities[i]);
      EXPECT_TRUE(local == whole[i]) << "entity " << entities[i] << ": " << local.faults.size()
                                     << " faults against " << whole[i].faults.size();
      faulty += local.faults.empty() ? 0 : 1;
    }
  };
  compare(EcpSpread(TagList(ZILKMILBodyGetFaces, body), most), EcpFace);
  compare(EcpSpread(TagList(ZILKMILBodyGetEdges, body), most), EcpEdge);
  return faulty;
}

class EntityCheckPaths : public ZilkmilSession {};

TEST_F(EntityCheckPaths, CatalogueFixturesPolesAndSeamsAnswerAlike) {
  int faulty = 0;
  for (const zilkmil::testing::HealCatalogueEntry& entry : zilkmil::testing::HealCatalogue()) {
    SCOPED_TRACE(entry.name);
    const int body = entry.build(false);
    ASSERT_NE(body, 0);
    // The catalogue's sample models are the next suite's.
    if (TagList(ZILKMILBodyGetFaces, body).size() > 100) continue;
    faulty += EcpCompareBody(body, 0);
  }
  // The comparison is not of empty lists only: the fixtures' faults are found both ways.
  EXPECT_GT(faulty, 5);
  for (const char* model : {"sphere_r5.brep", "torus_r10_r3.brep", "cylinder_r3_h20.brep"}) {
    SCOPED_TRACE(model);
    int body = 0;
    ASSERT_EQ(ImportBrepFile(zilktest::KernelModel(model).c_str(), &body), kResultOk);
    EcpCompareBody(body, 0);
  }
}

// A suite of its own: the sanitized build leaves the whole-model sweeps to the plain build.
class EntityCheckPathsModels : public ZilkmilSession {};

// Every sample model that imports, up to 24 faces and 24 edges of each spread over the model (a
// whole-body read per check makes every face and edge of the large ones cost minutes).
TEST_F(EntityCheckPathsModels, EverySampleModelAnswersAlike) {
  const std::vector<std::string> paths = zilktest::OcctBrepModels();
  ASSERT_GT(paths.size(), 30u);
  int imported = 0;
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    int body = 0;
    if (ImportBrepFile(path.c_str(), &body) != kResultOk || body == 0) continue;
    ++imported;
    EcpCompareBody(body, 24);
    ASSERT_EQ(ZILKMILDeleteEntity(1, &body), kResultOk);
  }
  EXPECT_GT(imported, 30);
}

// Every edge of the damaged sample models, checked by the engine's edge and vertex checks alone
// and by the analyzer over the whole body: the same faults, to the last bit. The analyzer over the
// faces and edges around an edge (what the check falls back on where the engine's own checks
// cannot run) answers alike on every edge at fault and on a spread of the others. The damages put
// faults on edges and vertices (moved vertices and curves, scaled surfaces, shrunk and tolerant
// edges, shifted pcurves), so the answers compared are not empty ones.
TEST_F(EntityCheckPathsModels, DamagedModelsEdgesAnswerAsTheAnalyzer) {
  using zilktest::Damage;
  using zilktest::DamageModel;
  int faulty = 0;
  for (DamageModel model : {DamageModel::kPumpNut, DamageModel::kCrankArm, DamageModel::kBottom}) {
    for (const zilktest::DamageEntry& damage : zilktest::Damages()) {
      const std::string model_name = zilktest::DamageModelName(model);
      SCOPED_TRACE(model_name + " / " + damage.name);
      // The damaged shape is made once: making it reads the model and searches the data folder.
      const TopoDS_Shape shape = zilktest::DamagedShape(model, damage.damage);
      if (shape.IsNull()) continue;
      // Named as zilktest::LoadDamagedModel names it.
      int body = zilktest::LoadShape(shape, model_name + " (" + damage.name + ")");
      ASSERT_NE(body, 0);
      const std::vector<int> edges = TagList(ZILKMILBodyGetEdges, body);
      std::vector<EcpAnswer> whole;
      {
        const EcpWholeBodies on;
        for (int edge : edges) whole.push_back(EcpEdge(edge));
      }
      // The edges the analyzer around them answers for: every one at fault and 24 others spread
      // over the body.
      std::vector<bool> around(edges.size(), false);
      for (size_t i = 0; i < edges.size(); ++i) {
        const EcpAnswer answer = EcpEdge(edges[i]);
        EXPECT_TRUE(answer == whole[i]) << "edge " << edges[i] << ": " << answer.faults.size()
                                        << " faults against " << whole[i].faults.size();
        around[i] = !answer.faults.empty() || !whole[i].faults.empty();
        faulty += answer.faults.empty() ? 0 : 1;
      }
      for (size_t i = 0; i < edges.size(); i += std::max<size_t>(1, edges.size() / 24))
        around[i] = true;
      const EcpEdgesByAnalyzer on;
      for (size_t i = 0; i < edges.size(); ++i) {
        if (!around[i]) continue;
        const EcpAnswer answer = EcpEdge(edges[i]);
        EXPECT_TRUE(answer == whole[i])
            << "edge " << edges[i] << " by the analyzer around it: " << answer.faults.size()
            << " faults against " << whole[i].faults.size();
      }
      ASSERT_EQ(ZILKMILDeleteEntity(1, &body), kResultOk);
    }
  }
  EXPECT_GT(faulty, 20);
}

}  // namespace
