// ZILKMIL assembly functions: assemblies, instances, parts, referring instances, transforming and
// flattening.
#include <algorithm>
#include <set>

#include "api/api_support.h"
#include "assembly/transform_math.h"
#include "store/assembly_records.h"
#include "store/geometry_records.h"
#include "store/topology_records.h"
#include "zilkmil/zilkmil_assemblies.h"

using namespace zilkmil;
using namespace zilkmil::store;

namespace {
// False for a dead tag as well as for another kind, so callers that must tell these apart ask Find
// first.
bool IsPart(const Store& store, int tag) {
  const int c = store.ClassOf(tag);
  return c == kClassBody || c == kClassAssembly;
}

// True when `assembly` is `part` or lies inside it (placing `part` in `assembly` would make the
// tree its own ancestor). Walked with a stack of its own: trees may nest deeply. A part is reached
// twice only below an assembly of several instances, so the parts met are remembered from the
// first such assembly on: a chain of single placements costs one look-up per level.
bool Contains(const Store& store, int part, int assembly) {
  std::set<int> seen;
  bool branched = false;
  std::vector<int> stack{part};
  while (!stack.empty()) {
    const int tag = stack.back();
    stack.pop_back();
    // Tested before the tag is looked up, so the starting part counts too: placing an assembly
    // directly in itself is caught on the first pass.
    if (tag == assembly) return true;
    const Assembly* a = store.Get<Assembly>(tag);
    if (a == nullptr) continue;
    // Without this, shared parts would be walked once per path: 20 levels of two placements each
    // would mean about a million visits.
    if (branched && !seen.insert(tag).second) continue;
    if (!branched && a->instances.size() > 1) {
      // This assembly passed the check above before anything was remembered, so it is entered in
      // `seen` here.
      branched = true;
      seen.insert(tag);
    }
    for (int i : a->instances)
      if (const Instance* inst = store.Get<Instance>(i)) stack.push_back(inst->part);
  }
  return false;
}

// Why a part cannot be placed in the assembly (0 when it can).
ZILKMILResult PlacementRefusal(const Store& store, int assembly, int part) {
  // `assembly` must already be known to be live, as its partition is read without a check. The
  // part's own existence is settled first for the same reason, and the walk through the tree, the
  // costliest test, comes last.
  if (!store.Find(part)) return kResultNotAnEntity;
  if (!IsPart(store, part)) return kResultWrongEntityType;
  if (store.Find(part)->partition() != store.Find(assembly)->partition())
    return kResultWrongPartition;
  if (Contains(store, part, assembly)) return kResultBadArgument;
  return kResultOk;
}

// Copies the 16 terms as one contiguous block and returns the new entity's tag. Callers pass the
// assembly's partition, so the transform is created beside the instance that uses it.
int MakeTransform(Store& store, int partition, const assembly::Matrix& m) {
  Transform* t = store.CreateIn<Transform>(partition);
  std::copy(&m[0][0], &m[0][0] + 16, &t->matrix[0][0]);
  return t->tag();
}

// Checks nothing: the caller must have ruled out a cycle and a wrong partition. A `transform` of 0
// means the part is placed without one.
int MakeInstance(Store& store, int assembly, int part, int transform) {
  Instance* inst = store.CreateIn<Instance>(store.Find(assembly)->partition());
  inst->assembly = assembly;
  inst->part = part;
  inst->transform = transform;
  const int tag = inst->tag();
  // The link is kept on both sides. The tree walks go down through this list, while the instance's
  // `assembly` field leads back up, so setting just one would leave the two disagreeing.
  store.Edit<Assembly>(assembly)->instances.push_back(tag);
  return tag;
}
}  // namespace

ZILKMILResult ZILKMILCreateEmptyAssembly(int* assembly) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  // Checked before Create, so that a refused call leaves no stray assembly in the store.
  if (!assembly) return kResultBadArgument;
  *assembly = s->store.Create<Assembly>()->tag();
  return kResultOk;
}

ZILKMILResult ZILKMILInstanceCreate(const ZILKMILInstanceDef* def, int* instance) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!def || !instance) return kResultBadArgument;
  Store& store = s->store;
  // The assembly is checked before PlacementRefusal, which relies on it being live. All the tests
  // run before MakeInstance, so a refused definition changes nothing.
  if (!store.Find(def->assembly)) return kResultNotAnEntity;
  if (!store.Get<Assembly>(def->assembly)) return kResultWrongEntityType;
  if (ZILKMILResult r = PlacementRefusal(store, def->assembly, def->part)) return r;
  if (def->transform != 0) {
    const Transform* t = store.Get<Transform>(def->transform);
    if (!t) return store.Find(def->transform) ? kResultWrongEntityType : kResultNotAnEntity;
    if (!assembly::IsRigidMotion(t->matrix)) return kResultBadTransform;
  }
  *instance = MakeInstance(store, def->assembly, def->part, def->transform);
  return kResultOk;
}

