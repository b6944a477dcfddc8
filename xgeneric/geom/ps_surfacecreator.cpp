// The surface creator: translate, then attach the new surface to the face.
#include "geom/ps_surfacecreator.h"

#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "ProtectedInterfaces/ps_selfintersectioncheckguard.h"
#include "gk/gk_errmgr.h"
#include "zilkmil/zilkmil_topology.h"

// The morph goes to the base translator. Only the face tag is kept here, and it stays the target
// of every later attach.
Ps_SurfaceCreator::Ps_SurfaceCreator(int face, const ZILKMorph3D& morph)
    : Ps_SurfaceTranslator(morph), face_(face) {}

// The base call has to come first: it makes the surface whose tag GetSurface then returns, and the
// sense that AttachSurface reads through getSense.
void Ps_SurfaceCreator::doCallback(const Gk_OffsetSurface3Def& def, bool forward) {
  Ps_SurfaceTranslator::doCallback(def, forward);
  AttachSurface(GetSurface());
}

void Ps_SurfaceCreator::doCallback(const Gk_SweptSurface3Def& def, bool forward) {
  Ps_SurfaceTranslator::doCallback(def, forward);
  AttachSurface(GetSurface());
}

void Ps_SurfaceCreator::doCallback(const Gk_SpunSurface3Def& def, bool forward) {
  Ps_SurfaceTranslator::doCallback(def, forward);
  AttachSurface(GetSurface());
}

void Ps_SurfaceCreator::doCallback(const Gk_Torus3Def& def, bool forward) {
  Ps_SurfaceTranslator::doCallback(def, forward);
  AttachSurface(GetSurface());
}

void Ps_SurfaceCreator::doCallback(const Gk_Cone3Def& def, bool forward) {
  Ps_SurfaceTranslator::doCallback(def, forward);
  AttachSurface(GetSurface());
}

void Ps_SurfaceCreator::doCallback(const Gk_Ellipsoid3Def& def, bool forward) {
  Ps_SurfaceTranslator::doCallback(def, forward);
  AttachSurface(GetSurface());
}

void Ps_SurfaceCreator::doCallback(const Gk_BSSurface3Def& def, bool forward) {
  Ps_SurfaceTranslator::doCallback(def, forward);
  AttachSurface(GetSurface());
}

void Ps_SurfaceCreator::doCallback(const Gk_Plane3Def& def, bool forward) {
  Ps_SurfaceTranslator::doCallback(def, forward);
  AttachSurface(GetSurface());
}

void Ps_SurfaceCreator::AttachSurface(int surface) {
  // Cleared before anything can return, so that IsAttached never repeats the answer for an earlier
  // surface.
  attached_ = false;
  Gk_ErrMgr::checkAbort();
  if (surface == 0) {
    // Nothing was made: the face keeps what it has.
    Gk_ErrMgr::doAssert(__FILE__, __LINE__);
    return;
  }
  // Both guards live until the function returns, so the checks are still off while the result is
  // examined below.
  const Ps_ContinuityCheckGuard continuity(false);
  const Ps_SelfIntersectionCheckGuard selfIntersection(false);
  // The kernel call takes parallel arrays, where entry i of each describes one face; here the
  // count is 1.
  const int faces[1] = {face_};
  const int surfaces[1] = {surface};
  const ZILKMILLogical senses[1] = {static_cast<ZILKMILLogical>(getSense() ? 1 : 0)};
  const ZILKMILResult result = ZILKMILFacesAttachSurfaces(1, faces, surfaces, senses);
  // Stored before the abort check, so the flag is already right if that check throws.
  attached_ = result == zilkmil::kResultOk;
  Gk_ErrMgr::checkAbort();
  if (!attached_) Gk_ErrMgr::doAssert(__FILE__, __LINE__);
}
