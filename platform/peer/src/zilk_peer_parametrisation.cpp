// ZILKPeerParametrisation: the affine maps between native, data and peer parameters.
#include "zilkpeer/zilk_peer_parametrisation.h"

#include <algorithm>
#include <cmath>

namespace {

// Builds scale-and-shift maps for curves and two-row maps for surfaces, then chains, inverts and
// applies them. The methods named after a geometry give its data-to-peer map; CurveNativeToPeer
// and SurfaceNativeToPeer put the native-to-data map before it. The result then moves intervals,
// boxes, points or B-spline knots. No state is kept between calls. A map may reverse a direction
// or swap the two, and the Move methods restore ascending order where that matters.
constexpr double kPi = 3.14159265358979323846;

double Length3(const double* d) {
  return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

bool AllFinite(const double* values, int n) {
  for (int i = 0; i < n; ++i) {
    if (!std::isfinite(values[i])) return false;
  }
  return true;
}

}  // namespace

// This map runs first, next second: {2, 1} then {3, 4} gives {6, 7}, and 1 goes to 3 and on to 13
// either way.
ZILKPeerMap1 ZILKPeerMap1::Then(const ZILKPeerMap1& next) const {
  return {next.scale * scale, next.scale * shift + next.shift};
}

// Solves for the input: {2, 6} gives {0.5, -3}. A map that cannot be inverted leaves inverse
// untouched.
bool ZILKPeerMap1::Inverse(ZILKPeerMap1& inverse) const {
  if (scale == 0.0 || !std::isfinite(scale) || !std::isfinite(shift)) return false;
  inverse = {1.0 / scale, -shift / scale};
  return true;
}

void ZILKPeerMap2::Apply(double u, double v, double& uOut, double& vOut) const {
  const double a = c[0] * u + c[1] * v + c[2];
  const double b = c[3] * u + c[4] * v + c[5];
  uOut = a;
  vOut = b;
}

// The order matters as in the one-parameter case. This map's offsets go through next's linear part
// before next's own are added.
ZILKPeerMap2 ZILKPeerMap2::Then(const ZILKPeerMap2& next) const {
  const double* n = next.c;
  ZILKPeerMap2 r;
  r.c[0] = n[0] * c[0] + n[1] * c[3];
  r.c[1] = n[0] * c[1] + n[1] * c[4];
  r.c[2] = n[0] * c[2] + n[1] * c[5] + n[2];
  r.c[3] = n[3] * c[0] + n[4] * c[3];
  r.c[4] = n[3] * c[1] + n[4] * c[4];
  r.c[5] = n[3] * c[2] + n[4] * c[5] + n[5];
  return r;
}

bool ZILKPeerMap2::Inverse(ZILKPeerMap2& inverse) const {
  const double det = Determinant();
  if (det == 0.0 || !std::isfinite(det) || !AllFinite(c, 6)) return false;
  ZILKPeerMap2 r;
  r.c[0] = c[4] / det;
  r.c[1] = -c[1] / det;
  r.c[3] = -c[3] / det;
  r.c[4] = c[0] / det;
  // The offsets use the inverted linear part, so they have to come after the four lines above.
  r.c[2] = -(r.c[0] * c[2] + r.c[1] * c[5]);
  r.c[5] = -(r.c[3] * c[2] + r.c[4] * c[5]);
  // A tiny determinant can overflow the divisions; such an inverse is refused too.
  if (!AllFinite(r.c, 6)) return false;
  inverse = r;
  return true;
}

// True when each output depends on one input at most, straight or swapped. Under other maps a box
// comes out slanted, and MoveBox gives only the box around it.
bool ZILKPeerMap2::KeepsBoxes() const {
  return (c[1] == 0.0 && c[3] == 0.0) || (c[0] == 0.0 && c[4] == 0.0);
}

// The data parameter counts lengths of direction, the peer's counts distance: along (3, 4, 0), 2
// becomes 10.
ZILKPeerMap1 ZILKPeerParametrisation::Line(const double* direction) {
  return {Length3(direction), 0.0};
}

// With the second radius larger, pi / 2, the end of the longer axis, becomes 0.
ZILKPeerMap1 ZILKPeerParametrisation::Ellipse(double radius1, double radius2) {
  // Open CASCADE keeps the major radius along the frame's first direction: with the second
  // radius the larger, the frame turns a quarter and the parameter with it.
  if (radius2 > radius1) return {1.0, -0.5 * kPi};
  return {};
}

ZILKPeerMap2 ZILKPeerParametrisation::Cone(double semiAngle) {
  // b runs along the axis; the peer's V along the slant line.
  ZILKPeerMap2 m;
  // A height b on the axis is b / cos(semiAngle) on the slant: at 60 degrees, 1 becomes 2.
  m.c[4] = 1.0 / std::cos(semiAngle);
  return m;
}

ZILKPeerMap2 ZILKPeerParametrisation::Torus(int toroidalType) {
  ZILKPeerMap2 m;
  if (toroidalType == 3) {
    // (R - r cos b) about the axis and r sin b along it: the torus's own circle at pi - b.
    m.c[4] = -1.0;
    m.c[5] = kPi;
  }
  return m;
}

// Swaps the parameters: the angle, second in the data, comes first for the peer. With profile {2,
// 1}, (3, 0.5) becomes (0.5, 7).
ZILKPeerMap2 ZILKPeerParametrisation::Revolved(const ZILKPeerMap1& profile) {
  ZILKPeerMap2 m;
  m.c[0] = 0.0;
  m.c[1] = 1.0;
  m.c[2] = 0.0;
  m.c[3] = profile.scale;
  m.c[4] = 0.0;
  m.c[5] = profile.shift;
  return m;
}

ZILKPeerMap2 ZILKPeerParametrisation::Extruded(const double* direction,
                                               const ZILKPeerMap1& profile) {
  ZILKPeerMap2 m;
  m.c[0] = profile.scale;
  m.c[2] = profile.shift;
  m.c[4] = Length3(direction);
  return m;
}

// The distance is measured along the base's normal, so its sign turns where the peer's normal runs
// the other way.
double ZILKPeerParametrisation::OffsetDistance(double distance, bool baseForward,
                                               const ZILKPeerMap2& baseDataToPeer) {
  return PeerNormalAgrees(baseForward, baseDataToPeer) ? distance : -distance;
}

ZILKPeerMap2 ZILKPeerParametrisation::SurfaceNativeToData(const double* coefficients) {
  ZILKPeerMap2 m;
  std::copy(coefficients, coefficients + 6, m.c);
  return m;
}

ZILKPeerMap1 ZILKPeerParametrisation::CurveNativeToPeer(double scale, double shift,
                                                        const ZILKPeerMap1& dataToPeer) {
  return CurveNativeToData(scale, shift).Then(dataToPeer);
}

ZILKPeerMap2 ZILKPeerParametrisation::SurfaceNativeToPeer(const double* coefficients,
                                                          const ZILKPeerMap2& dataToPeer) {
  return SurfaceNativeToData(coefficients).Then(dataToPeer);
}

ZILKPeerInterval ZILKPeerParametrisation::MoveInterval(const ZILKPeerMap1& map, double low,
                                                       double high) {
  const double a = map.Apply(low);
  const double b = map.Apply(high);
  // A negative scale swaps the ends: {-1, 0} takes 2 and 5 to -2 and -5, returned as -5 to -2.
  return {std::min(a, b), std::max(a, b)};
}

void ZILKPeerParametrisation::MoveBox(const ZILKPeerMap2& map, const double* u, const double* v,
                                      double* uOut, double* vOut) {
  double lowU = 0.0, highU = 0.0, lowV = 0.0, highV = 0.0;
  for (int i = 0; i < 4; ++i) {
    double a = 0.0, b = 0.0;
    // The low bit of i picks the u end, the high bit the v end, so four steps visit four corners.
    map.Apply(u[i & 1], v[i >> 1], a, b);
    // The first corner sets the bounds; starting from the zeros would stretch a box from 2 to 3
    // down to 0.
    lowU = i == 0 ? a : std::min(lowU, a);
    highU = i == 0 ? a : std::max(highU, a);
    lowV = i == 0 ? b : std::min(lowV, b);
    highV = i == 0 ? b : std::max(highV, b);
  }
  uOut[0] = lowU;
  uOut[1] = highU;
  vOut[0] = lowV;
  vOut[1] = highV;
}

void ZILKPeerParametrisation::MovePoints(const ZILKPeerMap2& map, double* points,
                                         int numberOfPoints) {
  for (int i = 0; i < numberOfPoints; ++i) {
    double* p = points + 2 * i;
    map.Apply(p[0], p[1], p[0], p[1]);
  }
}

// Moves the knots in place and, for a reversing map, turns the whole curve round so that knots
// ascend again. Bad arguments are refused before anything is written.
bool ZILKPeerParametrisation::MoveBSplineParameter(const ZILKPeerMap1& map, int numberOfKnots,
                                                   double* knots, int* multiplicities,
                                                   int numberOfPoints, int dimension,
                                                   double* points, double* weights) {
  if (map.scale == 0.0 || !std::isfinite(map.scale) || !std::isfinite(map.shift)) return false;
  if (numberOfKnots < 0 || numberOfPoints < 0 || dimension < 0) return false;
  for (int i = 0; i < numberOfKnots; ++i) knots[i] = map.Apply(knots[i]);
  // A forward map leaves poles, weights and multiplicities as they are.
  if (!map.Reverses()) return true;
  std::reverse(knots, knots + numberOfKnots);
  if (multiplicities) std::reverse(multiplicities, multiplicities + numberOfKnots);
  if (weights) std::reverse(weights, weights + numberOfPoints);
  if (points && dimension > 0) {
    // Whole poles change places, so the coordinates inside each keep their order; an odd middle
    // pole stays.
    for (int i = 0, j = numberOfPoints - 1; i < j; ++i, --j) {
      std::swap_ranges(points + i * dimension, points + (i + 1) * dimension,
                       points + j * dimension);
    }
  }
  return true;
}
