// Ps_CocoonTag: the reference-counted list of kernel bodies made for one translation unit. It
// holds tag objects only and never creates or deletes kernel bodies.
#pragma once

#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilk_reference_count.h"

class Ps_BodyTag;

class Ps_CocoonTag : public ZILKReferenceCount {
 public:
  Ps_CocoonTag() = default;
  // The argument is given up without being read: the cocoon starts empty.
  explicit Ps_CocoonTag(ZILKDynamicArray<Ps_BodyTag*> bodies);
  // The body list shares storage with the other cocoon's.
  Ps_CocoonTag(const Ps_CocoonTag& other);
  Ps_CocoonTag& operator=(const Ps_CocoonTag&) = delete;
  ~Ps_CocoonTag() override = default;

  const char* GetName() const override { return "Ps_CocoonTag"; }

  // A null body is reported to the error manager (and added all the same).
  void AddBody(Ps_BodyTag* body);
  void AppendBodies(ZILKDynamicArray<Ps_BodyTag*> bodies);
  ZILKDynamicArray<Ps_BodyTag*> FetchBodies() const { return bodies_; }
  void SetBodies(ZILKDynamicArray<Ps_BodyTag*> bodies);
  int GetNumberOfBodies() const { return bodies_.Count(); }

 private:
  ZILKDynamicArray<Ps_BodyTag*> bodies_;
};
