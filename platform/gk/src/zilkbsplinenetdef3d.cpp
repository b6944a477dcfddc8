// ZILKBSplineNetDef3D: evaluation, poles, boxes and the kernel layout conversion.
#include "gk/zilkbsplinenetdef3d.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "detail/gk_bsplinemath.h"
#include "detail/gk_netbridge.h"
#include "gk/gk_errmgr.h"

namespace {

// Evaluates, checks, boxes and converts a B-spline surface held as two knot partitions and a net
// of weighted points. The anonymous helpers expand a partition to its flat knot list or reason
// about the counts of a periodic direction. eval reads just the control points of one span, while
// GetBoundingBox goes through a full homogeneous net and cuts it down. KernelLayout writes the net
// as stored, and FromKernelLayout rebuilds a definition, unrolling a wrapped periodic direction on
// the way.
bool Clamped(const Gk_Partition& k) {
  const int p = k.degree();
  // A cubic needs multiplicity 4 or more at both ends. The knot count is tested first, so an empty
  // partition never has its first or last knot looked up.
  return k.numKnots() >= 2 && k.multiplicity(0) >= p + 1 &&
         k.multiplicity(k.numKnots() - 1) >= p + 1;
}

// The expanded knot vector of a partition, on the stack for the usual sizes.
class FlatKnots {
 public:
  // Two passes: the first sums the multiplicities to choose the buffer, the second writes each
  // knot that many times. A negative multiplicity counts as zero in both passes, so the sum and
  // the values written agree. A total of 64 stays in local_ and 65 goes to heap_.
  explicit FlatKnots(const Gk_Partition& k) {
    const int n = k.numKnots();
    for (int i = 0; i < n; ++i) size_ += std::max(0, k.multiplicity(i));
    if (size_ > kLocal) {
      heap_.resize(static_cast<std::size_t>(size_));
      data_ = heap_.data();
    }
    double* at = data_;
    for (int i = 0; i < n; ++i) at = std::fill_n(at, std::max(0, k.multiplicity(i)), k.knot(i));
  }
  // data_ may point at this object's own local_, so a member-by-member copy would go on reading
  // the source's buffer.
  FlatKnots(const FlatKnots&) = delete;
  FlatKnots& operator=(const FlatKnots&) = delete;

  int size() const { return size_; }
  const double* data() const { return data_; }
  double operator[](int i) const { return data_[i]; }

 private:
  static constexpr int kLocal = 64;
  double local_[kLocal];
  std::vector<double> heap_;
  double* data_ = local_;
  int size_ = 0;
};

Gk_Domain RangeOf(const Gk_Partition& k, int count) {
  const std::vector<double> e = k.knotList(true);
  const int p = k.degree();
  // The list must hold count + p + 1 knots before e[p] and e[count] are read. With degree 3, 4
  // control points and knots 0,0,0,0,1,1,1,1 the size is 8 and the range runs from e[3] = 0 to
  // e[4] = 1. Any other size gives a default domain.
  if (count < 1 || static_cast<int>(e.size()) != count + p + 1) return Gk_Domain();
  Gk_Domain d(e[p], e[count], k.fuzz());
  d.setEndCondition(Gk_Domain::kBothEnds);
  return d;
}

// A periodic direction in the kernel's wrapped form: every control point once and the knots of
// one period, the multiplicities but the last summing to the vertex count (the last knot is the
// first one a period on, with a multiplicity of at most the degree).
bool IsWrappedPeriodic(int degree, int count, const std::vector<int>& mults) {
  if (mults.size() < 2 || degree < 1) return false;
  long sum = 0;
  for (int m : mults) sum += m;
  // A fully written net is not mistaken for a wrapped one: its multiplicities sum to count +
  // degree + 1, so the first test could hold only with a last multiplicity of degree + 1, which
  // the second refuses. The limit on the first multiplicity keeps `before` in UnrolledKnots from
  // going negative.
  return sum - mults.back() == count && mults.back() <= degree && mults.front() <= degree + 1;
}

// The unrolled knot vector of a wrapped periodic direction: the knots of one period continued by
// the period on both sides, count + 2 degree + 1 values placed so that the first knot's block
// ends at index degree (the range starts there and the first control point comes first).
std::vector<double> UnrolledKnots(int degree, int count, const std::vector<double>& knots,
                                  const std::vector<int>& mults) {
  // Callers test IsWrappedPeriodic first, so this list has count entries and can be indexed by any
  // remainder modulo count.
  std::vector<double> period;
  for (size_t i = 0; i + 1 < knots.size(); ++i)
    period.insert(period.end(), static_cast<size_t>(mults[i]), knots[i]);
  const double length = knots.back() - knots.front();
  const int before = degree - mults.front() + 1;
  std::vector<double> flat;
  // Degree 2, count 3 and simple knots 0,1,2,3 give period 0,1,2, length 3 and before = 2. Then i
  // runs from -2 to 5 and the result is -2,-1,0,1,2,3,4,5: eight knots for the five unrolled
  // control points, with the first knot, 0, at index 2.
  for (int i = -before; i < count + 2 * degree + 1 - before; ++i) {
    // C++ remainders take the sign of the dividend, hence the added count. For i = -2 and count 3,
    // q is 1 and turns is -1. Since i - q is an exact multiple of count, the division below has
    // nothing to round.
    const int q = ((i % count) + count) % count;
    const int turns = (i - q) / count;
    flat.push_back(period[static_cast<size_t>(q)] + turns * length);
  }
  return flat;
}

}  // namespace

