// Gk_BSplNetUtil: subsets, reversal, reparametrisation, joins, knot removal and coincident
// control points of B-spline nets. Every operation works in u on the homogeneous net; v work
// transposes the net first.
#include "gk/gk_bsplnetutil.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>

#include "detail/gk_bsplinemath.h"
#include "detail/gk_netbridge.h"

using gk_detail::BlockCurve;
using gk_detail::HNet;

namespace {

// Runs op on the u curve of the net (or of its transpose, for v) and writes the result back.
template <class Op>
bool InDirection(HNet& net, bool inU, Op op) {
  // The result goes back into net only after op has succeeded, so a refused operation leaves the
  // net as it was. The v degree, v knots and nv are taken from work, so op may change the u knots
  // and the number of u rows but not the size of a row.
  HNet work = inU ? net : gk_detail::Transpose(net);
  BlockCurve c = gk_detail::NetAsUCurve(work);
  if (!op(c)) return false;
  HNet done;
  gk_detail::UCurveToNet(c, work.vDegree, work.vKnots, work.nv, done);
  net = inU ? done : gk_detail::Transpose(done);
  return true;
}

ZILKBSplineNetDef3D Rebuilt(const HNet& n, const ZILKBSplineNetDef3D& like, bool periodicU,
                            bool periodicV) {
  // FromHNet takes its other settings from like. Both pole kinds go back to unknown because the
  // edits that end here may have cut off or moved the end row that formed a pole.
  ZILKBSplineNetDef3D out = gk_detail::FromHNet(n, like);
  out.setPeriodic(periodicU, periodicV);
  out.setUPole(ZILKBSplineNetDef3D::kPoleUnknown);
  out.setVPole(ZILKBSplineNetDef3D::kPoleUnknown);
  return out;
}

}  // namespace

// The u cut runs first and the v cut works on its result. Both act on the local net n, and out is
// assigned at the end, so a failed cut leaves out untouched. The piece is marked as not periodic
// in both directions, even when span covers the whole net.
ZILPResult Gk_BSplNetUtil::subset(const ZILKBSplineNetDef3D& net, const Gk_Span& span,
                                  ZILKBSplineNetDef3D& out) {
  HNet n;
  if (!gk_detail::ToHNet(net, n)) return zilk_result::kInvalidValue;
  const double fuzz = Gk_Def::FuzzKnot;
  auto cut = [&](bool inU, const Gk_Domain& d) {
    return InDirection(n, inU, [&](BlockCurve& c) {
      BlockCurve piece;
      if (!gk_detail::SubsetCurve(c, d.low(), d.high(), fuzz, piece)) return false;
      c = piece;
      return true;
    });
  };
  if (!cut(true, span.uDomain()) || !cut(false, span.vDomain())) return zilk_result::kInvalidValue;
  out = Rebuilt(n, net, false, false);
  return zilk_result::kSuccess;
}

ZILPResult Gk_BSplNetUtil::reverse(ZILKBSplineNetDef3D& net, bool inU) {
  HNet n;
  if (!gk_detail::ToHNet(net, n)) return zilk_result::kInvalidValue;
  // The pole kinds are read here because they have to be set by hand on the rebuilt net: the
  // reversed direction gets its ends swapped, the other keeps its kind.
  const int uPole = net.uPole(), vPole = net.vPole();
  (void)InDirection(n, inU, [](BlockCurve& c) {
    gk_detail::ReverseCurve(c);
    return true;
  });
  // The pole kinds of the reversed direction swap their ends.
  auto swapEnds = [](int kind) {
    if (kind == ZILKBSplineNetDef3D::kLowPole)
      return static_cast<int>(ZILKBSplineNetDef3D::kHighPole);
    if (kind == ZILKBSplineNetDef3D::kHighPole)
      return static_cast<int>(ZILKBSplineNetDef3D::kLowPole);
    // A kind that is neither the low nor the high pole has no end to swap and passes through.
    return kind;
  };
  ZILKBSplineNetDef3D out = gk_detail::FromHNet(n, net);
  out.setUPole(inU ? swapEnds(uPole) : uPole);
  out.setVPole(inU ? vPole : swapEnds(vPole));
  net = out;
  return zilk_result::kSuccess;
}

