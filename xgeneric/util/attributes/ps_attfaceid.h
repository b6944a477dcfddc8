// Ps_AttFaceID: the number a face is given when the faces of a body are numbered.
#pragma once

#include "util/attributes/ps_attribsingleton.h"

class Ps_AttFaceID : public Ps_AttribSingleton<Ps_AttFaceID> {
 public:
  // A new id attribute on the face; false when the entity is no face or already has an id.
  bool Set(int face, int id) const;
  // With id null: whether the face carries an id. Otherwise reads it into *id (unchanged when
  // the face has none).
  bool Get(int face, int* id) const;

 private:
  friend class Ps_AttribSingleton<Ps_AttFaceID>;
  Ps_AttFaceID();
};
