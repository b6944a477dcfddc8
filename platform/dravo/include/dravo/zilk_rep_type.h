// ZILKRepType and ZILKRepTypes: the kinds of representation a document exports or imports.
#pragma once

#include <string>
#include <vector>

#include "dravo/dravo_export.h"
#include "zilkbase/zilp_result.h"

// The names the framework knows. A connector builds its own ZILKRepType constants from them.
namespace zilk_rep_type {
constexpr const char* kBRep = "BRep";
constexpr const char* kAssembly = "Assembly";
constexpr const char* kVisualization = "Visualization";
constexpr const char* kMesh = "Mesh";
constexpr const char* kPMI = "PMI";
constexpr const char* kManufacturing = "Manufacturing";
constexpr const char* kDocumentFeature = "DocumentFeature";
constexpr const char* kHeader = "Header";
constexpr const char* kGeometry = "Geometry";
}  // namespace zilk_rep_type

// One representation type, named by its text; two types are equal when their texts are equal.
class DRAVO_API ZILKRepType {
 public:
  ZILKRepType() = default;
  explicit ZILKRepType(const char* name) : name_(name ? name : "") {}

  const char* GetName() const { return name_.c_str(); }
  bool IsEmpty() const { return name_.empty(); }

  bool operator==(const ZILKRepType& other) const { return name_ == other.name_; }
  bool operator!=(const ZILKRepType& other) const { return name_ != other.name_; }

 private:
  std::string name_;
};

// An ordered set of representation types: adding a type already held changes nothing.
class DRAVO_API ZILKRepTypes {
 public:
  // Appends the type unless it is held already; an empty type is refused (kInvalidValue).
  [[nodiscard]] ZILPResult Add(const ZILKRepType& type);
  bool Contains(const ZILKRepType& type) const;
  int Count() const { return static_cast<int>(types_.size()); }
  // The type at `index`; an empty type outside the set.
  ZILKRepType At(int index) const;
  void Clear() { types_.clear(); }

 private:
  std::vector<ZILKRepType> types_;
};
