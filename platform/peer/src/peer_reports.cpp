// The peer importers' error and warning events.
#include "peer_reports.h"

#include <BRep_Tool.hxx>
#include <Precision.hxx>
#include <TopoDS_Shape.hxx>

#include "zilkbase/zilk_error.h"
#include "zilkbase/zilk_message_event.h"

namespace {

// Edge tolerances up to this many times the engine's precision are not told.
constexpr double kUnseenGrowth = 10.0;

}  // namespace

void PeerBodyLeftOut(const std::string& body, const char* why) {
  const std::string text = "Cannot write " + body + ": " + why;
  static_cast<void>(ZILKErrorEvent::Fire(
      ZILKError(zilk_result::kFailure, __FILE__, __LINE__, ZILKString(text.c_str()))));
}

void PeerWarnGrownTolerances(const std::string& body, const TopoDS_Shape& shape, int grown,
                             double metres) {
  if (grown <= 0 || shape.IsNull()) return;
  // Every edge gets at least the engine's precision, and matching 2D and 3D curves can lift it a
  // little above: growth that stays this near that floor changes nothing a user can see.
  const double largest = BRep_Tool::MaxTolerance(shape, TopAbs_EDGE);
  if (largest <= kUnseenGrowth * Precision::Confusion()) return;
  ZILKWarningEvent::Fire(
      "In %s, %d edge%s needed a tolerance above the source's to meet their faces "
      "(the body's largest edge tolerance is now %.3g mm)",
      body.c_str(), grown, grown == 1 ? "" : "s", largest * metres * 1e3);
}
