// Ps_AttPsTag: the attribute singleton of "ZILATTRIB_TAG", the definition whose attributes hold
// kernel tags.
#pragma once

class Ps_AttPsTag {
 public:
  // Finds or registers the definition on first use.
  static Ps_AttPsTag& Instance();
  // Forgets the singleton; the next Instance finds or registers the definition again.
  static void Clear();
  static bool Exists() { return s_instance != nullptr; }

  int GetAttribDef() const { return def_; }
  Ps_AttPsTag& operator=(const Ps_AttPsTag& other) = default;

 private:
  Ps_AttPsTag();
  static Ps_AttPsTag* s_instance;
  int def_ = 0;
};
