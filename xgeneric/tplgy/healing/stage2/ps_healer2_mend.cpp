// The stage-2 healer's check-driven steps: the advanced step of sheet bodies, which repairs at
// each fault the body check reports, and the mend of every other body, which hands the edges
// around faulty vertices to the kernel's mend and repairs what the mend reports back.
#include "ProtectedInterfaces/ps_checkoptions.h"
#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "gk/gk_errmgr.h"
#include "tplgy/healing/stage2/ps_healer2.h"
#include "zilkbase/zilk_hashlist.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// What the body check of a step told.
struct H2StepCheck {
  Ps_KernelFaults faults;
  ZILKMILResult result = zilkmil::kResultFailure;
  // The check came back (whatever it answered); false when it was interrupted before.
  bool returned = false;

  // Clean: the check ran to its end and found nothing. A check that failed without a fault, or
  // never came back, says nothing about the body.
  bool Clean() const { return returned && result == zilkmil::kResultOk && faults.IsEmpty(); }
};

// Checks the body under a bracket of its own: a check that raises leaves the step with what it
// reported so far, which is nothing.
void CheckBodyInBracket(int body, H2StepCheck& check) {
  Ps_RollbackBracket bracket;
  bracket.Run([&] {
    const Ps_BodyCheckOptions options = Ps_HealerBodyCheck().WithCorruption();
    check.result = PS_KERNEL_CALL(ZILKMILCheckBody, body, options.Data(), check.faults.count(),
                                  check.faults.out());
    check.returned = true;
  });
  bracket.Close();
}

// The dispatch both steps share: short edges and vertices met twice in a loop ask for redundant
// topology to be deleted afterwards, short edges have their vertices merged, and a vertex off its
// curve or surface goes to the step's own treatment. Each repair's result goes to `last`.
template <class AtVertex>
void DispatchMendFaults(Ps_Healer2& healer, const Ps_KernelFaults& faults, ZILKMILResult& last,
                        AtVertex atVertex) {
  for (int i = 0; i < faults.Count(); ++i) {
    const ZILKMILCheckError& fault = faults[i];
    if (fault.code == zilkmil::kFaultShortEdge || fault.code == zilkmil::kFaultLoopVertexTwice)
      healer.NeedsClean = true;
    if (fault.code == zilkmil::kFaultShortEdge) {
      last = healer.FixEdgeVerticesTouch(fault.entity);
    } else if (fault.code == zilkmil::kFaultVertexNotOnCurve ||
               fault.code == zilkmil::kFaultVertexNotOnSurface) {
      atVertex(fault.entity_2, last);
    }
  }
}

// The edge list the mend is given: an array of the kernel-interface library's own, given back on
// every way out.
class H2MendEdges {
 public:
  H2MendEdges() = default;
  H2MendEdges(const H2MendEdges&) = delete;
  H2MendEdges& operator=(const H2MendEdges&) = delete;
  ~H2MendEdges() {
    if (data_ != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, data_);
  }

  // The members of the set in its own order; no array for an empty set. False when the library
  // refused the memory.
  bool Fill(ZILKHashList<int>& edges) {
    if (edges.Count() == 0) return true;
    void* memory = nullptr;
    if (PS_KERNEL_CALL(ZILKMILMemoryAllocate, sizeof(int) * edges.Count(), &memory) !=
            zilkmil::kResultOk ||
        memory == nullptr)
      return false;
    data_ = static_cast<int*>(memory);
    edges.ResetCursor();
    int edge = 0;
    while (count_ < edges.Count() && edges.GetNext(edge)) data_[count_++] = edge;
    return true;
  }
  int Count() const { return count_; }
  const int* Data() const { return data_; }

 private:
  int* data_ = nullptr;
  int count_ = 0;
};

}  // namespace

ZILKMILResult Ps_Healer2::DoAdvTolerantModelling() {
  H2StepCheck check;
  CheckBodyInBracket(Body, check);
  // Interrupted: nothing is known of the body, so the earlier call for a clean-up stands.
  if (!check.returned) return zilkmil::kResultFailure;
  if (check.faults.IsEmpty()) {
    if (check.Clean()) NeedsClean = false;
    return check.result;
  }
  ZILKMILResult result = check.result;
  DispatchMendFaults(*this, check.faults, result,
                     [](int vertex, ZILKMILResult& last) { last = FixVertexTolerance(vertex); });
  return result;
}

bool Ps_Healer2::NewMendBody() {
  // On for the whole step, and back as it was on every way out.
  const Ps_ContinuityCheckGuard continuity(true);

  H2StepCheck check;
  CheckBodyInBracket(Body, check);
  if (check.faults.IsEmpty()) {
    if (check.Clean()) NeedsClean = false;
    return true;
  }

  ZILKHashList<int> edgesToMend;
  ZILKMILResult ignored = zilkmil::kResultOk;
  DispatchMendFaults(*this, check.faults, ignored, [&edgesToMend](int vertex, ZILKMILResult&) {
    Ps_KernelArray<int> edges;
    PS_KERNEL_CALL_DROPPED(ZILKMILVertexGetOrientedEdges, vertex, edges.count(), edges.out(),
                           nullptr);
    for (int e = 0; e < edges.Count(); ++e) edgesToMend.Add(edges[e]);
  });
  check.faults.Release();

  // The short edges' repairs above may have merged away edges gathered at an earlier fault: the
  // mend is given the edges that still stand.
  ZILKHashList<int> standing;
  edgesToMend.ResetCursor();
  for (int edge = 0; edgesToMend.GetNext(edge);)
    if (Ps_ClassOf(edge) == zilkmil::kClassEdge) standing.Add(edge);
  H2MendEdges edges;
  if (!edges.Fill(standing)) return true;

  Ps_KernelArray<int> mendedEdges;
  Ps_KernelArray<int> mendedVertices;
  ZILKMILResult mended = zilkmil::kResultFailure;
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    // The mend refuses geometry it cannot settle (a vertex far off its curves leaves no range to
    // find): the step then goes on without it. Only a tag it does not take is a surprise.
    mended =
        PS_KERNEL_CALL_EXPECTING(ZILKMILMenden, edges.Count(), edges.Data(), mendedEdges.count(),
                                 mendedEdges.out(), mendedVertices.count(), mendedVertices.out());
    if (mended == zilkmil::kResultNotAnEntity || mended == zilkmil::kResultWrongEntityType)
      Gk_ErrMgr::doAssert(__FILE__, __LINE__);
  });
  // A mend that raised has been undone: what it reported names nothing that stands.
  const bool undone = bracket.Failed();
  bracket.Close();

  if (undone || mended != zilkmil::kResultOk ||
      (mendedEdges.Count() == 0 && mendedVertices.Count() == 0))
    return true;
  ZILKHashList<int> vertices;
  for (int e = 0; e < mendedEdges.Count(); ++e) {
    int ends[2] = {0, 0};
    PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetVertices, mendedEdges[e], ends);
    for (const int vertex : ends)
      if (vertex != 0) vertices.Add(vertex);
  }
  for (int v = 0; v < mendedVertices.Count(); ++v) vertices.Add(mendedVertices[v]);

  vertices.ResetCursor();
  int vertex = 0;
  while (vertices.GetNext(vertex)) {
    // Each vertex is tried once; a refusal leaves it as the mend left it.
    FixVertexTolerance(vertex);
  }
  return true;
}
