// Conversion between the toolkit net and the homogeneous arrays (see gk_netbridge.h).
#include "detail/gk_netbridge.h"

namespace gk_detail {

// The weight goes last, so q fills one 4-double block of HNet::cw and can be the address that
// HNet::at returns.
void Homogeneous(const ZILKWeightPoint3D& p, double* q) {
  const ZILKPoint3D h = p.GetWeightedCoords();
  q[0] = h.x();
  q[1] = h.y();
  q[2] = h.z();
  q[3] = p.GetWeight();
}

bool ToHNet(const ZILKBSplineNetDef3D& def, HNet& out) {
  if (!def.isValid()) return false;
  HNet n;
  n.uDegree = def.uDegree();
  n.vDegree = def.vDegree();
  n.nu = def.uSize();
  n.nv = def.vSize();
  // HNet needs repeated knots written out, nu + uDegree + 1 of them in u, because uLow, uHigh and
  // the span search index them by degree and pole number.
  n.uKnots = def.uKnots().knotList(true);
  n.vKnots = def.vKnots().knotList(true);
  n.cw.resize(4 * static_cast<std::size_t>(n.nu) * n.nv);
  for (int i = 0; i < n.nu; ++i)
    for (int j = 0; j < n.nv; ++j) Homogeneous(def.controlPoint(i, j), n.at(i, j));
  out = std::move(n);
  return true;
}

// Repeated knots collapse to a value and a count: degree 2 with 0, 0, 0, 1, 2, 2, 2 gives values
// 0, 1, 2 and multiplicities 3, 1, 3.
Gk_Partition PartitionOf(int degree, const std::vector<double>& expanded, double fuzz) {
  std::vector<double> values;
  std::vector<int> mults;
  DistinctKnots(expanded, values, mults);
  return Gk_Partition(degree, values.data(), static_cast<int>(values.size()), mults.data(),
                      static_cast<int>(mults.size()), false, fuzz);
}

ZILKBSplineNetDef3D FromHNet(const HNet& net, const ZILKBSplineNetDef3D& like) {
  ZILKPolygonNetWeight3D poles(net.nu, net.nv);
  for (int i = 0; i < net.nu; ++i) {
    for (int j = 0; j < net.nv; ++j) {
      const double* q = net.at(i, j);
      // The false flag marks q as already multiplied by its weight; the conic builders pass true
      // with plain Cartesian points.
      poles.at(i, j) = ZILKWeightPoint3D(ZILKPoint3D(q[0], q[1], q[2]), q[3], false);
    }
  }
  return ZILKBSplineNetDef3D(PartitionOf(net.uDegree, net.uKnots, like.uKnots().fuzz()),
                             PartitionOf(net.vDegree, net.vKnots, like.vKnots().fuzz()), poles,
                             like.isUPeriodic(), like.isVPeriodic(), like.uPole(), like.vPole(),
                             like.hasClampedEnds());
}

}  // namespace gk_detail
