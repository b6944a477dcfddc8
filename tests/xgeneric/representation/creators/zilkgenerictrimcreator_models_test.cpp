// The trim route on sample models read through the peer connector and imported by the B-rep
// importer. With the default options the sheets take the trim route: the faces come back with the
// source's count and area, every face told through its end-translate event and the "TrimFace"
// callback, and every body clean by the kernel check but for the faults the source's own faces
// carry. With "ClassVIAsTrimStitch" the solids take it too and come back closed, clean, with the
// source's volume. Cases that fail for a known cause are listed with it.
#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <TopoDS_Shape.hxx>
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "dravo/zilk_converter.h"
#include "representation/creators/trim_creator_fixture.h"
#include "representation/exchange/zilkgenericbrepimporter.h"
#include "tplgy/document/ps_documenttag.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/heal_damage.h"
#include "zilktest/model_checks.h"

namespace {

namespace zt = zilkmil::testing;

struct TmCase {
  const char* name;
  const char* file;   // under the data folder
  bool solidsByTrim;  // the user option "ClassVIAsTrimStitch"
  // Kernel check faults the source's own faces carry, which the analyzer does not judge: tangent
  // breaks (31) and edges no longer than their vertices' tolerances (9).
  std::vector<int> inherited = {};
};

// The quick cases, run by every preset; the whole-model ones take seconds each and are left out
// of the sanitized run.
const TmCase kTmQuick[] = {
    {"Face", "occ/face.brep", false},
    {"Face2", "occ/face2.brep", false},
    {"Wing", "occ/wing.brep", false},
    {"PumpNut", "occ/Pump_Nut.brep", true},
};
const TmCase kTmWhole[] = {
    {"Shell1", "occ/shell1.brep", false},
    {"Hammer", "occ/hammer.brep", false},
    {"BearingIges", "iges/bearing.iges", false, {9}},
    {"HammerIges", "iges/hammer.iges", false},
    {"Bottom", "occ/Bottom.brep", true},
    {"MotorC", "occ/Motor-c.brep", true},
};

class TrimRouteModels : public ConnectorSession, public ::testing::WithParamInterface<TmCase> {};

void TmRun(const TmCase& c) {
  trim_route::PeerModel model(c.file);
  const trim_route::EngineMeasures source = trim_route::Measure(model.path);
  Ps_DocumentTag target(false, true);
  ZILKConverter converter;
  if (c.solidsByTrim) {
    ASSERT_TRUE(converter.AddUserOption(ZILKString("ClassVIAsTrimStitch"), true).IsSuccess());
  }
  ASSERT_TRUE(target.SetTranslationContext(&converter).IsSuccess());
  wire_creator::Reports reports;
  trim_route::FaceCallbacks callbacks;
  ZILPResult result;
  {
    ZILKGenericBRepImporter importer(&target);
    ASSERT_TRUE(importer.ProcessUserOptions().IsSuccess());
    result = importer.DoImport(model.exporter.get());
  }
  ASSERT_TRUE(target.SetTranslationContext(nullptr).IsSuccess());
  EXPECT_EQ(result.Code(), zilk_result::kSuccess);

  int faces = 0, solids = 0;
  double area = 0.0, volume = 0.0;
  std::string unexpected;
  // Where every source face passes the engine's analyzer, every body made passes it too.
  const bool sourceValid =
      std::all_of(source.faceValid.begin(), source.faceValid.end(), [](bool v) { return v; });
  int invalid = 0;
  for (int i = 0; i < target.GetNumberOfSolids(); ++i) {
    const int body = Ps_TagValue(target.GetSolidAt(i));
    for (int face : zt::ListOf(ZILKMILBodyGetFaces, body)) {
      ++faces;
      area += zt::Amount(face);
    }
    int type = -1;
    EXPECT_EQ(ZILKMILBodyGetType(body, &type), zilkmil::kResultOk);
    if (type == zilkmil::kBodyTypeSolid) {
      ++solids;
      volume += zt::MassAmount(body);
    }
    if (sourceValid) {
      const TopoDS_Shape made = zilktest::KernelBodyShape(body);
      if (made.IsNull() || !BRepCheck_Analyzer(made).IsValid()) ++invalid;
    }
    for (int code : trim_route::FaultCodes(body)) {
      if (std::find(c.inherited.begin(), c.inherited.end(), code) == c.inherited.end())
        unexpected += " " + std::to_string(code);
    }
  }
  EXPECT_EQ(faces, source.faces);
  EXPECT_NEAR(area, source.area, 1e-6 * source.area);
  if (c.solidsByTrim) {
    EXPECT_EQ(solids, source.solids) << "closed bodies";
    EXPECT_NEAR(volume, source.volume, 1e-6 * source.volume);
  }
  EXPECT_TRUE(unexpected.empty()) << "kernel check fault codes:" << unexpected;
  EXPECT_EQ(invalid, 0) << "bodies the analyzer finds invalid";

  // Every source face told, through the event and the callback alike.
  std::set<uintptr_t> told;
  for (const wire_creator::Report& r : reports.Of("ZILKBRepTypeFace")) told.insert(r.source);
  EXPECT_EQ(static_cast<int>(told.size()), source.faces) << "faces told by end-translate events";
  EXPECT_EQ(callbacks.Sources(), told);
}

TEST_P(TrimRouteModels, FacesComeBackAsTheSourceHasThem) {
  const TmCase& c = GetParam();
  TmRun(c);
}

std::string TmName(const ::testing::TestParamInfo<TmCase>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Quick, TrimRouteModels, ::testing::ValuesIn(kTmQuick), TmName);
INSTANTIATE_TEST_SUITE_P(Whole, TrimRouteModels, ::testing::ValuesIn(kTmWhole), TmName);

}  // namespace
