// ZILKMIL booleans: the adapter's boolean on the bodies' records, the result written back over
// the target through the bridge (tools are absorbed unless the options keep them). Nothing is
// written when the engine fails.
#include <algorithm>
#include <set>

#include "api/algorithm_support.h"
#include "occt/body_algorithms.h"
#include "record/result_codes.h"
#include "store/topology_records.h"
#include "topology/body_ops.h"
#include "topology/disjoin.h"
#include "zilkmil/zilkmil_algorithms.h"

using namespace zilkmil;

namespace {

// The result record's status: 1 when the boolean made a body, 2 when nothing is left.
constexpr int kBooleanStatusOk = 1;
constexpr int kBooleanStatusEmpty = 2;

// One boolean as Run needs it. The defaults unite the bodies and absorb the tools.
struct BooleanRun {
  int target = 0;
  std::vector<int> tools;
  occt::BooleanKind kind = occt::BooleanKind::kUnite;
  occt::BooleanOptions options;
  bool keep_tools = false;
};

// Checks the bodies: all live, distinct, of one partition.
ZILKMILResult CheckBodies(const store::Store& store, int target, int n_tools, const int* tools) {
  if (n_tools < 1 || !tools) return kResultBadArgument;
  // Starting the set with the target refuses a tool equal to the target as well as a repeated
  // tool. With target 4, both {4} and {5, 5} give kResultBadArgument.
  std::set<int> seen{target};
  const store::Body* t = store.Get<store::Body>(target);
  // A live tag of another kind and a tag that is not live get different codes. The tools are
  // treated the same way below.
  if (!t) return store.IsLive(target) ? kResultWrongEntityType : kResultNotAnEntity;
  for (int i = 0; i < n_tools; ++i) {
    const store::Body* b = store.Get<store::Body>(tools[i]);
    if (!b) return store.IsLive(tools[i]) ? kResultWrongEntityType : kResultNotAnEntity;
    if (!seen.insert(tools[i]).second) return kResultBadArgument;
    if (b->partition() != t->partition()) return kResultWrongPartition;
  }
  return kResultOk;
}

// Runs the boolean tool by tool; *empty when nothing is left. On success the store holds the
// result in the target (or the target is deleted when empty).
ZILKMILResult Run(store::Store& store, const BooleanRun& run, bool* empty,
                  ZILKMILTplgyTrack* track) {
  // Holds the running result in memory. Each tool is applied to what the earlier ones left, so
  // subtracting A and then B gives (target - A) - B.
  record::BodyData current;
  if (ZILKMILResult r = bridge::ReadBody(store, run.target, current)) return r;
  occt::BooleanOutcome outcome;
  for (int tool : run.tools) {
    record::BodyData tool_data;
    if (ZILKMILResult r = bridge::ReadBody(store, tool, tool_data)) return r;
    outcome = occt::BooleanOutcome{};
    const record::Status st =
        occt::BooleanBodies(current, tool_data, run.kind, run.options, outcome);
    // Returning here leaves the store untouched even if earlier tools succeeded, because writing
    // starts only after the loop.
    if (st != record::Status::kOk) return record::ToResult(st);
    // Once nothing is left the remaining tools are not read, though they are still deleted below
    // unless kept.
    if (outcome.empty) break;
    current = outcome.result.body;
  }
  *empty = outcome.empty;
  // There is no result to write, so the target itself is deleted and the track is handed back
  // blank.
  if (outcome.empty) {
    topology::DeleteBody(store, run.target);
    if (!run.keep_tools)
      for (int tool : run.tools) topology::DeleteBody(store, tool);
    if (track) *track = ZILKMILTplgyTrack{};
    return kResultOk;
  }
  // The target leads the list and its tag is the one callers use for the result afterwards. Kept
  // tools are left out, so WriteBody is not given them as inputs.
  std::vector<int> inputs{run.target};
  if (!run.keep_tools) inputs.insert(inputs.end(), run.tools.begin(), run.tools.end());
  bridge::WrittenBody written;
  if (ZILKMILResult r = bridge::WriteBody(store, outcome.result, inputs, &written)) return r;
  api::FillTrack(outcome.result, written, track);
  return kResultOk;
}

// The pieces of the result (one body per connected piece), for the calls that answer a list.
ZILKMILResult Pieces(store::Store& store, BooleanRun run, int* n, int** bodies) {
  // Checked before Run, so a call with nowhere to put its answer changes no body.
  if (!n || !bodies) return kResultBadArgument;
  *n = 0;
  *bodies = nullptr;
  bool empty = false;
  if (ZILKMILResult r = Run(store, run, &empty, nullptr)) return r;
  std::vector<int> pieces;
  // Run leaves the result under the target's tag. When the result is empty that body is already
  // deleted, so there is nothing to split and the list stays empty.
  if (!empty) pieces = topology::Disjoin(store, run.target);
  core::OutputList(pieces, n, bodies);
  return kResultOk;
}

}  // namespace