ZILKMILResult ZILKMILInstanceGetData(int instance, ZILKMILInstanceDef* def) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!def) return kResultBadArgument;
  const Instance* inst = s->store.Get<Instance>(instance);
  if (!inst) return s->store.Find(instance) ? kResultWrongEntityType : kResultNotAnEntity;
  def->part = inst->part;
  def->transform = inst->transform;
  def->assembly = inst->assembly;
  return kResultOk;
}

ZILKMILResult ZILKMILInstanceReplacePart(int instance, int part) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  const Instance* inst = s->store.Get<Instance>(instance);
  if (!inst) return s->store.Find(instance) ? kResultWrongEntityType : kResultNotAnEntity;
  // The cycle test uses the assembly that holds this instance: an instance in assembly 10 cannot
  // be given part 10, nor an assembly with 10 somewhere below it. The instance keeps its tag and
  // transform.
  if (ZILKMILResult r = PlacementRefusal(s->store, inst->assembly, part)) return r;
  s->store.Edit<Instance>(instance)->part = part;
  return kResultOk;
}

ZILKMILResult ZILKMILInstanceReplaceTransform(int instance, int transform) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  Store& store = s->store;
  if (!store.Get<Instance>(instance))
    return store.Find(instance) ? kResultWrongEntityType : kResultNotAnEntity;
  // 0 is accepted and takes the placement's transform away. The former transform entity is not
  // deleted here, as other instances may refer to it.
  if (transform != 0) {
    const Transform* t = store.Get<Transform>(transform);
    if (!t) return store.Find(transform) ? kResultWrongEntityType : kResultNotAnEntity;
    if (!assembly::IsRigidMotion(t->matrix)) return kResultBadTransform;
  }
  store.Edit<Instance>(instance)->transform = transform;
  return kResultOk;
}

ZILKMILResult ZILKMILAssemblyGetInstances(int assembly, int* n, int** instances) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!n) return kResultBadArgument;
  const Assembly* a = s->store.Get<Assembly>(assembly);
  if (!a) return s->store.Find(assembly) ? kResultWrongEntityType : kResultNotAnEntity;
  core::OutputList(a->instances, n, instances);
  return kResultOk;
}

ZILKMILResult ZILKMILAssemblyGetParts(int assembly, int* n, int** parts) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!n) return kResultBadArgument;
  const Assembly* a = s->store.Get<Assembly>(assembly);
  if (!a) return s->store.Find(assembly) ? kResultWrongEntityType : kResultNotAnEntity;
  // Direct placements only, each part once in the order first met: instances of 7, 9 and 7 give 7,
  // 9. A subassembly is listed itself, not its contents.
  std::vector<int> found;
  for (int i : a->instances)
    if (const Instance* inst = s->store.Get<Instance>(i))
      if (std::find(found.begin(), found.end(), inst->part) == found.end())
        found.push_back(inst->part);
  core::OutputList(found, n, parts);
  return kResultOk;
}

ZILKMILResult ZILKMILPartGetReferringInstances(int part, int* n, int** instances) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!n) return kResultBadArgument;
  if (!s->store.Find(part)) return kResultNotAnEntity;
  if (!IsPart(s->store, part)) return kResultWrongEntityType;
  std::vector<int> found;
  // Asked once per body while a model is healed: with no instance in the store the answer is
  // known, and otherwise one walk in tag order (= creation order) recognises instances by kind.
  if (s->store.InstanceCount() != 0)
    s->store.ForEachRecord([&](const Entity& e) {
      // The kind test is what makes the static_cast below valid; the walk passes over entities of
      // other kinds too.
      if (e.kind() != EntityOf<Instance>::Kind()) return;
      const auto& inst = static_cast<const Instance&>(e);
      if (inst.part == part) found.push_back(inst.tag());
    });
  core::OutputList(found, n, instances);
  return kResultOk;
}

