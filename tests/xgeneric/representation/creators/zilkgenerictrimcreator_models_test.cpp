// The trim route on sample models read through the peer connector and imported by the B-rep
// importer. With the default options the sheets take the trim route: the faces come back with the
// source's count and area, every face told through its end-translate event and the "TrimFace"
// callback, and every body clean by the kernel check but for the faults the source's own faces
// carry. With "ClassVIAsTrimStitch" the solids take it too and come back closed, clean, with the
// source's volume, also when read in metres from a source in millimetres (a fillet's corner of
// 1 mm radius then lies within the sewing's widest width). Cases that fail for a known cause are
// listed with it. Sheets the sewing cannot join are kept, with a warning and partial success.
#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <TopoDS_Shape.hxx>
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "dravo/zilk_converter.h"
#include "representation/creators/trim_creator_fixture.h"
#include "representation/exchange/zilkgenericbrepimporter.h"
#include "tplgy/document/ps_documenttag.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_unit.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/heal_damage.h"
#include "zilktest/heal_recorders.h"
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
  // The sewing cannot join the sheets: they are kept, with a warning and partial success.
  bool unsewn = false;
  // Target lengths per source length: 1e-3 reads the millimetre source into a target in metres.
  double scale = 1.0;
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
    // The kernel refuses the sewing of shell1's 99 sheets: what it made is not valid (148).
    {"Shell1", "occ/shell1.brep", false, {}, true},
    {"Hammer", "occ/hammer.brep", false},
    {"BearingIges", "iges/bearing.iges", false, {9}},
    {"HammerIges", "iges/hammer.iges", false},
    {"Bottom", "occ/Bottom.brep", true},
    {"MotorC", "occ/Motor-c.brep", true},
    {"BottomInMetres", "occ/Bottom.brep", true, {}, false, 1e-3},
};

const char kTmUnsewn[] =
    "Body 1 of the source came as trimmed sheets: they could not be sewn into its body.";

class TrimRouteModels : public ConnectorSession, public ::testing::WithParamInterface<TmCase> {};

// The engine's measures of a source, taken once per file for the cases that read it (Bottom.brep
// is read in millimetres and in metres).
const trim_route::EngineMeasures& TmMeasure(const std::string& path) {
  static std::map<std::string, trim_route::EngineMeasures> measured;
  auto found = measured.find(path);
  if (found == measured.end()) found = measured.emplace(path, trim_route::Measure(path)).first;
  return found->second;
}

void TmRun(const TmCase& c) {
  trim_route::PeerModel model(c.file);
  const trim_route::EngineMeasures& source = TmMeasure(model.path);
  Ps_DocumentTag target(false, true);
  if (c.scale != 1.0) {
    ASSERT_TRUE(target.SetUnit(ZILKUnitMeter).IsSuccess());
  }
  ZILKConverter converter;
  if (c.solidsByTrim) {
    ASSERT_TRUE(converter.AddUserOption(ZILKString("ClassVIAsTrimStitch"), true).IsSuccess());
  }
  ASSERT_TRUE(target.SetTranslationContext(&converter).IsSuccess());
  wire_creator::Reports reports;
  trim_route::FaceCallbacks callbacks;
  zilktest::TextEventRecorder texts;
  ZILPResult result;
  {
    ZILKGenericBRepImporter importer(&target);
    ASSERT_TRUE(importer.ProcessUserOptions().IsSuccess());
    result = importer.DoImport(model.exporter.get());
  }
  ASSERT_TRUE(target.SetTranslationContext(nullptr).IsSuccess());
  EXPECT_EQ(result.Code(), c.unsewn ? zilk_result::kPartialSuccess : zilk_result::kSuccess);
  EXPECT_EQ(std::count(texts.Warnings().begin(), texts.Warnings().end(), kTmUnsewn),
            c.unsewn ? 1 : 0);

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
  const double sourceArea = source.area * c.scale * c.scale;
  EXPECT_NEAR(area, sourceArea, 1e-6 * sourceArea);
  if (c.solidsByTrim) {
    EXPECT_EQ(solids, source.solids) << "closed bodies";
    const double sourceVolume = source.volume * c.scale * c.scale * c.scale;
    EXPECT_NEAR(volume, sourceVolume, 1e-6 * sourceVolume);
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

// Sewing widths of 1e-12 leave Pump_Nut's sheets open (the kernel joins them where their edges
// meet exactly, but the solid does not close): the import keeps them, with the source's faces and
// area, warns that the body came as sheets and answers partial success.
using TrimRouteUnsewn = ConnectorSession;

TEST_F(TrimRouteUnsewn, SheetsTheSewingCannotJoinAreKeptWithAWarning) {
  trim_route::PeerModel model("occ/Pump_Nut.brep");
  const trim_route::EngineMeasures source = trim_route::Measure(model.path);
  Ps_DocumentTag target(false, true);
  ZILKConverter converter;
  ASSERT_TRUE(converter.AddUserOption(ZILKString("ClassVIAsTrimStitch"), true).IsSuccess());
  ASSERT_TRUE(target.SetTranslationContext(&converter).IsSuccess());
  zilktest::TextEventRecorder texts;
  ZILPResult result;
  {
    ZILKGenericBRepImporter importer(&target);
    ASSERT_TRUE(importer.ProcessUserOptions().IsSuccess());
    ASSERT_TRUE(Ps_OptionDoc::MinSewTol->SetValue(1e-12).IsSuccess());
    ASSERT_TRUE(Ps_OptionDoc::MaxSewTol->SetValue(1e-12).IsSuccess());
    result = importer.DoImport(model.exporter.get());
    Ps_OptionDoc::MinSewTol->ResetToDefault();
    Ps_OptionDoc::MaxSewTol->ResetToDefault();
  }
  ASSERT_TRUE(target.SetTranslationContext(nullptr).IsSuccess());
  EXPECT_EQ(result.Code(), zilk_result::kPartialSuccess);
  EXPECT_EQ(std::count(texts.Warnings().begin(), texts.Warnings().end(), kTmUnsewn), 1);
  int faces = 0;
  double area = 0.0;
  for (int i = 0; i < target.GetNumberOfSolids(); ++i) {
    const int body = Ps_TagValue(target.GetSolidAt(i));
    int type = -1;
    EXPECT_EQ(ZILKMILBodyGetType(body, &type), zilkmil::kResultOk);
    EXPECT_EQ(type, zilkmil::kBodyTypeSheet);
    for (int face : zt::ListOf(ZILKMILBodyGetFaces, body)) {
      ++faces;
      area += zt::Amount(face);
    }
  }
  EXPECT_EQ(faces, source.faces);
  EXPECT_NEAR(area, source.area, 1e-6 * source.area);
}

INSTANTIATE_TEST_SUITE_P(Quick, TrimRouteModels, ::testing::ValuesIn(kTmQuick), TmName);
INSTANTIATE_TEST_SUITE_P(Whole, TrimRouteModels, ::testing::ValuesIn(kTmWhole), TmName);

}  // namespace
