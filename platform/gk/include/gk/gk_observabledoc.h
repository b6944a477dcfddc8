// Gk_ObservableDoc: the process-wide registry of observables by key. Observables live as long as
// the process; the wrappers it hands out stay valid.
#pragma once

#include <string>

#include "gk/gk_export.h"
#include "gk/gk_obswraper.h"

class GK_API Gk_ObservableDoc {
 public:
  // Registers an observable under key with an observer type (Gk_Observer::Type) and answers a
  // wrapper of it. A key registered again answers the observable already there, with its
  // observers. A null or empty key answers an empty wrapper.
  static Gk_ObsWraper addObservable(const wchar_t* key, int type);
  // The observable under key, or null.
  static Gk_Observable* fetchObservable(const wchar_t* key);
  // Attaches an observer to the observable under key; false when there is none.
  static bool attachObserver(const wchar_t* key, Gk_Observer* observer);
};