ZILKBSplineNetDef3D::ZILKBSplineNetDef3D(const Gk_Partition& uKnots, const Gk_Partition& vKnots,
                                         const ZILKPolygonNetWeight3D& net, bool uPeriodic,
                                         bool vPeriodic, int uPole, int vPole, bool clampedEnds)
    : uKnots_(uKnots),
      vKnots_(vKnots),
      net_(net),
      uPeriodic_(uPeriodic),
      vPeriodic_(vPeriodic),
      uPole_(uPole),
      vPole_(vPole),
      clampedEnds_(clampedEnds) {}

bool ZILKBSplineNetDef3D::isUClamped() const {
  return Clamped(uKnots_);
}
bool ZILKBSplineNetDef3D::isVClamped() const {
  return Clamped(vKnots_);
}

bool ZILKBSplineNetDef3D::isValid() const {
  if (isEmpty()) return false;
  // Row lengths are compared before any at(i, j), because the loops below take vSize() as the
  // length of every row.
  for (int i = 0; i < uSize(); ++i)
    if (net_[i].size() != vSize()) return false;
  gk_detail::HNet n;
  n.uDegree = uDegree();
  n.vDegree = vDegree();
  n.nu = uSize();
  n.nv = vSize();
  n.uKnots = uKnots_.knotList(true);
  n.vKnots = vKnots_.knotList(true);
  // Only the weights are copied into this net. The coordinates keep the filler 1.0, since their
  // finiteness is tested directly in the loop, and n.valid() gives the final verdict.
  n.cw.assign(4 * static_cast<std::size_t>(n.nu) * n.nv, 1.0);
  for (int i = 0; i < n.nu; ++i) {
    for (int j = 0; j < n.nv; ++j) {
      const ZILKWeightPoint3D& p = net_.at(i, j);
      const ZILKPoint3D h = p.GetWeightedCoords();
      if (!std::isfinite(h.x()) || !std::isfinite(h.y()) || !std::isfinite(h.z())) return false;
      n.at(i, j)[3] = p.GetWeight();
    }
  }
  return n.valid();
}

// The comparison is with 1, not between weights, so a net whose weights are all 2 counts as
// rational.
bool ZILKBSplineNetDef3D::isRational(double tol) const {
  for (int i = 0; i < uSize(); ++i)
    for (int j = 0; j < vSize(); ++j)
      if (std::fabs(net_.at(i, j).GetWeight() - 1.0) > tol) return true;
  return false;
}

