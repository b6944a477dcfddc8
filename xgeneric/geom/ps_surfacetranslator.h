// Ps_SurfaceTranslator: turns a toolkit surface definition into a new kernel surface. A caller
// builds it on the toolkit-to-kernel transformation, hands it to a toolkit surface's traverse and
// reads back the kernel surface tag, the sense flag and the parameter map.
//
// Sense: the callback's sense flag says whether the surface being traversed runs with the normal
// of the definition handed to the overload; whoever attaches the new kernel surface to a face
// passes that flag as the face's sense. The kernel's face sense convention: a face of sense true
// (forward) has the normal of its kernel surface, d/du x d/dv of the surface's own parameters
// (the outward normal of a kernel sphere, cylinder, cone or torus, the main axis of a plane); a
// face of sense false has the opposite normal. Every overload first toggles the flag when the
// definition's parameters run against the traversed surface's (forward differs from the
// parameter map's orientation). A kernel plane, torus and sphere over right-handed axes run with
// their definition's normal. A kernel cylinder or cone (axis against the base ellipse's normal)
// turns round its axis against the definition's u, and so does the kernel sphere of an
// ellipsoid given left-handed axes: their normal is the definition's turned round, so those
// overloads toggle the flag once more and take the mirrored u (and the cone's slant length) into
// the parameter map. The kernel has no torus of negative major radius: a torus of type 1 whose
// tube does not reach its axis is made as the kernel torus of major radius |R| with its tube run
// the other way (v mirrored, flag toggled); one whose tube does is handed to the kernel as it is
// and refused there. A kernel surface handed over by its adapter (ps_basesurface.h) comes with
// the map of its definition (cylinder v reversed, cone u reversed), so the sense rule and the
// turn above cancel: traversing a face's kernel cylinder or cone gives a surface of the same
// points whose normal, with the flag as its face's sense, is the face's.
//
// Parameters: after a callback, the parameter map takes kernel surface parameters to the
// parameters of the toolkit surface that was traversed. The plane's unit-speed map (kernel
// parameters to the definition's) is therefore composed to run first, compose(..., true): in this
// geometry-kernel library compose(..., false) would apply the traversal map first and then divide
// by the axis lengths, which maps the wrong way for any axis whose length is not 1 (the plane
// tests with axes of lengths 2 and 3 measure it).
//
// Lengths of a definition are multiplied by the transformation's scale factor.
#pragma once

#include "gk/gk_basesurface3.h"
#include "gk/gk_surfacecallback3.h"
#include "gk/zilkbsplinenetdef3d.h"
#include "gk/zilkmorph3d.h"
#include "zilkmil/zilkmil_codes.h"

class Ps_SurfaceTranslator : public Gk_SurfaceCallback3 {
 public:
  explicit Ps_SurfaceTranslator(const ZILKMorph3D& morph);
  Ps_SurfaceTranslator(const Ps_SurfaceTranslator&) = default;
  Ps_SurfaceTranslator& operator=(const Ps_SurfaceTranslator&) = default;
  ~Ps_SurfaceTranslator() override = default;

  // The kernel surface made by the last callback: 0 before any and when none was made. The
  // translator never deletes it; the caller owns it.
  int GetSurface() const { return surface_; }
  // How far the G1 repair of the last B-spline callback moved the surface (the morph's units, a
  // bound on the distance of any point to where it was): 0 when no break was smoothed.
  double GetSmoothingMove() const { return smoothingMove_; }
  void SetSense(bool sense) { sense_ = sense; }
  // A toolkit surface over the kernel surface made last (the surface adapter); an empty handle
  // when there is none.
  Gk_BaseSurface3Handle GetBaseSurface() const;

