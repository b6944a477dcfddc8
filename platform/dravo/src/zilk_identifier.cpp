// ZILKIdentifier: construction, type test and the entity hash.
#include "dravo/zilk_identifier.h"

#include <cstring>
#include <type_traits>

// Builds and compares identifiers, plain values whose pointers are stored as given while the class
// name is copied into a fixed buffer inside the object.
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
  // strncpy writes no terminator when the name fills all kMaxClassName characters, so a longer
  // name is cut there and closed by hand.
  className_[kMaxClassName] = '\0';
}

bool ZILKIdentifier::HasType(const char* type) const {
  // Asking for a null type matches an identifier without one; strcmp must not see that null.
  if (type == nullptr) return type_ == nullptr;
  return std::strcmp(GetType(), type) == 0;
}

uint32_t ZILKIdentifier::Hash() const {
  return static_cast<uint32_t>(zilk_hash::MixInt64(static_cast<uint64_t>(GetEntityValue())));
}

ZILKIdentifier ZILKIdentifiers::At(int index) const {
  if (index < 0 || index >= Count()) return ZILKIdentifier();
  return items_[static_cast<size_t>(index)];
}
