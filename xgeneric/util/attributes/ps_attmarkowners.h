// Ps_AttmarkOwners: the process-wide record of the live objects that marker attributes own, each
// with the markers that own it. A marker hands out or destroys an owned object only while the
// record lists it as an owner: a milestone goto may bring back a marker whose object was
// destroyed since, and a marker copied onto a split piece carries the same address.
#pragma once

#include <cstddef>

class Ps_AttmarkObject;

class Ps_AttmarkOwners {
 public:
  // Records the marker attribute as an owner of the object.
  static void Add(Ps_AttmarkObject* object, int marker);
  // True when the object is live and the marker is one of its owners.
  static bool IsOwner(const void* object, int marker);
  // Takes the object out of the record when the marker owns it; true when it did, the caller
  // then destroys the object.
  static bool Take(const void* object, int marker);
  // The marker no longer owns the object (its caller took it back); an object left without
  // owners leaves the record and is not destroyed by it.
  static void Release(const void* object, int marker);
  // The object was destroyed: no marker owns it any more.
  static void Forget(const void* object);
  // Destroys every object still recorded (the end of the connector session) and empties the
  // record.
  static void DestroyAll();
  static std::size_t Count();
};
