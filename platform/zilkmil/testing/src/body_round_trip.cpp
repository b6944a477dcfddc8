// The bridge round trip of the testing entries: the same calls a body operation makes around the
// engine's work.
#include "zilkmil_testing/body_round_trip.h"

#include <BRepTools.hxx>
#include <TopoDS_Shape.hxx>

#include "bridge/body_bridge.h"
#include "core/session.h"
#include "occt/conversion.h"
#include "record/body_result.h"
#include "record/result_codes.h"

namespace zilkmil::testing {

// Holds what the conversion steps hand to each other. Reading fills the record's body, the shape
// and its tag map are built from that, and converting back replaces the body using the same map.
// Writing then stores the record under the tag given at construction, so steps run singly must
// keep this order.
struct BodyRoundTrip::State {
  int body = 0;
  record::BodyResult round;
  TopoDS_Shape shape;
  occt::ShapeTagMap tags;
};

BodyRoundTrip::BodyRoundTrip(int body) : state_(std::make_unique<State>()) {
  state_->body = body;
}

BodyRoundTrip::~BodyRoundTrip() = default;

ZILKMILResult BodyRoundTrip::ReadBody() {
  core::Session* session = core::CurrentSession();
  if (!session) return kResultNoSession;
  return bridge::ReadBody(session->store, state_->body, state_->round.body);
}

ZILKMILResult BodyRoundTrip::BodyToShape() {
  state_->shape = TopoDS_Shape();
  state_->tags = occt::ShapeTagMap();
  return record::ToResult(occt::BodyToShape(state_->round.body, state_->shape, state_->tags));
}

ZILKMILResult BodyRoundTrip::ShapeToBody() {
  // The conversion fills a separate record, so a failure leaves the body from the earlier step in
  // place.
  record::BodyData back;
  const record::Status status = occt::ShapeToBody(state_->shape, &state_->tags, back);
  if (status != record::Status::kOk) return record::ToResult(status);
  state_->round.body = std::move(back);
  return kResultOk;
}

ZILKMILResult BodyRoundTrip::WriteBody() {
  core::Session* session = core::CurrentSession();
  if (!session) return kResultNoSession;
  return bridge::WriteBody(session->store, state_->round, {state_->body}, nullptr);
}

ZILKMILResult BodyRoundTrip::WriteShape(const char* path) const {
  // The shape is null until a conversion has built one, and that gives the same result as a null
  // path.
  if (!path || state_->shape.IsNull()) return kResultFailure;
  return BRepTools::Write(state_->shape, path) ? kResultOk : kResultFailure;
}

ZILKMILResult BodyRoundTrip::Run() {
  // Only the record needs resetting here, since BodyToShape clears the shape and the tag map
  // itself.
  state_->round = record::BodyResult();
  for (ZILKMILResult (BodyRoundTrip::*step)() :
       {&BodyRoundTrip::ReadBody, &BodyRoundTrip::BodyToShape, &BodyRoundTrip::ShapeToBody,
        &BodyRoundTrip::WriteBody}) {
    // The first failing step ends the run with its own result, so the store is written only after
    // both conversions succeed.
    if (const ZILKMILResult result = (this->*step)(); result != kResultOk) return result;
  }
  return kResultOk;
}

// The count follows the record: after ReadBody it is the stored body's, after ShapeToBody that of
// the body converted back from the shape.
int BodyRoundTrip::FaceCount() const {
  return static_cast<int>(state_->round.body.faces.size());
}

}  // namespace zilkmil::testing