ZILPResult Gk_BSplNetUtil::reparametrise(ZILKBSplineNetDef3D& net, const Gk_Span& span) {
  HNet n;
  if (!gk_detail::ToHNet(net, n)) return zilk_result::kInvalidValue;
  const Gk_Domain& u = span.uDomain();
  const Gk_Domain& v = span.vDomain();
  // The comparisons are negated so that a bound that is not a number is refused too. The test
  // covers both directions before either is changed, so a bad v range cannot leave u already
  // mapped.
  if (!(u.low() < u.high()) || !(v.low() < v.high()) || !u.isFinite() || !v.isFinite())
    return zilk_result::kInvalidValue;
  (void)InDirection(n, true, [&](BlockCurve& c) {
    gk_detail::ReparametriseCurve(c, u.low(), u.high());
    return true;
  });
  (void)InDirection(n, false, [&](BlockCurve& c) {
    gk_detail::ReparametriseCurve(c, v.low(), v.high());
    return true;
  });
  net = gk_detail::FromHNet(n, net);
  return zilk_result::kSuccess;
}

namespace {

// Gives both nets the same knots in v (their u curves' point blocks are v rows), after mapping
// b's v range onto a's. Both must have the same v degree.
void UnifyV(HNet& a, HNet& b) {
  (void)InDirection(b, false, [&](BlockCurve& c) {
    // The ranges have to agree before the knots are compared, since the comparison below is by
    // value.
    gk_detail::ReparametriseCurve(c, a.vLow(), a.vHigh());
    return true;
  });
  auto interior = [](const HNet& n) {
    // This slice leaves out the first vDegree + 1 and the last vDegree + 1 knots. It gives the
    // interior knots because merge has clamped both nets in v beforehand.
    return std::vector<double>(n.vKnots.begin() + n.vDegree + 1, n.vKnots.begin() + n.nv);
  };
  // Both lists are copied before any insertion, so each net receives what the other had at the
  // start. With ka = {0.3, 0.5} and kb = {0.5, 0.5, 0.7}, a gains 0.5 and 0.7, b gains 0.3, and
  // both end with {0.3, 0.5, 0.5, 0.7}.
  const std::vector<double> ka = interior(a), kb = interior(b);
  auto insertMissing = [](HNet& n, const std::vector<double>& own,
                          const std::vector<double>& other) {
    // Multiset difference other - own, inserted one copy at a time.
    std::vector<double> missing;
    std::set_difference(other.begin(), other.end(), own.begin(), own.end(),
                        std::back_inserter(missing));
    (void)InDirection(n, false, [&](BlockCurve& c) {
      for (double t : missing) gk_detail::InsertKnot(c, t, 1);
      return true;
    });
  };
  insertMissing(a, ka, kb);
  insertMissing(b, kb, ka);
}

}  // namespace

