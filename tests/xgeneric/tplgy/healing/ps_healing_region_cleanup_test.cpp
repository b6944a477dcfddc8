// The redundant-topology clean-up of healing on a real model: Pump_Nut, one vertex moved, with a
// vertex etched into one of its edges that separates nothing. The clean-up over the whole body
// would merge two pairs of its cone faces (each half of one cone); the merged-away faces would
// take their names and colours with them. DoHealing keeps every face with its name and colour and
// still takes the etched vertex away.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_option.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/topology_fixture.h"
#include "util/ps_optiondoc.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/body_pieces.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/heal_damage.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/model_checks.h"

namespace {

using zilktest::Damage;
using zilktest::DamageModel;

std::vector<int> RcFacesOfEdge(int edge) {
  int n = 0;
  int* faces = nullptr;
  EXPECT_EQ(ZILKMILEdgeGetFaces(edge, &n, &faces), zilkmil::kResultOk);
  std::vector<int> out(faces, faces + n);
  if (faces != nullptr) {
    EXPECT_EQ(ZILKMILArrayDelete(faces), zilkmil::kResultOk);
  }
  return out;
}

bool RcIsCone(int face) {
  return zilkmil::testing::ClassOf(zilkmil::testing::SurfaceOf(face)) == zilkmil::kClassCone;
}

// Etches a vertex into the middle of the first edge between two faces that are not cones: a
// vertex that separates nothing. 0 when the kernel refused.
int RcEtchRedundantVertex(int body) {
  for (int edge : zilktest::EdgesOfBody(body)) {
    const std::vector<int> faces = RcFacesOfEdge(edge);
    if (faces.size() != 2 || RcIsCone(faces[0]) || RcIsCone(faces[1])) continue;
    ZILKMILDomain interval;
    if (ZILKMILEdgeGetDomain(edge, &interval) != zilkmil::kResultOk) return 0;
    ZILKMILPointDef def;
    def.position = zilkmil::testing::CurvePoint(zilkmil::testing::CurveOf(edge),
                                                0.5 * (interval.low + interval.high));
    int point = 0, vertex = 0, piece = 0;
    if (ZILKMILCreatePoint(&def, &point) != zilkmil::kResultOk ||
        ZILKMILEdgeEtchPoint(edge, point, &vertex, &piece) != zilkmil::kResultOk)
      return 0;
    return vertex;
  }
  return 0;
}

class HealingRegionCleanup : public TopologySession {};

TEST_F(HealingRegionCleanup, PumpNutKeepsItsConeFacesAndLosesTheRedundantVertex) {
  ASSERT_FALSE(Ps_OptionDoc::DoHealing->SetValue(true).IsFailure());
  // What the clean-up over the whole body does to the model as it is: two cone faces go.
  const int intact = zilktest::LoadDamagedModel(DamageModel::kPumpNut, Damage::kNone);
  ASSERT_NE(intact, 0);
  std::vector<int> cones;
  for (int face : zilktest::FacesOfBody(intact))
    if (RcIsCone(face)) cones.push_back(face);
  ASSERT_EQ(ZILKMILDeleteRedundantTplgy(intact), zilkmil::kResultOk);
  const auto alive = [](int face) { return zilkmil::testing::Alive(face); };
  ASSERT_EQ(std::count_if(cones.begin(), cones.end(), alive), cones.size() - 2)
      << "the model no longer shows what this test is about";

  for (const Damage damage : {Damage::kVertexMovedSmall, Damage::kVertexMovedLarge}) {
    SCOPED_TRACE(zilktest::DamageName(damage));
    const int body = zilktest::LoadDamagedModel(DamageModel::kPumpNut, damage);
    ASSERT_NE(body, 0);
    const size_t faces = zilktest::FacesOfBody(body).size();
    const size_t edges = zilktest::EdgesOfBody(body).size();
    const size_t vertices = zilktest::VerticesOfBody(body).size();
    const auto labels = zilkmil::testing::FaceLabels({body});
    const int etched = RcEtchRedundantVertex(body);
    ASSERT_NE(etched, 0);
    ASSERT_EQ(zilktest::VerticesOfBody(body).size(), vertices + 1);
    ASSERT_GT(zilkmil::testing::FaultCount(body), 0);

    EXPECT_TRUE(Ps_TagPointer<Ps_BodyTag>(body)->DoHealing().IsSuccess());
    EXPECT_EQ(zilkmil::testing::FaultCount(body), 0);
    EXPECT_EQ(zilkmil::testing::FaceLabels({body}), labels)
        << "every face kept with its name and colour";
    EXPECT_EQ(zilktest::FacesOfBody(body).size(), faces);
    EXPECT_FALSE(zilkmil::testing::Alive(etched)) << "the vertex that separates nothing goes";
    EXPECT_EQ(zilktest::EdgesOfBody(body).size(), edges);
    EXPECT_EQ(zilktest::VerticesOfBody(body).size(), vertices);
  }
}

}  // namespace
