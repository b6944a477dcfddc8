// ZILKMIL attribute functions: creation, listing and deletion of attributes, and every field
// writer and reader.
#include <cstring>
#include <string>

#include "api/api_support.h"
#include "attrib/attrib_model.h"
#include "zilkmil/zilkmil_attributes.h"

using namespace zilkmil;
using namespace zilkmil::store;

namespace {
// The three types share one storage form, three doubles per vector in AttribField::doubles, so one
// writer and two readers serve them all.
bool IsVectorType(int type) {
  return type == kFieldVectors || type == kFieldPositions || type == kFieldDirections;
}

// The field an attribute call names, when the attribute lives, the index is in range and the
// field has one of the types the call serves.
template <class Accepts>
ZILKMILResult FindField(core::Session* s, int attrib, int field, Accepts accepts) {
  const Attribute* a = s->store.Get<Attribute>(attrib);
  if (!a) return kResultNotAnEntity;
  const AttribDef* d = s->store.Get<AttribDef>(a->def);
  // The index must fit both the definition's type list and the attribute's own field list, because
  // the type is read from the first and the values from the second.
  if (!d || field < 0 || field >= static_cast<int>(d->field_types.size()) ||
      field >= static_cast<int>(a->fields.size()))
    return kResultBadArgument;
  // A field of the wrong type gives the same code as an index out of range, so callers can't tell
  // the two apart from the result.
  if (!accepts(d->field_types[field])) return kResultBadArgument;
  return kResultOk;
}

// Replaces a field's values through the journaled edit path.
template <class Accepts, class Write>
ZILKMILResult WriteField(int attrib, int field, Accepts accepts, Write write) {
  ZILKMIL_SESSION(s);
  // The checks run on the read-only record first, so a refused call never reaches Edit.
  if (ZILKMILResult r = FindField(s, attrib, field, accepts)) return r;
  AttribField& f = s->store.Edit<Attribute>(attrib)->fields[field];
  // Clears what an earlier write left. The vector and axis writers append to f.doubles, so without
  // this reset a second write would add to the first instead of replacing it.
  f = AttribField{};
  write(f);
  // Set even when the caller wrote no values. A field written with n = 0 therefore reads back as
  // an empty list, while an untouched field answers kResultFailure.
  f.written = true;
  return kResultOk;
}

// The field to read; a field never written fails to read.
template <class Accepts>
ZILKMILResult ReadField(int attrib, int field, Accepts accepts, const AttribField** out) {
  ZILKMIL_SESSION(s);
  if (ZILKMILResult r = FindField(s, attrib, field, accepts)) return r;
  // A reference into the store's record, not a copy. The readers copy the values out before they
  // return and make no edit in between.
  const AttribField& f = s->store.Get<Attribute>(attrib)->fields[field];
  if (!f.written) return kResultFailure;
  *out = &f;
  return kResultOk;
}

// The type is captured by value, so the returned test stays valid after this function's argument
// is gone.
auto Is(int type) {
  return [type](int t) { return t == type; };
}

// Rebuilds vectors from the flat list: 6 doubles give 2 vectors, the second taken from doubles 3,
// 4 and 5.
std::vector<ZILKMILVector> Vectors(const AttribField& f) {
  std::vector<ZILKMILVector> out(f.doubles.size() / 3);
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = ZILKMILVector{f.doubles[3 * i], f.doubles[3 * i + 1], f.doubles[3 * i + 2]};
  return out;
}
}  // namespace

// Both tags are checked first, then whether the owner's class is allowed, then whether the
// definition permits another attribute. *attrib is written only on success.
ZILKMILResult ZILKMILCreateEmptyAttrib(int owner, int def, int* attrib) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!attrib) return kResultBadArgument;
  const Entity* o = s->store.Find(owner);
  const AttribDef* d = s->store.Get<AttribDef>(def);
  if (!o || !d) return kResultNotAnEntity;
  if (!attrib::CanOwn(*d, o->entity_class())) return kResultWrongEntityType;
  // A single-class definition allows one attribute per owner. For the multiple class the first
  // test fails and the owner's list is never fetched.
  if (d->def_class == kAttribDefClassSingle && !attrib::AttribsOf(s->store, owner, def).empty())
    return kResultAttribAlreadyPresent;
  // A zero tag means that no attribute was made.
  const int made = attrib::CreateAttribute(s->store, owner, def);
  if (!made) return kResultFailure;
  *attrib = made;
  return kResultOk;
}

