// The three attribute-definition records built while the library loads: layer, marker and
// layer pointer.
#pragma once

#include "zilkmil/zilkmil_options.h"

class Ps_AttribDefRecords {
 public:
  static const ZILKMILAttribDefnDef& Layer();
  static const ZILKMILAttribDefnDef& Marker();
  static const ZILKMILAttribDefnDef& LayerPointer();
};
