// The healing entries' one verdict: the body's state before a run, the comparison after it and
// the rollback of a run that made things worse.
#include "tplgy/healing/shared/ps_healingjudge.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <utility>

#include "ProtectedInterfaces/ps_checkoptions.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "tplgy/healing/shared/ps_healer_tolerance_detail.h"
#include "util/attributes/ps_attribtransfer.h"
#include "zilkbase/zilk_string.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_partitions.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// The faults of the standard body check; -1 when the check itself failed. Their codes are
// appended to `codes` when given. `bounded` tells whether the body's shells bound what its volume
// measures: a shell open, inside out or reversed in its region, or an edge without its curve,
// makes the measure meaningless; so does an edge off a face's surface beyond its tolerance: the
// face's boundary on its surface is not where its neighbours meet it, and the shell it measures
// has a gap there.
// `offRange` gets the edges the check finds a vertex off (each once).
int HjFaults(int body, std::vector<int>* codes = nullptr, bool* bounded = nullptr,
             std::vector<int>* offRange = nullptr) {
  Ps_KernelFaults faults;
  const Ps_BodyCheckOptions options;
  if (PS_KERNEL_CALL(ZILKMILCheckBody, body, options.Data(), faults.count(), faults.out()) !=
      zilkmil::kResultOk)
    return -1;
  if (codes != nullptr)
    for (int i = 0; i < faults.Count(); ++i) codes->push_back(faults[i].code);
  if (offRange != nullptr)
    for (int i = 0; i < faults.Count(); ++i)
      if (faults[i].code == zilkmil::kFaultVertexNotOnCurve &&
          std::find(offRange->begin(), offRange->end(), faults[i].entity) == offRange->end())
        offRange->push_back(faults[i].entity);
  if (bounded != nullptr) {
    // A face whose loops do not chain because its surface folded away from its edges bounds
    // nothing; loops broken by vertices off their edges' ranges do bound: the measure of the
    // boundary the vertices give is taken beside it.
    const bool folded =
        faults.Has(zilkmil::kFaultBadLoops) && !faults.Has(zilkmil::kFaultVertexNotOnCurve);
    *bounded = !faults.Has(zilkmil::kFaultBodyInsideOut) && !faults.Has(zilkmil::kFaultBadRegion) &&
               !faults.Has(zilkmil::kFaultBadRegionShells) &&
               !faults.Has(zilkmil::kFaultFacesInconsistent) &&
               !faults.Has(zilkmil::kFaultEdgeCurveMissing) &&
               !faults.Has(zilkmil::kFaultEdgeNeedsCurve) && !folded;
  }
  return faults.Count();
}

// The name and colour of every face of the bodies that carries either, each once, sorted: what
// a repair must leave on some living face.
std::vector<std::string> HjFaceLabels(const std::vector<int>& bodies) {
  std::vector<std::string> labels;
  for (int body : bodies)
    for (int face : Ps_BodyFaces(body)) {
      ZILKString name;
      double rgb[3] = {0.0, 0.0, 0.0};
      const bool named = Ps_AttribTransfer::GetAttName(face, name);
      const bool coloured = Ps_AttribTransfer::GetAttColor(face, rgb);
      if (!named && !coloured) continue;
      std::string label = named ? name.ToUTF8() : std::string();
      if (coloured) {
        char colour[96];
        std::snprintf(colour, sizeof colour, "|%.17g %.17g %.17g", rgb[0], rgb[1], rgb[2]);
        label += colour;
      }
      labels.push_back(label);
    }
  std::sort(labels.begin(), labels.end());
  labels.erase(std::unique(labels.begin(), labels.end()), labels.end());
  return labels;
}

int HjKind(int body) {
  int type = 0;
  return PS_KERNEL_CALL(ZILKMILBodyGetType, body, &type) == zilkmil::kResultOk ? type : 0;
}

// Volume of a solid, area of a sheet; -1 when the kernel cannot measure it (a body with faults
// may not close): such a body's amount is not compared.
double HjAmount(int body) {
  ZILKMILTplgyMassPropsOpt options;
  double amount = -1.0, mass = 0.0, inertia[9];
  ZILKMILVector centre;
  // No periphery: a solid's surface area is not integrated for nothing.
  if (PS_KERNEL_CALL_EXPECTING(ZILKMILGetMassProps, 1, &body, Ps_HealingJudge::kAmountAccuracy,
                               &options, &amount, &mass, &centre, inertia, nullptr,
                               0) != zilkmil::kResultOk)
    return -1.0;
  return std::isfinite(amount) ? std::fabs(amount) : -1.0;
}

// The least tolerance a vertex is taken to have when its vertices are found on an edge's curve:
// the healers' own least.
constexpr double kHjLeastTolerance = 1e-6;

