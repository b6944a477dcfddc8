// Ps_SurfaceCreator: a surface translator bound to one kernel face; every surface it makes is
// attached to that face at once, with the face sense the translation found.
#pragma once

#include "geom/ps_surfacetranslator.h"

class Ps_SurfaceCreator : public Ps_SurfaceTranslator {
 public:
  Ps_SurfaceCreator(int face, const ZILKMorph3D& morph);
  Ps_SurfaceCreator(const Ps_SurfaceCreator&) = default;
  Ps_SurfaceCreator& operator=(const Ps_SurfaceCreator&) = default;
  ~Ps_SurfaceCreator() override = default;

  using Ps_SurfaceTranslator::doCallback;
  void doCallback(const Gk_OffsetSurface3Def& def, bool forward) override;
  void doCallback(const Gk_SweptSurface3Def& def, bool forward) override;
  void doCallback(const Gk_SpunSurface3Def& def, bool forward) override;
  void doCallback(const Gk_Torus3Def& def, bool forward) override;
  void doCallback(const Gk_Cone3Def& def, bool forward) override;
  void doCallback(const Gk_Ellipsoid3Def& def, bool forward) override;
  void doCallback(const Gk_BSSurface3Def& def, bool forward) override;
  void doCallback(const Gk_Plane3Def& def, bool forward) override;

  // Attaches the surface to the face (sense from the sense flag) with the session's continuity
  // and self-intersection checks off for the attach; both are restored afterwards. The face's
  // earlier surface is not deleted.
  void AttachSurface(int surface);
  // The last attach succeeded.
  bool IsAttached() const { return attached_; }

 private:
  int face_ = 0;
  bool attached_ = false;
};
