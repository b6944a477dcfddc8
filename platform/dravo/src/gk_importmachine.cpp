// Gk_ImportMachine: routes from the option registry, entity callbacks to observers.
#include "dravo/gk_importmachine.h"

#include <map>
#include <mutex>

#include "gk/gk_optiondoc.h"

// Two services sit side by side here: yes-or-no answers on whether an import route is open for a
// target and source, read afresh from the option registry at every call, and callbacks that pass
// created entities on to observers. A caller fetches a callback for an entity kind, and
// setEntityCallback then hands the observer the kind, the source and the created value; with an
// empty observer it does nothing. The observer table is shared by the whole process and locked
// while it is read or changed, but the observer itself runs without that lock.
void Gk_EntityCallback::setEntityCallback(const void* source, uintptr_t created) const {
  if (observer_) observer_(kind_, source, created);
}

namespace {

// Each char is cast on its own with no decoding, so names are expected to be ASCII. Null gives an
// empty string.
std::wstring Widen(const char* text) {
  std::wstring wide;
  for (const char* c = text; c && *c; ++c) wide += static_cast<wchar_t>(*c);
  return wide;
}

// The route's option value; false when the option is missing or is not a flag.
bool ReadFlag(const std::wstring& key, bool& value) {
  Gk_Option* option = Gk_OptionDoc::fetchOption(key.c_str());
  // A missing option ends the test before GetValue, so `value` then keeps what the caller put in
  // it.
  return option != nullptr && option->GetValue(value).IsSuccess();
}

// The mutex guards both the map and `all`, the fallback for kinds without an entry of their own.
struct Observers {
  std::mutex mutex;
  std::map<std::string, Gk_EntityObserver> byKind;
  Gk_EntityObserver all;
};

Observers& GetObservers() {
  // Allocated once and never deleted, so callbacks that fire while other statics are being
  // destroyed still find a live table.
  static Observers* observers = new Observers();
  return *observers;
}

}  // namespace

// For route "Wire", target "XGeneric" and source "XOrvo" the keys tried are
// "/XGeneric/Wire|XOrvo", "/XGeneric/Wire/XOrvo" and last "/XGeneric/Wire". A null or empty source
// goes straight to the last one.
bool Gk_ImportMachine::isRouteOpen(const wchar_t* route, const char* target, const char* source) {
  if (route == nullptr || target == nullptr || target[0] == '\0') return false;
  const std::wstring key = L"/" + Widen(target) + L"/" + route;
  bool open = false;
  if (source != nullptr && source[0] != '\0') {
    // The per-source form is "Wire|XOrvo" (ZILKOptionName); registries written with the older
    // slash form ("Wire/XOrvo") are still read.
    const std::wstring system = Widen(source);
    // The first per-source flag that can be read decides, even when it is false: a route closed
    // for one source stays closed although the general flag is open.
    if (ReadFlag(key + L"|" + system, open) || ReadFlag(key + L"/" + system, open)) return open;
  }
  // A general flag that is missing or not a flag counts as closed.
  return ReadFlag(key, open) && open;
}

// This query and the ones below differ only in the route constant; `t` is the target and `s` the
// source.
bool Gk_ImportMachine::filterForTplgy(const char* t, const char* s) {
  return isRouteOpen(kTplgy, t, s);
}
bool Gk_ImportMachine::adapterForTplgyToTrim(const char* t, const char* s) {
  return isRouteOpen(kTplgyToTrim, t, s);
}
bool Gk_ImportMachine::flagForTplgyToTrimStitch(const char* t, const char* s) {
  return isRouteOpen(kTplgyToTrimStitch, t, s);
}
bool Gk_ImportMachine::adapterForTplgyToWire(const char* t, const char* s) {
  return isRouteOpen(kTplgyToWire, t, s);
}
bool Gk_ImportMachine::filterForTrim(const char* t, const char* s) {
  return isRouteOpen(kTrim, t, s);
}
bool Gk_ImportMachine::flagForTrimStitch(const char* t, const char* s) {
  return isRouteOpen(kTrimStitch, t, s);
}
bool Gk_ImportMachine::filterForWire(const char* t, const char* s) {
  return isRouteOpen(kWire, t, s);
}
bool Gk_ImportMachine::filterForPoint(const char* t, const char* s) {
  return isRouteOpen(kPoint, t, s);
}

// Only the kind matters; the other arguments are ignored. A null kind is looked up as the empty
// name.
Gk_EntityCallback Gk_ImportMachine::fetchCallbackForEntity(const char* kind, const char*,
                                                           const char*, bool) {
  const std::string name = kind ? kind : "";
  Observers& observers = GetObservers();
  std::lock_guard<std::mutex> lock(observers.mutex);
  auto found = observers.byKind.find(name);
  if (found != observers.byKind.end()) return Gk_EntityCallback(name, found->second);
  return Gk_EntityCallback(name, observers.all);
}

void Gk_ImportMachine::setEntityObserver(const char* kind, Gk_EntityObserver observer) {
  Observers& observers = GetObservers();
  std::lock_guard<std::mutex> lock(observers.mutex);
  if (kind == nullptr) {
    observers.all = std::move(observer);
  } else if (observer) {
    observers.byKind[kind] = std::move(observer);
  } else {
    // Erasing does not silence the kind: its next fetch falls back to `all`.
    observers.byKind.erase(kind);
  }
}
