// Ps_EntityTag: the view of a kernel entity of any class: owning body, bounding box, deletion
// under a rollback milestone, and objects attached under a key.
#pragma once

#include "gk/zilkbox3d.h"
#include "zilkbase/zilp_result.h"

class Ps_BodyTag;

class Ps_EntityTag {
 public:
  Ps_EntityTag() = delete;  // never allocated: the address is the kernel tag

  int GetTag() const;
  // The body that owns the entity; null for the null entity and for entities no body owns.
  Ps_BodyTag* GetBody() const;
  static int GetOwningBody(int entity);
  // The kernel's box of the entity (a kernel failure is reported by the call guard).
  [[nodiscard]] ZILPResult GetBoundingBox(ZILKBox3D& box) const;
  // Deletes the entity inside a rollback bracket; true when the kernel deleted it. An assembly goes
  // with its own instances (its parts stay); one that another assembly places is left alone
  // (false).
  bool Delete();

  int AttachObject(const char* key, void* object);
  void* GetAttachedObject(const char* key) const;
};