// Having no attribute of this definition is not an error: the call succeeds and sets *attrib to 0.
ZILKMILResult ZILKMILEntityGetFirstAttrib(int owner, int def, int* attrib) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!attrib) return kResultBadArgument;
  if (!s->store.Find(owner) || !s->store.Get<AttribDef>(def)) return kResultNotAnEntity;
  const std::vector<int> list = attrib::AttribsOf(s->store, owner, def);
  *attrib = list.empty() ? 0 : list.front();
  return kResultOk;
}

ZILKMILResult ZILKMILEntityGetAttribs(int owner, int def, int* n, int** attribs) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!n) return kResultBadArgument;
  // Bad tags are refused here, so an empty list in the answer means that both entities exist but
  // the owner has no attribute of this definition.
  if (!s->store.Find(owner) || !s->store.Get<AttribDef>(def)) return kResultNotAnEntity;
  core::OutputList(attrib::AttribsOf(s->store, owner, def), n, attribs);
  return kResultOk;
}

// `def` is a definition (every attribute of it on the owner goes) or one of the owner's
// attributes (that one goes).
ZILKMILResult ZILKMILEntityDeleteAttribs(int owner, int def, int* n_deleted) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!s->store.Find(owner)) return kResultNotAnEntity;
  std::vector<int> doomed;
  // The kind of entity behind the tag decides which form of the call this is. A tag that is
  // neither a definition nor an attribute is refused below.
  if (s->store.Get<AttribDef>(def)) {
    doomed = attrib::AttribsOf(s->store, owner, def);
  } else if (const Attribute* a = s->store.Get<Attribute>(def)) {
    // An attribute that belongs to another entity is refused, not deleted.
    if (a->owner != owner) return kResultBadArgument;
    doomed.push_back(def);
  } else {
    return kResultNotAnEntity;
  }
  // The tags were gathered into a local list first, so deleting attributes does not disturb the
  // list being walked.
  for (int a : doomed) attrib::DeleteAttribute(s->store, a);
  // The count is optional. It is 0, with a success code, when the owner has no attribute of the
  // given definition.
  if (n_deleted) *n_deleted = static_cast<int>(doomed.size());
  return kResultOk;
}

ZILKMILResult ZILKMILAttribGetAttribDef(int attrib, int* def) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!def) return kResultBadArgument;
  const Attribute* a = s->store.Get<Attribute>(attrib);
  if (!a) return kResultNotAnEntity;
  *def = a->def;
  return kResultOk;
}

// ---- Writers ----

ZILKMILResult ZILKMILAttribSetIntegers(int attrib, int field, int n, const int* values) {
  ZILKMIL_ENTRY();
  // With n = 0 a null pointer is accepted, and the field becomes written but empty. The other
  // counted writers keep the same rule.
  if (n < 0 || (n > 0 && !values)) return kResultBadArgument;
  // The lambda captures by reference, which holds because WriteField runs it before returning. The
  // same goes for the writers below.
  return WriteField(attrib, field, Is(kFieldIntegers),
                    [&](AttribField& f) { f.integers.assign(values, values + n); });
}

ZILKMILResult ZILKMILAttribSetDoubles(int attrib, int field, int n, const double* values) {
  ZILKMIL_ENTRY();
  if (n < 0 || (n > 0 && !values)) return kResultBadArgument;
  return WriteField(attrib, field, Is(kFieldDoubles),
                    [&](AttribField& f) { f.doubles.assign(values, values + n); });
}

ZILKMILResult ZILKMILAttribSetString(int attrib, int field, const char* text) {
  ZILKMIL_ENTRY();
  if (!text) return kResultBadArgument;
  // The text is copied up to its terminator, so the caller's buffer is not needed after the call.
  return WriteField(attrib, field, Is(kFieldString), [&](AttribField& f) { f.text = text; });
}

