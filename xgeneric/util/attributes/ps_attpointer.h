// Ps_AttPointer: binds an entity to a layer object of the running process. The address means
// nothing outside the process: the kernel keeps pointer fields out of files, so an entity read
// from a file carries no layer object.
#pragma once

#include "util/attributes/ps_attribsingleton.h"

class ZILKGenericLayer;

class Ps_AttPointer : public Ps_AttribSingleton<Ps_AttPointer> {
 public:
  using Ps_AttribSingleton::Instance;
  // The singleton, built at its first use for the definition of that name (looked up, else
  // registered like the layer-pointer definition). While the singleton lives, later names, and
  // the plain Instance, give the same singleton.
  static Ps_AttPointer& Instance(const char* name);

  // A new pointer attribute on the entity; false when it cannot own one or already has one.
  bool Set(int entity, ZILKGenericLayer* layer) const;
  // Points the entity at the layer: its existing pointer attribute is overwritten, else a new one
  // is made. An entity registered again must not keep pointing at a layer its caller may have
  // freed since. False when the entity cannot own one or the write is refused.
  bool Rebind(int entity, ZILKGenericLayer* layer) const;
  // The entity's layer object; false, layer unchanged, when it has none.
  bool Get(int entity, ZILKGenericLayer*& layer) const;

 private:
  friend class Ps_AttribSingleton<Ps_AttPointer>;
  Ps_AttPointer();
  explicit Ps_AttPointer(const ZILKMILAttribDefnDef& description);
};
