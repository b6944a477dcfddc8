// Marker attributes: field 0 the key, field 1 the object address carried as the bits of one
// double, field 2 the owned flag.
#include "util/attributes/ps_attmark.h"

#include <cstring>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "gk/gk_errmgr.h"
#include "util/attributes/ps_attmarkowners.h"
#include "util/attributes/ps_attribdefrecords.h"
#include "util/attributes/ps_attribdefutil.h"
#include "zilkbase/zilk_error.h"
#include "zilkmil/zilkmil_attributes.h"
#include "zilkmil/zilkmil_entity.h"

namespace {

constexpr int kKeyField = 0;
constexpr int kObjectField = 1;
constexpr int kOwnedField = 2;

double ToBits(const void* object) {
  double value = 0.0;
  static_assert(sizeof(value) == sizeof(object), "an address travels as the bits of one double");
  std::memcpy(&value, &object, sizeof(value));
  return value;
}

void* FromBits(double value) {
  void* object = nullptr;
  std::memcpy(&object, &value, sizeof(object));
  return object;
}

bool KeyEquals(int attrib, const char* key) {
  char* text = nullptr;
  if (ZILKMILAttribGetString(attrib, kKeyField, &text) != zilkmil::kResultOk) return false;
  const bool equal = text != nullptr && std::strcmp(text, key) == 0;
  if (text != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, text);
  return equal;
}

bool ReadOwned(int attrib) {
  int owned = 0;
  return ZILKMILAttribGetIthInteger(attrib, kOwnedField, 0, &owned) == zilkmil::kResultOk &&
         owned == 1;
}

void* ReadObject(int attrib) {
  double value = 0.0;
  if (ZILKMILAttribGetIthDouble(attrib, kObjectField, 0, &value) != zilkmil::kResultOk) {
    return nullptr;
  }
  return FromBits(value);
}

// Writes the address and the owned flag; a refusal is reported here and shows again when the
// marker is read back.
void WriteObject(int attrib, void* object, int owned) {
  if (attrib == 0) return;
  const double value = ToBits(object);
  PS_KERNEL_CALL_DROPPED(ZILKMILAttribSetDoubles, attrib, kObjectField, 1, &value);
  PS_KERNEL_CALL_DROPPED(ZILKMILAttribSetIntegers, attrib, kOwnedField, 1, &owned);
}

// The attach operations read the address back and report when the kernel did not keep it.
bool CheckKept(int entity, const char* key, void* object) {
  Gk_ErrMgr::checkAbort();
  int attrib = 0;
  if (!Ps_Attmark::FindMarker(entity, key, attrib) || ReadObject(attrib) != object) {
    Gk_ErrMgr::doAssert(__FILE__, __LINE__);
    return false;
  }
  return true;
}

bool IsMarker(int attrib) {
  int def = 0;
  return ZILKMILAttribGetAttribDef(attrib, &def) == zilkmil::kResultOk && def != 0 &&
         def == Ps_Attmark::GetAttribDef();
}

// An owned object goes with its marker. A marker copied onto another entity or onto a piece split
// off its face keeps no address: the object belongs to the one marker that stored it. Markers
// stay in the session (an address means nothing in a file), and one read back from a file written
// without that rule keeps no address either. A refusal is reported through the guard; flags are
// set only for callbacks the kernel holds.
void RegisterCallbacks(int def) {
  ZILKMILAttribDefCallbackFunctions functions;
  functions.copy = &Ps_Attmark::ClearPointersCallback;
  functions.del = &Ps_Attmark::DeleteOwnedObjectsCallback;
  functions.split = &Ps_Attmark::ClearPointersCallback;
  functions.receive = &Ps_Attmark::ClearPointersCallback;
  ZILKMILAttDefRegisterCB options;
  options.session_only = 1;
  if (PS_KERNEL_CALL(ZILKMILAttribDefRegisterCB, def, &functions, &options) != zilkmil::kResultOk)
    return;
  ZILKMILAttribDefCallbackFlags flags;
  flags.copy = 1;
  flags.del = 1;
  flags.split = 1;
  flags.receive = 1;
  if (PS_KERNEL_CALL(ZILKMILAttribDefSetCallbacksFlags, def, &flags) != zilkmil::kResultOk) return;
}

}  // namespace

Ps_AttmarkObject::~Ps_AttmarkObject() {
  Ps_AttmarkOwners::Forget(this);
}

int Ps_Attmark::s_def = 0;

void Ps_Attmark::Init() {
  const ZILKMILAttribDefnDef& record = Ps_AttribDefRecords::Marker();
  s_def = Ps_AttribDefUtil::Find(record.name);
  if (s_def != 0) return;
  const ZILKMILResult result = ZILKMILCreateAttribDef(&record, &s_def);
  if (result == zilkmil::kResultAttribDefExists) return;
  if (result != zilkmil::kResultOk) {
    Gk_ErrMgr::checkAbort();
    Gk_ErrMgr::doAssert(__FILE__, __LINE__);
    return;
  }
  RegisterCallbacks(s_def);
}

