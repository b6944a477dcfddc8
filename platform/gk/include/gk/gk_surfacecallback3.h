// Gk_SurfaceCallback3: the visitor that a surface's traverse calls with its definition, one
// doCallback overload per kind of definition.
//
// Traverse protocol: a toolkit surface (Gk_Surface3) first sets the callback's parameter map to
// its own map and the callback's sense to its own sense, then has its base surface call the
// overload of its definition with forward true (base surfaces are always forward; the sense
// of a Gk_Surface3 reaches the callback through its sense flag). A base surface traversed on its
// own leaves map and sense as the caller set them (identity and true by default).
#pragma once

#include "gk/gk_bilinmap.h"
#include "gk/gk_def.h"
#include "gk/gk_export.h"
#include "gk/gk_span.h"
#include "gk/zilkmorph3d.h"

class ZILKConstRadiusRBBlendDef;
class Gk_OffsetSurface3Def;
class Gk_SweptSurface3Def;
class Gk_SpunSurface3Def;
class Gk_Torus3Def;
class Gk_Cone3Def;
class Gk_Ellipsoid3Def;
class ZILKBSplineNetDef3D;
using Gk_BSSurface3Def = ZILKBSplineNetDef3D;
class Gk_Plane3Def;

class GK_API Gk_SurfaceCallback3 {
 public:
  Gk_SurfaceCallback3() = default;
  Gk_SurfaceCallback3(const Gk_Span& span, double tolerance,
                      const ZILKMorph3D& morph = ZILKMorph3D())
      : morph_(morph), span_(span), tol_(tolerance) {}
  Gk_SurfaceCallback3(const Gk_SurfaceCallback3&) = default;
  Gk_SurfaceCallback3& operator=(const Gk_SurfaceCallback3&) = default;
  virtual ~Gk_SurfaceCallback3() = default;

  // One overload per definition, in this order. Each takes the definition and whether the
  // surface runs with its definition's normal. The base class hands every definition to
  // doDefaultCallback.
  virtual void doCallback(const ZILKConstRadiusRBBlendDef& def, bool forward);
  virtual void doCallback(const Gk_OffsetSurface3Def& def, bool forward);
  virtual void doCallback(const Gk_SweptSurface3Def& def, bool forward);
  virtual void doCallback(const Gk_SpunSurface3Def& def, bool forward);
  virtual void doCallback(const Gk_Torus3Def& def, bool forward);
  virtual void doCallback(const Gk_Cone3Def& def, bool forward);
  virtual void doCallback(const Gk_Ellipsoid3Def& def, bool forward);
  virtual void doCallback(const Gk_BSSurface3Def& def, bool forward);
  virtual void doCallback(const Gk_Plane3Def& def, bool forward);
  // Reached by every definition a derived callback does not handle; counts them.
  virtual void doDefaultCallback();

  const ZILKMorph3D& getMorph() const { return morph_; }
  // The map from the definition's parameters to the parameters of the surface being traversed.
  const Gk_BiLinMap& getMap() const { return map_; }
  void setMap(const Gk_BiLinMap& map) { map_ = map; }
  // Composes map after the current one (the current map applies first).
  void apply(const Gk_BiLinMap& map) { map_.compose(map, false); }
  // The sense flag: true when the surface being traversed runs with its definition's normal.
  bool getSense() const { return sense_; }
  void setSense(bool sense) { sense_ = sense; }
  const Gk_Span& getSpan() const { return span_; }
  void setSpan(const Gk_Span& span) { span_ = span; }
  double getTolerance() const { return tol_; }
  int defaultCallbackCount() const { return defaults_; }

 protected:
  ZILKMorph3D morph_;
  Gk_BiLinMap map_;
  bool sense_ = true;
  Gk_Span span_;
  double tol_ = Gk_Def::FuzzPos;

 private:
  int defaults_ = 0;
};
