// Ps_AttLayer: the layer number of a body, an assembly or an entity of a layer.
#pragma once

#include "util/attributes/ps_attribsingleton.h"

class Ps_AttLayer : public Ps_AttribSingleton<Ps_AttLayer> {
 public:
  // A new layer attribute on the entity; false when it cannot own one or already has one.
  bool Set(int entity, int layer) const;
  // The first number of the entity's layer attribute; false, layer unchanged, when it has none.
  bool Get(int entity, int& layer) const;

 private:
  friend class Ps_AttribSingleton<Ps_AttLayer>;
  Ps_AttLayer();
};
