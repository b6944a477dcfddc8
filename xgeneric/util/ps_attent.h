// Ps_AttEnt: the attribute singleton of "ATTRIB_XGENERIC_ENTITY", the per-entity record of doubles
// (field 0) and integers (field 1).
#pragma once

class Ps_AttEnt {
 public:
  static Ps_AttEnt& Instance();
  static void Clear();
  static bool Exists() { return s_instance != nullptr; }

  int GetAttribDef() const { return def_; }
  Ps_AttEnt& operator=(const Ps_AttEnt& other) = default;

 private:
  Ps_AttEnt();
  static Ps_AttEnt* s_instance;
  int def_ = 0;
};
