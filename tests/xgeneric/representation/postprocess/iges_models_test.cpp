// The IGES post-processing on sample models imported by the default route: the sheets are sewn
// (or, where the sewing is given up, left as they were) with every face and the whole area kept,
// the document's list ends sewn bodies, wires, points, and every body the pass leaves checks
// clean but for the faults the source's own faces carry.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "dravo/zilk_converter.h"
#include "representation/creators/trim_creator_fixture.h"
#include "representation/exchange/zilkgenericbrepimporter.h"
#include "tplgy/document/ps_documenttag.h"
#include "util/ps_optiondoc.h"
#include "xgeneric/zilkgenericpostprocessutils.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/model_checks.h"

namespace {

namespace zt = zilkmil::testing;

struct PpIgesCase {
  const char* name;
  const char* file;
  // "/XGeneric/SewBody.true/RollbackSewOnError": sew copies and give the sewing up unless every
  // sheet finds a partner (hammer holds a sheet farther than the widest gap from the others).
  bool rollback;
  bool sewn;
  // Kernel check faults the source's own faces carry (edges no longer than their vertices'
  // tolerances).
  std::vector<int> inherited = {};
};

const PpIgesCase kPpIgesCases[] = {
    {"Hammer", "iges/hammer.iges", true, false},
    {"HammerStepped", "iges/hammer.iges", false, true},
    {"Bearing", "iges/bearing.iges", true, true, {9}},
};

struct PpMeasures {
  int faces = 0;
  double area = 0.0;
  std::vector<int> types;  // per body, in list order
};

PpMeasures PpMeasure(const Ps_DocumentTag& document) {
  PpMeasures m;
  for (int i = 0; i < document.GetNumberOfSolids(); ++i) {
    const int body = Ps_TagValue(document.GetSolidAt(i));
    for (int face : zt::ListOf(ZILKMILBodyGetFaces, body)) {
      ++m.faces;
      m.area += zt::Amount(face);
    }
    int type = -1;
    EXPECT_EQ(ZILKMILBodyGetType(body, &type), zilkmil::kResultOk);
    m.types.push_back(type);
  }
  return m;
}

// 0 for a body of faces, 1 for a wire or mixed body, 2 for points: the list goes up only.
int PpRank(int type) {
  if (type == zilkmil::kBodyTypeAcorn) return 2;
  if (type == zilkmil::kBodyTypeWire || type == zilkmil::kBodyTypeGeneral) return 1;
  return 0;
}

class PpIgesModels : public ConnectorSession, public ::testing::WithParamInterface<PpIgesCase> {};

TEST_P(PpIgesModels, SheetsAreSewnWithEveryFaceKept) {
  const PpIgesCase& c = GetParam();
  trim_route::PeerModel model(c.file);
  const trim_route::EngineMeasures source = trim_route::Measure(model.path);
  Ps_DocumentTag target(false, true);
  ZILKConverter converter;
  ASSERT_TRUE(target.SetTranslationContext(&converter).IsSuccess());
  {
    ZILKGenericBRepImporter importer(&target);
    ASSERT_TRUE(importer.ProcessUserOptions().IsSuccess());
    ASSERT_EQ(importer.DoImport(model.exporter.get()).Code(), zilk_result::kSuccess);
  }
  ASSERT_TRUE(target.SetTranslationContext(nullptr).IsSuccess());
  const PpMeasures before = PpMeasure(target);
  ASSERT_EQ(before.faces, source.faces);

  ASSERT_TRUE(Ps_OptionDoc::HealBodyPostProcessIges->SetValue(true).IsSuccess());
  ASSERT_TRUE(Ps_OptionDoc::RollbackSewOnError->SetValue(c.rollback).IsSuccess());
  EXPECT_EQ(ZILKGenericPostprocessUtils::PostProcessBrep(&target).Code(), zilk_result::kSuccess);

  const PpMeasures after = PpMeasure(target);
  EXPECT_EQ(after.faces, before.faces);
  // Sewing moves area between neighbouring faces where it merges their edges.
  EXPECT_NEAR(after.area, before.area, 1e-6 * before.area);
  if (c.sewn)
    EXPECT_LT(after.types.size(), before.types.size()) << "the sheets were sewn";
  else
    EXPECT_EQ(after.types, before.types) << "a sewing given up leaves the sheets as they were";
  EXPECT_TRUE(std::is_sorted(after.types.begin(), after.types.end(), [](int a, int b) {
    return PpRank(a) < PpRank(b);
  })) << "bodies of faces, then wires, then points";
  std::string unexpected;
  // Where every source face passes the engine's analyzer, every body left passes it too.
  const bool sourceValid = std::all_of(source.faceValid.begin(), source.faceValid.end(),
                                       [](bool valid) { return valid; });
  int invalid = 0;
  for (int i = 0; i < target.GetNumberOfSolids(); ++i) {
    const int body = Ps_TagValue(target.GetSolidAt(i));
    if (sourceValid) {
      const TopoDS_Shape made = zilktest::KernelBodyShape(body);
      if (made.IsNull() || !BRepCheck_Analyzer(made).IsValid()) ++invalid;
    }
    for (int code : trim_route::FaultCodes(body)) {
      if (std::find(c.inherited.begin(), c.inherited.end(), code) == c.inherited.end())
        unexpected += " " + std::to_string(code);
    }
  }
  EXPECT_TRUE(unexpected.empty()) << "kernel check fault codes:" << unexpected;
  EXPECT_EQ(invalid, 0) << "bodies the analyzer finds invalid";
}

std::string PpIgesName(const ::testing::TestParamInfo<PpIgesCase>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Samples, PpIgesModels, ::testing::ValuesIn(kPpIgesCases), PpIgesName);

}  // namespace
