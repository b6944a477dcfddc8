// The stage-2 healer's removal of faces' boundary self-intersections.
#include <cstdio>

#include "connector_fixture.h"
#include "tplgy/ps_healer2.h"
#include "tplgy/ps_healerremfaceselfinterxn.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/model_checks.h"

namespace {

using zilkmil::testing::Amount;
using zilkmil::testing::CheckRecords;
using zilkmil::testing::HealFixture;

// Prints what the healer does to a spiked and an hourglass sheet: the check records before, the
// result code with both areas, and the records afterwards. Only the building of the fixture is
// asserted, so the outcome has to be read from the output.
class SxSelfInterxn : public ConnectorSession {};

TEST_F(SxSelfInterxn, Explore) {
  for (HealFixture f : {HealFixture::kSpikeSheet, HealFixture::kHourglassSheet}) {
    const int body = zilkmil::testing::BuildHealFixture(f);
    ASSERT_NE(body, 0);
    for (const auto& r : CheckRecords(body))
      std::printf("fault %d e %d e2 %d at %g %g %g\n", r.code, r.entity, r.entity_2, r.position.x,
                  r.position.y, r.position.z);
    // Must be read before healing, since the same body is measured again afterwards and the old
    // area could not be recovered.
    const double before = Amount(body);
    Ps_Healer2 healer(body);
    const ZILKMILResult result = healer.RemoveFaceSelfIntersections();
    std::printf("result %d area %g -> %g\n", result, before, Amount(body));
    for (const auto& r : CheckRecords(body))
      std::printf("after fault %d e %d e2 %d at %g %g %g\n", r.code, r.entity, r.entity_2,
                  r.position.x, r.position.y, r.position.z);
  }
}

}  // namespace
