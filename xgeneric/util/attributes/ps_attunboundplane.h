// Ps_AttUnboundPlane: marks a planar face that stands for an unbounded plane. The singleton lives
// for the whole process and follows the kernel session (it has no Clear).
#pragma once

#include "util/attributes/ps_attribsingleton.h"

class Ps_AttUnboundPlane : public Ps_SessionAttribSingleton<Ps_AttUnboundPlane> {
 public:
  // Marks the face (the flag 1).
  bool Set(int face) const;
  // Whether the face's flag could be read. Sets unbounded to true when the flag is 1; it is never
  // set to false here, so callers preset it.
  bool Get(int face, bool& unbounded) const;

 private:
  friend class Ps_SessionAttribSingleton<Ps_AttUnboundPlane>;
  Ps_AttUnboundPlane();
};
