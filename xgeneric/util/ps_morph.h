// Ps_Morph: a toolkit transformation from and to the kernel's 4 by 4 transform record and from
// an assembly component transform.
#pragma once

#include "gk/zilkassemblycomponenttransform.h"
#include "gk/zilkmorph3d.h"
#include "zilkmil/zilkmil_records.h"

class Ps_Morph : public ZILKMorph3D {
 public:
  Ps_Morph(const ZILKMorph3D& m) : ZILKMorph3D(m) {}  // NOLINT: a toolkit morph is one
  Ps_Morph(const Ps_Morph&) = default;
  Ps_Morph& operator=(const Ps_Morph&) = default;
  // Rows 0 to 2: linear part and translation; row 3: perspective terms (reported when not zero)
  // and the reciprocal of the scale.
  explicit Ps_Morph(const ZILKMILMorphDef& def);
  // The linear part column by column, then the translation; the scale as the transform holds it.
  explicit Ps_Morph(ZILKAssemblyComponentTransform transform);

  operator ZILKMILMorphDef() const;  // NOLINT: handed straight to kernel calls
};