Gk_Domain ZILKBSplineNetDef3D::uDomain() const {
  return RangeOf(uKnots_, uSize());
}
Gk_Domain ZILKBSplineNetDef3D::vDomain() const {
  return RangeOf(vKnots_, vSize());
}

ZILKPoint3D ZILKBSplineNetDef3D::eval(const ZILKPoint2D& uv, ZILKMatrixOfZILKPoint3D* ders) const {
  // Only the (p + 1) x (q + 1) control points of the span at (u, v) are read, with the knots
  // around it: a patch net that evaluates like the whole net there.
  const int pu = uDegree(), pv = vDegree(), nu = uSize(), nv = vSize();
  const FlatKnots uk(uKnots_), vk(vKnots_);
  // The order of the tests matters: the sizes are confirmed before uk[nu] and vk[nv] are read. The
  // last two tests demand a range of positive length, which WrapPeriodic is given as its period.
  bool ok = pu >= 1 && pv >= 1 && nu >= pu + 1 && nv >= pv + 1 && uk.size() == nu + pu + 1 &&
            vk.size() == nv + pv + 1 && uk[nu] > uk[pu] && vk[nv] > vk[pv];
  // The patch's points: on the stack up to bicubic spans.
  double patchLocal[4 * 16];
  std::vector<double> patchHeap;
  gk_detail::NetView patch{pu, pv, pu + 1, pv + 1, nullptr, nullptr, patchLocal};
  double u = uv.x(), v = uv.y();
  if (ok) {
    if (uPeriodic_) u = gk_detail::WrapPeriodic(u, uk[pu], uk[nu]);
    if (vPeriodic_) v = gk_detail::WrapPeriodic(v, vk[pv], vk[nv]);
    const int su = gk_detail::FindSpan(nu, pu, u, uk.data());
    const int sv = gk_detail::FindSpan(nv, pv, v, vk.data());
    // Shifting the knot pointer by su - pu makes the wanted span number pu of the patch, matching
    // its pu + 1 control points. The patch borrows these arrays, so uk and vk must outlive the
    // EvaluateNet call.
    patch.uKnots = uk.data() + (su - pu);
    patch.vKnots = vk.data() + (sv - pv);
    double* cw = patchLocal;
    // A bicubic patch has 4 x 4 = 16 points and just fits. A larger one needs patch.cw redirected
    // as well, or EvaluateNet would read the unfilled stack array.
    if ((pu + 1) * (pv + 1) > 16) {
      patchHeap.resize(4 * static_cast<std::size_t>(pu + 1) * (pv + 1));
      cw = patchHeap.data();
      patch.cw = cw;
    }
    // Both loops stop at the first bad row length, weight or coordinate. Points outside this span
    // are not looked at, so a defect elsewhere in the net does not show here.
    for (int r = 0; r <= pu && ok; ++r) {
      if (net_[su - pu + r].size() != nv) ok = false;
      for (int c = 0; c <= pv && ok; ++c) {
        double* q = cw + 4 * (static_cast<std::size_t>(r) * (pv + 1) + c);
        gk_detail::Homogeneous(net_.at(su - pu + r, sv - pv + c), q);
        ok = q[3] > 0.0 && std::isfinite(q[3]) && std::isfinite(q[0]) && std::isfinite(q[1]) &&
             std::isfinite(q[2]);
      }
    }
  }
  // On failure the derivative entries are zeroed too, so the caller does not read stale values
  // beside the returned origin.
  if (!ok) {
    Gk_ErrMgr::doAssert("B-spline net is not valid", __FILE__, __LINE__);
    if (ders != nullptr)
      for (int i = 0; i < ders->uSize(); ++i)
        for (int j = 0; j < ders->vSize(); ++j) (*ders)(i, j) = ZILKPoint3D();
    return ZILKPoint3D();
  }
  // EvaluateNet fills a square table, so the larger side of ders sets the order, and a null or
  // empty ders still asks for the position. A 3 x 2 request gives order 3 and 27 doubles; up to
  // order 4 the 48 doubles of outLocal suffice.
  const int order = ders == nullptr ? 1 : std::max({1, ders->uSize(), ders->vSize()});
  double outLocal[3 * 16];
  std::vector<double> outHeap;
  double* out = outLocal;
  if (order > 4) {
    outHeap.resize(3 * static_cast<std::size_t>(order) * order);
    out = outHeap.data();
  }
  gk_detail::EvaluateNet(patch, u, v, order, out);
  if (ders != nullptr) {
    for (int i = 0; i < ders->uSize(); ++i) {
      for (int j = 0; j < ders->vSize(); ++j) {
        // The u index varies fastest: with order 3, entry (2, 1) starts at 3 * (2 + 1 * 3) = 15.
        const double* d =
            &out[3 * (static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * order)];
        (*ders)(i, j) = ZILKPoint3D(d[0], d[1], d[2]);
      }
    }
  }
  return ZILKPoint3D(out[0], out[1], out[2]);
}

