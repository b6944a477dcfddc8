// The peer importers' error and warning events.
#include "peer_reports.h"

#include <BRep_Tool.hxx>
#include <TopoDS_Shape.hxx>

#include "zilkbase/zilk_error.h"
#include "zilkbase/zilk_message_event.h"

void PeerBodyLeftOut(const std::string& body, const char* why) {
  const std::string text = "Cannot write " + body + ": " + why;
  static_cast<void>(ZILKErrorEvent::Fire(
      ZILKError(zilk_result::kFailure, __FILE__, __LINE__, ZILKString(text.c_str()))));
}

void PeerWarnGrownTolerances(const std::string& body, const TopoDS_Shape& shape, int grown,
                             double metres) {
  if (grown <= 0 || shape.IsNull()) return;
  const double largest = BRep_Tool::MaxTolerance(shape, TopAbs_EDGE) * metres * 1e3;
  ZILKWarningEvent::Fire(
      "In %s, %d edge%s needed a tolerance above the source's to meet their faces "
      "(largest edge tolerance %.3g mm)",
      body.c_str(), grown, grown == 1 ? "" : "s", largest);
}