ZILKMILResult ZILKMILAttribSetUniCodeString(int attrib, int field, const char16_t* text) {
  ZILKMIL_ENTRY();
  if (!text) return kResultBadArgument;
  return WriteField(attrib, field, Is(kFieldUnicodeString),
                    [&](AttribField& f) { f.utext = text; });
}

ZILKMILResult ZILKMILAttribSetVector(int attrib, int field, int n, const ZILKMILVector* values) {
  ZILKMIL_ENTRY();
  if (n < 0 || (n > 0 && !values)) return kResultBadArgument;
  // The values are stored as given, whichever of the three types the field has. Two vectors become
  // 6 doubles in the order x, y, z, which Vectors relies on.
  return WriteField(attrib, field, IsVectorType, [&](AttribField& f) {
    for (int i = 0; i < n; ++i)
      f.doubles.insert(f.doubles.end(), {values[i].x, values[i].y, values[i].z});
  });
}

ZILKMILResult ZILKMILAttribSetAxes(int attrib, int field, int n, const ZILKMILSingleAxisDef* axes) {
  ZILKMIL_ENTRY();
  if (n < 0 || (n > 0 && !axes)) return kResultBadArgument;
  // Each axis takes six doubles, location first and then direction. ZILKMILAttribGetAxes reads the
  // same layout, so the two must change together.
  return WriteField(attrib, field, Is(kFieldAxes), [&](AttribField& f) {
    for (int i = 0; i < n; ++i) {
      const ZILKMILSingleAxisDef& a = axes[i];
      f.doubles.insert(f.doubles.end(),
                       {a.location.x, a.location.y, a.location.z, a.axis.x, a.axis.y, a.axis.z});
    }
  });
}

ZILKMILResult ZILKMILAttribSetPointers(int attrib, int field, int n, void* const* values) {
  ZILKMIL_ENTRY();
  if (n < 0 || (n > 0 && !values)) return kResultBadArgument;
  // Only the addresses are copied. What they point at stays the caller's and must live as long as
  // anyone means to use it through this field.
  return WriteField(attrib, field, Is(kFieldPointers),
                    [&](AttribField& f) { f.pointers.assign(values, values + n); });
}

// ---- Readers ----

ZILKMILResult ZILKMILAttribGetIntegers(int attrib, int field, int* n, int** values) {
  ZILKMIL_ENTRY();
  if (!n) return kResultBadArgument;
  const AttribField* f = nullptr;
  if (ZILKMILResult r = ReadField(attrib, field, Is(kFieldIntegers), &f)) return r;
  core::OutputList(f->integers, n, values);
  return kResultOk;
}

ZILKMILResult ZILKMILAttribGetIthInteger(int attrib, int field, int index, int* value) {
  ZILKMIL_ENTRY();
  if (!value) return kResultBadArgument;
  const AttribField* f = nullptr;
  if (ZILKMILResult r = ReadField(attrib, field, Is(kFieldIntegers), &f)) return r;
  // Tested after ReadField, so a field never written answers kResultFailure whatever the index is.
  if (index < 0 || index >= static_cast<int>(f->integers.size())) return kResultBadArgument;
  *value = f->integers[index];
  return kResultOk;
}

ZILKMILResult ZILKMILAttribGetDoubles(int attrib, int field, int* n, double** values) {
  ZILKMIL_ENTRY();
  if (!n) return kResultBadArgument;
  const AttribField* f = nullptr;
  if (ZILKMILResult r = ReadField(attrib, field, Is(kFieldDoubles), &f)) return r;
  core::OutputList(f->doubles, n, values);
  return kResultOk;
}

ZILKMILResult ZILKMILAttribGetIthDouble(int attrib, int field, int index, double* value) {
  ZILKMIL_ENTRY();
  if (!value) return kResultBadArgument;
  const AttribField* f = nullptr;
  if (ZILKMILResult r = ReadField(attrib, field, Is(kFieldDoubles), &f)) return r;
  // Valid indices run from 0 to size - 1, so a field written with no values refuses every index.
  if (index < 0 || index >= static_cast<int>(f->doubles.size())) return kResultBadArgument;
  *value = f->doubles[index];
  return kResultOk;
}