// The amount of the body its vertices stand for, where the check found vertices off the ranges
// of edges whose curves they lie on; -1 when there is no such edge or it cannot be told. Such a
// body measures the boundary its ranges give (a shrunk edge leaves its faces open there), while
// its vertices, curves and faces give another: the one a repair restoring the ranges brings back.
// Measured on the body itself with each such edge given a copy of its curve (the kernel finds a
// new curve's range from the vertices), and always taken back; without a milestone to go back to,
// nothing is tried.
double HjAmountFromVertices(int body, const std::vector<int>& offRange) {
  std::vector<std::pair<int, int>> edges;  // edge, curve
  for (const int edge : offRange) {
    int curve = 0;
    if (Ps_ClassOf(edge) == zilkmil::kClassEdge &&
        PS_KERNEL_CALL(ZILKMILEdgeGetCurve, edge, &curve) == zilkmil::kResultOk && curve != 0 &&
        ps_healertolerance::VerticesOnCurve(edge, curve, kHjLeastTolerance))
      edges.emplace_back(edge, curve);
  }
  if (edges.empty()) return -1.0;
  // The probe's taking back is no failure of the work around the judge.
  const Ps_KeepErrorStatus callerStatus;
  double amount = -1.0;
  Ps_RollbackBracket probe;
  if (probe.GetMileStone() == 0) return -1.0;
  probe.RunLocked([&] {
    // A refusal leaves the amount untold: the probe is a try, and the bracket takes it back.
    for (auto [edge, curve] : edges) {
      int copy = 0;
      if (PS_KERNEL_CALL_EXPECTING(ZILKMILCopyEntity, curve, &copy) != zilkmil::kResultOk ||
          PS_KERNEL_CALL_EXPECTING(ZILKMILTplgyDeleteGeom, edge) != zilkmil::kResultOk ||
          PS_KERNEL_CALL_EXPECTING(ZILKMILEdgeAttachCurves, 1, &edge, &copy) !=
              zilkmil::kResultOk) {
        Ps_Rollback::GetErrorStatus() = true;
        return;
      }
    }
    amount = HjAmount(body);
    Ps_Rollback::GetErrorStatus() = true;
  });
  probe.Close();
  return probe.RolledBack() ? amount : -1.0;
}

std::vector<int> HjPartitionBodies() {
  int partition = 0;
  Ps_KernelArray<int> bodies;
  if (PS_KERNEL_CALL(ZILKMILSessionGetCurrentPartition, &partition) != zilkmil::kResultOk ||
      PS_KERNEL_CALL(ZILKMILPartitionAskBodies, partition, bodies.count(), bodies.out()) !=
          zilkmil::kResultOk)
    return {};
  std::vector<int> out(bodies.Count());
  for (int i = 0; i < bodies.Count(); ++i) out[i] = bodies[i];
  // The kernel lists them in tag order already.
  if (!std::is_sorted(out.begin(), out.end())) std::sort(out.begin(), out.end());
  return out;
}

bool HjHas(const std::vector<int>& sorted, int tag) {
  return std::binary_search(sorted.begin(), sorted.end(), tag);
}

// The bodies of the partition now that were not there before (both lists sorted): a walk over
// the two lists, so that judging one body of a partition of many costs the partition once.
std::vector<int> HjNewBodies(const std::vector<int>& before) {
  const std::vector<int> now = HjPartitionBodies();
  std::vector<int> added;
  std::set_difference(now.begin(), now.end(), before.begin(), before.end(),
                      std::back_inserter(added));
  return added;
}

}  // namespace

bool Ps_BodyChecksClean(int body) {
  // A check that fails is no surprise here: the judge that runs next asks again and reports it.
  Ps_KernelFaults faults;
  const Ps_BodyCheckOptions options;
  return PS_KERNEL_CALL_EXPECTING(ZILKMILCheckBody, body, options.Data(), faults.count(),
                                  faults.out()) == zilkmil::kResultOk &&
         faults.IsEmpty();
}

Ps_HealingJudge::Ps_HealingJudge(int body)
    : body_(body),
      kind_(HjKind(body)),
      labelsBefore_(HjFaceLabels({body})),
      faultsBefore_(HjFaults(body, &codesBefore_, &bounded_, &offRange_)),
      facesBefore_(static_cast<int>(Ps_BodyFaces(body).size())),
      amountBefore_(bounded_ ? HjAmount(body) : -1.0),
      bodiesBefore_(HjPartitionBodies()) {
  std::sort(codesBefore_.begin(), codesBefore_.end());
  if (amountBefore_ > 0.0) amountFromVertices_ = HjAmountFromVertices(body, offRange_);
}

Ps_HealingOutcome Ps_HealingJudge::Fail(const char* reason) {
  reason_ = reason;

  return Ps_HealingOutcome::kFailed;
}

