// The fold repair of the stage-1 healer: a face on a B-spline surface whose control net doubles
// back on itself (a pole pulled past its neighbour folds the surface over the face's edges) gets
// a copy of its surface with that pole put back between its neighbours.
#include <cmath>
#include <vector>

#include "ProtectedInterfaces/ps_checkoptions.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "tplgy/healing/stage1/ps_healer_dispatch_face_detail.h"
#include "tplgy/healing/stage1/ps_healer_pipeline_detail.h"
#include "tplgy/healing/stage1/ps_healer_surfrepair_detail.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_topology.h"

namespace ps_healerdispatch {
namespace {

// The net doubles back at a pole when the control polygon turns back there by more than this
// (the cosine of the angle between the polygon's legs before and after the pole).
constexpr double kFoldCosine = -0.5;

// A pole of the net that the polygon doubles back at, and the step to the neighbours it is put
// back between (along u: the next row, along v: the next point of the row), in doubles.
struct FoldedPole {
  int index;
  int step;
};

double Leg(const double* from, const double* to, int dimension, double (&leg)[3]) {
  const double wf = dimension == 4 && from[3] != 0.0 ? from[3] : 1.0;
  const double wt = dimension == 4 && to[3] != 0.0 ? to[3] : 1.0;
  double length = 0.0;
  for (int k = 0; k < 3; ++k) {
    leg[k] = to[k] / wt - from[k] / wf;
    length += leg[k] * leg[k];
  }
  return std::sqrt(length);
}

// The net's inner poles where the polygon doubles back, each with the neighbours to try.
std::vector<FoldedPole> FoldedPoles(const ZILKMILBSplSrfDef& def) {
  std::vector<FoldedPole> poles;
  const int dim = def.vertex_dim;
  if (dim != 3 && dim != 4) return poles;
  const int nu = def.n_u_vertices, nv = def.n_v_vertices;
  const auto at = [&](int i, int j) { return (i * nv + j) * dim; };
  const auto folds = [&](int index, int step) {
    double before[3], after[3];
    const double a = Leg(def.vertex + index - step, def.vertex + index, dim, before);
    const double b = Leg(def.vertex + index, def.vertex + index + step, dim, after);
    if (a <= 0.0 || b <= 0.0) return false;
    const double dot = before[0] * after[0] + before[1] * after[1] + before[2] * after[2];
    return dot / (a * b) < kFoldCosine;
  };
  // A pole is put back between its neighbours across the fold first (where the net runs on
  // smoothly), then between those along it.
  const int uStep = nv * dim, vStep = dim;
  for (int i = 0; i < nu; ++i) {
    for (int j = 0; j < nv; ++j) {
      const bool uInner = i > 0 && i + 1 < nu, vInner = j > 0 && j + 1 < nv;
      const bool uFold = uInner && folds(at(i, j), uStep);
      const bool vFold = vInner && folds(at(i, j), vStep);
      if (uFold && vInner) poles.push_back({at(i, j), vStep});
      if (vFold && uInner) poles.push_back({at(i, j), uStep});
      if (uFold) poles.push_back({at(i, j), uStep});
      if (vFold) poles.push_back({at(i, j), vStep});
    }
  }
  return poles;
}

// The face's faults under the full face check; -1 when the check fails.
int FaceFaults(int face) {
  Ps_KernelFaults faults;
  if (ps_healerpipeline::CheckFace(face, Ps_FaceCheckOptions().Limit(100), faults) !=
      zilkmil::kResultOk)
    return -1;
  return faults.Count();
}

// A copy of the surface with the pole midway between its neighbours put on the face. Undone
// unless the face then checks with fewer faults than `before`; true when it stood.
bool TryPoleBack(int face, ZILKMILLogical sense, const ZILKMILBSplSrfDef& def,
                 const FoldedPole& pole, int before) {
  const int count = def.n_u_vertices * def.n_v_vertices * def.vertex_dim;
  std::vector<double> vertices(def.vertex, def.vertex + count);
  for (int k = 0; k < def.vertex_dim; ++k)
    vertices[pole.index + k] =
        (def.vertex[pole.index - pole.step + k] + def.vertex[pole.index + pole.step + k]) / 2.0;
  ZILKMILBSplSrfDef unfolded = def;
  unfolded.vertex = vertices.data();
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    int surface = 0;
    if (PS_KERNEL_CALL(ZILKMILCreateBSplSurface, &unfolded, &surface) != zilkmil::kResultOk ||
        surface == 0 ||
        PS_KERNEL_CALL(ZILKMILFacesAttachSurfaces, 1, &face, &surface, &sense) !=
            zilkmil::kResultOk) {
      Ps_Rollback::GetErrorStatus() = true;
      return;
    }
    const int after = FaceFaults(face);
    Ps_Rollback::GetErrorStatus() = after < 0 || after >= before;
  });
  const bool stood = !bracket.Failed();
  bracket.Close();
  return stood;
}

}  // namespace

bool UnfoldFacePatch(int face) {
  // Without a milestone to go back to, a surface that did not help could not be taken back.
  if (!Ps_Rollback::IsEnabled()) return false;
  int surface = 0;
  ZILKMILLogical sense = 1;
  if (PS_KERNEL_CALL(ZILKMILFaceGetOrientedSurface, face, &surface, &sense) != zilkmil::kResultOk ||
      surface == 0 || Ps_ClassOf(surface) != zilkmil::kClassBSplineSurface)
    return false;
  ps_healersurface::SurfaceRecord record;
  if (!record.Read(surface)) return false;
  const std::vector<FoldedPole> poles = FoldedPoles(record.Def());
  if (poles.empty()) return false;
  const int before = FaceFaults(face);
  if (before <= 0) return false;
  for (const FoldedPole& pole : poles) {
    if (!TryPoleBack(face, sense, record.Def(), pole, before)) continue;
    DeleteSurfaceIfUnused(surface);
    return true;
  }
  return false;
}

int UnfoldFoldedPatches(const Ps_KernelFaults& faults) {
  std::vector<int> faces = ps_healerpipeline::FaultEntities(faults, zilkmil::kFaultBadLoops);
  for (const int edge : ps_healerpipeline::FaultEntities(faults, zilkmil::kFaultEdgeOffPCurves))
    for (const int face : Ps_EdgeFaces(edge)) faces.push_back(face);
  int stood = 0;
  std::vector<int> tried;
  for (const int face : faces) {
    bool seen = false;
    for (const int done : tried) seen |= done == face;
    if (seen) continue;
    tried.push_back(face);
    stood += UnfoldFacePatch(face) ? 1 : 0;
  }
  return stood;
}

}  // namespace ps_healerdispatch
