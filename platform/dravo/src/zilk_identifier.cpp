// ZILKIdentifier: construction, type test and the entity hash.
#include "dravo/zilk_identifier.h"

#include <cstring>
#include <type_traits>

static_assert(std::is_trivially_copyable<ZILKIdentifier>::value,
              "identifiers live in arrays that move their bytes");

ZILKIdentifier::ZILKIdentifier(const void* entity, const char* type,
                               ZILKRepresentation* representation, const char* className,
                               ZILKIdentifierCastHandle cast)
    : entity_(entity), type_(type), representation_(representation), cast_(cast) {
  SetClassName(className);
}

void ZILKIdentifier::SetClassName(const char* className) {
  className_[0] = '\0';
  if (className == nullptr) return;
  std::strncpy(className_, className, kMaxClassName);
  className_[kMaxClassName] = '\0';
}

bool ZILKIdentifier::HasType(const char* type) const {
  if (type == nullptr) return type_ == nullptr;
  return std::strcmp(GetType(), type) == 0;
}

namespace {
// Thomas Wang's 32-bit integer mix: cheap, and spreads neighbouring tags over the buckets.
uint32_t Mix(uint32_t x) {
  x += ~(x << 15);
  x ^= (x >> 10);
  x += (x << 3);
  x ^= (x >> 6);
  x += ~(x << 11);
  x ^= (x >> 16);
  return x;
}
}  // namespace

uint32_t ZILKIdentifier::Hash() const {
  const uint64_t value = static_cast<uint64_t>(GetEntityValue());
  return Mix(Mix(static_cast<uint32_t>(value)) + ~(Mix(static_cast<uint32_t>(value >> 32)) << 15));
}

ZILKIdentifier ZILKIdentifiers::At(int index) const {
  if (index < 0 || index >= Count()) return ZILKIdentifier();
  return items_[static_cast<size_t>(index)];
}
