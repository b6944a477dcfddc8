// Ps_CreateBody: the base of the body creators of the topology route. It owns a topology
// description (entities by kernel class code, parent-to-child relations with senses), turns it
// into one kernel sheet or solid body, keeps the kernel tag made for every description entry and
// puts the body into the creator's cocoon.
//
// The description, as every writer produces it:
// - classes: one kernel class code per entity (306 shell, 307 face, 308 loop, 309 edge,
//   311 vertex); an entity's description index is its position in this list.
// - parents, children, senses: one relation per index. Shell-face, face-loop, loop-vertex (a
//   loop that is a single vertex) and edge-vertex relations have sense 2; a loop-edge relation
//   has sense 0 when the loop's coedge runs along the edge and 1 when it runs against it. An
//   edge has one relation for its start vertex and one more for a different end vertex.
// - Writers enter every source entity once, at first sight (an edge shared by two loops is one
//   entry with one loop-edge relation per use), a parent before its children (shell, then per
//   face the face, its loops, and per coedge the edge followed by its vertices), and append a
//   relation when the child's subtree is complete.
// - tags: after Create, the kernel tag made for each entry (0 where the kernel made none).
#pragma once

#include "ProtectedInterfaces/ps_cocoontaghandle.h"
#include "zilkbase/zilk_dynamic_array.h"
#include "zilkmil/zilkmil_records.h"

class Ps_BodyTag;
class ZILKStreamFormatter;

class Ps_CreateBody {
 public:
  // Makes the kernel body from the description: a sheet when the derived creator holds pending
  // entities (after letting it close the description with filler faces, which are deleted from
  // the sheet again), a solid otherwise. True when the kernel delivered a body, which is then in
  // the cocoon; a kernel fault is reported to the error manager. The cocoon handle must hold a
  // cocoon by then.
  bool Create();

  // Writes the description as text: the class codes, then one line per relation.
  void Dump(ZILKStreamFormatter& out) const;

  // True when entry a and entry b are each the parent of exactly two relations.
  bool HaveTwoChildrenEach(int& a, int& b) const;

  // Closes a description whose single seam is described twice (two distinct edges with two
  // vertices each) and whose other boundary edges are used once, such as a cylindrical face
  // without its end faces: the two seam edges become one, and every edge used once gets a cap
  // face (face, loop, relations) whose index is appended to capFaces. False, with nothing
  // changed, unless exactly one pair of edges qualifies as the seam.
  bool MergeSeamAndCap(ZILKDynamicArray<int>& capFaces);

  // Orders solids by containment and takes inner solids away from (or unites them into) the
  // solids that contain them, level by level; the other bodies follow in input order. The given
  // list is not changed. Bodies used as tools are consumed by the kernel.
  // The import side keeps its bodies as they are (skips this) when the option
  // XGeneric_ResolveContainment is true; see IsContainmentResolutionSkipped.
  static ZILKDynamicArray<Ps_BodyTag*> ResolveContainment(
      const ZILKDynamicArray<Ps_BodyTag*>& bodies);
  // True when the option XGeneric_ResolveContainment asks the topology route to keep the bodies
  // made per shell as they are (its default, false, resolves the containment).
  static bool IsContainmentResolutionSkipped();

  // A second handle on the cocoon (shares it).
  Ps_CocoonTagHandle GetCocoon() const { return cocoon_; }

  const ZILKDynamicArray<int>& GetClasses() const { return classes_; }
  const ZILKDynamicArray<int>& GetParents() const { return parents_; }
  const ZILKDynamicArray<int>& GetChildren() const { return children_; }
  const ZILKDynamicArray<ZILKMILTplgySenseEnm>& GetSenses() const { return senses_; }
  const ZILKDynamicArray<int>& GetTags() const { return tags_; }
  // Set by MergeSeamAndCap: derived creators renumber their entity-to-index maps after the merge
  // (indices above the removed entry move down by one).
  bool IsSeamMerged() const { return seamMerged_; }
  int GetRemovedEntry() const { return removedEntry_; }

 protected:
  Ps_CreateBody() = default;
  // Gives the cocoon reference back; the kernel entities are untouched.
  ~Ps_CreateBody() = default;
  Ps_CreateBody(const Ps_CreateBody&) = default;
  Ps_CreateBody& operator=(const Ps_CreateBody&) = default;

  // True when the derived creator holds entities that the description does not close, so that
  // the body must be made as a sheet.
  virtual bool HasPendingEntities() = 0;
  // Appends the filler entities that close the description and returns the description indices
  // of the filler faces, which Create deletes from the sheet after a successful creation.
  virtual ZILKDynamicArray<int> BuildLoopTopology() = 0;

  // Appends one relation.
  void AddRelation(int parent, int child, ZILKMILTplgySenseEnm sense) {
    parents_.Add(parent);
    children_.Add(child);
    senses_.Add(sense);
  }

  ZILKDynamicArray<int> classes_;
  ZILKDynamicArray<int> parents_;
  ZILKDynamicArray<int> children_;
  ZILKDynamicArray<ZILKMILTplgySenseEnm> senses_;
  ZILKDynamicArray<int> tags_;
  Ps_CocoonTagHandle cocoon_;

 private:
  // One kernel creation call with the whole description; true when the kernel answered 0 with no
  // fault (a fault is reported to the error manager at the given line).
  bool MakeBody(bool sheet, int* body);
  // Removes the relations whose flag is set, keeping the others in order.
  void RemoveRelations(const ZILKDynamicArray<int>& remove);

  bool seamMerged_ = false;
  int removedEntry_ = 0;
};
