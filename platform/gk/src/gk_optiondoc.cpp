// The option registry: options by key, kept for the life of the process.
#include "gk/gk_optiondoc.h"

#include <map>
#include <memory>

namespace {
// Options are owned by a vector in registration order and indexed by a map for lookup by key.
// Adding a known key returns the existing option if the type agrees. Nothing is erased and each
// option has its own heap allocation, so returned pointers stay valid as the registry grows.
struct OptionRegistry {
  std::vector<std::unique_ptr<Gk_Option>> options;  // registration order
  std::map<std::wstring, Gk_Option*> byKey;
};

OptionRegistry& TheRegistry() {
  static OptionRegistry registry;
  return registry;
}

template <class T>
Gk_Option* Add(const wchar_t* key, T value, const wchar_t* description, Gk_Option::Type type) {
  if (!key || !*key) return nullptr;
  OptionRegistry& r = TheRegistry();
  auto found = r.byKey.find(key);
  // Value and description are ignored for a known key: adding an int key with 5 and again with 7
  // returns the option as it stands. A different type gives null.
  if (found != r.byKey.end()) return found->second->GetType() == type ? found->second : nullptr;
  r.options.push_back(std::make_unique<Gk_Option>(key, value, description ? description : L""));
  Gk_Option* option = r.options.back().get();
  r.byKey.emplace(option->GetName(), option);
  return option;
}
}  // namespace

Gk_Option* Gk_OptionDoc::addOption(const wchar_t* key, bool value, const wchar_t* description) {
  return Add(key, value, description, Gk_Option::Type::kBool);
}

Gk_Option* Gk_OptionDoc::addOption(const wchar_t* key, int value, const wchar_t* description) {
  return Add(key, value, description, Gk_Option::Type::kInt);
}

Gk_Option* Gk_OptionDoc::addOption(const wchar_t* key, double value, const wchar_t* description) {
  return Add(key, value, description, Gk_Option::Type::kDouble);
}

Gk_Option* Gk_OptionDoc::fetchOption(const wchar_t* key) {
  if (!key) return nullptr;
  OptionRegistry& r = TheRegistry();
  auto found = r.byKey.find(key);
  return found == r.byKey.end() ? nullptr : found->second;
}

std::vector<Gk_Option*> Gk_OptionDoc::fetchOptions(const wchar_t* prefix) {
  std::vector<Gk_Option*> result;
  if (!prefix) return result;
  std::wstring p(prefix);
  for (const auto& option : TheRegistry().options) {
    const std::wstring& key = option->GetName();
    // compare clamps to the key's length, so a key shorter than the prefix simply fails to match.
    if (key.compare(0, p.size(), p) != 0) continue;
    // The match must end at a path boundary: "a/b" takes "a/b" and "a/b/c" but not "a/bc". Testing
    // equal size first keeps key[p.size()] on a real character. An empty prefix takes every
    // option.
    bool under = key.size() == p.size() || p.empty() || p.back() == L'/' || key[p.size()] == L'/';
    if (under) result.push_back(option.get());
  }
  return result;
}

int Gk_OptionDoc::count() {
  return static_cast<int>(TheRegistry().options.size());
}
