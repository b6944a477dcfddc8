// ZILKIdentifier: how an exporter names one of its entities to the framework and to importers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "dravo/dravo_export.h"
#include "zilkbase/zilk_hash.h"

class ZILKRepresentation;

// An optional object that an exporter attaches to an identifier so that a reader can reach the
// entity's own object without a lookup. Exporters that have nothing to offer use the null cast.
class DRAVO_API ZILKIdentifierCastHandle {
 public:
  ZILKIdentifierCastHandle() = default;
  explicit ZILKIdentifierCastHandle(const void* cast) : cast_(cast) {}

  const void* Get() const { return cast_; }
  bool IsNull() const { return cast_ == nullptr; }

 private:
  const void* cast_ = nullptr;
};

// Five values name an exported entity: the entity itself (a pointer-sized value that only the
// exporter interprets: a kernel tag, a persistent id, an object address), a type-name constant of
// the exporter interface (static text such as "ZILKBRepTypeFace"), the representation that made
// it, a class-name text ("Ps_FaceTag") and a cast handle. Two identifiers are the same entity when
// their entity values are equal; the other four values describe, they do not identify.
// The class name is copied into the identifier (at most kMaxClassName characters, longer texts
// are cut), so that an identifier stays trivially copyable: arrays and maps of the base library
// move their elements byte by byte.
class DRAVO_API ZILKIdentifier {
 public:
  static constexpr int kMaxClassName = 39;

  ZILKIdentifier() = default;
  ZILKIdentifier(const void* entity, const char* type, ZILKRepresentation* representation,
                 const char* className, ZILKIdentifierCastHandle cast = ZILKIdentifierCastHandle());

  void* GetEntity() const { return const_cast<void*>(entity_); }
  uintptr_t GetEntityValue() const { return reinterpret_cast<uintptr_t>(entity_); }
  void SetEntity(const void* entity) { entity_ = entity; }

  // The type-name constant; empty text when none was given. Constants have static lifetime.
  const char* GetType() const { return type_ ? type_ : ""; }
  void SetType(const char* type) { type_ = type; }

  ZILKRepresentation* GetRepresentation() const { return representation_; }
  void SetRepresentation(ZILKRepresentation* representation) { representation_ = representation; }

  // The class-name text; empty when none was given.
  const char* GetClassName() const { return className_; }
  void SetClassName(const char* className);

  const ZILKIdentifierCastHandle& GetCastHandle() const { return cast_; }

  // An identifier names an entity only when its entity value is not null: exporters answer a
  // null entity for "no such entity" (an index past the end, a coedge without partner).
  bool IsValid() const { return entity_ != nullptr; }

  // True when the type-name text equals `type` (texts compared, not addresses).
  bool HasType(const char* type) const;

  bool operator==(const ZILKIdentifier& other) const { return entity_ == other.entity_; }
  bool operator!=(const ZILKIdentifier& other) const { return entity_ != other.entity_; }

  // A 32-bit mix of the entity value alone, consistent with operator== (the tables' hash).
  uint32_t Hash() const;

 private:
  const void* entity_ = nullptr;
  const char* type_ = nullptr;
  ZILKRepresentation* representation_ = nullptr;
  char className_[kMaxClassName + 1] = {};
  ZILKIdentifierCastHandle cast_;
};

// Tables of the base library keyed by identifiers (caches of exported geometry, maps of source
// entities to what was made from them) hash and compare the entity value alone, as operator==
// does; without these the table would compare all the bytes of the identifier.
template <>
inline int32_t zilk_hash::DefaultHash<ZILKIdentifier>(const ZILKIdentifier& key) {
  return MixInt64(static_cast<uint64_t>(key.GetEntityValue()));
}
template <>
inline bool zilk_hash::DefaultEqual<ZILKIdentifier>(const ZILKIdentifier& a,
                                                    const ZILKIdentifier& b) {
  return a == b;
}

// An ordered list of identifiers (the target entities of one translated source entity).
class DRAVO_API ZILKIdentifiers {
 public:
  void Add(const ZILKIdentifier& identifier) { items_.push_back(identifier); }
  int Count() const { return static_cast<int>(items_.size()); }
  // The identifier at `index`; an empty identifier outside the list.
  ZILKIdentifier At(int index) const;
  void Clear() { items_.clear(); }

 private:
  std::vector<ZILKIdentifier> items_;
};
