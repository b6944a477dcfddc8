// The stitcher's stepped sewing where a narrow step could cut an edge within the next step's gap
// width of its end: three plane sheets meeting at a corner one of them misses by 5 micrometres, and
// the one-face sheets of the sample IGES models the default import leaves. Everything sews with
// the default widths, every face and the area are kept, and the sewn bodies are as sound as the
// faces they were sewn from.
#include <BRepCheck_Analyzer.hxx>
#include <TopoDS_Shape.hxx>
#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "dravo/zilk_converter.h"
#include "representation/creators/trim_creator_fixture.h"
#include "representation/exchange/zilkgenericbrepimporter.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/healing/stitcher/ps_stitcher_detail.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/heal_damage.h"
#include "zilktest/model_checks.h"

namespace {

namespace zt = zilkmil::testing;

// What a sheet holds before the sewing: its faces, their area, its kernel check fault codes and
// whether the engine's analyzer passes it.
struct SsSheet {
  std::vector<int> faces;
  double area = 0.0;
  std::set<int> faults;
  bool valid = false;
};

SsSheet SsMeasure(int sheet) {
  SsSheet s;
  s.faces = zt::ListOf(ZILKMILBodyGetFaces, sheet);
  for (int face : s.faces) s.area += zt::Amount(face);
  for (int code : trim_route::FaultCodes(sheet)) s.faults.insert(code);
  const TopoDS_Shape shape = zilktest::KernelBodyShape(sheet);
  s.valid = !shape.IsNull() && BRepCheck_Analyzer(shape).IsValid();
  return s;
}

// Sews the sheets as the stitcher does (one kernel sewing with the default series of gap widths,
// 1e-6 to 1e-2) and checks the result against them: the sewing succeeds and joins sheets, every
// face and the total area are kept, and each body is clean by the kernel check but for the fault
// codes the sheets of its faces held, and passes the engine's analyzer where they all did.
std::vector<int> SsSewAndCheck(const std::vector<int>& sheets) {
  std::map<int, const SsSheet*> sheet_of_face;
  std::vector<SsSheet> before;
  before.reserve(sheets.size());
  double area = 0.0;
  size_t faces = 0;
  for (int sheet : sheets) {
    before.push_back(SsMeasure(sheet));
    for (int face : before.back().faces) sheet_of_face[face] = &before.back();
    area += before.back().area;
    faces += before.back().faces.size();
  }
  const ps_stitcher::SewOutcome outcome = ps_stitcher::Sew(sheets, false);
  EXPECT_EQ(outcome.result, zilkmil::kResultOk);
  EXPECT_EQ(outcome.problemGroups, 0);
  EXPECT_FALSE(outcome.sewn.empty());
  std::vector<int> bodies = outcome.sewn;
  bodies.insert(bodies.end(), outcome.unsewn.begin(), outcome.unsewn.end());
  EXPECT_LT(bodies.size(), sheets.size());

  double area_after = 0.0;
  size_t faces_after = 0;
  for (int body : bodies) {
    SCOPED_TRACE("body " + std::to_string(body));
    std::set<int> held;
    bool sources_valid = true;
    for (int face : zt::ListOf(ZILKMILBodyGetFaces, body)) {
      ++faces_after;
      area_after += zt::Amount(face);
      auto it = sheet_of_face.find(face);
      if (it == sheet_of_face.end()) {
        ADD_FAILURE() << "face " << face << " is not one of the sheets'";
        continue;
      }
      held.insert(it->second->faults.begin(), it->second->faults.end());
      sources_valid = sources_valid && it->second->valid;
    }
    std::string unexpected;
    for (int code : trim_route::FaultCodes(body))
      if (!held.count(code)) unexpected += " " + std::to_string(code);
    EXPECT_TRUE(unexpected.empty()) << "kernel check fault codes:" << unexpected;
    if (sources_valid) {
      const TopoDS_Shape shape = zilktest::KernelBodyShape(body);
      EXPECT_TRUE(!shape.IsNull() && BRepCheck_Analyzer(shape).IsValid());
    }
  }
  EXPECT_EQ(faces_after, faces);
  // A sewn edge runs between the two it replaced: its faces trade area across the gap it closed,
  // which the sum keeps but for a part in a million.
  EXPECT_NEAR(area_after, area, 1e-6 * area);
  return bodies;
}

// Two plane sheets meeting along y = 1, the upper one stopping 5e-6 short of the corner where the
// lower one meets a third sheet on its right. The narrowest step (1e-6) finds the upper sheet's
// corner on the lower sheet's side, and cutting the side there would leave a 5e-6 piece whose
// ends the next step (1e-5) merges: a degenerate edge where the plane has no pole.
class StitcherSteps : public ConnectorSession {};

TEST_F(StitcherSteps, NoCutTheNextStepWouldCollapse) {
  const double shortfall = 5e-6;
  const int lower =
      zt::PolygonSheet("lower", {{0, 0, 0}, {10, 0, 0}, {10, 1, 0}, {0, 1, 0}}, {0, 1, 2, 3});
  const int upper = zt::PolygonSheet(
      "upper", {{0, 1, 0}, {10 - shortfall, 1, 0}, {10 - shortfall, 2, 0}, {0, 2, 0}},
      {0, 1, 2, 3});
  const int right = zt::PolygonSheet(
      "right", {{10, 0, 0}, {12, 0, 0}, {12, 2, 0}, {10, 2, 0}, {10, 1, 0}}, {0, 1, 2, 3, 4});
  ASSERT_NE(lower, 0);
  ASSERT_NE(upper, 0);
  ASSERT_NE(right, 0);
  const std::vector<int> bodies = SsSewAndCheck({lower, upper, right});
  ASSERT_EQ(bodies.size(), 1u);
  // The corner 5e-6 off is a gap the second step closes: every edge still runs between two
  // vertices, none collapsed to a point.
  for (int edge : zt::ListOf(ZILKMILBodyGetEdges, bodies[0])) {
    int ends[2] = {0, 0};
    ASSERT_EQ(ZILKMILEdgeGetVertices(edge, ends), zilkmil::kResultOk);
    EXPECT_NE(ends[0], ends[1]) << "edge " << edge;
  }
}

// The one-face sheets of the sample IGES models as the default import leaves them.
class StitcherSampleSheets : public ConnectorSession,
                             public ::testing::WithParamInterface<const char*> {};

TEST_P(StitcherSampleSheets, SewnWithEveryFaceKept) {
  trim_route::PeerModel model(GetParam());
  Ps_DocumentTag target(false, true);
  ZILKConverter converter;
  ASSERT_TRUE(target.SetTranslationContext(&converter).IsSuccess());
  {
    ZILKGenericBRepImporter importer(&target);
    ASSERT_TRUE(importer.ProcessUserOptions().IsSuccess());
    ASSERT_TRUE(importer.DoImport(model.exporter.get()).IsSuccess());
  }
  ASSERT_TRUE(target.SetTranslationContext(nullptr).IsSuccess());
  std::vector<int> sheets;
  for (int i = 0; i < target.GetNumberOfSolids(); ++i)
    sheets.push_back(Ps_TagValue(target.GetSolidAt(i)));
  ASSERT_GT(sheets.size(), 1u);
  SsSewAndCheck(sheets);
}

std::string SsName(const ::testing::TestParamInfo<const char*>& info) {
  const std::string file = info.param;
  std::string name;
  for (char c : file.substr(file.rfind('/') + 1, file.rfind('.') - file.rfind('/') - 1))
    name += static_cast<char>(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Whole, StitcherSampleSheets,
                         ::testing::Values("iges/hammer.iges", "iges/bearing.iges"), SsName);

}  // namespace