ZILKMILResult ZILKMILAttribGetString(int attrib, int field, char** text) {
  ZILKMIL_ENTRY();
  if (!text) return kResultBadArgument;
  const AttribField* f = nullptr;
  if (ZILKMILResult r = ReadField(attrib, field, Is(kFieldString), &f)) return r;
  // The extra byte holds the terminator, which the copy below brings along from c_str(). An empty
  // string still gets a one-byte block.
  char* out = static_cast<char*>(core::Allocate(f->text.size() + 1));
  std::memcpy(out, f->text.c_str(), f->text.size() + 1);
  *text = out;
  return kResultOk;
}

ZILKMILResult ZILKMILAttribGetUniCodeString(int attrib, int field, char16_t** text) {
  ZILKMIL_ENTRY();
  if (!text) return kResultBadArgument;
  const AttribField* f = nullptr;
  if (ZILKMILResult r = ReadField(attrib, field, Is(kFieldUnicodeString), &f)) return r;
  // Counted in bytes, terminator included: with two-byte units, a text of 3 units needs (3 + 1) *
  // 2 = 8.
  const size_t bytes = (f->utext.size() + 1) * sizeof(char16_t);
  char16_t* out = static_cast<char16_t*>(core::Allocate(bytes));
  std::memcpy(out, f->utext.c_str(), bytes);
  *text = out;
  return kResultOk;
}

ZILKMILResult ZILKMILAttribGetVectors(int attrib, int field, int* n, ZILKMILVector** values) {
  ZILKMIL_ENTRY();
  if (!n) return kResultBadArgument;
  const AttribField* f = nullptr;
  if (ZILKMILResult r = ReadField(attrib, field, IsVectorType, &f)) return r;
  // The rebuilt list is a temporary that lasts until this statement ends, long enough for
  // OutputList to read it.
  core::OutputList(Vectors(*f), n, values);
  return kResultOk;
}

ZILKMILResult ZILKMILAttribGetIthVector(int attrib, int field, int index, ZILKMILVector* value) {
  ZILKMIL_ENTRY();
  if (!value) return kResultBadArgument;
  const AttribField* f = nullptr;
  if (ZILKMILResult r = ReadField(attrib, field, IsVectorType, &f)) return r;
  const std::vector<ZILKMILVector> all = Vectors(*f);
  // The index counts vectors, not doubles: a field holding 6 doubles accepts 0 and 1.
  if (index < 0 || index >= static_cast<int>(all.size())) return kResultBadArgument;
  *value = all[index];
  return kResultOk;
}

ZILKMILResult ZILKMILAttribGetAxes(int attrib, int field, int* n, ZILKMILSingleAxisDef** axes) {
  ZILKMIL_ENTRY();
  if (!n) return kResultBadArgument;
  const AttribField* f = nullptr;
  if (ZILKMILResult r = ReadField(attrib, field, Is(kFieldAxes), &f)) return r;
  // Six doubles make one axis, so 12 doubles give 2 axes and the second starts at doubles[6].
  std::vector<ZILKMILSingleAxisDef> out(f->doubles.size() / 6);
  for (size_t i = 0; i < out.size(); ++i) {
    const double* d = &f->doubles[6 * i];
    out[i].location = ZILKMILVector{d[0], d[1], d[2]};
    out[i].axis = ZILKMILVector{d[3], d[4], d[5]};
  }
  core::OutputList(out, n, axes);
  return kResultOk;
}

ZILKMILResult ZILKMILAttribGetPointers(int attrib, int field, int* n, void*** values) {
  ZILKMIL_ENTRY();
  if (!n) return kResultBadArgument;
  const AttribField* f = nullptr;
  if (ZILKMILResult r = ReadField(attrib, field, Is(kFieldPointers), &f)) return r;
  core::OutputList(f->pointers, n, values);
  return kResultOk;
}
