// Ps_ContainmentTree: one node of the forest that orders solid bodies by containment. The nodes
// of one list are mutually separate; the children of a node lie inside it.
#pragma once

#include "zilkbase/zilk_dynamic_array.h"

class Ps_ContainmentTree {
 public:
  explicit Ps_ContainmentTree(int body) : body_(body) {}
  Ps_ContainmentTree(const Ps_ContainmentTree&) = delete;
  Ps_ContainmentTree& operator=(const Ps_ContainmentTree&) = delete;

  int GetBody() const { return body_; }
  void SetBody(int body) { body_ = body; }
  Ps_ContainmentTree* GetFirstChild() const { return firstChild_; }
  void SetFirstChild(Ps_ContainmentTree* node) { firstChild_ = node; }
  Ps_ContainmentTree* GetNextSibling() const { return nextSibling_; }
  void SetNextSibling(Ps_ContainmentTree* node) { nextSibling_ = node; }

  // 1 when b contains a, 2 when a contains b, 0 otherwise (by the kernel's topological clash of
  // the two bodies; a null node stands for no body).
  static int ClassifyClash(const Ps_ContainmentTree* a, const Ps_ContainmentTree* b);

  // Unlinks node from after predecessor (which may be the container itself) and makes it the
  // container's last child.
  static void NestInto(Ps_ContainmentTree* node, Ps_ContainmentTree* predecessor,
                       Ps_ContainmentTree* container);

  // Places a new node in the forest whose first top node is root (root may change).
  static void Insert(Ps_ContainmentTree* node, Ps_ContainmentTree*& root);

  // After node took the place of a sibling it contains: moves every following sibling that node
  // contains under it. A following sibling that contains node is reported and left in place.
  static void AdoptContainedSiblings(Ps_ContainmentTree* node);

  // Combines the bodies of the nodes with the target: subtracts them when boolean route is
  // false, unites them when it is true; nothing when the target is the first node's body (the
  // first pass of a top node). Returns the next level: the children of the nodes in order.
  // When the boolean fails, the nodes' bodies stay bodies of their own and are appended to
  // leftovers, and the returned level is empty (this branch is not resolved further).
  static ZILKDynamicArray<Ps_ContainmentTree*> SubtractChildren(
      int target, ZILKDynamicArray<Ps_ContainmentTree*> nodes, bool booleanRoute,
      ZILKDynamicArray<int>& leftovers);

  // Appends the bodies of the node's whole subtree (the node first, then depth first).
  static void CollectBodies(const Ps_ContainmentTree* node, ZILKDynamicArray<int>& bodies);
  // Deletes the nodes of a subtree.
  static void DeleteSubtree(Ps_ContainmentTree* node);

 private:
  int body_ = 0;
  Ps_ContainmentTree* firstChild_ = nullptr;
  Ps_ContainmentTree* nextSibling_ = nullptr;
};
