// Surfaces made again from their B-spline nets with exact poles or G1 joints.
#include "geom/ps_surfrecreateutil.h"

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "geom/ps_basesurface.h"
#include "geom/ps_surfacetag.h"
#include "geom/ps_surfacetranslator.h"
#include "gk/gk_bsplnetdiscutil.h"
#include "gk/gk_def.h"
#include "gk/gk_domain.h"
#include "gk/gk_span.h"
#include "gk/zilkbsplinenetdef3d.h"
#include "gk/zilkmorph3d.h"
#include "zilkmil/zilkmil_geometry.h"

namespace {
// How far a boundary's control points may lie from their centre to be taken as a pole, and the
// largest turn at a joint that is smoothed.
constexpr double kNetTolerance = 1.0e-4;
}  // namespace

Ps_SurfRecreateUtil::Ps_SurfRecreateUtil(Ps_SurfaceTag* surface, bool poles, bool makeG1)
    : surface_(surface), poles_(poles), makeG1_(makeG1) {
  if (surface_ == nullptr || (!poles_ && !makeG1_)) return;
  ZILKMILSpan s{};
  if (PS_KERNEL_CALL(ZILKMILSurfaceGetSpan, surface_->GetTag(), &s) != zilkmil::kResultOk) return;
  const Gk_Span span(Gk_Domain(s.u_low, s.u_high, Gk_Def::FuzzKnot),
                     Gk_Domain(s.v_low, s.v_high, Gk_Def::FuzzKnot));
  const Ps_BaseSurfaceHandle adapter(new Ps_BaseSurface(surface_, span));
  ZILKBSplineNetDef3D net = adapter->bspline(span);
  if (net.isEmpty()) return;
  if (makeG1_) {
    Gk_BSplNetDiscUtil smoother(net, kNetTolerance);
    smoother.makeG1();
  }
  // The net is asked for its poles in both directions; a net with none is made again all the
  // same (its boundaries are then exactly as they were).
  net.setPoles(true, kNetTolerance);
  newSurface_ = Ps_SurfaceTranslator::CreateSplineSurface(net, ZILKMorph3D());
  made_ = newSurface_ != 0;
}
