// Ps_WalkDepthFirst: the depth-first walk of a kernel tree (an assembly's sub-assemblies, its
// instances, its parts) from a stack of its own, so that trees nest as deep as a file holds them.
#pragma once

#include <cstddef>
#include <vector>

// Walks below `root` in the order a recursion would: `childrenOf(node)` lists a node's children
// (a std::vector<int>); `enter(child)` is asked of each child met and answers the node to go down
// into next, 0 for none.
template <class ChildrenOf, class Enter>
void Ps_WalkDepthFirst(int root, ChildrenOf childrenOf, Enter enter) {
  struct Level {
    std::vector<int> children;
    size_t next;
  };
  std::vector<Level> stack;
  stack.push_back(Level{childrenOf(root), 0});
  while (!stack.empty()) {
    Level& level = stack.back();
    if (level.next == level.children.size()) {
      stack.pop_back();
      continue;
    }
    const int below = enter(level.children[level.next++]);
    if (below != 0) stack.push_back(Level{childrenOf(below), 0});
  }
}