ZILPResult Gk_BSplNetUtil::merge(const ZILKBSplineNetDef3D& first,
                                 const ZILKBSplineNetDef3D& second, bool inU, double tol,
                                 ZILKBSplineNetDef3D& out) {
  HNet a, b;
  if (!gk_detail::ToHNet(first, a) || !gk_detail::ToHNet(second, b))
    return zilk_result::kInvalidValue;
  // From here on the join is in u; for a join in v both nets are transposed now and the result is
  // transposed back at the end.
  if (!inU) {
    a = gk_detail::Transpose(a);
    b = gk_detail::Transpose(b);
  }
  if (a.uDegree != b.uDegree || a.vDegree != b.vDegree) return zilk_result::kNotImplemented;
  // Clamp both in the joining direction (an exact subset over the whole range).
  auto clamp = [](HNet& n, bool inDir) {
    return InDirection(n, inDir, [](BlockCurve& c) {
      BlockCurve whole;
      if (!gk_detail::SubsetCurve(c, c.knots[c.degree], c.knots[c.count()], 0.0, whole))
        return false;
      c = whole;
      return true;
    });
  };
  // Clamping in u puts the first and last rows on the surface edges, which lets them be compared
  // as joint rows. Clamping in v is what UnifyV needs to pick out the interior knots.
  if (!clamp(a, true) || !clamp(b, true) || !clamp(a, false) || !clamp(b, false))
    return zilk_result::kInvalidValue;
  UnifyV(a, b);
  if (a.nv != b.nv) return zilk_result::kInvalidValue;
  const int p = a.uDegree, nv = a.nv;
  // The joint rows: Cartesian positions within tol, weights in one ratio.
  const double ratio = a.at(a.nu - 1, 0)[3] / b.at(0, 0)[3];
  for (int j = 0; j < nv; ++j) {
    const double* pa = a.at(a.nu - 1, j);
    const double* pb = b.at(0, j);
    const double d = std::sqrt(std::pow(pa[0] / pa[3] - pb[0] / pb[3], 2) +
                               std::pow(pa[1] / pa[3] - pb[1] / pb[3], 2) +
                               std::pow(pa[2] / pa[3] - pb[2] / pb[3], 2));
    if (!(d <= tol)) return zilk_result::kInvalidValue;
    // One factor for all of b can match the weights of the joint only if each pair has the same
    // ratio. End weights 1, 2 against 2, 4 give 0.5 twice and pass; 1, 2 against 2, 2 give 0.5 and
    // 1 and are refused.
    if (std::fabs(pa[3] / pb[3] - ratio) > 1e-12 * ratio) return zilk_result::kNotImplemented;
  }
  // Scaling b's homogeneous points by one factor keeps its surface.
  for (double& x : b.cw) x *= ratio;
  HNet m;
  m.uDegree = p;
  m.vDegree = a.vDegree;
  m.nv = nv;
  m.vKnots = a.vKnots;
  // The joint row belongs to both nets and is stored once.
  m.nu = a.nu + b.nu - 1;
  const double shift = a.uHigh() - b.uLow();
  // Dropping a's last knot and b's first p + 1 knots leaves the joint with multiplicity p. For p =
  // 1, {0, 0, 1, 1} joined to a like net gives {0, 0, 1, 2, 2}, which fits 2 + 2 - 1 = 3 rows.
  m.uKnots.assign(a.uKnots.begin(), a.uKnots.end() - 1);
  for (std::size_t k = p + 1; k < b.uKnots.size(); ++k) m.uKnots.push_back(b.uKnots[k] + shift);
  m.cw.assign(a.cw.begin(), a.cw.end());
  m.cw.insert(m.cw.end(), b.cw.begin() + 4 * nv, b.cw.end());
  for (int j = 0; j < nv; ++j) {
    double* q = m.at(a.nu - 1, j);
    const double* pb = b.at(0, j);
    const double w = q[3];
    // The two edge points are averaged in Cartesian space and multiplied by a's weight again, so
    // the gap is shared equally and the weight of the joint stays as it was.
    for (int c = 0; c < 3; ++c) q[c] = 0.5 * (q[c] / w + pb[c] / pb[3]) * w;
  }
  if (!m.valid()) return zilk_result::kInvalidValue;
  if (!inU) m = gk_detail::Transpose(m);
  out = Rebuilt(m, first, false, false);
  return zilk_result::kSuccess;
}

ZILPResult Gk_BSplNetUtil::removeKnots(ZILKBSplineNetDef3D& net, double tol, int* removed) {
  if (removed != nullptr) *removed = 0;
  HNet n;
  if (!gk_detail::ToHNet(net, n)) return zilk_result::kInvalidValue;
  if (!(tol >= 0.0)) return zilk_result::kInvalidValue;
  // A homogeneous change below tol * wmin / (1 + max |P|) keeps the Cartesian surface within tol.
  double wmin = HUGE_VAL, pmax = 0.0;
  for (std::size_t k = 0; k < n.cw.size(); k += 4) {
    const double w = n.cw[k + 3];
    wmin = std::min(wmin, w);
    pmax = std::max(
        pmax,
        std::sqrt(n.cw[k] * n.cw[k] + n.cw[k + 1] * n.cw[k + 1] + n.cw[k + 2] * n.cw[k + 2]) / w);
  }
  const bool rational = net.isRational();
  // For tol = 0.001, a smallest weight of 0.5 and a farthest point at distance 9 from the origin,
  // the bound is 0.001 * 0.5 / 10 = 0.00005. A net that is not rational uses tol directly.
  const double htol = rational ? tol * wmin / (1.0 + pmax) : tol;
  int total = 0;
  auto sweep = [&](bool inU) {
    (void)InDirection(n, inU, [&](BlockCurve& c) {
      // The knot values are collected first because RemoveKnot changes c.knots while the loop
      // runs.
      std::vector<double> distinct;
      for (int k = c.degree + 1; k < c.count(); ++k)
        if (distinct.empty() || distinct.back() != c.knots[k]) distinct.push_back(c.knots[k]);
      for (double t : distinct) {
        // A curve of this degree needs at least degree + 1 rows, so nothing more can go.
        if (c.count() <= c.degree + 1) break;
        total += gk_detail::RemoveKnot(c, t, c.degree + 1, htol, gk_detail::RowsWithin);
      }
      return true;
    });
  };
  // A periodic direction is left alone. The v sweep works on the net already thinned in u.
  if (!net.isUPeriodic()) sweep(true);
  if (!net.isVPeriodic()) sweep(false);
  if (total > 0) net = Rebuilt(n, net, net.isUPeriodic(), net.isVPeriodic());
  if (removed != nullptr) *removed = total;
  return zilk_result::kSuccess;
}

