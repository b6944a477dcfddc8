// What the clash-driven face splits share: a trimmed sheet made from a chain of edges, the
// deletion of a sheet with the geometry its pcurves were built on, the list of what a repair made
// (deleted unless handed over), and the one rollback bracket every such repair runs in.
#pragma once

#include <vector>

#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "zilkbase/zilk_dynamic_array.h"
#include "zilkmil/zilkmil_records.h"

namespace ps_healerclashsplit {

// A trimmed sheet bounded by the pcurves of the edges on a copy of the surface, the lists taken
// in reverse order when `reversed` (a face against its surface). The surface copy and the pcurves
// collected for the sheet are deleted again: the sheet's face has copies of its own. True when
// `sheet` receives the new sheet.
[[nodiscard]] bool SheetOfEdges(const ZILKDynamicArray<int>& edges, int surface, bool reversed,
                                int& sheet);

// Etches a new vertex at the point into the edge; 0 when the kernel refused (the point made for
// it then goes again).
[[nodiscard]] int EtchEdgeAtPoint(int edge, const ZILKMILVector& at);

// Deletes a sheet body made here and then the geometry its coedge pcurves were built on, which
// the kernel leaves behind when the body goes.
void DeleteSheetIfMade(int sheet);

// The bodies a repair made and has not handed over yet: every one still listed when the list
// goes (a failure, a raise) is deleted.
class CsMadeBodies {
 public:
  CsMadeBodies() = default;
  CsMadeBodies(const CsMadeBodies&) = delete;
  CsMadeBodies& operator=(const CsMadeBodies&) = delete;
  ~CsMadeBodies() { DeleteAll(); }

  void Add(int body) {
    if (body != 0) bodies_.push_back(body);
  }
  // Forgets the body (it was handed over or deleted otherwise).
  void Forget(int body);
  // Deletes the body and forgets it.
  void Delete(int body);
  void DeleteAll();
  // Forgets every body: they belong to the caller now.
  void HandOver() { bodies_.clear(); }

 private:
  std::vector<int> bodies_;
};

// Runs one repair of the healer in a rollback bracket. A false answer (or a raise) takes the
// partition back to the bracket's milestone and ResultBodies back to its length; the rollback
// status the caller had is put back, so that a refusal here does not fail the caller's bracket.
template <class Work>
[[nodiscard]] bool CsRunBracketed(Ps_Healer& healer, Work&& work) {
  struct ResultLength {
    Ps_Healer& healer;
    const int length = healer.ResultBodies.Count();
    bool done = false;
    ~ResultLength() {
      if (!done) healer.ResultBodies.RemoveLast(healer.ResultBodies.Count() - length);
    }
  };
  const Ps_KeepErrorStatus callerStatus;
  ResultLength results{healer};
  bool done = false;
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    done = work();
    Ps_Rollback::GetErrorStatus() = !done;
  });
  bracket.Close();
  results.done = done && !bracket.Failed();
  return results.done;
}

}  // namespace ps_healerclashsplit
