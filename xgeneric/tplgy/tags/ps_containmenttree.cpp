// The containment forest of solid bodies and the resolution of nested solids: voids taken away
// from the solids around them, islands inside the voids united back, level by level.
#include "tplgy/tags/ps_containmenttree.h"

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_errmgr.h"
#include "tplgy/tags/ps_booleanunite.h"
#include "tplgy/tags/ps_createbody.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil/zilkmil_topology.h"

namespace {
// Clash types of the kernel's topological clash query.
constexpr int kTargetInsideTool = 1;
// Target is a and tool is b in ClassifyClash, so this type means that b lies inside a and becomes
// answer 2.
constexpr int kToolInsideTarget = 2;
}  // namespace

// Only the first clash record is read. An empty list, or a first record of some other type, gives
// 0, which Insert and AdoptContainedSiblings treat as separate. Swapping the arguments swaps the
// meaning of 1 and 2, so callers must keep the order.
int Ps_ContainmentTree::ClassifyClash(const Ps_ContainmentTree* a, const Ps_ContainmentTree* b) {
  const int target = a != nullptr ? a->GetBody() : 0;
  const int tool = b != nullptr ? b->GetBody() : 0;
  const int noTransform = 0;
  const ZILKMILTplgyClashOpt options;
  int n = 0;
  ZILKMILTplgyClash* clashes = nullptr;
  PS_KERNEL_CALL_DROPPED(ZILKMILFindTplgyClash, 1, &target, &noTransform, 1, &tool, &noTransform,
                         &options, &n, &clashes);
  int answer = 0;
  if (clashes != nullptr) {
    if (n > 0 && clashes[0].type == kTargetInsideTool) answer = 1;
    if (n > 0 && clashes[0].type == kToolInsideTarget) answer = 2;
    // The kernel allocated this array, so it is given back here once the answer has been copied
    // out.
    PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, clashes);
  }
  return answer;
}

void Ps_ContainmentTree::NestInto(Ps_ContainmentTree* node, Ps_ContainmentTree* predecessor,
                                  Ps_ContainmentTree* container) {
  // This link must be taken before node's own sibling link is cleared on the next line, or the
  // rest of the list would be lost. Node keeps its children, so its whole subtree moves with it.
  predecessor->SetNextSibling(node->GetNextSibling());
  node->SetNextSibling(nullptr);
  Ps_ContainmentTree* last = container->GetFirstChild();
  if (last == nullptr) {
    container->SetFirstChild(node);
    return;
  }
  while (last->GetNextSibling() != nullptr) last = last->GetNextSibling();
  last->SetNextSibling(node);
}

void Ps_ContainmentTree::AdoptContainedSiblings(Ps_ContainmentTree* node) {
  Ps_ContainmentTree* predecessor = node;
  Ps_ContainmentTree* sibling = node->GetNextSibling();
  while (sibling != nullptr) {
    // Read ahead, because NestInto clears the sibling link of a node it moves.
    Ps_ContainmentTree* const next = sibling->GetNextSibling();
    const int clash = ClassifyClash(sibling, node);
    if (clash == 1) {
      NestInto(sibling, predecessor, node);
    } else {
      // Separate siblings cannot contain the new node; such an answer is reported.
      if (clash == 2) Gk_ErrMgr::doAssert("a sibling contains the new node", __FILE__, __LINE__);
      // Advances only past siblings that stay. With node followed by s1 (inside), s2 (separate)
      // and s3 (inside), s1 is unlinked from node and s3 from s2, which leaves node followed by
      // s2, with s1 and s3 added to node's children.
      predecessor = sibling;
    }
    sibling = next;
  }
}

