// Ps_CocoonTag: the reference-counted list of kernel bodies made for one translation unit. The
// list itself holds tag objects only; the healing members, which heal the bodies and replace or
// delete them in the kernel, are declared here and defined with the healers (tplgy) that they
// drive, so that this header reaches no module above its own.
#pragma once

#include <vector>

#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilk_reference_count.h"

class Ps_BodyTag;

// What the cocoon's healing did to one body of its list.
enum class Ps_CocoonHealResult : int {
  kHealed,      // healed in place: it checks clean
  kFaultsLeft,  // healed in place with fewer faults, some left
  kReplaced,    // replaced by the bodies a repair made
  kSplit,       // taken apart into lumps or sheet pieces
  kDropped,     // deleted: nothing of it was worth keeping
  kUnchanged,   // as it was: healing made it no better (taken back) or was not run on it
};

// One body's line of the healing report: the body, what became of it, its faults under the
// standard body check before and after (-1 when not checked) and the bodies it left in the list.
struct Ps_CocoonHealReport {
  int index = 0;
  int body = 0;
  Ps_CocoonHealResult result = Ps_CocoonHealResult::kUnchanged;
  int faultsBefore = -1;
  int faultsAfter = -1;
  std::vector<int> bodies;
  // The boundary repairs the heal kept: edges given their range back from their vertices, faces
  // on a periodic surface given their pcurves again from their edges, folded B-spline patches
  // given a pole back, the shells oriented again.
  int edgesReranged = 0;
  int facesRemade = 0;
  int patchesUnfolded = 0;
  int shellsTurned = 0;
};

class Ps_CocoonTag : public ZILKReferenceCount {
 public:
  Ps_CocoonTag() = default;
  // The argument is given up without being read: the cocoon starts empty.
  explicit Ps_CocoonTag(ZILKDynamicArray<Ps_BodyTag*> bodies);
  // The body list shares storage with the other cocoon's.
  Ps_CocoonTag(const Ps_CocoonTag& other);
  Ps_CocoonTag& operator=(const Ps_CocoonTag&) = delete;
  ~Ps_CocoonTag() override = default;

  const char* GetName() const override { return "Ps_CocoonTag"; }

  // A null body is reported to the error manager (and added all the same).
  void AddBody(Ps_BodyTag* body);
  void AppendBodies(ZILKDynamicArray<Ps_BodyTag*> bodies);
  ZILKDynamicArray<Ps_BodyTag*> FetchBodies() const { return bodies_; }
  void SetBodies(ZILKDynamicArray<Ps_BodyTag*> bodies);
  int GetNumberOfBodies() const { return bodies_.Count(); }
  // Takes the first entry equal to the body out of the list; the kernel body stays. Nothing
  // happens when the list does not name it.
  void RemoveBody(Ps_BodyTag* body);

  // ---- Healing of the cocoon's bodies (tplgy/healing/cocoon/ps_cocoonhealing*.cpp) ----
  // Heals every body of the list with the stage-2 healer (unless healing is off) and writes the
  // list back once: each body as itself, as its replacements, or as the pieces it was split
  // into (with "DeepHealing"); dropped bodies are deleted and leave the list. With
  // XGeneric_ResolveContainment the written list has nested solids resolved. Each body's heal is
  // one rollback step; an abort passes on to the caller after the list is written back naming
  // only living bodies: the results so far, then the bodies not yet healed.
  // Each body's outcome is reported as a message event and listed in HealReports.
  void HealBodies();
  // One line per body of the last HealBodies, in list order (empty when healing was off).
  const std::vector<Ps_CocoonHealReport>& HealReports() const { return healReports_; }
  // The results as a list of the cocoon's kind, in order. The body at the 0-based index of the
  // list is deleted from the kernel unless it is among the results (with no results it is
  // deleted and the list is empty). An index outside the list deletes nothing.
  [[nodiscard]] ZILKDynamicArray<Ps_BodyTag*> ReplaceBody(const ZILKDynamicArray<int>& results,
                                                          int index);
  // Appends to `out` the body, or the lumps and sheet pieces it was split into by its clashing
  // lumps and crossing faces; every body taken apart into pieces is deleted from the kernel.
  void SplitInconsistentBody(Ps_BodyTag* body, ZILKDynamicArray<Ps_BodyTag*>& out);

 private:
  ZILKDynamicArray<Ps_BodyTag*> bodies_;
  std::vector<Ps_CocoonHealReport> healReports_;
};