void Ps_Attmark::DestroyOwnedObjects() {
  Ps_AttmarkOwners::DestroyAll();
}

bool Ps_Attmark::FindMarker(int entity, const char* key, int& attrib) {
  if (s_def == 0 || key == nullptr) return false;
  Ps_KernelArray<int> attribs;
  if (ZILKMILEntityGetAttribs(entity, s_def, attribs.count(), attribs.out()) !=
      zilkmil::kResultOk) {
    return false;
  }
  for (int i = 0; i < attribs.Count(); ++i) {
    if (KeyEquals(attribs[i], key)) {
      attrib = attribs[i];
      return true;
    }
  }
  return false;
}

int Ps_Attmark::CreateMarker(int entity, const char* key, int& attrib) {
  attrib = 0;
  const ZILKMILResult created = ZILKMILCreateEmptyAttrib(entity, s_def, &attrib);
  if (created != zilkmil::kResultOk) return created;
  return ZILKMILAttribSetString(attrib, kKeyField, key);
}

void Ps_Attmark::EnsureMarker(int entity, const char* key) {
  int attrib = 0;
  if (FindMarker(entity, key, attrib)) return;
  // A refused marker is not there: HasMarker tells the caller.
  if (CreateMarker(entity, key, attrib) != zilkmil::kResultOk) return;
}

bool Ps_Attmark::HasMarker(int entity, const char* key) {
  int attrib = 0;
  return FindMarker(entity, key, attrib);
}

void Ps_Attmark::RemoveMarker(int entity, const char* key) {
  int attrib = 0;
  if (!FindMarker(entity, key, attrib)) return;
  // The kernel tells the definition only of attributes that go with their entity; a marker
  // removed on its own destroys its owned object here.
  DeleteOwnedObjectsCallback(entity, 1, &attrib, attrib);
  PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &attrib);
}

void* Ps_Attmark::GetMarkedObject(int entity, const char* key) {
  int attrib = 0;
  if (!FindMarker(entity, key, attrib)) return nullptr;
  void* object = ReadObject(attrib);
  // An owned address is handed out only while this marker owns a live object there.
  if (object != nullptr && ReadOwned(attrib) && !Ps_AttmarkOwners::IsOwner(object, attrib)) {
    return nullptr;
  }
  return object;
}

int Ps_Attmark::AttachObject(int entity, const char* key, void* object) {
  int attrib = 0;
  if (!FindMarker(entity, key, attrib)) {
    // A refused marker keeps no address: the read-back below reports it.
    if (CreateMarker(entity, key, attrib) != zilkmil::kResultOk) attrib = 0;
  } else if (ReadOwned(attrib) && ReadObject(attrib) == object) {
    Ps_AttmarkOwners::Release(object, attrib);
  }
  WriteObject(attrib, object, 0);
  CheckKept(entity, key, object);
  return attrib;
}

int Ps_Attmark::AttachOwnedObject(int entity, const char* key, Ps_AttmarkObject* object) {
  const int attrib = AttachObject(entity, key, object);
  const int owned = 1;
  // Recorded only when a marker holds it: an object no marker took stays the caller's.
  const bool marked = attrib != 0 && PS_KERNEL_CALL(ZILKMILAttribSetIntegers, attrib, kOwnedField,
                                                    1, &owned) == zilkmil::kResultOk;
  if (marked && CheckKept(entity, key, object) && ReadOwned(attrib)) {
    Ps_AttmarkOwners::Add(object, attrib);
  }
  return attrib;
}

bool Ps_Attmark::IsOwned(int entity, const char* key) {
  int attrib = 0;
  return FindMarker(entity, key, attrib) && ReadOwned(attrib);
}

void Ps_Attmark::ClearPointersCallback(int, int n, const int* attribs, int) {
  if (attribs == nullptr) return;
  const double none = 0.0;
  for (int i = 0; i < n; ++i) {
    // A plain kernel call: this runs inside a kernel operation, where no abort may be taken.
    if (IsMarker(attribs[i]) &&
        ZILKMILAttribSetDoubles(attribs[i], kObjectField, 1, &none) != zilkmil::kResultOk)
      ZILKWarning::Printf("A copied marker keeps the address of the object its original holds.");
  }
}

void Ps_Attmark::DeleteOwnedObjectsCallback(int, int n, const int* attribs, int) {
  if (attribs == nullptr) return;
  for (int i = 0; i < n; ++i) {
    if (!IsMarker(attribs[i]) || !ReadOwned(attribs[i])) continue;
    void* object = ReadObject(attribs[i]);
    // A marker brought back by a goto may name an object destroyed since, and a split piece's
    // copy one that its original owns: only the record's owner destroys it, once.
    if (object == nullptr || !Ps_AttmarkOwners::Take(object, attribs[i])) continue;
    delete static_cast<Ps_AttmarkObject*>(object);
  }
}