// Walks one sibling list at a time and goes down only into a solid that contains the new node. For
// A around B around C, inserted as C, A, B: C becomes root, A takes its place with C as child,
// then B goes down into A and takes C's place there. The node must arrive without children or
// siblings, since its links are overwritten or taken as null.
void Ps_ContainmentTree::Insert(Ps_ContainmentTree* node, Ps_ContainmentTree*& root) {
  if (root == nullptr) {
    root = node;
    return;
  }
  Ps_ContainmentTree* parent = nullptr;       // owner of the list walked; null for the top list
  Ps_ContainmentTree* predecessor = nullptr;  // node before x in that list
  Ps_ContainmentTree* x = root;
  while (true) {
    const int clash = ClassifyClash(x, node);
    if (clash == 1) {
      // The new node contains x: it takes x's place, with x (and x's children) inside it.
      if (predecessor != nullptr) {
        predecessor->SetNextSibling(node);
      } else if (parent != nullptr) {
        parent->SetFirstChild(node);
      } else {
        root = node;
      }
      node->SetNextSibling(x->GetNextSibling());
      x->SetNextSibling(nullptr);
      node->SetFirstChild(x);
      // Only the siblings after x need checking: those before it were already classified as
      // separate from the new node on the way here.
      AdoptContainedSiblings(node);
      return;
    }
    if (clash == 2) {
      // x contains the new node: go down.
      if (x->GetFirstChild() == nullptr) {
        x->SetFirstChild(node);
        return;
      }
      parent = x;
      predecessor = nullptr;
      x = x->GetFirstChild();
      continue;
    }
    if (x->GetNextSibling() == nullptr) {
      x->SetNextSibling(node);
      return;
    }
    predecessor = x;
    x = x->GetNextSibling();
  }
}

void Ps_ContainmentTree::CollectBodies(const Ps_ContainmentTree* node,
                                       ZILKDynamicArray<int>& bodies) {
  bodies.Add(node->GetBody());
  for (const Ps_ContainmentTree* child = node->GetFirstChild(); child != nullptr;
       child = child->GetNextSibling())
    CollectBodies(child, bodies);
}

void Ps_ContainmentTree::DeleteSubtree(Ps_ContainmentTree* node) {
  Ps_ContainmentTree* child = node->GetFirstChild();
  while (child != nullptr) {
    // The sibling link is read before the recursion frees the child that holds it.
    Ps_ContainmentTree* const next = child->GetNextSibling();
    DeleteSubtree(child);
    child = next;
  }
  delete node;
}

ZILKDynamicArray<Ps_ContainmentTree*> Ps_ContainmentTree::SubtractChildren(
    int target, ZILKDynamicArray<Ps_ContainmentTree*> nodes, bool booleanRoute,
    ZILKDynamicArray<int>& leftovers) {
  ZILKDynamicArray<Ps_ContainmentTree*> next;
  for (int i = 0; i < nodes.Count(); ++i)
    for (Ps_ContainmentTree* child = nodes[i]->GetFirstChild(); child != nullptr;
         child = child->GetNextSibling())
      next.Add(child);
  // On the first pass the target is the top node itself, which must not be combined with itself,
  // so only its children are handed on. The count test comes first because nodes[0] needs an
  // element.
  if (nodes.Count() == 0 || target == nodes[0]->GetBody()) return next;

  ZILKDynamicArray<int> tools;
  for (int i = 0; i < nodes.Count(); ++i) tools.Add(nodes[i]->GetBody());
  const Ps_BooleanUnite unite;
  bool combined = false;
  if (booleanRoute) {
    combined = unite.Run(target, tools.Count(), tools.begin());
  } else {
    Ps_KernelArray<int> pieces;
    const ZILKMILResult answer = PS_KERNEL_CALL(ZILKMILBodySubtractBodies, target, tools.Count(),
                                                tools.begin(), pieces.count(), pieces.out());
    combined = answer == zilkmil::kResultOk;
    // The subtraction may cut the target into pieces; the first piece gathers the others. Pieces
    // that could not be gathered stay bodies of their own.
    if (combined && pieces.Count() > 1 &&
        !unite.Run(pieces[0], pieces.Count() - 1, pieces.Data() + 1)) {
      // The subtraction itself still counts as done, so the next level goes on against the target.
      for (int i = 1; i < pieces.Count(); ++i) leftovers.Add(pieces[i]);
    }
  }
  if (combined) return next;

  // The kernel kept the tools: they and everything inside them stay as they are, unresolved.
  for (int i = 0; i < nodes.Count(); ++i) {
    // The bodies must be collected before the loop below frees the nodes that name them.
    CollectBodies(nodes[i], leftovers);
    Ps_ContainmentTree* child = nodes[i]->GetFirstChild();
    while (child != nullptr) {
      Ps_ContainmentTree* const following = child->GetNextSibling();
      DeleteSubtree(child);
      child = following;
    }
    nodes[i]->SetFirstChild(nullptr);
  }
  // The list gathered in next now points at deleted nodes, so an empty one is returned, which also
  // ends the caller's loop for this top node. The nodes passed in are left for the caller to
  // delete.
  return ZILKDynamicArray<Ps_ContainmentTree*>();
}

