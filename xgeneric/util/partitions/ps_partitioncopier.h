// Ps_PartitionCopier: copies or moves single entities, whole assembly trees included, into
// another kernel partition. Body parts of copied assemblies are moved, not copied: a placeholder
// body stands in for them until the assembly tree is built.
#pragma once

#include <utility>
#include <vector>

#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilk_hashlist.h"
#include "zilkbase/zilk_hashmap.h"

// The working memory of assembly copies.
struct Ps_PartitionCopyState {
  struct InstancePart {
    int instance;  // the new instance
    int body;      // the part body that must replace the placeholder
  };
  ZILKDynamicArray<InstancePart> pairs;
  int placeholder = 0;
  ZILKHashMap<int, int> assemblies;  // copied assembly -> its new assembly
  int mapCursor = 0;
  ZILKHashList<int> bodies;  // part bodies of copied instances
  int setCursor = 0;
  ZILKDynamicArray<int> transforms;  // the transforms made for the new instances
  bool failed = false;               // an assembly, instance, transform or name was not copied
};

class Ps_PartitionCopier {
 public:
  Ps_PartitionCopier(int target, int source) : target_(target), source_(source) {}
  Ps_PartitionCopier(const Ps_PartitionCopier&) = delete;
  Ps_PartitionCopier& operator=(const Ps_PartitionCopier&) = delete;
  ~Ps_PartitionCopier();

  // The entity in the target partition (a body is moved, other entities copied); 0 when nothing
  // arrived. With drop set, the source partition's milestones go first for bodies and assemblies.
  // An assembly tree arrives whole or not at all: when any of its assemblies, instances, their
  // transforms or attributes cannot be copied, what was made in the target is deleted, the source
  // tree is left as it was and the answer is 0.
  int CopyEntity(int entity, bool drop);
  int CopyAssembly(int assembly);
  // The tree is copied from the top down: each sub-assembly's copy is made empty, placed, and
  // filled later from a list, so that trees of any depth are copied without recursion.
  int CopyAssemblyTree(int assembly);
  int CopyInstance(int newAssembly, int instance);
  // Moves the collected part bodies and puts them in place of the placeholder; false when the
  // tree was not copied whole (nothing is moved then) or any body could not be moved or put in
  // place (all are tried).
  bool MoveParts();

 private:
  // The instance's copy in the new assembly, a sub-assembly placed as its (maybe still empty)
  // copy; 0 when none was made.
  int PlaceCopy(int newAssembly, int instance);
  // The copy of a sub-assembly: the one made before, or a new empty one that waits to be filled.
  int EmptyCopyOf(int assembly);
  // Places copies of the assembly's instances in its copy and gives it the assembly's attributes.
  void Fill(int assembly, int copy);
  // Fills every copy still waiting, those found meanwhile too.
  void FillWaiting();
  // Deletes what the copy of a tree made in the target: its assemblies, their transforms and the
  // placeholder.
  void DropPartialCopy();

  int target_;
  int source_;
  Ps_PartitionCopyState* state_ = nullptr;
  std::vector<std::pair<int, int>> waiting_;  // sub-assembly, its empty copy
};

// Moves one body into the target partition.
class Ps_PartitionBodyMover {
 public:
  Ps_PartitionBodyMover(int target, int second) : target_(target), second_(second) {}
  // The body itself when the move succeeded, 0 otherwise.
  int MoveBody(int body) const;

 private:
  int target_;
  int second_;  // kept as given; the move does not use it
};

// A minimum body on the kernel's default point, standing in for body parts; 0 when none was made.
int Ps_MakePlaceholderBody();
