// Ps_Attmark: marker attributes ("ATTRIB_XGENERIC_MARKER") that hang objects of the running
// process on kernel entities under a text key.
#pragma once

// Objects a marker attribute may own; destroyed through the virtual destructor.
class Ps_AttmarkObject {
 public:
  virtual ~Ps_AttmarkObject() = default;
};

class Ps_Attmark {
 public:
  // Finds or registers the definition; callbacks are registered only with a new definition.
  static void Init();
  static void Clear() { s_def = 0; }
  static int GetAttribDef() { return s_def; }

  static bool FindMarker(int entity, const char* key, int& attrib);
  // A new empty marker on the entity with the key; answers the kernel result of the key write.
  static int CreateMarker(int entity, const char* key, int& attrib);
  static void EnsureMarker(int entity, const char* key);
  static bool HasMarker(int entity, const char* key);
  static void RemoveMarker(int entity, const char* key);

  // The object stored under the key; null when no marker has the key.
  static void* GetMarkedObject(int entity, const char* key);
  static void* GetAttachedObject(int entity, const char* key) {
    return GetMarkedObject(entity, key);
  }
  // Stores the object under the key (not owned / owned by the marker); answers the marker.
  static int AttachObject(int entity, const char* key, void* object);
  static int AttachOwnedObject(int entity, const char* key, Ps_AttmarkObject* object);
  // Whether the marker under the key owns its object.
  static bool IsOwned(int entity, const char* key);

  // Kernel callbacks: the first empties the stored addresses, the second deletes owned objects.
  static void ClearPointersCallback(int unused, int n, const int* attribs, int attrib);
  static void DeleteOwnedObjectsCallback(int unused, int n, const int* attribs, int attrib);

 private:
  static int s_def;
};
