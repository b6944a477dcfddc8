// The option set: add or replace by name, look-up, enumeration.
#include "zilkbase/zilk_options.h"

// Holds named options in insertion order, each in its own allocation, with one cursor for
// enumeration. Copying duplicates the options and carries the cursor over, so a copy continues at
// the same place. The typed AddOption overloads wrap their argument in a value and end in the one
// that checks and stores it.
ZILKOptions::ZILKOptions(const ZILKOptions& other) : cursor_(other.cursor_) {
  for (const auto& option : other.options_)
    options_.push_back(std::make_unique<ZILKOption>(*option));
}

ZILKOptions& ZILKOptions::operator=(const ZILKOptions& other) {
  if (this != &other) {
    // The copy is finished before anything is swapped, so an exception leaves this set unchanged;
    // the old options go with the copy.
    ZILKOptions copy(other);
    options_.swap(copy.options_);
    cursor_ = copy.cursor_;
  }
  return *this;
}

ZILKOptions::~ZILKOptions() = default;

ZILKOption* ZILKOptions::Find(const ZILKString& name) const {
  for (const auto& option : options_) {
    if (option->GetName() == name) return option.get();
  }
  return nullptr;
}

ZILPResult ZILKOptions::AddOption(const ZILKString& name, const ZILKValue& value) {
  if (name.IsEmpty()) return zilk_result::kNullArgument;
  if (value.IsEmpty()) return zilk_result::kInvalidValue;
  // Replacing assigns into the existing object, so its description, its position and pointers from
  // GetOption all stay good.
  if (ZILKOption* existing = Find(name)) {
    *existing = ZILKOption(name, value, existing->GetDescription());
    return zilk_result::kSuccess;
  }
  options_.push_back(std::make_unique<ZILKOption>(name, value));
  return zilk_result::kSuccess;
}

ZILPResult ZILKOptions::AddOption(const ZILKString& name, bool value) {
  return AddOption(name, ZILKValue(value));
}
ZILPResult ZILKOptions::AddOption(const ZILKString& name, int value) {
  return AddOption(name, ZILKValue(value));
}
ZILPResult ZILKOptions::AddOption(const ZILKString& name, double value) {
  return AddOption(name, ZILKValue(value));
}
ZILPResult ZILKOptions::AddOption(const ZILKString& name, const ZILKString& value) {
  return AddOption(name, ZILKValue(value));
}
// Without the pointer overloads, a string literal would convert to bool.
ZILPResult ZILKOptions::AddOption(const ZILKString& name, const wchar_t* value) {
  return AddOption(name, ZILKValue(ZILKString(value)));
}
ZILPResult ZILKOptions::AddOption(const ZILKString& name, const char* value) {
  return AddOption(name, ZILKValue(ZILKString(value)));
}

ZILPResult ZILKOptions::GetOption(const ZILKString& name, ZILKOption*& option) const {
  // A missing name sets option to null.
  option = Find(name);
  return option != nullptr ? zilk_result::kSuccess : zilk_result::kNotFound;
}

bool ZILKOptions::GetNext(ZILKOption*& option) {
  // At the end option is left untouched, and an option added later is still delivered.
  if (cursor_ >= options_.size()) return false;
  option = options_[cursor_++].get();
  return true;
}
