// Ps_Attmark: marker attributes ("ATTRIB_XGENERIC_MARKER") that hang objects of the running
// process on kernel entities under a text key.
#pragma once

// Objects a marker attribute may own; destroyed through the virtual destructor, which also
// takes the object off the record of owned objects.
class Ps_AttmarkObject {
 public:
  Ps_AttmarkObject() = default;
  Ps_AttmarkObject(const Ps_AttmarkObject&) = default;
  Ps_AttmarkObject& operator=(const Ps_AttmarkObject&) = default;
  virtual ~Ps_AttmarkObject();
};

class Ps_Attmark {
 public:
  // Finds or registers the definition; callbacks are registered only with a new definition,
  // which is kept out of native files (addresses mean nothing in another process).
  static void Init();
  static void Clear() { s_def = 0; }
  // Destroys the owned objects still alive (the end of the connector session): markers left in
  // the kernel then answer null.
  static void DestroyOwnedObjects();
  static int GetAttribDef() { return s_def; }

  static bool FindMarker(int entity, const char* key, int& attrib);
  // A new empty marker on the entity with the key; answers the kernel result of the key write.
  [[nodiscard]] static int CreateMarker(int entity, const char* key, int& attrib);
  static void EnsureMarker(int entity, const char* key);
  static bool HasMarker(int entity, const char* key);
  static void RemoveMarker(int entity, const char* key);

  // The object stored under the key; null when no marker has the key, and for an owned object
  // that the marker does not own (destroyed since, or the marker is a copy).
  static void* GetMarkedObject(int entity, const char* key);
  static void* GetAttachedObject(int entity, const char* key) {
    return GetMarkedObject(entity, key);
  }
  // Stores the object under the key (not owned / owned by the marker); answers the marker. A
  // plain attach of the object the marker owns gives it back to the caller.
  static int AttachObject(int entity, const char* key, void* object);
  static int AttachOwnedObject(int entity, const char* key, Ps_AttmarkObject* object);
  // Whether the marker under the key owns its object.
  static bool IsOwned(int entity, const char* key);

  // Kernel callbacks: the first empties the stored addresses, the second deletes the objects the
  // markers own (each once, and only while the record of owned objects lists it).
  static void ClearPointersCallback(int unused, int n, const int* attribs, int attrib);
  static void DeleteOwnedObjectsCallback(int unused, int n, const int* attribs, int attrib);

 private:
  static int s_def;
};
