// The post-processing's check-driven wire cuts.
#include "representation/postprocess/ps_postprocesswirecuts.h"

#include <set>
#include <vector>

#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "tplgy/healing/ps_healingseam.h"
#include "zilkmil/zilkmil_codes.h"

namespace {

using BodyList = Ps_PostprocessPieces::BodyList;

// The wire cut at the tangent breaks of its one edge, under a bracket that takes a failed cut
// back; false, the body as it was, otherwise.
bool CutAtTangentBreaks(int body, const ZILKMILCheckError& fault, BodyList& pieces) {
  // A wire of several edges would lose the edges not cut.
  const std::vector<int> edges = Ps_BodyEdges(body);
  if (edges.size() != 1 || edges[0] != fault.entity) return false;
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    // The list tells what came of it: the body itself when nothing was cut.
    static_cast<void>(Ps_PostProcessUtil(body).SplitWireAtG1Discontinuities(
        fault.entity, pieces, Ps_PostprocessWireCuts::kGap));
  });
  bracket.Close();
  if (!bracket.Failed()) return true;
  if (!bracket.RolledBack()) Ps_PostprocessPieces::Discard(pieces, body);
  pieces.Clear();
  return false;
}

}  // namespace

bool Ps_PostprocessWireCuts::Cut(int body, const Ps_KernelFaults& faults, bool remake,
                                 BodyList& pieces) {
  if (faults.IsEmpty() || Ps_PostprocessPieces::TypeOf(body) != zilkmil::kBodyTypeWire)
    return false;
  std::set<int> codes;
  for (int i = 0; i < faults.Count(); ++i) codes.insert(faults[i].code);
  const ZILKMILCheckError& first = faults[0];
  Ps_PostProcessUtil util(body);
  BodyList made;
  switch (first.code) {
    case zilkmil::kFaultWireSelfIntersects:
      util.SplitWireIntoEdges(made);
      // An edge without a curve gives no wire: the split would lose it.
      if (made.Count() != static_cast<int>(Ps_BodyEdges(body).size())) {
        Ps_PostprocessPieces::Discard(made, body);
        return false;
      }
      break;
    case zilkmil::kFaultGeomSelfIntersects:
      if (!util.SplitWireAtPoint(first.position, made)) return false;
      break;
    case zilkmil::kFaultNotG1:
      if (!CutAtTangentBreaks(body, first, made)) return false;
      break;
    case zilkmil::kFaultVertexNotOnCurve:
      if (!remake || !util.RemakeWireAsBSpline(made)) return false;
      break;
    default:
      return false;
  }
  if (!Ps_PostprocessPieces::Accept(body, codes, made)) return false;
  pieces.Add(made);
  return true;
}
