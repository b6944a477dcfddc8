// The older display attributes: layer, line type, pick, show and thickness, each one integer.
// They are written beside the current ones only when the older attributes are asked for.
#pragma once

#include "util/attributes/ps_integerattrib.h"

class Ps_AttGSLayer : public Ps_IntegerAttrib<Ps_AttGSLayer> {
 private:
  friend class Ps_AttribSingleton<Ps_AttGSLayer>;
  Ps_AttGSLayer();
};

class Ps_AttGSLineType : public Ps_IntegerAttrib<Ps_AttGSLineType> {
 private:
  friend class Ps_AttribSingleton<Ps_AttGSLineType>;
  Ps_AttGSLineType();
};

class Ps_AttGSPick : public Ps_IntegerAttrib<Ps_AttGSPick> {
 private:
  friend class Ps_AttribSingleton<Ps_AttGSPick>;
  Ps_AttGSPick();
};

class Ps_AttGSShow : public Ps_IntegerAttrib<Ps_AttGSShow> {
 private:
  friend class Ps_AttribSingleton<Ps_AttGSShow>;
  Ps_AttGSShow();
};

// The thickness as a whole number (the current thickness attribute holds a double beside it).
class Ps_AttGSThickness : public Ps_IntegerAttrib<Ps_AttGSThickness> {
 private:
  friend class Ps_AttribSingleton<Ps_AttGSThickness>;
  Ps_AttGSThickness();
};
