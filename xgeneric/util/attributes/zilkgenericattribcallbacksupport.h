// ZILKGenericAttribCallbackSupport: the kernel callback on the tag-holding attribute definition
// that records, for every attribute value it is given, the entity that owns it; and two small
// entity queries of the same unit.
#pragma once

#include "zilkbase/zilk_hashmap.h"
#include "zilkmil/zilkmil_codes.h"

class ZILKGenericAttribCallbackSupport {
 public:
  // Registers the callback once per process.
  static void Init();
  // Called by the kernel: the owning entity first, the attribute value fourth.
  static void TagCallback(int owner, int unused1, const int* unused2, int value);

  // Attribute value -> owning entity, for readers outside the connector.
  static ZILKHashMap<int, int>& GetOwnerMap();
  static int GetRegistrationCount() { return s_registered; }

  ZILKGenericAttribCallbackSupport& operator=(const ZILKGenericAttribCallbackSupport&) {
    return *this;
  }

 private:
  static int s_registered;
};

// The identifier string of an entity ("ATTRIB_XGENERIC_ID", first string); false without one.
bool GetEntityIdString(int entity, char** id);
// The body owning a body, face, edge or vertex; 0 for other entities.
ZILKMILResult GetOwningBody(int entity, int* body);
