// A tag object's address is the kernel entity tag itself: these two helpers turn a kernel tag
// into a tag-class pointer and back.
#pragma once

#include <cstdint>

template <class Tag>
Tag* Ps_TagPointer(int tag) {
  return reinterpret_cast<Tag*>(static_cast<std::intptr_t>(tag));
}

inline int Ps_TagValue(const void* tag) {
  return static_cast<int>(reinterpret_cast<std::intptr_t>(tag));
}