// Applies the transform after each instance's own: every instance gets a new transform entity,
// so transforms shared with other instances stay as they were.
ZILKMILResult ZILKMILTransformAssembly(int assembly, int transform) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  Store& store = s->store;
  const Assembly* a = store.Get<Assembly>(assembly);
  if (!a) return store.Find(assembly) ? kResultWrongEntityType : kResultNotAnEntity;
  const Transform* t = store.Get<Transform>(transform);
  if (!t) return store.Find(transform) ? kResultWrongEntityType : kResultNotAnEntity;
  if (!assembly::IsRigidMotion(t->matrix)) return kResultBadTransform;
  // The matrix, the instance list and the partition are copied out first, so the loop does not
  // lean on `a` and `t` while it creates transforms and edits instances.
  assembly::Matrix by;
  std::copy(&t->matrix[0][0], &t->matrix[0][0] + 16, &by[0][0]);
  const std::vector<int> instances = a->instances;
  const int partition = a->partition();
  for (int i : instances) {
    const Instance* inst = store.Get<Instance>(i);
    assembly::Matrix composed;
    // `by` is the left factor, as the parent's matrix is when flattening. The order matters: with
    // an own shift of 10 along x and a quarter turn about z, the part's origin lands 10 along y.
    // An instance without a transform simply takes `by`.
    if (const Transform* own = store.Get<Transform>(inst->transform))
      assembly::Multiply(by, own->matrix, composed);
    else
      std::copy(&by[0][0], &by[0][0] + 16, &composed[0][0]);
    const int made = MakeTransform(store, partition, composed);
    store.Edit<Instance>(i)->transform = made;
  }
  return kResultOk;
}

ZILKMILResult ZILKMILFlattenAssembly(int assembly, int* flat) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!flat) return kResultBadArgument;
  Store& store = s->store;
  const Assembly* root = store.Get<Assembly>(assembly);
  if (!root) return store.Find(assembly) ? kResultWrongEntityType : kResultNotAnEntity;
  struct Leaf {
    int body;
    assembly::Matrix m;
    // Set once a transform is met on the way down; while it is false the matrix is still the
    // starting identity.
    bool moved;
  };
  // Depth first with a stack of its own (trees may nest deeply); an assembly already on the
  // path is not entered again, so even a damaged tree cannot loop.
  struct Frame {
    int assembly;
    // The position of the next instance to visit, so that an assembly resumes where it left off
    // when a child's frame is popped.
    size_t next;
    assembly::Matrix m;
    bool moved;
  };
  // Bodies are only collected during the walk; the new entities are made after it, so the store
  // does not change while it is being read.
  std::vector<Leaf> leaves;
  std::set<int> on_path{assembly};
  std::vector<Frame> stack(1);
  stack[0].assembly = assembly;
  stack[0].next = 0;
  stack[0].moved = false;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) stack[0].m[i][j] = i == j ? 1.0 : 0.0;
  while (!stack.empty()) {
    // This reference may dangle after the push_back below, so everything needed from `top` is
    // copied into `child` before that.
    Frame& top = stack.back();
    const Assembly* a = store.Get<Assembly>(top.assembly);
    if (top.next == a->instances.size()) {
      // Taken off the path on leaving, so a subassembly placed twice is entered twice: two
      // placements of one holding 3 bodies give 6 leaves.
      on_path.erase(top.assembly);
      stack.pop_back();
      continue;
    }
    const Instance* inst = store.Get<Instance>(a->instances[top.next++]);
    if (!inst) continue;
    Frame child;
    child.assembly = inst->part;
    child.next = 0;
    child.moved = top.moved;
    if (const Transform* t = store.Get<Transform>(inst->transform)) {
      // Parent matrix on the left: the instance's own transform acts first, then those of the
      // assemblies above it.
      assembly::Multiply(top.m, t->matrix, child.m);
      child.moved = true;
    } else {
      std::copy(&top.m[0][0], &top.m[0][0] + 16, &child.m[0][0]);
    }
    if (store.Get<Assembly>(inst->part)) {
      if (on_path.insert(inst->part).second) stack.push_back(child);
    } else if (store.Get<Body>(inst->part)) {
      Leaf leaf{inst->part, {}, child.moved};
      std::copy(&child.m[0][0], &child.m[0][0] + 16, &leaf.m[0][0]);
      leaves.push_back(leaf);
    }
  }

  const int partition = root->partition();
  Assembly* made = store.CreateIn<Assembly>(partition);
  const int result = made->tag();
  for (const Leaf& leaf : leaves) {
    // A transform is made only when one is needed: shifts of 5 and -5 on the way down cancel to
    // the identity, and the instance gets 0.
    const int transform =
        leaf.moved && !assembly::IsIdentity(leaf.m) ? MakeTransform(store, partition, leaf.m) : 0;
    // No PlacementRefusal is needed against cycles: the leaves are bodies, and nothing can contain
    // the assembly just made.
    MakeInstance(store, result, leaf.body, transform);
  }
  *flat = result;
  return kResultOk;
}
