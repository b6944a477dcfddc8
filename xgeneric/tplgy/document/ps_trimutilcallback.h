// Ps_TrimUtilCallback: rebuilds the surface of one face so that it covers only the face's
// parameter range. Traversed over the face's surface object, the overload of the surface's kind
// makes the new kernel surface: a B-spline converted on the reduced span, a swept or spun surface
// remade from its profile cut to the face, an offset remade over its rebuilt base. Planes and the
// other analytic kinds are left as they are.
#pragma once

#include "gk/gk_domain.h"
#include "gk/gk_surfacecallback3.h"

class Ps_FaceTag;

class Ps_TrimUtilCallback : public Gk_SurfaceCallback3 {
 public:
  // Reads the face's surface, its kind and both parameter ranges, and decides the directions to
  // cut. A null face leaves nothing to do.
  explicit Ps_TrimUtilCallback(Ps_FaceTag* face);
  Ps_TrimUtilCallback(const Ps_TrimUtilCallback&) = default;
  Ps_TrimUtilCallback& operator=(const Ps_TrimUtilCallback&) = default;
  ~Ps_TrimUtilCallback() override = default;

  // The surface is to be cut down in u or in v.
  bool NeedsRebuild() const { return rebuildU_ || rebuildV_; }
  bool NeedsRebuildInU() const { return rebuildU_; }
  bool NeedsRebuildInV() const { return rebuildV_; }
  // The rebuilt surface after a traversal; the face's own surface when none was made. A rebuilt
  // surface belongs to the caller.
  int GetSurface() const { return surface_; }

  using Gk_SurfaceCallback3::doCallback;
  // The base is rebuilt first; an offset is made over it only when it was. A base left as it is
  // gives no new surface.
  void doCallback(const Gk_OffsetSurface3Def& def, bool forward) override;
  // The profile cut to the face's range along it, swept again. A cut profile that fails the
  // kernel's check gives no new surface.
  void doCallback(const Gk_SweptSurface3Def& def, bool forward) override;
  // The profile cut to the face's range along it, spun again about the same axis.
  void doCallback(const Gk_SpunSurface3Def& def, bool forward) override;
  void doCallback(const Gk_Torus3Def& def, bool forward) override;
  void doCallback(const Gk_Cone3Def& def, bool forward) override;
  void doCallback(const Gk_Ellipsoid3Def& def, bool forward) override;
  // The B-spline surface converted on the span reduced to the face's range.
  void doCallback(const Gk_BSSurface3Def& def, bool forward) override;
  void doCallback(const Gk_Plane3Def& def, bool forward) override;

 private:
  // The callback for the base of an offset face: the same face, the base surface's tag.
  Ps_TrimUtilCallback(Ps_FaceTag* face, int source);
  void Read(int source);
  // The kernel definitions of a swept or spun source, remade from the profile cut to the face.
  void RebuildSwept();
  void RebuildSpun();
  // The face's range along a profile, moved down by a period when the profile is closed and its
  // range does not hold it; the profile cut to that range (0 when none could be made).
  int CutProfile(int profile, const Gk_Domain& range) const;

  Ps_FaceTag* face_ = nullptr;
  int surface_ = 0;
  // The kernel surface whose definition the traversal hands over: the face's surface, or the
  // base of its offset for the nested callback.
  int source_ = 0;
  int kind_ = 0;
  Gk_Domain surfaceU_{0.0, 0.0, Gk_Def::FuzzKnot};
  Gk_Domain surfaceV_{0.0, 0.0, Gk_Def::FuzzKnot};
  Gk_Domain faceU_{0.0, 0.0, Gk_Def::FuzzKnot};
  Gk_Domain faceV_{0.0, 0.0, Gk_Def::FuzzKnot};
  bool rebuildU_ = false;
  bool rebuildV_ = false;
};
