// Editing a topology description: the seam that arrives twice is merged into one edge, and the
// open boundary edges get cap faces.
#include "tplgy/tags/ps_createbody.h"
#include "zilkmil/zilkmil_codes.h"

bool Ps_CreateBody::HaveTwoChildrenEach(int& a, int& b) const {
  int childrenOfA = 0, childrenOfB = 0;
  for (int i = 0; i < parents_.Count(); ++i) {
    if (parents_[i] == a) ++childrenOfA;
    if (parents_[i] == b) ++childrenOfB;
  }
  return childrenOfA == 2 && childrenOfB == 2;
}

void Ps_CreateBody::RemoveRelations(const ZILKDynamicArray<int>& remove) {
  // Backwards, so that the indices still to visit keep their place.
  for (int i = remove.Count() - 1; i >= 0; --i) {
    if (remove[i] == 0) continue;
    parents_.RemoveAt(i);
    children_.RemoveAt(i);
    senses_.RemoveAt(i);
  }
}

bool Ps_CreateBody::MergeSeamAndCap(ZILKDynamicArray<int>& capFaces) {
  const int nRelations = parents_.Count();
  if (children_.Count() != nRelations || senses_.Count() != nRelations) return false;

  // The seam: the one pair of edges that each have two vertices.
  ZILKDynamicArray<int> edges;
  for (int i = 0; i < classes_.Count(); ++i)
    if (classes_[i] == zilkmil::kClassEdge) edges.Add(i);
  int pairs = 0, kept = -1, removed = -1;
  for (int i = 0; i < edges.Count(); ++i) {
    for (int j = i + 1; j < edges.Count(); ++j) {
      int a = edges[i], b = edges[j];
      if (!HaveTwoChildrenEach(a, b)) continue;
      ++pairs;
      kept = a;
      removed = b;
    }
  }
  if (pairs != 1) return false;

  // The removed edge's uses become uses of the kept edge in the other direction: reversed when
  // the kept edge is already used forward, forward otherwise.
  ZILKMILTplgySenseEnm sense = zilkmil::kSenseForward;
  for (int i = 0; i < nRelations; ++i)
    if (children_[i] == kept && senses_[i] == zilkmil::kSenseForward)
      sense = zilkmil::kSenseReversed;
  ZILKDynamicArray<int> remove(nRelations, 0);
  for (int i = 0; i < nRelations; ++i) {
    if (parents_[i] == removed) remove[i] = 1;
    if (children_[i] == removed) {
      children_[i] = kept;
      senses_[i] = sense;
    }
  }
  for (int i = 0; i < nRelations; ++i) {
    if (parents_[i] > removed) --parents_[i];
    if (children_[i] > removed) --children_[i];
  }
  classes_.RemoveAt(removed);
  seamMerged_ = true;
  removedEntry_ = removed;
  // The removed edge's vertex relations go; its vertices stay (the kept edge has the same ones).
  RemoveRelations(remove);

  // Open edges: those used by exactly one relation, with the sense of that use.
  ZILKDynamicArray<int> openEdges;
  ZILKDynamicArray<ZILKMILTplgySenseEnm> openSenses;
  for (int e = 0; e < classes_.Count(); ++e) {
    if (classes_[e] != zilkmil::kClassEdge) continue;
    int uses = 0;
    ZILKMILTplgySenseEnm use = zilkmil::kSenseNone;
    for (int i = 0; i < children_.Count(); ++i) {
      if (children_[i] != e) continue;
      ++uses;
      use = senses_[i];
    }
    if (uses != 1) continue;
    openEdges.Add(e);
    openSenses.Add(use);
  }

  int shell = 0;
  for (int i = 0; i < classes_.Count(); ++i)
    if (classes_[i] == zilkmil::kClassShell) shell = i;

  // One cap per open edge: a face and a loop that use the edge the other way round.
  for (int k = 0; k < openEdges.Count(); ++k) {
    const int face = classes_.Count();
    classes_.Add(zilkmil::kClassFace);
    capFaces.Add(face);
    const int loop = classes_.Count();
    classes_.Add(zilkmil::kClassLoop);
    AddRelation(shell, face, zilkmil::kSenseNone);
    AddRelation(face, loop, zilkmil::kSenseNone);
    AddRelation(
        loop, openEdges[k],
        openSenses[k] == zilkmil::kSenseForward ? zilkmil::kSenseReversed : zilkmil::kSenseForward);
  }
  return true;
}
