// Gk_ObsWraper: a small value that names a registered observable (name, type, pointer) and
// forwards progress and messages to it; an empty wrapper ignores them.
#pragma once

#include <string>

#include "gk/gk_export.h"
#include "gk/gk_observable.h"
#include "gk/gk_string.h"

class GK_API Gk_ObsWraper {
 public:
  Gk_ObsWraper() = default;  // empty: no observable, empty name
  Gk_ObsWraper(std::wstring name, int type, Gk_Observable* observable)
      : name_(std::move(name)), type_(type), observable_(observable) {}

  const std::wstring& name() const { return name_; }
  int type() const { return type_; }
  Gk_Observable* observable() const { return observable_; }
  bool isEmpty() const { return observable_ == nullptr; }

  void setMax(int max) const;
  void setDone(int done) const;
  void setOver() const;
  void setString(const Gk_String& text) const;

 private:
  std::wstring name_;
  int type_ = Gk_Observer::kNone;
  Gk_Observable* observable_ = nullptr;
};
