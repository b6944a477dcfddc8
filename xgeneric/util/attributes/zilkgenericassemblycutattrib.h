// The markers of an assembly cut: ZILKGenericAssemblyCutFeatureAttrib on the assembly that stands
// for the cut feature, ZILKGenericAssemblyCutToolAttrib on each of its tool bodies.
#pragma once

#include "util/attributes/ps_attribsingleton.h"

class ZILKGenericAssemblyCutFeatureAttrib
    : public Ps_AttribSingleton<ZILKGenericAssemblyCutFeatureAttrib> {
 public:
  // Marks the assembly; false when the entity is no assembly or the mark is not made.
  bool Mark(const int& entity) const;
  bool IsAssemblyCutFeature(const int& entity) const;

 private:
  friend class Ps_AttribSingleton<ZILKGenericAssemblyCutFeatureAttrib>;
  ZILKGenericAssemblyCutFeatureAttrib();
};

class ZILKGenericAssemblyCutToolAttrib
    : public Ps_AttribSingleton<ZILKGenericAssemblyCutToolAttrib> {
 public:
  // Marks the body; false when the entity is no body or the mark is not made.
  bool Mark(const int& entity) const;
  bool IsAssemblyCutTool(const int& entity) const;

 private:
  friend class Ps_AttribSingleton<ZILKGenericAssemblyCutToolAttrib>;
  ZILKGenericAssemblyCutToolAttrib();
};