  using Gk_SurfaceCallback3::doCallback;
  // A base surface moved along its normal. The base goes with the map and sense the definition
  // sees it through. An offset the kernel cannot hold is approximated by a B-spline surface
  // within 1e-5 (toolkit units) over the definition's span (else the callback's span); when
  // there is no finite span, no surface is made and the failure is reported. The base is used
  // in place of the offset only for a distance of no more than 1e-8.
  void doCallback(const Gk_OffsetSurface3Def& def, bool forward) override;
  // A profile swept along a direction; the profile curve stays in the session (the surface
  // uses it).
  void doCallback(const Gk_SweptSurface3Def& def, bool forward) override;
  // A profile spun about an axis (the kernel's u turns, its v runs along the profile). A spun
  // surface the kernel refuses is retried by spinning the profile between its first two
  // crossings with the axis; the profile curves made on the way are deleted.
  void doCallback(const Gk_SpunSurface3Def& def, bool forward) override;
  void doCallback(const Gk_Torus3Def& def, bool forward) override;
  void doCallback(const Gk_Cone3Def& def, bool forward) override;
  // A sphere. An ellipsoid whose axes are not three orthogonal axes of one length has no kernel
  // sphere: it is reported and no surface is made.
  void doCallback(const Gk_Ellipsoid3Def& def, bool forward) override;
  void doCallback(const Gk_Plane3Def& def, bool forward) override;
  // A B-spline net, made in its own parameters, with its repairs: merged coincident control
  // points, degenerate boundaries collapsed into poles, G1 breaks smoothed or split. Here the
  // sense is set, not toggled: true when forward equals the flag as the traversal left it.
  void doCallback(const Gk_BSSurface3Def& def, bool forward) override;

  // Whether the B-spline repair collapses degenerate boundaries into poles: a build constant,
  // on ("/XGeneric/DoDoublePoleSetting" only chooses its second try). No option or operation of
  // the connector changes PoleSetting; tests switch it to see the stage's effect.
  static constexpr bool kPoleSettingWhenBuilt = true;
  static bool PoleSetting;
  // The kernel finds a G1 break in u or in v.
  static bool HasG1Discontinuity(int surface);
  // A surface whose interior knots of full multiplicity are each split in two (the net stays);
  // the given surface when the split one is still broken or not fault-free.
  int MakeG1ByKnotSplit(int surface);

  // ---- B-spline surfaces: the net becomes the kernel's vertex array and knot vectors.
  // The kernel surface of the net, its control points moved by the morph; 0 when none was made.
  // A surface closed and smooth across a seam is made periodic there.
  static int CreateSplineSurface(const ZILKBSplineNetDef3D& net, const ZILKMorph3D& morph);
  // The same through the kernel's record of distinct knots with multiplicities.
  static int CreateSplineSurfaceWithMults(const ZILKBSplineNetDef3D& net, const ZILKMorph3D& morph);
  // CreateSplineSurface of a copy of the net whose coincident control points (within
  // 1.3e-8 / scale factor) are merged.
  static int FixCoincidentPolesAndCreate(const ZILKBSplineNetDef3D& net, const ZILKMorph3D& morph);
  // Makes the surface periodic in each direction where it is closed and smooth across the seam;
  // the tag may be replaced by the new surface. The kernel result of the last call made (0 when
  // "/XGeneric/AbsolutelyNoHealing" is on and nothing was done).
  static ZILKMILResult SetPeriodicIfClosed(int& surface);
  // The kernel's geometry check finds no fault (false for tag 0).
  static bool CheckSurface(int surface);
  // Positions and normals agree across the u (v) seam at three stations.
  static bool IsClosedInU(int surface);
  static bool IsClosedInV(int surface);

  // The coincident-point tolerance of FixCoincidentPolesAndCreate in the morph's units.
  static double CoincidentPoleTolerance(const ZILKMorph3D& morph);

 private:
  // Toggles the sense when the definition's parameters run against the traversed surface's.
  void ApplySenseRule(bool forward);
  // For a kernel surface that turns round its axis against the definition (kernel u = 2 pi - u of
  // the definition, kernel v = vScale times the definition's v): its normal is the definition's
  // turned round, so the sense toggles, and the map takes kernel parameters to the definition's
  // first.
  void FollowMirroredTurn(double vScale);
  // Toggles the sense and composes the map from kernel parameters to the definition's first.
  void FollowMirror(const Gk_BiLinMap& kernelToDefinition);
  // Composes the map from kernel parameters to the definition's first, toggling the sense when
  // that map turns the parameter plane over.
  void FollowMap(const Gk_BiLinMap& kernelToDefinition);
  // The pole setting of the B-spline callback on its net: where it works, `poled` gets the net
  // with its poles set (left alone otherwise). True when the poles did not cure the surface and
  // an exact cylinder took its place: the net no longer describes the surface, so no G1 repair
  // follows.
  bool SetPoles(const ZILKBSplineNetDef3D& net, ZILKBSplineNetDef3D& poled);
  // Offers the surface to the cylinder recognition; a cylinder found takes its place (the
  // B-spline is deleted) and the sense turns when the cylinder's normal runs against the net's.
  bool ReplaceByCylinder();

  int surface_ = 0;
  double smoothingMove_ = 0.0;
};
