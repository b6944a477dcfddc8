// The copy of every attribute of one kernel entity onto another, definition by definition and
// field by field.
#include <cstring>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "util/attributes/ps_attmark.h"
#include "util/attributes/ps_attribtransfer.h"
#include "zilkmil/zilkmil_attributes.h"
#include "zilkmil/zilkmil_entity.h"

namespace {

// The marker definition's name: its attributes carry objects of the running process under keys
// of the entity they sit on.
constexpr char kMarkerDefinition[] = "ATTRIB_XGENERIC_MARKER";

// A definition's description as the kernel hands it out, released on leaving.
class Ps_AttribDescription {
 public:
  explicit Ps_AttribDescription(int def)
      : read_(PS_KERNEL_CALL(ZILKMILGetAttribDef, def, &description_) == zilkmil::kResultOk) {}
  Ps_AttribDescription(const Ps_AttribDescription&) = delete;
  Ps_AttribDescription& operator=(const Ps_AttribDescription&) = delete;
  ~Ps_AttribDescription() {
    Release(description_.name);
    Release(description_.owner_types);
    Release(description_.field_types);
  }

  bool Read() const { return read_; }
  int Fields() const {
    return read_ && description_.field_types != nullptr ? description_.n_fields : 0;
  }
  int FieldType(int field) const { return description_.field_types[field]; }
  bool IsMarker() const {
    return read_ && description_.name != nullptr &&
           std::strcmp(description_.name, kMarkerDefinition) == 0;
  }

 private:
  static void Release(const void* memory) {
    if (memory != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, const_cast<void*>(memory));
  }

  ZILKMILAttribDefnDef description_;
  bool read_;
};

// A record array the kernel handed out (vectors, positions, directions), released with the
// kernel's array delete.
class Ps_KernelRecords {
 public:
  Ps_KernelRecords() = default;
  Ps_KernelRecords(const Ps_KernelRecords&) = delete;
  Ps_KernelRecords& operator=(const Ps_KernelRecords&) = delete;
  ~Ps_KernelRecords() {
    if (data_ != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, data_);
  }
  int* count() { return &count_; }
  ZILKMILVector** out() { return &data_; }
  int Count() const { return data_ != nullptr ? count_ : 0; }
  const ZILKMILVector* Data() const { return data_; }

 private:
  int count_ = 0;
  ZILKMILVector* data_ = nullptr;
};

// Copies one field of the source attribute into the target attribute. A field the source never
// wrote (its read fails) stays unwritten; pointer fields are never copied: the objects they name
// belong to the source entity. False when the target refused the field (reported).
bool CopyField(int from, int to, int field, int type) {
  switch (type) {
    case zilkmil::kFieldIntegers: {
      Ps_KernelArray<int> values;
      if (ZILKMILAttribGetIntegers(from, field, values.count(), values.out()) != zilkmil::kResultOk)
        return true;
      return PS_KERNEL_CALL(ZILKMILAttribSetIntegers, to, field, values.Count(), values.Data()) ==
             zilkmil::kResultOk;
    }
    case zilkmil::kFieldDoubles: {
      Ps_KernelArray<double> values;
      if (ZILKMILAttribGetDoubles(from, field, values.count(), values.out()) != zilkmil::kResultOk)
        return true;
      return PS_KERNEL_CALL(ZILKMILAttribSetDoubles, to, field, values.Count(), values.Data()) ==
             zilkmil::kResultOk;
    }
    case zilkmil::kFieldString: {
      char* text = nullptr;
      if (ZILKMILAttribGetString(from, field, &text) != zilkmil::kResultOk || text == nullptr)
        return true;
      const ZILKMILResult set = PS_KERNEL_CALL(ZILKMILAttribSetString, to, field, text);
      PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, text);
      return set == zilkmil::kResultOk;
    }
    case zilkmil::kFieldUnicodeString: {
      char16_t* text = nullptr;
      if (ZILKMILAttribGetUniCodeString(from, field, &text) != zilkmil::kResultOk ||
          text == nullptr)
        return true;
      const ZILKMILResult set = PS_KERNEL_CALL(ZILKMILAttribSetUniCodeString, to, field, text);
      PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, text);
      return set == zilkmil::kResultOk;
    }
    case zilkmil::kFieldVectors:
    case zilkmil::kFieldPositions:
    case zilkmil::kFieldDirections: {
      Ps_KernelRecords values;
      if (ZILKMILAttribGetVectors(from, field, values.count(), values.out()) != zilkmil::kResultOk)
        return true;
      return PS_KERNEL_CALL(ZILKMILAttribSetVector, to, field, values.Count(), values.Data()) ==
             zilkmil::kResultOk;
    }
    case zilkmil::kFieldAxes: {
      Ps_KernelArray<ZILKMILSingleAxisDef> values;
      if (ZILKMILAttribGetAxes(from, field, values.count(), values.out()) != zilkmil::kResultOk)
        return true;
      return PS_KERNEL_CALL(ZILKMILAttribSetAxes, to, field, values.Count(), values.Data()) ==
             zilkmil::kResultOk;
    }
    default:
      return true;
  }
}

// The source's attributes of one definition replace the target's. False when the target's old
// attributes could not be deleted (the definition is left alone then) or a new attribute or one of
// its fields could not be written (the others are still tried); each refusal is reported.
bool CopyDefinition(int source, int target, int def) {
  if (def == Ps_Attmark::GetAttribDef()) return true;
  ZILKMILLogical canOwn = 0;
  if (ZILKMILEntityCanOwnAttribDefn(target, def, &canOwn) != zilkmil::kResultOk || canOwn == 0)
    return true;
  Ps_KernelArray<int> attribs;
  if (ZILKMILEntityGetAttribs(source, def, attribs.count(), attribs.out()) != zilkmil::kResultOk)
    return true;
  const Ps_AttribDescription description(def);
  // Markers are found by name too: a session whose marker definition the connector did not
  // register itself still keeps its markers apart.
  if (!description.Read() || description.IsMarker()) return true;
  const int fields = description.Fields();
  if (attribs.Count() > 0 && fields > 0) {
    int deleted = 0;
    // Added to what the target had, the copies would not replace it.
    if (PS_KERNEL_CALL(ZILKMILEntityDeleteAttribs, target, def, &deleted) != zilkmil::kResultOk)
      return false;
  }
  bool copied = true;
  for (int i = 0; i < attribs.Count(); ++i) {
    int made = 0;
    if (PS_KERNEL_CALL(ZILKMILCreateEmptyAttrib, target, def, &made) != zilkmil::kResultOk ||
        made == 0) {
      copied = false;
      continue;
    }
    for (int field = 0; field < fields; ++field) {
      if (!CopyField(attribs[i], made, field, description.FieldType(field))) copied = false;
    }
  }
  return copied;
}

}  // namespace

bool Ps_AttribTransfer::CopyAttributes(int source, int target) {
  if (!Ps_IsAlive(source) || !Ps_IsAlive(target)) return false;
  // Copying onto itself would first delete what it is about to copy.
  if (source == target) return true;
  Ps_KernelArray<int> defs;
  if (PS_KERNEL_CALL(ZILKMILPartGetAllAttribDefs, source, defs.count(), defs.out()) !=
      zilkmil::kResultOk) {
    return false;
  }
  bool copied = true;
  for (int i = 0; i < defs.Count(); ++i) {
    if (!CopyDefinition(source, target, defs[i])) copied = false;
  }
  return copied;
}
