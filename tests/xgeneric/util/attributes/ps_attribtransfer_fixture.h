// Fixture of the attribute transfer tests: a started connector with the Bottom sample read as a
// body, and readers that lay out every attribute of an entity field by field through the kernel's
// own readers, so that two entities' attributes can be compared whole.
#pragma once

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "tplgy/topology_fixture.h"
#include "zilkmil/zilkmil_attributes.h"

// One field as text: its values in order, nullopt when the field was never written.
inline std::optional<std::string> XferField(int attrib, int field, int type) {
  // Seventeen significant digits tell any two different doubles apart, so equal texts mean equal
  // values. The stream's default of six would print 0.12345671 and 0.12345672 alike.
  std::ostringstream out;
  out.precision(17);
  // Each case turns a failed read into nullopt, whatever the reason for the failure, so an
  // unwritten field and a refused call look the same to the caller.
  switch (type) {
    case zilkmil::kFieldIntegers: {
      Ps_KernelArray<int> v;
      if (ZILKMILAttribGetIntegers(attrib, field, v.count(), v.out()) != zilkmil::kResultOk)
        return std::nullopt;
      // The blank after each value keeps sequences apart: 1, 12 becomes "1 12 " and 11, 2 becomes
      // "11 2 ".
      for (int i = 0; i < v.Count(); ++i) out << v[i] << ' ';
      break;
    }
    case zilkmil::kFieldDoubles: {
      Ps_KernelArray<double> v;
      if (ZILKMILAttribGetDoubles(attrib, field, v.count(), v.out()) != zilkmil::kResultOk)
        return std::nullopt;
      for (int i = 0; i < v.Count(); ++i) out << v[i] << ' ';
      break;
    }
    case zilkmil::kFieldString: {
      char* text = nullptr;
      if (ZILKMILAttribGetString(attrib, field, &text) != zilkmil::kResultOk) return std::nullopt;
      out << '"' << text << '"';
      // The text belongs to the caller once read and is released only after it has been streamed.
      PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, text);
      break;
    }
    case zilkmil::kFieldUnicodeString: {
      char16_t* text = nullptr;
      if (ZILKMILAttribGetUniCodeString(attrib, field, &text) != zilkmil::kResultOk)
        return std::nullopt;
      // A narrow stream has no text output for char16_t, so each UTF-16 unit is written as its
      // number. The euro sign gives 8364, and U+1F600 gives its two halves, 55357 56832.
      for (const char16_t* c = text; *c != 0; ++c) out << static_cast<int>(*c) << ' ';
      PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, text);
      break;
    }
    case zilkmil::kFieldVectors:
    case zilkmil::kFieldPositions:
    case zilkmil::kFieldDirections: {
      // One reader serves all three types; they differ in the definition, not in how their values
      // are laid out.
      int n = 0;
      ZILKMILVector* v = nullptr;
      if (ZILKMILAttribGetVectors(attrib, field, &n, &v) != zilkmil::kResultOk) return std::nullopt;
      for (int i = 0; i < n; ++i) out << v[i].x << ',' << v[i].y << ',' << v[i].z << ' ';
      // Vector arrays go back through ZILKMILArrayDelete, unlike the strings above, and only when
      // the kernel handed one out.
      if (v != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, v);
      break;
    }
    case zilkmil::kFieldAxes: {
      Ps_KernelArray<ZILKMILSingleAxisDef> v;
      if (ZILKMILAttribGetAxes(attrib, field, v.count(), v.out()) != zilkmil::kResultOk)
        return std::nullopt;
      for (int i = 0; i < v.Count(); ++i) {
        // A slash parts location from axis: a location (1,0,0) with axis (0,1,0) reads
        // "1,0,0/0,1,0 ".
        out << v[i].location.x << ',' << v[i].location.y << ',' << v[i].location.z << '/'
            << v[i].axis.x << ',' << v[i].axis.y << ',' << v[i].axis.z << ' ';
      }
      break;
    }
    case zilkmil::kFieldPointers: {
      Ps_KernelArray<void*> v;
      if (ZILKMILAttribGetPointers(attrib, field, v.count(), v.out()) != zilkmil::kResultOk)
        return std::nullopt;
      // Addresses are comparable only within one run of the process.
      for (int i = 0; i < v.Count(); ++i) out << v[i] << ' ';
      break;
    }
    default:
      // A new field type needs its own case above; here it would look unwritten on both sides and
      // compare equal.
      return std::nullopt;
  }
  return out.str();
}

// The field types of a definition.
inline std::vector<int> XferFieldTypes(int def) {
  ZILKMILAttribDefnDef description;
  if (ZILKMILGetAttribDef(def, &description) != zilkmil::kResultOk) return {};
  // The types are copied out first, because the three arrays of the description are released
  // below.
  std::vector<int> types(description.field_types, description.field_types + description.n_fields);
  PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, const_cast<char*>(description.name));
  PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, const_cast<int*>(description.owner_types));
  PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease,
                       const_cast<ZILKMILAttbFieldTypeEnm*>(description.field_types));
  return types;
}

// An entity without such attributes and a refused call both give an empty vector.
inline std::vector<int> XferAttribs(int entity, int def) {
  Ps_KernelArray<int> attribs;
  if (ZILKMILEntityGetAttribs(entity, def, attribs.count(), attribs.out()) != zilkmil::kResultOk)
    return {};
  return std::vector<int>(attribs.Data(), attribs.Data() + attribs.Count());
}

// Every attribute of the entity's definition, in order, each as its fields' texts.
using XferAttribDump = std::vector<std::vector<std::optional<std::string>>>;
// Attributes keep the order in which the kernel lists them, and fields the order of the
// definition, so dump[a][f] is field f of attribute a.
inline XferAttribDump XferDump(int entity, int def) {
  const std::vector<int> types = XferFieldTypes(def);
  XferAttribDump dump;
  for (int attrib : XferAttribs(entity, def)) {
    std::vector<std::optional<std::string>> fields;
    for (size_t f = 0; f < types.size(); ++f)
      fields.push_back(XferField(attrib, static_cast<int>(f), types[f]));
    dump.push_back(fields);
  }
  return dump;
}

// Every definition the entity carries attributes of, with those attributes.
inline std::map<int, XferAttribDump> XferDumpAll(int entity) {
  Ps_KernelArray<int> defs;
  std::map<int, XferAttribDump> all;
  if (ZILKMILPartGetAllAttribDefs(entity, defs.count(), defs.out()) != zilkmil::kResultOk)
    return all;
  for (int i = 0; i < defs.Count(); ++i) {
    XferAttribDump dump = XferDump(entity, defs[i]);
    // Definitions without an attribute on this entity get no entry, so the map's size counts what
    // the entity really carries and an empty map means it carries none.
    if (!dump.empty()) all[defs[i]] = dump;
  }
  return all;
}

class AttribTransferSession : public TopologySession {
 protected:
  void SetUp() override {
    TopologySession::SetUp();
    bottom_ = Import(ZILK_OCCT_DATA_DIR "/Bottom.brep");
    // Stops here when the import fails, before the faces of entity 0 are asked for.
    ASSERT_NE(bottom_, 0);
    faces_ = List(ZILKMILBodyGetFaces, bottom_);
    // The exact count ties the tests to this sample and guarantees the faces that derived fixtures
    // take by index.
    ASSERT_EQ(faces_.size(), 323u);
  }

  int bottom_ = 0;
  std::vector<int> faces_;
};
