// Reference counting of geometry objects and their persistent identifiers.
#include "gk/gk_handle.h"

#include <atomic>

void Gk_ReferenceCount::LowerReference() {
  if (refs_ <= 0) return;
  if (--refs_ == 0) delete this;
}

uint32_t Gk_NextPersistentIdentifier() {
  static std::atomic<uint32_t> next{1};
  return next.fetch_add(1);
}
