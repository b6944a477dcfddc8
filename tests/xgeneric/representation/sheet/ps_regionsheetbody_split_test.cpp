// A two-contour region (a face of Bottom.brep with one hole) whose sheet has faces crossing
// themselves (body-check fault 22, scripted where the real sheet has none): the region sheet body
// makes one sheet per contour and subtracts the hole, and the single result takes the entry
// sheet's place; the cases that must leave the entry sheet as it was give it back. The trim data
// are empty after a split, and the region's handles come back to their counts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "geom/curve_test_support.h"
#include "geom/ps_basesurface.h"
#include "geom/ps_surfacetag.h"
#include "gk/gk_region.h"
#include "gk/gk_surface3.h"
#include "representation/sheet/ps_regionsheetbody.h"
#include "representation/sheet/sheetbody_fixture.h"
#include "representation/sheet/sheetbody_models_fixture.h"
#include "tplgy/tags/ps_facetag.h"
#include "trim/ps_natvregionbuilder.h"
#include "trim/trim_test_support.h"
#include "util/ps_optiondoc.h"

namespace region_sheet_split {

using curve_test::OptionScope;

// A region of the native region's outer contour and a second contour whose arcs carry no curve.
class HollowSecondContour : public Gk_Region {
 public:
  explicit HollowSecondContour(Gk_RegionHandle native) : native_(std::move(native)) {}
  Gk_ContourList getContours() const override {
    Gk_ContourList contours = native_->getContours();
    Gk_JordonList bare;
    for (const Gk_JordonHandle& j : contours.back()->getJordons())
      bare.push_back(Gk_JordonHandle(new Gk_Jordon(ZILKCurve3DHandle(), j->domain(),
                                                   j->startPoint(), j->endPoint(), j->getSurface(),
                                                   ZILKCurve2DHandle(), nullptr)));
    contours.back() = Gk_ContourHandle(new Gk_JordonContour(bare, false));
    return contours;
  }
  Gk_Span getDomain() const override { return native_->getDomain(); }
  Gk_Surface3Handle getSurface() const override { return native_->getSurface(); }

 private:
  Gk_RegionHandle native_;
};

struct Case {
  const char* name;
  bool noHealing = false;
  int loopCount = 2;  // the contours the entry sheet was made from, as the owner says
  bool fault22 = true;
  bool hollowHole = false;  // the second contour has no arc with a 3D curve
  bool split = false;       // the result
};

const Case kCases[] = {
    {"Split", false, 2, true, false, true},
    {"NoHealing", true, 2, true, false, false},
    {"OneContour", false, 1, true, false, false},
    {"NoContour", false, 0, true, false, false},
    {"NoFault22", false, 2, false, false, false},
    {"HoleWithoutCurves", false, 2, true, true, false},
};

void CheckOutcome(const Case& c, bool split, const Ps_RegionSheetBody& sheetBody,
                  const Gk_RegionHandle& region, int regionRefs, int entry, int face);

class RegionSheetSplit : public ConnectorSession, public ::testing::WithParamInterface<Case> {};

TEST_P(RegionSheetSplit, TheHoleIsSubtractedOrTheEntrySheetStays) {
  const Case& c = GetParam();
  const int body = trimtest::ImportSample("Bottom.brep");
  ASSERT_NE(body, 0);
  // The first flat face with one hole.
  Gk_RegionHandle native;
  int face = 0;
  for (const int f : testbody::List(ZILKMILBodyGetFaces, body)) {
    if (testbody::List(ZILKMILFaceGetLoops, f).size() != 2) continue;
    Gk_RegionList regions = BuildNativeRegions(Ps_TagPointer<Ps_FaceTag>(f));
    if (regions.size() != 1 || regions[0]->getContours().size() != 2) continue;
    // A flat one: the kernel subtracts flat sheets.
    const auto* surface =
        dynamic_cast<const Ps_BaseSurface*>(regions[0]->getSurface()->getBase().get());
    int surfaceClass = 0;
    if (surface == nullptr ||
        ZILKMILEntityGetClass(surface->GetSurfaceTag()->GetTag(), &surfaceClass) !=
            zilkmil::kResultOk ||
        surfaceClass != zilkmil::kClassPlane)
      continue;
    native = regions[0];
    face = f;
    break;
  }
  ASSERT_TRUE(native.IsValid());
  const Gk_RegionHandle region =
      c.hollowHole ? Gk_RegionHandle(new HollowSecondContour(native)) : native;
  const int regionRefs = region->GetReferenceCount();
  const auto* base = dynamic_cast<const Ps_BaseSurface*>(region->getSurface()->getBase().get());
  ASSERT_NE(base, nullptr);

  Ps_RegionSheetBody sheetBody(base->GetSurfaceTag()->GetTag(), region->getSurface()->getSense(),
                               {}, {}, {}, {}, Ps_TrimImportContext(nullptr));
  sheetBody.SetEdgeGeometry(1);
  // The entry sheet: every contour of the (real) region, as the owner makes it.
  for (const Gk_ContourHandle& contour : native->getContours()) {
    sheetBody.SetLoopCount(sheetBody.GetLoopCount() + 1);
    ASSERT_TRUE(sheetBody.ImportContour(contour));
  }
  ASSERT_TRUE(sheetBody.MakeSheetFromPCurves());
  ASSERT_NE(sheetBody.GetBody(), nullptr);
  const int entry = Ps_TagValue(sheetBody.GetBody());
  sheetBody.SetLoopCount(c.loopCount);

  const OptionScope noHealing(Ps_OptionDoc::AbsolutelyNoHealing, c.noHealing);
  if (c.fault22) {
    ZILKMILCheckError fault;
    fault.code = zilkmil::kFaultFaceSelfIntersects;
    zilkmil::test::InjectFaults("ZILKMILCheckBody", {fault}, 1);
  }
  const bool split = sheetBody.SplitExclusiveContours(region);
  zilkmil::test::ClearInjections();
  CheckOutcome(c, split, sheetBody, region, regionRefs, entry, face);
}

void CheckOutcome(const Case& c, bool split, const Ps_RegionSheetBody& sheetBody,
                  const Gk_RegionHandle& region, int regionRefs, int entry, int face) {
  EXPECT_EQ(split, c.split);
  EXPECT_EQ(region->GetReferenceCount(), regionRefs);
  EXPECT_TRUE(sheetBody.GetBodies().IsEmpty());
  const int sheet = sheetBody.GetBody() != nullptr ? Ps_TagValue(sheetBody.GetBody()) : 0;
  if (!c.split) {
    EXPECT_EQ(sheet, entry);
    EXPECT_TRUE(sheetbody_test::Alive(entry));
    // A walk that ran leaves the trim data empty; one that did not start leaves them as they were.
    if (c.hollowHole) {
      EXPECT_EQ(sheetBody.PCurveCount(), 0);
    }
    return;
  }
  EXPECT_EQ(sheetBody.PCurveCount(), 0);
  EXPECT_EQ(sheetBody.GetLoopCount(), 2);
  EXPECT_FALSE(sheetbody_test::Alive(entry));
  ASSERT_NE(sheet, 0);
  sheetbody_test::ExpectSoundSheet(sheet, c.name);
  EXPECT_EQ(sheetbody_test::CountOf(ZILKMILBodyGetLoops, sheet), 2);
  // The face's own area, measured as the sheet's is.
  const double want = sheet_models::SheetArea(face), got = sheet_models::SheetArea(sheet);
  EXPECT_NEAR(got, want, 1e-6 * want);
}

INSTANTIATE_TEST_SUITE_P(Contours, RegionSheetSplit, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace region_sheet_split
