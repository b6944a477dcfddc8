// The pole of a face's B-spline surface: the middle control point of the one boundary of its net
// that is collapsed to a point.
#include <cmath>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/healing/stage1/ps_healer_surfrepair_detail.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// The net of `rows` rows of `rowLength` points read along one of its rows or columns.
struct SpNetView {
  int rows;
  int rowLength;
  int dimension;
  const double* vertices;

  const double* At(int row, int point) const {
    return vertices + (static_cast<long>(row) * rowLength + point) * dimension;
  }
  // The coordinates of a control point (the weight divided out).
  ZILKMILVector Point(int row, int point) const {
    const double* v = At(row, point);
    double w = dimension == 4 ? v[3] : 1.0;
    if (w == 0.0) w = 1.0;
    return ZILKMILVector{v[0] / w, v[1] / w, v[2] / w};
  }
  // Length of the control polygon of a row (rowMajor) or a column.
  double PolygonLength(bool rowMajor, int index) const {
    const int count = rowMajor ? rowLength : rows;
    double length = 0.0;
    for (int i = 1; i < count; ++i) {
      const ZILKMILVector a = rowMajor ? Point(index, i - 1) : Point(i - 1, index);
      const ZILKMILVector b = rowMajor ? Point(index, i) : Point(i, index);
      length += std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                          (a.z - b.z) * (a.z - b.z));
    }
    return length;
  }
  bool Collapsed(bool rowMajor, int index) const {
    return PolygonLength(rowMajor, index) < ps_healersurface::kCollapsedPolygon;
  }
};

}  // namespace

namespace ps_healersurface {

bool NetPole(int rows, int rowLength, int dimension, const double* vertices, ZILKMILVector& pole) {
  if (rows < 1 || rowLength < 1 || (dimension != 3 && dimension != 4) || vertices == nullptr)
    return false;
  const SpNetView net{rows, rowLength, dimension, vertices};
  const bool firstRow = net.Collapsed(true, 0), lastRow = net.Collapsed(true, rows - 1);
  if (firstRow && lastRow) return false;
  if (firstRow || lastRow) {
    pole = net.Point(firstRow ? 0 : rows - 1, rowLength / 2);
    return true;
  }
  const bool firstColumn = net.Collapsed(false, 0);
  const bool lastColumn = net.Collapsed(false, rowLength - 1);
  if (firstColumn == lastColumn) return false;
  pole = net.Point(rows / 2, firstColumn ? 0 : rowLength - 1);
  return true;
}

}  // namespace ps_healersurface

bool Ps_Healer::FindSurfacePole(int face, ZILKMILPointDef& point) {
  int surface = 0;
  if (PS_KERNEL_CALL(ZILKMILFaceGetSurface, face, &surface) != zilkmil::kResultOk || surface == 0)
    return false;
  int surfaceClass = zilkmil::kClassNone;
  if (PS_KERNEL_CALL(ZILKMILEntityGetClass, surface, &surfaceClass) != zilkmil::kResultOk ||
      surfaceClass != zilkmil::kClassBSplineSurface)
    return false;
  ps_healersurface::SurfaceRecord record;
  if (!record.Read(surface)) return false;
  const ZILKMILBSplSrfDef& def = record.Def();
  ZILKMILVector pole{};
  if (!ps_healersurface::NetPole(def.n_u_vertices, def.n_v_vertices, def.vertex_dim, def.vertex,
                                 pole))
    return false;
  point.position = pole;
  return true;
}
