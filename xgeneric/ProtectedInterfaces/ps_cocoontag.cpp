// The cocoon's body list.
#include "ProtectedInterfaces/ps_cocoontag.h"

#include "gk/gk_errmgr.h"

// Keeps the cocoon's body list as an array of tag pointers, edited in place without any kernel
// call.
Ps_CocoonTag::Ps_CocoonTag(ZILKDynamicArray<Ps_BodyTag*> /*bodies*/) {}

Ps_CocoonTag::Ps_CocoonTag(const Ps_CocoonTag& other)
    : ZILKReferenceCount(other), bodies_(other.bodies_) {}

void Ps_CocoonTag::AddBody(Ps_BodyTag* body) {
  if (body == nullptr) Gk_ErrMgr::doAssert("ps_cocoontag", __LINE__);
  bodies_.Add(body);
}

void Ps_CocoonTag::AppendBodies(ZILKDynamicArray<Ps_BodyTag*> bodies) {
  bodies_.Add(bodies);
}

void Ps_CocoonTag::SetBodies(ZILKDynamicArray<Ps_BodyTag*> bodies) {
  // A list that already shares the member's storage, such as one from FetchBodies, needs no
  // assignment.
  if (!bodies_.SharesStorageWith(bodies)) bodies_ = bodies;
}

void Ps_CocoonTag::RemoveBody(Ps_BodyTag* body) {
  for (int i = 0; i < bodies_.Count(); ++i) {
    if (bodies_[i] != body) continue;
    // Returning right after the removal keeps the loop off the shortened list; a later duplicate
    // stays.
    bodies_.RemoveAt(i);
    return;
  }
}
