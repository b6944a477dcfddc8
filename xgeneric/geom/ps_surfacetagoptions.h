// Reading the export options that steer how kernel surfaces go to the toolkit.
#pragma once

#include "gk/gk_option.h"

// True when the option is registered and on (an option not registered yet reads as off).
inline bool Ps_SurfaceOptionOn(const Gk_Option* option) {
  bool on = false;
  // An option that cannot be read counts as off.
  if (option != nullptr) (void)option->GetValue(on);
  return on;
}

// The option's value, or the fallback while the option is not registered.
inline double Ps_SurfaceOptionValue(const Gk_Option* option, double fallback) {
  double value = fallback;
  // An option that cannot be read keeps the fallback.
  if (option != nullptr) (void)option->GetValue(value);
  return value;
}
