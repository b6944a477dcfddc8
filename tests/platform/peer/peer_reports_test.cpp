// The peer importers' reports reach the event bus: a body left out as an error naming it, edges
// whose tolerance grew as a warning in millimetres, and growth at the engine's precision not at
// all.
#include "peer_reports.h"

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRep_Builder.hxx>
#include <Precision.hxx>
#include <TopoDS_Edge.hxx>
#include <gp_Pnt.hxx>
#include <string>
#include <vector>

#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_message_event.h"

namespace {

struct PrHeard {
  std::vector<std::string> warnings, errors;
};

TEST(PeerReports, LeftOutBodiesAndGrownTolerancesAreToldInWords) {
  PrHeard heard;
  const ZILKEventSubscription listener(ZILKEventBus::GetEventBus(), [&](const ZILKEvent& event) {
    if (const auto* warning = dynamic_cast<const ZILKWarningEvent*>(&event)) {
      heard.warnings.push_back(warning->GetText().ToUTF8());
    } else if (const auto* error = dynamic_cast<const ZILKErrorEvent*>(&event)) {
      heard.errors.push_back(error->GetError().GetMessage().ToUTF8());
      EXPECT_EQ(error->GetError().GetCode().Code(), zilk_result::kFailure);
    }
  });
  PeerBodyLeftOut("the body 'Wheel' (2 of 3)", "its shape could not be made");
  ASSERT_EQ(heard.errors.size(), 1u);
  EXPECT_EQ(heard.errors[0], "Cannot write the body 'Wheel' (2 of 3): its shape could not be made");

  const struct {
    double tolerance;
    int grown;
    const char* says;  // null: nothing told
  } cases[] = {
      {0.05, 2, "2 edges needed a tolerance above the source's"},
      {0.05, 1, "1 edge needed"},
      {0.05, 0, nullptr},
      {2.0 * Precision::Confusion(), 3, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tolerance);
    heard.warnings.clear();
    // A new edge each time: an edge's tolerance only grows.
    TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)).Edge();
    BRep_Builder().UpdateEdge(edge, c.tolerance);
    PeerWarnGrownTolerances("body 1 of 1", edge, c.grown, 1e-3);
    if (c.says == nullptr) {
      EXPECT_TRUE(heard.warnings.empty());
      continue;
    }
    ASSERT_EQ(heard.warnings.size(), 1u);
    EXPECT_NE(heard.warnings[0].find(std::string("In body 1 of 1, ") + c.says), std::string::npos)
        << heard.warnings[0];
    EXPECT_NE(heard.warnings[0].find("is now 0.05 mm"), std::string::npos) << heard.warnings[0];
  }
}

}  // namespace
