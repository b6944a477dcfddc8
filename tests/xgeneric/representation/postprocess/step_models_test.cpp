// The STEP body branch on the STEP sample models imported by the B-rep importer: the screw's
// solid brought over face by face and not sewn, so that the branch sews its sheets (also with the
// kernel's sewing refused), and the link rods' solid as the default route makes it. The branch
// keeps every face and the whole area, and every body it leaves passes the kernel check and the
// engine's analyzer but for the faults the source's own faces carry, which the case lists.
#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <TopoDS_Shape.hxx>
#include <algorithm>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "connector_fixture.h"
#include "dravo/zilk_converter.h"
#include "representation/creators/trim_creator_fixture.h"
#include "representation/exchange/zilkgenericbrepimporter.h"
#include "representation/postprocess/step_fixture.h"
#include "tplgy/document/ps_documenttag.h"
#include "util/ps_optiondoc.h"
#include "xgeneric/zilkgenericpostprocessutils.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/body_pieces.h"
#include "zilktest/heal_damage.h"
#include "zilktest/kernel_script.h"
#include "zilktest/model_checks.h"

namespace {

struct SmCase {
  const char* name;
  const char* file;
  bool facesApart;    // the solid brought over as one sheet per face, not sewn
  bool refuseSewing;  // the kernel's sewing fails
  int bodies;         // bodies the branch leaves
  // Check faults the source's own faces carry: tangent breaks (31) along the link rods' faces.
  std::vector<int> inherited;
};

const SmCase kSmCases[] = {
    {"ScrewSheets", "step/screw.step", true, false, 1, {}},
    {"ScrewSheetsSewingRefused", "step/screw.step", true, true, 10, {}},
    {"Linkrods", "step/linkrods.step", false, false, 1, {31}},
};

class StepSampleModels : public ConnectorSession, public ::testing::WithParamInterface<SmCase> {};

TEST_P(StepSampleModels, BodiesAreSewnWithEveryFaceAndHealedOneByOne) {
  const SmCase& c = GetParam();
  trim_route::PeerModel model(c.file);
  Ps_DocumentTag document(false, true);
  ZILKConverter converter;
  if (c.facesApart) {
    ASSERT_TRUE(converter.AddUserOption(ZILKString("ClassVIAsTrimStitch"), true).IsSuccess());
    ASSERT_TRUE(converter.AddUserOption(ZILKString("SewSheetBodies"), false).IsSuccess());
  }
  ASSERT_TRUE(document.SetTranslationContext(&converter).IsSuccess());
  ZILPResult imported;
  {
    ZILKGenericBRepImporter importer(&document);
    ASSERT_TRUE(importer.ProcessUserOptions().IsSuccess());
    imported = importer.DoImport(model.exporter.get());
  }
  ASSERT_TRUE(document.SetTranslationContext(nullptr).IsSuccess());
  // The link rods' import reports a partial success: not every entity of the source made a body.
  ASSERT_TRUE(imported.Code() == zilk_result::kSuccess ||
              imported.Code() == zilk_result::kPartialSuccess);
  const step_postprocess::Faces before =
      step_postprocess::MeasureFaces(step_postprocess::ListedBodies(document));
  ASSERT_GT(before.count, 0);
  if (c.facesApart) {
    ASSERT_EQ(document.GetNumberOfSolids(), before.count) << "one sheet per face";
  }

  ASSERT_FALSE(Ps_OptionDoc::HealBodyPostProcessStep->SetValue(true).IsFailure());
  ASSERT_FALSE(Ps_OptionDoc::SewBody->SetValue(true).IsFailure());
  {
    zilktest::KernelScript kernel;
    if (c.refuseSewing) kernel.Answer("ZILKMILStitchBodies", zilkmil::kResultFailure, 100);
    EXPECT_EQ(ZILKGenericPostprocessUtils::PostProcessStepBrep(&document).Code(), 0u);
    if (c.refuseSewing) {
      EXPECT_GT(kernel.Calls("ZILKMILStitchBodies"), 0);
    }
  }

  const std::vector<int> bodies = step_postprocess::ListedBodies(document);
  EXPECT_EQ(static_cast<int>(bodies.size()), c.bodies);
  const step_postprocess::Faces after = step_postprocess::MeasureFaces(bodies);
  EXPECT_EQ(after.count, before.count) << "no face is lost";
  EXPECT_NEAR(after.area, before.area, 1e-6 * before.area);
  for (int body : bodies) {
    SCOPED_TRACE("body " + std::to_string(body));
    std::string unexpected;
    const std::vector<ZILKMILCheckError> faults = zilkmil::testing::CheckRecords(body);
    for (const ZILKMILCheckError& fault : faults) {
      if (std::find(c.inherited.begin(), c.inherited.end(), fault.code) == c.inherited.end())
        unexpected += " " + std::to_string(fault.code);
    }
    EXPECT_TRUE(unexpected.empty()) << "kernel check fault codes:" << unexpected;
    const TopoDS_Shape shape = zilktest::KernelBodyShape(body);
    ASSERT_FALSE(shape.IsNull());
    EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid());
  }
}

std::string SmName(const ::testing::TestParamInfo<SmCase>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Step, StepSampleModels, ::testing::ValuesIn(kSmCases), SmName);

}  // namespace