Ps_HealingOutcome Ps_HealingJudge::Judge(const Ps_HealingLeft& left) {
  reason_ = "";
  faultsAfter_ = -1;
  std::vector<int> named;
  if (left.results.IsEmpty()) {
    if (left.body != 0) named.push_back(left.body);
  } else {
    for (int result : left.results) named.push_back(result);
    // The body may stay beside what replaces it: the caller deletes it.
    named.push_back(body_);
    if (left.body != 0) named.push_back(left.body);
  }
  std::sort(named.begin(), named.end());
  named.erase(std::unique(named.begin(), named.end()), named.end());
  for (int tag : left.results)
    if (Ps_ClassOf(tag) != zilkmil::kClassBody) return Fail("a result body is gone");
  for (int tag : HjNewBodies(bodiesBefore_))
    if (!HjHas(named, tag)) return Fail("a body was left that no list names");
  if (left.results.IsEmpty() && left.body != body_ && Ps_ClassOf(body_) == zilkmil::kClassBody)
    return Fail("the body was left beside its new tag");

  std::vector<int> codes;
  if (!left.results.IsEmpty()) {
    int faults = 0;
    int faces = 0;
    for (int tag : left.results) {
      const int n = HjFaults(tag, &codes);
      if (n < 0) return Fail("a result body cannot be checked");
      faults += n;
      faces += static_cast<int>(Ps_BodyFaces(tag).size());
    }
    faultsAfter_ = faults;
    if (faultsBefore_ >= 0 && faults > faultsBefore_) return Fail("more faults than before");
    // Pieces hold every face of the body (a face split gives more): a face left out is lost.
    if (faces < facesBefore_) return Fail("fewer faces than before");
    std::vector<int> results;
    for (int tag : left.results) results.push_back(tag);
    return Verdict(faults, codes, results);
  }

  if (left.body == 0 || Ps_ClassOf(left.body) != zilkmil::kClassBody)
    return Fail("the body is gone");
  if (HjKind(left.body) != kind_) return Fail("another kind of body");
  faultsAfter_ = HjFaults(left.body, &codes);
  if (faultsAfter_ < 0) return Fail("the body cannot be checked");
  if (faultsBefore_ >= 0 && faultsAfter_ > faultsBefore_) return Fail("more faults than before");
  if (static_cast<int>(Ps_BodyFaces(left.body).size()) < facesBefore_)
    return Fail("fewer faces than before");
  if (amountBefore_ > 0.0) {
    const double amount = HjAmount(left.body);
    if (amount < 0.0) return Fail("the body cannot be measured");
    // Where the body's vertices stand for another boundary than its edge ranges measure, any
    // amount between the two is kept: a repair may restore either.
    double low = amountBefore_, high = amountBefore_;
    if (amountFromVertices_ > 0.0) {
      low = std::min(low, amountFromVertices_);
      high = std::max(high, amountFromVertices_);
    }
    if (amount < low * (1.0 - kAmountTolerance)) return Fail("a smaller body");
    if (amount > high * (1.0 + kAmountTolerance)) return Fail("a larger body");
  }
  return Verdict(faultsAfter_, codes, {left.body});
}

Ps_HealingOutcome Ps_HealingJudge::Verdict(int faults, std::vector<int> codes,
                                           const std::vector<int>& left) {
  const std::vector<std::string> after = HjFaceLabels(left);
  if (!std::includes(after.begin(), after.end(), labelsBefore_.begin(), labelsBefore_.end()))
    return Fail("a face's name or colour is gone");
  if (faults == 0) return Ps_HealingOutcome::kHealed;
  // As many faults of the same kinds as before: nothing was gained by the change.
  std::sort(codes.begin(), codes.end());
  if (codes == codesBefore_) return Fail("no fault cured");
  return Ps_HealingOutcome::kImproved;
}

void Ps_HealingJudge::DeleteNewBodies() const {
  for (int tag : HjNewBodies(bodiesBefore_)) PS_KERNEL_CALL_DROPPED(ZILKMILDeleteEntity, 1, &tag);
}

Ps_HealingOutcome Ps_HealingJudge::RunJudged(void* context, Ps_HealingLeft (*work)(void*)) {
  Ps_HealingOutcome outcome = Ps_HealingOutcome::kFailed;
  Ps_RollbackBracket bracket;
  bracket.Run([&] {
    const Ps_HealingLeft left = work(context);
    outcome = Judge(left);
    Ps_Rollback::GetErrorStatus() = outcome == Ps_HealingOutcome::kFailed;
  });
  const bool failed = bracket.Failed();
  bracket.Close();
  if (failed && outcome != Ps_HealingOutcome::kFailed) outcome = Fail("the run broke off");
  if (outcome == Ps_HealingOutcome::kFailed && !bracket.RolledBack()) DeleteNewBodies();
  return outcome;
}
