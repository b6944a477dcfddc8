// The region sheet body over the native regions of every face with holes of a sample model, by
// either route (the arcs' 3D curves projected, the arcs' own pcurves on the B-surface the regions
// are cut on): every contour imported, the sheet made from them passes the kernel check and has
// the face's area; the region's handles come back to their counts and nothing new stays in the
// partition.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "geom/ps_basesurface.h"
#include "geom/ps_surfacetag.h"
#include "gk/gk_region.h"
#include "gk/gk_surface3.h"
#include "representation/sheet/ps_regionsheetbody.h"
#include "representation/sheet/sheetbody_models_fixture.h"
#include "tplgy/tags/ps_facetag.h"
#include "trim/ps_natvregionbuilder.h"
#include "trim/trim_test_support.h"
#include "zilkbase/zilk_option_name.h"
#include "zilktest/known_gaps.h"
#include "zilktest/partition_state.h"

namespace region_sheet_models {

// Checks known to fail on a route, with the cause (the route's name, then the kind of check).
const zilktest::KnownGap kGaps[] = {
    {"Route2D/sound", "face 23:",
     "face 23 (a cone): its sheet on the B-surface has an edge breaking its tangents (fault 31), "
     "as the kernel's own sheet of the face's trimming data on that B-surface has: the 3D curve "
     "the kernel builds from one straight spline edge's 2D curve joins two pieces at a knot of "
     "full multiplicity that its smoothing of such joins cannot lower"},
    {"Route2D/area", "face 23: area",
     "face 23: the sheet with the faulty edge misses the face's area by some 3e-6 of it"},
};

struct Sweep {
  std::ostringstream regions, made, sound, area, leftovers;
};

struct Route {
  int edgeGeometry;  // 1: the arcs' 3D curves; 2: their pcurves
  const char* name;
};

class RegionSheetModels : public ConnectorSession, public ::testing::WithParamInterface<Route> {};

TEST_P(RegionSheetModels, EveryFaceWithHolesGivesASoundSheetOfItsArea) {
  const Route route = GetParam();
  // The pcurves come only with the regions cut on B-surfaces.
  trimtest::SetBoolOption(ZILKOptionName::XGeneric_TrimSurf_Bsurf, route.edgeGeometry != 1);
  const int body = trimtest::ImportSample("Bottom.brep");
  ASSERT_NE(body, 0);
  int holed = 0;
  Sweep sweep;
  const std::vector<int> faces = testbody::List(ZILKMILBodyGetFaces, body);
  for (size_t index = 0; index < faces.size(); ++index) {
    const int face = faces[index];
    if (testbody::List(ZILKMILFaceGetLoops, face).size() < 2) continue;
    ++holed;
    const std::string name = "face " + std::to_string(index) + ": ";
    Gk_RegionList regions = BuildNativeRegions(Ps_TagPointer<Ps_FaceTag>(face));
    if (regions.size() != 1) {
      sweep.regions << name << "no region of " << regions.size() << "; ";
      continue;
    }
    const Gk_RegionHandle region = regions[0];
    regions.clear();
    const int regionRefs = region->GetReferenceCount();
    const Gk_ContourList contours = region->getContours();
    std::vector<int> contourRefs;
    for (const Gk_ContourHandle& c : contours) contourRefs.push_back(c->GetReferenceCount());
    const auto* base = dynamic_cast<const Ps_BaseSurface*>(region->getSurface()->getBase().get());
    ASSERT_NE(base, nullptr);
    const int surface = base->GetSurfaceTag()->GetTag();
    const bool sense = region->getSurface()->getSense();

    const zilktest::PartitionState before(partition_);
    int sheet = 0;
    {
      Ps_RegionSheetBody sheetBody(surface, sense, {}, {}, {}, {}, Ps_TrimImportContext(nullptr));
      sheetBody.SetEdgeGeometry(route.edgeGeometry);
      bool imported = true;
      for (const Gk_ContourHandle& contour : contours) {
        sheetBody.SetLoopCount(sheetBody.GetLoopCount() + 1);
        imported = imported && sheetBody.ImportContour(contour);
      }
      if (imported && sheetBody.MakeSheetFromPCurves() && sheetBody.GetBody() != nullptr)
        sheet = Ps_TagValue(sheetBody.GetBody());
      if (sheet == 0)
        sweep.made << name << (imported ? "no sheet from " : "a contour failed after ")
                   << sheetBody.PCurveCount() << " pcurves; ";
    }
    if (sheet != 0) {
      const int count = zilkmil::testing::FaultCount(sheet);
      if (count != 0) sweep.sound << name << count << " faults; ";
      const double want = sheet_models::SheetArea(face), got = sheet_models::SheetArea(sheet);
      if (!(std::abs(got - want) <= 1e-6 * want))
        sweep.area << name << "area " << got << " for " << want << "; ";
      sheet_models::DeleteSheetWithGeometry(sheet);
    }
    if (!before.NothingLeftBehind())
      sweep.leftovers << name << before.NewEntities() << " entities left; ";
    EXPECT_EQ(region->GetReferenceCount(), regionRefs) << name;
    for (size_t i = 0; i < contours.size(); ++i)
      EXPECT_EQ(contours[i]->GetReferenceCount(), contourRefs[i]) << name;
  }
  EXPECT_GT(holed, 0);
  std::cout << route.name << ": " << holed << " faces with holes; " << sweep.regions.str()
            << sweep.made.str() << sweep.sound.str() << sweep.area.str() << sweep.leftovers.str()
            << "\n";
  // Each kind of check on its own, so that a known gap of one kind hides no other.
  auto group = [&](const char* kind, const std::ostringstream& found) {
    zilktest::RunWithKnownGap(zilktest::FindKnownGap(kGaps, std::string(route.name) + "/" + kind),
                              [&] { EXPECT_EQ(found.str(), "") << kind; });
  };
  group("regions", sweep.regions);
  group("made", sweep.made);
  group("sound", sweep.sound);
  group("area", sweep.area);
  group("leftovers", sweep.leftovers);
}

INSTANTIATE_TEST_SUITE_P(Bottom, RegionSheetModels,
                         ::testing::Values(Route{1, "Route3D"}, Route{2, "Route2D"}),
                         [](const ::testing::TestParamInfo<Route>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace region_sheet_models