// The box encloses the control points of the trimmed net, so it can be larger than the surface
// piece itself. `box` is written only on success.
ZILPResult ZILKBSplineNetDef3D::GetBoundingBox(const Gk_Span& span, ZILKBox3D& box) const {
  gk_detail::HNet n;
  if (!gk_detail::ToHNet(*this, n)) return zilk_result::kInvalidValue;
  const double u0 = std::max(span.uDomain().low(), n.uLow());
  const double u1 = std::min(span.uDomain().high(), n.uHigh());
  const double v0 = std::max(span.vDomain().low(), n.vLow());
  const double v1 = std::min(span.vDomain().high(), n.vHigh());
  // The span has been clipped to the net's own range. Written as negations, these tests refuse NaN
  // bounds as well as empty or zero-length ones.
  if (!(u0 < u1) || !(v0 < v1)) return zilk_result::kInvalidValue;
  // Cut the net down to the span so the hull is tight, then take the hull's box.
  gk_detail::BlockCurve cu = gk_detail::NetAsUCurve(n), su;
  if (!gk_detail::SubsetCurve(cu, u0, u1, Gk_Def::FuzzKnot, su)) return zilk_result::kInvalidValue;
  gk_detail::HNet part;
  gk_detail::UCurveToNet(su, n.vDegree, n.vKnots, n.nv, part);
  // SubsetCurve cuts along one direction, so the net is treated as a curve in u whose points are
  // whole rows. Transposing the u-trimmed part lets the same routine cut v.
  gk_detail::HNet t = gk_detail::Transpose(part);
  gk_detail::BlockCurve cv = gk_detail::NetAsUCurve(t), sv;
  if (!gk_detail::SubsetCurve(cv, v0, v1, Gk_Def::FuzzKnot, sv)) return zilk_result::kInvalidValue;
  ZILKBox3D b;
  for (int i = 0; i < sv.count(); ++i) {
    const double* row = sv.point(i);
    // Each block point packs a line of homogeneous control points, four doubles apiece. Dividing
    // by the weight brings them back to space before they extend the box.
    for (int k = 0; k < sv.dim; k += 4) {
      const double w = row[k + 3];
      b.ExtendTo(ZILKPoint3D(row[k] / w, row[k + 1] / w, row[k + 2] / w));
    }
  }
  box = b;
  return zilk_result::kSuccess;
}

namespace {

// Whether the points of one boundary lie within tol of their centroid; the centroid is returned.
bool IsPoleRow(const std::vector<ZILKWeightPoint3D*>& pts, double tol, ZILKPoint3D& centre) {
  if (pts.empty()) return false;
  double x = 0, y = 0, z = 0;
  for (const ZILKWeightPoint3D* p : pts) {
    const ZILKPoint3D c = p->GetCoords();
    x += c.x();
    y += c.y();
    z += c.z();
  }
  const double n = static_cast<double>(pts.size());
  centre = ZILKPoint3D(x / n, y / n, z / n);
  // Distance is measured to the centroid, not between points: two points 2 apart pass with a
  // tolerance of 1.5, each being 1 from the centre.
  for (const ZILKWeightPoint3D* p : pts)
    if (!p->GetCoords().IsWithinTolerance(centre, tol)) return false;
  return true;
}

}  // namespace

