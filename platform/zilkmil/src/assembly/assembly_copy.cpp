/*
 * Duplicates an assembly one level deep, in three passes. The first only reads, and can refuse;
 * the second makes the new records and notes each old tag beside its new one; the third walks
 * those notes to copy attributes, so that callbacks meet a finished copy. What one pass hands to
 * the next is tags, not pointers, because creating entities may move records.
 */
#include "assembly/assembly_copy.h"

#include <algorithm>
#include <vector>

#include "attrib/attrib_model.h"
#include "store/assembly_records.h"
#include "store/geometry_records.h"

namespace zilkmil::assembly {

using store::Assembly;
using store::Instance;
using store::Store;
using store::Transform;

ZILKMILResult CopyAssembly(Store& store, int assembly, int* copy) {
  const Assembly* source = store.Get<Assembly>(assembly);
  if (!source) return store.Find(assembly) ? kResultWrongEntityType : kResultNotAnEntity;
  const int partition = store.current_partition();
  if (source->partition() != partition) return kResultWrongPartition;

  // Everything is checked first: a damaged tree is refused before anything is made.
  const std::vector<int> instances = source->instances;
  for (int i : instances) {
    const Instance* inst = store.Get<Instance>(i);
    // The instance must also name this assembly as its owner: a listed tag that belongs elsewhere
    // counts as damage.
    if (!inst || inst->assembly != assembly) return kResultFailure;
    const int part_class = store.ClassOf(inst->part);
    if (part_class != kClassBody && part_class != kClassAssembly) return kResultFailure;
    if (store.Find(inst->part)->partition() != partition) return kResultWrongPartition;
    // Transform 0 means none and is accepted; the new instance then gets 0 as well.
    if (inst->transform != 0 && !store.Get<Transform>(inst->transform)) return kResultFailure;
  }

  const int made = store.CreateIn<Assembly>(partition)->tag();
  struct Made {
    int from_instance, instance, from_transform, transform;
  };
  std::vector<Made> pairs;
  pairs.reserve(instances.size());
  for (int i : instances) {
    const Instance* inst = store.Get<Instance>(i);
    // Both tags are taken out of the record now, since inst may not survive the creations below.
    const int part = inst->part;
    const int from_transform = inst->transform;
    int transform = 0;
    if (from_transform != 0) {
      Transform* t = store.CreateIn<Transform>(partition);
      const Transform* from = store.Get<Transform>(from_transform);
      std::copy(&from->matrix[0][0], &from->matrix[0][0] + 16, &t->matrix[0][0]);
      transform = t->tag();
    }
    Instance* n = store.CreateIn<Instance>(partition);
    n->assembly = made;
    n->part = part;
    n->transform = transform;
    pairs.push_back({i, n->tag(), from_transform, transform});
    store.Edit<Assembly>(made)->instances.push_back(pairs.back().instance);
  }

  // Attributes last, once the copy is whole: copy callbacks may look at it.
  attrib::CopyAttributes(store, assembly, made);
  for (const Made& m : pairs) {
    attrib::CopyAttributes(store, m.from_instance, m.instance);
    if (m.transform != 0) attrib::CopyAttributes(store, m.from_transform, m.transform);
  }
  *copy = made;
  return kResultOk;
}

}  // namespace zilkmil::assembly