// Builds the forest from the solids, then folds each tree into its top body. Results come out as
// top solids, then leftovers, then the bodies that are not solids, so input order is not kept.
ZILKDynamicArray<Ps_BodyTag*> Ps_CreateBody::ResolveContainment(
    const ZILKDynamicArray<Ps_BodyTag*>& bodies) {
  ZILKDynamicArray<Ps_BodyTag*> result;
  if (bodies.Count() <= 1) {
    result.Add(bodies);
    return result;
  }
  ZILKDynamicArray<int> solids;
  ZILKDynamicArray<Ps_BodyTag*> rest;
  for (int i = 0; i < bodies.Count(); ++i) {
    int type = -1;
    PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetType, Ps_TagValue(bodies[i]), &type);
    if (type == zilkmil::kBodyTypeSolid) {
      solids.Add(Ps_TagValue(bodies[i]));
    } else {
      rest.Add(bodies[i]);
    }
  }
  if (solids.Count() == 0) {
    result.Add(rest);
    return result;
  }

  Ps_ContainmentTree* root = nullptr;
  for (int i = 0; i < solids.Count(); ++i)
    Ps_ContainmentTree::Insert(new Ps_ContainmentTree(solids[i]), root);

  ZILKDynamicArray<int> leftovers;
  for (Ps_ContainmentTree* top = root; top != nullptr; top = top->GetNextSibling()) {
    const int target = top->GetBody();
    ZILKDynamicArray<Ps_ContainmentTree*> level;
    level.Add(top);
    // Flips after every pass. The first pass combines nothing, so depth 1 is subtracted, depth 2
    // united and depth 3 subtracted: for nested A, B, C, D the result is A - B + C - D.
    bool booleanRoute = true;
    bool firstPass = true;
    while (level.Count() > 0) {
      ZILKDynamicArray<Ps_ContainmentTree*> copy;
      copy.Add(level);
      ZILKDynamicArray<Ps_ContainmentTree*> deeper =
          Ps_ContainmentTree::SubtractChildren(target, copy, booleanRoute, leftovers);
      // A level's nodes can go only after SubtractChildren has read their children. The first
      // level is the top node, which stays because the outer loop still needs its sibling link and
      // the loop below its body.
      if (!firstPass)
        for (int i = 0; i < level.Count(); ++i) delete level[i];
      firstPass = false;
      level = deeper;
      booleanRoute = !booleanRoute;
    }
  }
  // The nodes below each top are already freed, but its child pointer was not reset. Only the body
  // and the sibling link may be read here.
  while (root != nullptr) {
    Ps_ContainmentTree* const next = root->GetNextSibling();
    result.Add(Ps_TagPointer<Ps_BodyTag>(root->GetBody()));
    delete root;
    root = next;
  }
  for (int i = 0; i < leftovers.Count(); ++i) result.Add(Ps_TagPointer<Ps_BodyTag>(leftovers[i]));
  result.Add(rest);
  return result;
}
