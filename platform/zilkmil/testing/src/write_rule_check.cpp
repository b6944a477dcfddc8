// The write-back rule of the testing entries: the same check every body operation runs on its
// engine result before writing it back.
#include "zilkmil_testing/write_rule_check.h"

#include <vector>

#include "bridge/body_bridge.h"
#include "core/session.h"
#include "occt/body_algorithms.h"
#include "record/body_result.h"
#include "record/result_codes.h"
#include "store/geometry_records.h"

namespace zilkmil::testing {

// Keeps one engine result together with the tags of the bodies it was made from, so that the check
// can be repeated without running the operation again. Either prepare call replaces both, and
// Check passes them to the bridge with the current session's store. A prepare call must therefore
// succeed before Check has a result to judge.
struct WriteRuleCheck::State {
  record::BodyResult result;
  std::vector<int> inputs;
};

WriteRuleCheck::WriteRuleCheck() : state_(std::make_unique<State>()) {}

WriteRuleCheck::~WriteRuleCheck() = default;

ZILKMILResult WriteRuleCheck::PrepareImprint(int body, int face, int curve, double low,
                                             double high) {
  core::Session* session = core::CurrentSession();
  if (!session) return kResultNoSession;
  record::BodyData data;
  if (ZILKMILResult r = bridge::ReadBody(session->store, body, data)) return r;
  // The imprint takes the face's position in the record, not its tag: with face tags 12, 15 and
  // 19, face 15 gives index 1. A face that is not in this body leaves -1 and is refused below.
  int index = -1;
  for (size_t i = 0; i < data.faces.size(); ++i)
    if (data.faces[i].tag == face) index = static_cast<int>(i);
  const store::Curve* record = session->store.Get<store::Curve>(curve);
  if (index < 0 || !record) return kResultBadArgument;
  occt::ImprintOutcome outcome;
  if (record::Status st = occt::ImprintCurveOnFace(data, index, record->geom, low, high, outcome);
      st != record::Status::kOk)
    return record::ToResult(st);
  // State changes only once the engine has succeeded, so a failed prepare leaves the earlier
  // result and its inputs paired.
  state_->result = std::move(outcome.result);
  state_->inputs = {body};
  return kResultOk;
}

ZILKMILResult WriteRuleCheck::PrepareSubtract(int target, int tool) {
  core::Session* session = core::CurrentSession();
  if (!session) return kResultNoSession;
  record::BodyData a, b;
  if (ZILKMILResult r = bridge::ReadBody(session->store, target, a)) return r;
  // Both operands are read into records of their own before the engine runs, and a failed read of
  // either ends the call with that read's result.
  if (ZILKMILResult r = bridge::ReadBody(session->store, tool, b)) return r;
  occt::BooleanOutcome outcome;
  if (record::Status st =
          occt::BooleanBodies(a, b, occt::BooleanKind::kSubtract, occt::BooleanOptions{}, outcome);
      st != record::Status::kOk)
    return record::ToResult(st);
  state_->result = std::move(outcome.result);
  // Both bodies count as inputs of the result, in operand order with the target first.
  state_->inputs = {target, tool};
  return kResultOk;
}

ZILKMILResult WriteRuleCheck::Check() {
  core::Session* session = core::CurrentSession();
  if (!session) return kResultNoSession;
  return bridge::CheckWrite(session->store, state_->result, state_->inputs);
}

}  // namespace zilkmil::testing
