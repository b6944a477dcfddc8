// A tag object's address is the kernel entity tag itself: these two helpers turn a kernel tag
// into a tag-class pointer and back.
//
// How the tag classes stay within the language: a tag class has no data, no virtual members and
// is never constructed, so a pointer to it is only a carrier of the tag value (alignment 1, so
// every tag is a valid address value). Every member reads its tag once, through GetTag(), and
// works on that integer. A member is never called through a null pointer: the null entity has
// no object, and a call through one is undefined behaviour that the optimiser may exploit.
// Where the null entity has a defined answer (a body of no entity, the class of tag 0), the
// answer lives in a static member or free function that takes the tag as an int, and callers
// holding a pointer that may be null test it (or go through that static form) first. The build
// also keeps the null checks the code writes (-fno-delete-null-pointer-checks), and the sanitizer
// build checks member calls on null, so a missed test fails the sanitizer run.
#pragma once

#include <cstdint>

template <class Tag>
Tag* Ps_TagPointer(int tag) {
  return reinterpret_cast<Tag*>(static_cast<std::intptr_t>(tag));
}

inline int Ps_TagValue(const void* tag) {
  return static_cast<int>(reinterpret_cast<std::intptr_t>(tag));
}