void ZILKBSplineNetDef3D::setPoles(bool collapse, double tol) {
  if (isEmpty()) {
    uPole_ = vPole_ = kNoPole;
    return;
  }
  const int nu = uSize(), nv = vSize();
  // The helpers return pointers into net_, so collapsing a boundary moves the stored points
  // themselves.
  auto row = [&](int i) {
    std::vector<ZILKWeightPoint3D*> r;
    for (int j = 0; j < nv; ++j) r.push_back(&net_.at(i, j));
    return r;
  };
  auto column = [&](int j) {
    std::vector<ZILKWeightPoint3D*> c;
    for (int i = 0; i < nu; ++i) c.push_back(&net_.at(i, j));
    return c;
  };
  auto settle = [&](const std::vector<ZILKWeightPoint3D*>& pts, int bit, int& kind) {
    ZILKPoint3D centre;
    if (!IsPoleRow(pts, tol, centre)) return;
    kind |= bit;
    if (collapse)
      for (ZILKWeightPoint3D* p : pts) p->SetCoords(centre);
  };
  int u = kNoPole, v = kNoPole;
  // A corner point belongs to both a row and a column. With collapse set, the columns are
  // therefore tested after the rows have moved their corners, and changing the order can change
  // the result. Low and high bits are combined, so a direction can have a pole at both ends.
  settle(row(0), kLowPole, u);
  settle(row(nu - 1), kHighPole, u);
  settle(column(0), kLowPole, v);
  settle(column(nv - 1), kHighPole, v);
  uPole_ = u;
  vPole_ = v;
}

ZILKBSplineNetKernelLayout ZILKBSplineNetDef3D::ToKernelLayout() const {
  return KernelLayout(nullptr);
}

ZILKBSplineNetKernelLayout ZILKBSplineNetDef3D::ToKernelLayout(const ZILKMorph3D& morph) const {
  return KernelLayout(&morph);
}

ZILKBSplineNetKernelLayout ZILKBSplineNetDef3D::KernelLayout(const ZILKMorph3D* morph) const {
  ZILKBSplineNetKernelLayout k;
  k.uDegree = uDegree();
  k.vDegree = vDegree();
  k.uVertexCount = uSize();
  k.vVertexCount = vSize();
  // Four doubles are written per vertex even when the net is not rational; the `rational` flag
  // tells FromKernelLayout whether to use the fourth.
  k.vertexDim = 4;
  k.rational = isRational();
  k.vertices.reserve(4 * static_cast<std::size_t>(uSize()) * vSize());
  for (int i = 0; i < uSize(); ++i) {
    for (int j = 0; j < vSize(); ++j) {
      const ZILKWeightPoint3D& p = net_.at(i, j);
      // Moved, the point is the one apply would store: the morph of its coordinates, weighted.
      const ZILKPoint3D h = morph == nullptr ? p.GetWeightedCoords()
                                             : morph->applyToPoint(p.GetCoords()) * p.GetWeight();
      // Vertices go out row by row with v fastest: with 3 vertices in v, vertex (1, 2) starts at 4
      // * (1 * 3 + 2) = 20.
      k.vertices.insert(k.vertices.end(), {h.x(), h.y(), h.z(), p.GetWeight()});
    }
  }
  uKnots_.breakMultList(k.uKnots, k.uMults);
  vKnots_.breakMultList(k.vKnots, k.vMults);
  k.uPeriodic = uPeriodic_;
  k.vPeriodic = vPeriodic_;
  return k;
}

