// The surface importer's B-spline kind: the source's NURBS net, made and repaired by the surface
// translator's B-spline maker (coincident control points, poles, a cylinder for a pole that will
// not heal, G1 breaks), so that a net is the same kernel surface by either road.
#include "dravo/zilk_geometry_exporter.h"
#include "geom/ps_surfacetranslator.h"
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

ZILKBSplineNetDef3D Net(const NurbsData& d) {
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
