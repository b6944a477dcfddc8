// The healer's vertex tolerance repairs: a tolerance raised to the gap between a vertex and the
// geometry that meets there, lowered back towards what its edges need, or chosen for a face fault
// by the vertex nearest it.
#include <cmath>
#include <vector>

#include "ProtectedInterfaces/ps_checkoptions.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "gk/gk_optiondoc.h"
#include "tplgy/healing/shared/ps_healer_tolerance_detail.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// A vertex closer than this to everything that meets there needs no tolerance.
constexpr double kOnGeometry = 1e-8;
// Each refused raise tries three times the tolerance, five tries at most.
constexpr double kRaiseStep = 3.0;
constexpr int kRaiseTries = 5;
// Each lowering try that leaves a vertex off its curve tries ten times the tolerance.
constexpr double kReduceStep = 10.0;
// The nearest-vertex search of a face fault starts from this distance.
constexpr double kFarAway = 1000.0;

// Sets the vertex's tolerance to `tolerance`, three times larger after each refusal while below
// the ceiling; the result of the last set. A refusal is what the retry is for: none is reported,
// the caller judges the last.
ZILKMILResult RaiseVertexTolerance(int vertex, double tolerance, double ceiling) {
  ZILKMILResult result = zilkmil::kResultFailure;
  for (int attempt = 0; attempt < kRaiseTries; ++attempt) {
    result = PS_KERNEL_CALL_EXPECTING(ZILKMILVertexSetTolerance, vertex, tolerance);
    if (result == zilkmil::kResultOk) break;
    tolerance *= kRaiseStep;
    if (!(tolerance < ceiling)) break;
  }
  return result;
}

// The tolerance of a vertex raised to its gap as FixVertexTolerance raises it.
ZILKMILResult RaiseVertexToGap(int vertex, const ps_healertolerance::VertexGap& gap,
                               double ceiling) {
  if (gap.gap < kOnGeometry) return zilkmil::kResultOk;
  if (!(ceiling > gap.gap)) return gap.result;
  return RaiseVertexTolerance(vertex, gap.gap, ceiling);
}

}  // namespace

ZILKMILResult Ps_Healer::FixVertexTolerance(int vertex) {
  ps_healertolerance::VertexGap gap;
  gap.result = ps_healertolerance::LargestGapAtVertex(vertex, false, gap.gap);
  return RaiseVertexToGap(vertex, gap, MaxVertexTolerance);
}

ZILKMILResult Ps_Healer::FixVertexTolerances(const int* vertices, int count, ZILKMILResult last) {
  // Every gap is measured before any tolerance is set: a vertex's tolerance is all a set
  // changes, and no gap reads one, so each gap is the one the vertex's own turn would find.
  const std::vector<ps_healertolerance::VertexGap> gaps =
      ps_healertolerance::LargestGapsAtVertices(vertices, count);
  for (int i = 0; i < count; ++i)
    last = RaiseVertexToGap(vertices[i], gaps[static_cast<size_t>(i)], MaxVertexTolerance);
  return last;
}

ZILKMILResult Ps_Healer::ReduceVertexTolerance(int vertex) {
  double present = 0.0;
  ZILKMILResult result = PS_KERNEL_CALL(ZILKMILVertexGetTolerance, vertex, &present);
  double tolerance = 0.0;
  result = ps_healertolerance::LargestGapAtVertex(vertex, true, tolerance);
  if (!(tolerance > 0.0)) tolerance = present;

  ps_healertolerance::OrientedEdges edges;
  Ps_RollbackBracket step;
  step.Run([&] {
    result = edges.Read(vertex);
    while (tolerance < present) {
      Ps_Rollback::GetErrorStatus() = false;
      // A refused tolerance is tried larger: no surprise.
      result = PS_KERNEL_CALL_EXPECTING(ZILKMILVertexSetTolerance, vertex, tolerance);
      if (result == zilkmil::kResultOk) {
        // A tolerance that leaves a vertex off its curve is undone by the milestone, unless a
        // later try finds one that does not.
        if (!ps_healertolerance::EdgesShowVertexOffCurve(edges)) break;
        Ps_Rollback::GetErrorStatus() = true;
      }
      tolerance *= kReduceStep;
    }
  });
  step.Close();
  return result;
}

ZILKMILResult Ps_Healer::FixFaceVertexTolerance(const ZILKMILCheckError& fault) {
  const Gk_Option* option =
      Gk_OptionDoc::fetchOption(ZILKOptionName::XGeneric_Import_Repair_FixSelfIntersectingFaces);
  if (option != nullptr && !Ps_OptionIsOn(option)) return zilkmil::kResultFailure;

  Ps_KernelArray<int> vertices;
  ZILKMILResult result =
      PS_KERNEL_CALL(ZILKMILFaceGetVertices, fault.entity, vertices.count(), vertices.out());
  int nearest = 0;
  double distance = kFarAway;
  for (int i = 0; i < vertices.Count(); ++i) {
    ZILKMILVector position;
    if (!ps_healertolerance::VertexPosition(vertices[i], position)) continue;
    const double d = Distance(position, fault.position);
    if (d < distance) {
      distance = d;
      nearest = vertices[i];
    }
  }
  if (nearest == 0) return result;
  if (distance < kOnGeometry)
    return ReduceVertexTolerance(nearest) != zilkmil::kResultOk ? zilkmil::kResultFailure
                                                                : zilkmil::kResultOk;
  if (!(MaxVertexTolerance > distance)) return result;
  return RaiseVertexTolerance(nearest, distance, MaxVertexTolerance);
}

double Ps_Healer::Distance(const ZILKMILVector& a, const ZILKMILVector& b) {
  const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}