ZILPResult ZILKBSplineNetDef3D::FromKernelLayout(const ZILKBSplineNetKernelLayout& k,
                                                 ZILKBSplineNetDef3D& out) {
  if (k.vertexDim != 3 && k.vertexDim != 4) return zilk_result::kInvalidValue;
  if (k.uVertexCount < 1 || k.vVertexCount < 1) return zilk_result::kInvalidValue;
  // The counts must fit the vertex array (compared by division: no product to overflow).
  const std::size_t row = static_cast<std::size_t>(k.vVertexCount) * k.vertexDim;
  if (static_cast<std::size_t>(k.uVertexCount) > k.vertices.size() / row)
    return zilk_result::kInvalidValue;
  if (k.uKnots.size() != k.uMults.size() || k.vKnots.size() != k.vMults.size())
    return zilk_result::kInvalidValue;
  // A direction in the kernel's wrapped periodic form is unrolled: its first `degree` rows (or
  // columns) repeated at the end, its knots continued by the period.
  const bool uWrapped = k.uPeriodic && IsWrappedPeriodic(k.uDegree, k.uVertexCount, k.uMults);
  const bool vWrapped = k.vPeriodic && IsWrappedPeriodic(k.vDegree, k.vVertexCount, k.vMults);
  const int uCount = k.uVertexCount + (uWrapped ? k.uDegree : 0);
  const int vCount = k.vVertexCount + (vWrapped ? k.vDegree : 0);
  ZILKPolygonNetWeight3D net(uCount, vCount);
  for (int i = 0; i < uCount; ++i) {
    for (int j = 0; j < vCount; ++j) {
      // The remainder repeats the leading rows of a wrapped direction: count 3 and degree 2 read
      // rows 0,1,2,0,1. In an unwrapped direction the index stays below the count and is
      // unchanged.
      const std::size_t si = static_cast<std::size_t>(i % k.uVertexCount);
      const std::size_t sj = static_cast<std::size_t>(j % k.vVertexCount);
      const double* q = &k.vertices[(si * k.vVertexCount + sj) * k.vertexDim];
      const double w = (k.vertexDim == 4 && k.rational) ? q[3] : 1.0;
      net.at(i, j) = ZILKWeightPoint3D(ZILKPoint3D(q[0], q[1], q[2]), w, false);
    }
  }
  std::vector<double> uKnots = k.uKnots, vKnots = k.vKnots;
  std::vector<int> uMults = k.uMults, vMults = k.vMults;
  if (uWrapped)
    gk_detail::DistinctKnots(UnrolledKnots(k.uDegree, k.uVertexCount, k.uKnots, k.uMults), uKnots,
                             uMults);
  if (vWrapped)
    gk_detail::DistinctKnots(UnrolledKnots(k.vDegree, k.vVertexCount, k.vKnots, k.vMults), vKnots,
                             vMults);
  Gk_Partition u(k.uDegree, uKnots.data(), static_cast<int>(uKnots.size()), uMults.data(),
                 static_cast<int>(uMults.size()), true, Gk_Def::FuzzKnot);
  Gk_Partition v(k.vDegree, vKnots.data(), static_cast<int>(vKnots.size()), vMults.data(),
                 static_cast<int>(vMults.size()), true, Gk_Def::FuzzKnot);
  // `out` is replaced only here, so each earlier error return leaves it as it was. Success means
  // the array sizes agree; isValid is the separate check on the net.
  out = ZILKBSplineNetDef3D(u, v, net, k.uPeriodic, k.vPeriodic);
  return zilk_result::kSuccess;
}

void ZILKBSplineNetDef3D::apply(const ZILKMorph3D& morph) {
  for (int i = 0; i < uSize(); ++i)
    for (int j = 0; j < vSize(); ++j) {
      // The morph must see the plain coordinates, not the weighted ones. For x = 2 with weight 3,
      // a shift by 1 should give 3, or 9 weighted; shifting the weighted 6 would give 7. Knots,
      // pole flags and periodic flags stay as they are.
      ZILKWeightPoint3D& p = net_.at(i, j);
      p.SetCoords(morph.applyToPoint(p.GetCoords()));
    }
}
