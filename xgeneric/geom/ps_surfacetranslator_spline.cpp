// B-spline surfaces into kernel surfaces: the net as the kernel's vertex array and knots, merged
// coincident control points, and periodic closure.
#include <cmath>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "geom/ps_surfacetranslator.h"
#include "gk/gk_errmgr.h"
#include "gk/zilkbsplineutil.h"
#include "util/ps_optiondoc.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_memory.h"

namespace {

// Coincident control points of a net are merged within this distance in the created surface's
// units.
constexpr double kCoincidentPoleTolerance = 1.3e-8;
// Positions and unit normals across a seam that agree within this are one.
constexpr double kSeamTolerance = 1.0e-8;

bool HealingSwitchedOff() {
  bool on = false;
  if (Ps_OptionDoc::AbsolutelyNoHealing != nullptr)
    // An option that cannot be read counts as off.
    (void)Ps_OptionDoc::AbsolutelyNoHealing->GetValue(on);
  return on;
}

// Owner of a surface record the kernel filled.
class KernelSurfaceRecord {
 public:
  KernelSurfaceRecord() = default;
  KernelSurfaceRecord(const KernelSurfaceRecord&) = delete;
  KernelSurfaceRecord& operator=(const KernelSurfaceRecord&) = delete;
  ~KernelSurfaceRecord() { PS_KERNEL_CALL_QUIET(ZILKMILBSplSrfMemoryFree, record_); }
  ZILKMILBSplSrfDef* out() { return &record_; }
  ZILKMILBSplSrfDef& get() { return record_; }

 private:
  ZILKMILBSplSrfDef record_;
};

// The expanded knot vector of a partition (every knot repeated by its multiplicity).
std::vector<double> Expanded(const Gk_Partition& knots) {
  return knots.knotList(true);
}

bool Near(const ZILKMILVector& a, const ZILKMILVector& b) {
  const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz) <= kSeamTolerance;
}

// Whether positions and normals at the two ends of one direction agree at its two ends and its
// middle of the other direction.
bool SeamAgrees(int surface, bool acrossU) {
  if (surface == 0) return false;
  ZILKMILSpan span;
  if (ZILKMILSurfaceGetSpan(surface, &span) != zilkmil::kResultOk) return false;
  const double lowOther = acrossU ? span.v_low : span.u_low;
  const double highOther = acrossU ? span.v_high : span.u_high;
  const double stations[3] = {lowOther, 0.5 * (lowOther + highOther), highOther};
  for (double station : stations) {
    ZILKMILUVPoint ends[2];
    if (acrossU) {
      ends[0] = ZILKMILUVPoint{span.u_low, station};
      ends[1] = ZILKMILUVPoint{span.u_high, station};
    } else {
      ends[0] = ZILKMILUVPoint{station, span.v_low};
      ends[1] = ZILKMILUVPoint{station, span.v_high};
    }
    ZILKMILVector position[2];
    ZILKMILVector normal[2];
    for (int k = 0; k < 2; ++k) {
      PS_KERNEL_CALL_DROPPED(ZILKMILEvaluateSurface, surface, ends[k], 0, 0, 0, &position[k]);
      ZILKMILVector d1, d2;
      double k1 = 0.0, k2 = 0.0;
      PS_KERNEL_CALL_DROPPED(ZILKMILSurfaceEvalCurvature, surface, ends[k], &normal[k], &d1, &d2,
                             &k1, &k2);
    }
    if (!Near(position[0], position[1]) || !Near(normal[0], normal[1])) return false;
  }
  return true;
}

}  // namespace

double Ps_SurfaceTranslator::CoincidentPoleTolerance(const ZILKMorph3D& morph) {
  return kCoincidentPoleTolerance / morph.scaleFactor();
}

int Ps_SurfaceTranslator::CreateSplineSurface(const ZILKBSplineNetDef3D& net,
                                              const ZILKMorph3D& morph) {
  if (net.isEmpty()) return 0;
  int surface = 0;
  ZILKMILResult made = zilkmil::kResultOk;
  {
    // The kernel's vertex layout (weighted coordinates and weight, v fastest) comes from the
    // net's one conversion, moved by the morph on the way; the knots go as full vectors. They
    // go before the periodic check below reads the surface back (on a terrain, megabytes each).
    const ZILKBSplineNetKernelLayout layout = net.ToKernelLayout(morph);
    const std::vector<double> uKnots = Expanded(net.uKnots());
    const std::vector<double> vKnots = Expanded(net.vKnots());
    const int nu = layout.uVertexCount;
    const int nv = layout.vVertexCount;
    if (static_cast<int>(uKnots.size()) != nu + layout.uDegree + 1 ||
        static_cast<int>(vKnots.size()) != nv + layout.vDegree + 1 ||
        static_cast<int>(layout.vertices.size()) != 4 * nu * nv) {
      // The kernel would read the arrays by these counts: a net whose knots do not fit its
      // control points is not handed over.
      return 0;
    }
    // A periodic net is held unwrapped (its last rows repeat its first ones over unclamped
    // knots), which is the same surface as a plain B-spline: it goes as one, and a net closed
    // and clamped across a smooth seam is made periodic below.
    made = ZILKMILCreateBSplSurface_2(4, layout.uDegree + 1, layout.vDegree + 1, nu, nv,
                                      layout.vertices.data(), uKnots.data(), vKnots.data(), 0, 0,
                                      &surface);
  }
  // A surface that cannot be made periodic stays as the kernel made it.
  if (surface != 0 && made == zilkmil::kResultOk) (void)SetPeriodicIfClosed(surface);
  return surface;
}