// Poles are moved and not deleted: the grid keeps its size and its knots, and each group of close
// neighbours is drawn together at its mean point.
ZILPResult Gk_BSplNetUtil::mergeCoincidentPoles(ZILKBSplineNetDef3D& net, double tol, int* merged,
                                                double* maxMove) {
  if (merged != nullptr) *merged = 0;
  if (maxMove != nullptr) *maxMove = 0.0;
  if (net.isEmpty() || !(tol >= 0.0)) return zilk_result::kInvalidValue;
  const int nu = net.uSize(), nv = net.vSize();
  // Groups of neighbours within tol (union-find over the grid).
  std::vector<int> parent(static_cast<std::size_t>(nu) * nv);
  std::iota(parent.begin(), parent.end(), 0);
  // Finds the representative of a group and shortens the path on the way, so that later lookups
  // are quick.
  auto find = [&](int x) {
    while (parent[x] != x) x = parent[x] = parent[parent[x]];
    return x;
  };
  auto id = [&](int i, int j) { return i * nv + j; };
  auto link = [&](int i0, int j0, int i1, int j1) {
    if (net.controlPoint(i0, j0).GetCoords().IsWithinTolerance(net.controlPoint(i1, j1).GetCoords(),
                                                               tol))
      parent[find(id(i0, j0))] = find(id(i1, j1));
  };
  // Looking only at the next row and the next column visits each neighbouring pair once. Groups
  // grow through chains: points at 0, 0.9, 1.8 and 2.7 with tol 1 form one group with mean 1.35,
  // so the end points move by more than tol, which maxMove reports.
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j) {
      if (i + 1 < nu) link(i, j, i + 1, j);
      if (j + 1 < nv) link(i, j, i, j + 1);
    }
  // Each group has four numbers at its representative: the sums of x, y and z and the number of
  // points. They are complete before the first point moves, so the means come from the original
  // positions.
  std::vector<double> sum(4 * parent.size(), 0.0);
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j) {
      const ZILKPoint3D c = net.controlPoint(i, j).GetCoords();
      double* s = &sum[4 * static_cast<std::size_t>(find(id(i, j)))];
      s[0] += c.x();
      s[1] += c.y();
      s[2] += c.z();
      s[3] += 1.0;
    }
  int moved = 0;
  double worst = 0.0;
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j) {
      const double* s = &sum[4 * static_cast<std::size_t>(find(id(i, j)))];
      if (s[3] < 2.0) continue;
      const ZILKPoint3D mean(s[0] / s[3], s[1] / s[3], s[2] / s[3]);
      ZILKWeightPoint3D& p = net.controlPoint(i, j);
      const double d = p.GetCoords().Distance(mean);
      // Points that already lie on their mean are not counted, so merged is the number of points
      // moved, not of groups.
      if (d > 0.0) {
        p.SetCoords(mean);
        ++moved;
        worst = std::max(worst, d);
      }
    }
  if (merged != nullptr) *merged = moved;
  if (maxMove != nullptr) *maxMove = worst;
  return zilk_result::kSuccess;
}
