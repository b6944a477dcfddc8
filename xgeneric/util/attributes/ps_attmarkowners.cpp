// The record of owned marker objects: addresses of live objects with the marker attributes that
// own them.
#include "util/attributes/ps_attmarkowners.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "util/attributes/ps_attmark.h"

namespace {

using OwnerMap = std::unordered_map<const void*, std::vector<int>>;

// Never destroyed: an owned object may go after the end of static destruction has begun, and
// its destructor still asks to be forgotten.
OwnerMap& Owners() {
  static OwnerMap* owners = new OwnerMap();
  return *owners;
}

}  // namespace

void Ps_AttmarkOwners::Add(Ps_AttmarkObject* object, int marker) {
  if (object == nullptr || marker == 0) return;
  std::vector<int>& markers = Owners()[object];
  if (std::find(markers.begin(), markers.end(), marker) == markers.end()) markers.push_back(marker);
}

bool Ps_AttmarkOwners::IsOwner(const void* object, int marker) {
  const auto found = Owners().find(object);
  if (found == Owners().end()) return false;
  const std::vector<int>& markers = found->second;
  return std::find(markers.begin(), markers.end(), marker) != markers.end();
}

bool Ps_AttmarkOwners::Take(const void* object, int marker) {
  if (!IsOwner(object, marker)) return false;
  Owners().erase(object);
  return true;
}

void Ps_AttmarkOwners::Release(const void* object, int marker) {
  const auto found = Owners().find(object);
  if (found == Owners().end()) return;
  std::vector<int>& markers = found->second;
  markers.erase(std::remove(markers.begin(), markers.end(), marker), markers.end());
  if (markers.empty()) Owners().erase(found);
}

void Ps_AttmarkOwners::Forget(const void* object) {
  Owners().erase(object);
}

void Ps_AttmarkOwners::DestroyAll() {
  // Taken out first: each destructor forgets its object, and may destroy further objects.
  OwnerMap left;
  std::swap(left, Owners());
  for (const auto& entry : left) {
    delete static_cast<Ps_AttmarkObject*>(const_cast<void*>(entry.first));
  }
}

std::size_t Ps_AttmarkOwners::Count() {
  return Owners().size();
}
