// The manufacturing members of the public transfer interface that have an algorithm: the hole
// top-face counter, the growing list of manufacturing entities, and the thread direction and
// instance rotation kept as stored integers with a preset for entities without them.
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "xgeneric/ps_attmfg.h"
#include "xgeneric/zilkgenericmfgattributetransfer.h"
#include "zilkbase/zilk_dynamic_array.h"

namespace {

constexpr int kStoredTrue = 1;
constexpr int kStoredFalse = 0;

int Stored(bool value) {
  return value ? kStoredTrue : kStoredFalse;
}

}  // namespace

bool ZILKGenericMfgAttributeTransfer::SetAttHoleTopFace(int face) {
  const Ps_AttHoleTopFace& counter = Ps_AttHoleTopFace::Instance();
  int count = 0;  // kept when the face was never marked
  if (!counter.Get(face, count)) count = 0;
  return counter.Set(face, count + 1);
}

bool ZILKGenericMfgAttributeTransfer::SetAttManfEntity(int entity, int count, int* tags) {
  // The kernel would refuse such a list on an entity without one; appending it would read
  // through the null array.
  if (count < 0 || (count > 0 && tags == nullptr)) return false;
  const Ps_AttManfEntity& list = Ps_AttManfEntity::Instance();
  // The current list is the kernel's array: it goes back whatever the path, also when it holds
  // nothing.
  Ps_KernelArray<int> current;
  // An entity without a list leaves the owner empty.
  list.Get(entity, *current.count(), *current.out());
  if (current.Count() <= 0) return list.Set(entity, count, tags);
  ZILKDynamicArray<int> all;
  for (int i = 0; i < current.Count(); ++i) all.Add(current[i]);
  for (int i = 0; i < count; ++i) all.Add(tags[i]);
  current.Release();
  return list.Set(entity, all.Count(), all.begin());
}

bool ZILKGenericMfgAttributeTransfer::GetAttHoleThreadDirection(int entity, bool& direction) {
  int stored = kStoredTrue;
  const bool found = Ps_AttHoleThreadDirection::Instance().Get(entity, stored);
  direction = stored == kStoredTrue;
  return found;
}

bool ZILKGenericMfgAttributeTransfer::SetAttHoleThreadDirection(int entity, bool direction) {
  return Ps_AttHoleThreadDirection::Instance().Set(entity, Stored(direction));
}

bool ZILKGenericMfgAttributeTransfer::GetAttCircularPatternInstRot(int entity, bool& rotate) {
  int stored = kStoredFalse;
  const bool found = Ps_AttCircularPatternInstRot::Instance().Get(entity, stored);
  rotate = stored == kStoredTrue;
  return found;
}

bool ZILKGenericMfgAttributeTransfer::SetAttCircularPatternInstRot(int entity, bool rotate) {
  return Ps_AttCircularPatternInstRot::Instance().Set(entity, Stored(rotate));
}