int Ps_SurfaceTranslator::CreateSplineSurfaceWithMults(const ZILKBSplineNetDef3D& net,
                                                       const ZILKMorph3D& morph) {
  if (net.isEmpty()) return 0;
  ZILKBSplineNetKernelLayout layout = net.ToKernelLayout(morph);
  ZILKMILBSplSrfDef record;
  record.u_degree = layout.uDegree;
  record.v_degree = layout.vDegree;
  record.n_u_vertices = layout.uVertexCount;
  record.n_v_vertices = layout.vVertexCount;
  record.vertex_dim = 4;
  record.is_rational = 1;
  record.vertex = layout.vertices.data();
  record.n_u_knots = static_cast<int>(layout.uKnots.size());
  record.n_v_knots = static_cast<int>(layout.vKnots.size());
  record.u_knot = layout.uKnots.data();
  record.v_knot = layout.vKnots.data();
  record.u_knot_mult = layout.uMults.data();
  record.v_knot_mult = layout.vMults.data();
  // As in CreateSplineSurface, the unwrapped periodic form goes as a plain B-spline.
  record.is_u_periodic = 0;
  record.is_v_periodic = 0;
  record.is_u_closed = net.isUPeriodic() ? 1 : 0;
  record.is_v_closed = net.isVPeriodic() ? 1 : 0;
  int surface = 0;
  const ZILKMILResult made = ZILKMILCreateBSplSurface(&record, &surface);
  // A surface that cannot be made periodic stays as the kernel made it.
  if (surface != 0 && made == zilkmil::kResultOk) (void)SetPeriodicIfClosed(surface);
  return surface;
}

int Ps_SurfaceTranslator::FixCoincidentPolesAndCreate(const ZILKBSplineNetDef3D& net,
                                                      const ZILKMorph3D& morph) {
  const ZILKBSplineNetDef3D merged =
      Gk_SplineUtil::correctSrfCoincidentVertices(net.Copy(), CoincidentPoleTolerance(morph));
  return CreateSplineSurface(merged, morph);
}

bool Ps_SurfaceTranslator::IsClosedInU(int surface) {
  return SeamAgrees(surface, true);
}

bool Ps_SurfaceTranslator::IsClosedInV(int surface) {
  return SeamAgrees(surface, false);
}

bool Ps_SurfaceTranslator::CheckSurface(int surface) {
  if (surface == 0) return false;
  ZILKMILGeomCheckOpt options;
  options.max_faults = 5;
  options.level = 2;
  Ps_KernelArray<ZILKMILCheckError> faults;
  PS_KERNEL_CALL_DROPPED(ZILKMILGeometryCheck, surface, &options, faults.count(), faults.out());
  return faults.Count() == 0;
}

ZILKMILResult Ps_SurfaceTranslator::SetPeriodicIfClosed(int& surface) {
  if (HealingSwitchedOff()) return zilkmil::kResultOk;
  KernelSurfaceRecord record;
  ZILKMILResult result = ZILKMILGetBSplineSurface(surface, record.out());
  ZILKMILBSplSrfDef& def = record.get();
  if (result != zilkmil::kResultOk) return result;
  int remade = 0;
  bool tried = false;
  if (def.is_u_closed == 1) {
    if (def.is_v_closed == 1) {
      if (!(def.is_u_periodic == 1 && def.is_v_periodic == 1)) {
        if (IsClosedInU(surface)) def.is_u_periodic = 1;
        if (IsClosedInV(surface)) def.is_v_periodic = 1;
        result = ZILKMILCreateBSplSurface(&def, &remade);
        tried = true;
      }
    } else if (def.is_u_periodic == 0 && IsClosedInU(surface)) {
      def.is_u_periodic = 1;
      result = ZILKMILCreateBSplSurface(&def, &remade);
      tried = true;
    }
  } else if (def.is_v_closed == 1 && def.is_v_periodic == 0 && IsClosedInV(surface)) {
    def.is_v_periodic = 1;
    result = ZILKMILCreateBSplSurface(&def, &remade);
    tried = true;
  }
  if (!tried || remade == 0) return result;
  if (result == zilkmil::kResultOk && (!CheckSurface(surface) || CheckSurface(remade))) {
    const int old = surface;
    result = ZILKMILDeleteEntity(1, &old);
    surface = remade;
  } else {
    // The old surface stays the result: the new one is nobody's and goes.
    PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &remade);
  }
  return result;
}
