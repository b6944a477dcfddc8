// Gk_ImportMachine: which import routes are open for a pair of systems, and the entity callbacks
// through which importers report each created entity with the source entity it came from.
//
// A route query takes the target and the source system names ("XGeneric", "XUg"; see
// ZILKDocumentUtils::GetXType) and answers from the option registry: the option of the route
// below the target system, "/<target>/<route>", with a per-source form "/<target>/<route>|<source>"
// (or "/<target>/<route>/<source>") taking precedence when it is registered. A route whose option
// nobody registered is closed, and so is every route for an unknown target.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "dravo/dravo_export.h"

// Receives (entity kind, source entity, created entity) for every pair an importer reports.
using Gk_EntityObserver =
    std::function<void(const std::string& kind, const void* source, uintptr_t created)>;

// The callback an importer fetched for one kind of entity; an empty callback ignores the pairs.
class DRAVO_API Gk_EntityCallback {
 public:
  Gk_EntityCallback() = default;
  Gk_EntityCallback(std::string kind, Gk_EntityObserver observer)
      : kind_(std::move(kind)), observer_(std::move(observer)) {}

  bool isEmpty() const { return !observer_; }
  const std::string& kind() const { return kind_; }
  // Records that `created` (a kernel tag or a native object) was made from `source`.
  void setEntityCallback(const void* source, uintptr_t created) const;
  void setEntityCallback(const void* source, const void* created) const {
    setEntityCallback(source, reinterpret_cast<uintptr_t>(created));
  }
  void setEntityCallback(const void* source, int created) const {
    setEntityCallback(source, static_cast<uintptr_t>(static_cast<uint32_t>(created)));
  }

 private:
  std::string kind_;
  Gk_EntityObserver observer_;
};

class DRAVO_API Gk_ImportMachine {
 public:
  // Option paths of the routes, below the target system.
  static constexpr const wchar_t* kTplgy = L"Import/Mode/Solid/Tplgy";
  static constexpr const wchar_t* kTplgyToTrim = L"Import/Mode/Solid/Tplgy.false/Trim";
  static constexpr const wchar_t* kTplgyToTrimStitch =
      L"Import/Mode/Solid/Tplgy.false/Trim.true/Stitch";
  static constexpr const wchar_t* kTplgyToWire = L"Import/Mode/Solid/Tplgy.false/Wire";
  static constexpr const wchar_t* kTrim = L"Import/Mode/Solid/Trim";
  static constexpr const wchar_t* kTrimStitch = L"Import/Mode/Solid/Trim.true/Stitch";
  static constexpr const wchar_t* kWire = L"Import/Mode/Solid/Wire";
  static constexpr const wchar_t* kPoint = L"Import/Mode/Point";

  static bool filterForTplgy(const char* target, const char* source);
  static bool adapterForTplgyToTrim(const char* target, const char* source);
  static bool flagForTplgyToTrimStitch(const char* target, const char* source);
  static bool adapterForTplgyToWire(const char* target, const char* source);
  static bool filterForTrim(const char* target, const char* source);
  static bool flagForTrimStitch(const char* target, const char* source);
  static bool filterForWire(const char* target, const char* source);
  static bool filterForPoint(const char* target, const char* source);
  // Any route by its path.
  static bool isRouteOpen(const wchar_t* route, const char* target, const char* source);

  // The callback for an entity kind ("TrimBody", "Face", "Free Point", ...) in a translation
  // between the two systems: it reports to the observer set for the kind, or to the observer set
  // for every kind, or nowhere. `reserved` is accepted for callers that pass it.
  static Gk_EntityCallback fetchCallbackForEntity(const char* kind, const char* target,
                                                  const char* source, bool reserved);
  // Sets the observer of a kind (a null kind: of every kind without its own); an empty observer
  // removes it.
  static void setEntityObserver(const char* kind, Gk_EntityObserver observer);
};
