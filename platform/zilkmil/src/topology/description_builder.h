// Bodies made from a topology description (classes and parent-child relations with senses).
#pragma once

#include "store/store.h"
#include "zilkmil/zilkmil_records.h"

namespace zilkmil::topology {

enum class BodyKind { kSolid, kSheet, kWire };

struct Description {
  int n = 0;
  const int* classes = nullptr;
  int n_rel = 0;
  const int* parents = nullptr;
  const int* children = nullptr;
  const ZILKMILTplgySenseEnm* senses = nullptr;
};

struct BuildOutcome {
  int body = 0;
  ZILKMILBodyFaultsEnm fault = kTplgyFaultNone;
  int fault_index = -1;
};

// Checks the description and, when it is sound, makes the body in the current partition and
// writes the tag made for each entry into tags (n entries; 0 where none is made). A faulty
// description makes nothing.
BuildOutcome BuildBody(store::Store& store, const Description& d, BodyKind kind, int* tags);

}  // namespace zilkmil::topology
