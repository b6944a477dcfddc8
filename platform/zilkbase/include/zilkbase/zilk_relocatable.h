// Which element types may live in the array store, whose growth moves elements byte by byte.
#pragma once

#include <type_traits>

// True for types whose objects stay valid when their bytes are moved to another address.
// Trivially copyable types qualify; a class that holds only owning pointers (no pointer into
// itself) can declare itself relocatable by specialising this template.
template <class T>
struct ZILKIsRelocatable : std::is_trivially_copyable<T> {};