ZILKMILResult ZILKMILBodyDoBoolean2(int target, int n_tools, const int* tools,
                                    const ZILKMILBodyBooleanOpt* options, ZILKMILTplgyTrack* track,
                                    ZILKMILBooleanResult* result) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  // The result and track are blanked before the other checks, so a refused call does not leave old
  // values in them.
  if (!result) return kResultBadArgument;
  *result = ZILKMILBooleanResult{};
  if (track) *track = ZILKMILTplgyTrack{};
  if (ZILKMILResult r = CheckBodies(s->store, target, n_tools, tools)) return r;
  // Null options stand for a default-built set, which then passes through the same checks as a
  // caller's own.
  const ZILKMILBodyBooleanOpt o = options ? *options : ZILKMILBodyBooleanOpt{};
  BooleanRun run;
  run.target = target;
  run.tools.assign(tools, tools + n_tools);
  switch (o.function) {
    case kBooleanUnite:
      run.kind = occt::BooleanKind::kUnite;
      break;
    case kBooleanSubtract:
      run.kind = occt::BooleanKind::kSubtract;
      break;
    case kBooleanIntersect:
      run.kind = occt::BooleanKind::kIntersect;
      break;
    default:
      return kResultBadArgument;
  }
  if (o.tolerance < 0.0) return kResultBadArgument;
  run.options.fuzzy = o.tolerance;
  // Without a config, simplify keeps its BooleanOptions default and the tools are absorbed.
  if (o.config) {
    run.options.simplify = o.config->merge_faces != 0;
    run.keep_tools = o.config->keep_tools != 0;
  }
  return api::Protected([&]() -> ZILKMILResult {
    bool empty = false;
    if (ZILKMILResult r = Run(s->store, run, &empty, track)) return r;
    result->status = empty ? kBooleanStatusEmpty : kBooleanStatusOk;
    std::vector<int> bodies;
    // The result is listed as one body under the target's tag, even if it is in several pieces.
    // The subtract and intersect calls below split it instead.
    if (!empty) bodies.push_back(target);
    core::OutputList(bodies, &result->n_bodies, &result->bodies);
    return kResultOk;
  });
}

// Tools are always absorbed and the engine options stay at their defaults, since this form has no
// options. An empty result is a success with no bodies.
ZILKMILResult ZILKMILBodySubtractBodies(int target, int n_tools, const int* tools, int* n,
                                        int** bodies) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (ZILKMILResult r = CheckBodies(s->store, target, n_tools, tools)) return r;
  BooleanRun run;
  run.target = target;
  run.tools.assign(tools, tools + n_tools);
  run.kind = occt::BooleanKind::kSubtract;
  return api::Protected([&]() { return Pieces(s->store, run, n, bodies); });
}

ZILKMILResult ZILKMILBodyIntersectBodies(int target, int n_tools, const int* tools, int* n,
                                         int** bodies) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (ZILKMILResult r = CheckBodies(s->store, target, n_tools, tools)) return r;
  BooleanRun run;
  run.target = target;
  run.tools.assign(tools, tools + n_tools);
  run.kind = occt::BooleanKind::kIntersect;
  // Pieces checks n and bodies itself, so null outputs are refused there, after the bodies have
  // been checked.
  return api::Protected([&]() { return Pieces(s->store, run, n, bodies); });
}
