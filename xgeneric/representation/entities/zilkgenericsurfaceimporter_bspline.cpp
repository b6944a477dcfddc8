// The surface importer's B-spline kind: the source's NURBS net, made and repaired by the surface
// translator's B-spline maker (coincident control points, poles, a cylinder for a pole that will
// not heal, G1 breaks), so that a net is the same kernel surface by either road.
#include <cstddef>
#include <vector>

#include "dravo/zilk_geometry_exporter.h"
#include "geom/ps_surfacetranslator.h"
#include "gk/gk_bsplnetutil.h"
#include "gk/gk_def.h"
#include "gk/gk_partition.h"
#include "gk/zilkbsplinenetdef3d.h"
#include "gk/zilkpolygon.h"
#include "gk/zilkweightpoint3d.h"
#include "representation/entities/zilkgenericsurfaceimporter.h"
#include "representation/entities/zilkgenericsurfaceimporter_data.h"

using zilk_surface_import::MadeResult;

namespace {

// The source's NURBS arrays, given back to the exporter when the net has been read.
struct NurbsData {
  int uDegree = 0, vDegree = 0, rows = 0, perRow = 0;
  double* points = nullptr;
  double* weights = nullptr;
  int uCount = 0, vCount = 0;
  double* uKnots = nullptr;
  double* vKnots = nullptr;
  int* uMults = nullptr;
  int* vMults = nullptr;
  int uClosure = 0, vClosure = 0;

  bool Usable() const {
    return rows > 0 && perRow > 0 && points != nullptr && uCount > 0 && vCount > 0 &&
           uKnots != nullptr && vKnots != nullptr && uMults != nullptr && vMults != nullptr;
  }
};

// A periodic direction handed out folded, as some systems hand out a periodic net: each row (or
// column) of control points once, the knots of one period, the multiplicities but the last
// summing to the row (column) count.
bool Folded(int closure, int count, const int* mults, int points) {
  if (closure != ZILKGeometryExporter::ZILKClosurePeriodic || count < 2) return false;
  int sum = 0;
  for (int i = 0; i + 1 < count; ++i) sum += mults[i];
  return sum == points;
}

// The net of folded data, unrolled as the kernel layout's reading unrolls the kernel's own
// periodic form, then cut to its one period clamped (exact): the closed net the same surface has
// over the period, whose seam the face's boundary meets at both ends of the range, as it does on
// the source's periodic surface. An empty net when the data make none.
ZILKBSplineNetDef3D Unrolled(const NurbsData& d) {
  ZILKBSplineNetKernelLayout layout;
  layout.uDegree = d.uDegree;
  layout.vDegree = d.vDegree;
  layout.uVertexCount = d.rows;
  layout.vVertexCount = d.perRow;
  layout.vertexDim = 4;
  layout.rational = d.weights != nullptr;
  for (int k = 0; k < d.rows * d.perRow; ++k) {
    const double w = d.weights != nullptr ? d.weights[k] : 1.0;
    for (int c = 0; c < 3; ++c) layout.vertices.push_back(d.points[3 * k + c] * w);
    layout.vertices.push_back(w);
  }
  layout.uKnots.assign(d.uKnots, d.uKnots + d.uCount);
  layout.vKnots.assign(d.vKnots, d.vKnots + d.vCount);
  layout.uMults.assign(d.uMults, d.uMults + d.uCount);
  layout.vMults.assign(d.vMults, d.vMults + d.vCount);
  layout.uPeriodic = d.uClosure == ZILKGeometryExporter::ZILKClosurePeriodic;
  layout.vPeriodic = d.vClosure == ZILKGeometryExporter::ZILKClosurePeriodic;
  ZILKBSplineNetDef3D net;
  if (ZILKBSplineNetDef3D::FromKernelLayout(layout, net).IsFailure() || !net.isValid())
    return ZILKBSplineNetDef3D();
  ZILKBSplineNetDef3D clamped;
  if (Gk_BSplNetUtil::subset(net, net.span(), clamped).IsFailure()) return ZILKBSplineNetDef3D();
  return clamped;
}

ZILKBSplineNetDef3D Net(const NurbsData& d) {
  if (Folded(d.uClosure, d.uCount, d.uMults, d.rows) ||
      Folded(d.vClosure, d.vCount, d.vMults, d.perRow)) {
    return Unrolled(d);
  }
  ZILKPolygonNetWeight3D poles(d.rows, d.perRow);
  for (int i = 0; i < d.rows; ++i) {
    for (int j = 0; j < d.perRow; ++j) {
      const int k = i * d.perRow + j;
      const double* p = d.points + 3 * k;
      poles.at(i, j) = ZILKWeightPoint3D(ZILKPoint3D(p[0], p[1], p[2]),
                                         d.weights != nullptr ? d.weights[k] : 1.0, true);
    }
  }
  const Gk_Partition u(d.uDegree, d.uKnots, d.uCount, d.uMults, d.uCount, false, Gk_Def::FuzzKnot);
  const Gk_Partition v(d.vDegree, d.vKnots, d.vCount, d.vMults, d.vCount, false, Gk_Def::FuzzKnot);
  return ZILKBSplineNetDef3D(u, v, poles, d.uClosure == ZILKGeometryExporter::ZILKClosurePeriodic,
                             d.vClosure == ZILKGeometryExporter::ZILKClosurePeriodic);
}

}  // namespace

bool ZILKGenericSurfaceImporter::HasG1Discontinuity(int surface) {
  return Ps_SurfaceTranslator::HasG1Discontinuity(surface);
}

int ZILKGenericSurfaceImporter::MakeG1ByKnotPerturbation(int surface) {
  Ps_SurfaceTranslator translator{ZILKMorph3D()};
  return translator.MakeG1ByKnotSplit(surface);
}

ZILPResult ZILKGenericSurfaceImporter::ImportBSpline(const ZILKIdentifier& surface, Made& made) {
  NurbsData d;
  const ZILPResult read = exporter_->GetNurbsSurfaceData(
      surface, d.uDegree, d.vDegree, d.rows, d.perRow, d.points, d.weights, d.uCount, d.uKnots,
      d.uMults, d.vCount, d.vKnots, d.vMults, d.uClosure, d.vClosure);
  ZILKBSplineNetDef3D net;
  if (read.IsSuccess() && d.Usable()) net = Net(d);
  if (read.IsSuccess()) {
    const ZILPResult released = exporter_->DeleteNurbsSurfaceData(d.points, d.weights, d.uKnots,
                                                                  d.uMults, d.vKnots, d.vMults);
    // The arrays are the exporter's to free (a refusal leaves them with it); the net is a copy.
    static_cast<void>(released);
  }
  // The net keeps the data's parameters: the kernel surface's map to them is the identity. The
  // translator reports a net it cannot make.
  Ps_SurfaceTranslator translator(morph_);
  translator.doCallback(net, true);
  made.tag = translator.GetSurface();
  made.smoothingMove = translator.GetSmoothingMove();
  made.kernelToData = Gk_BiLinMap();
  // A pole that would not heal may have put a cylinder in the net's place, its normal turned
  // against the net's.
  made.normalFollowsMap = translator.getSense();
  return MadeResult(made.tag);
}
