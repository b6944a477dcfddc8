// Gk_Surface3: a base surface through a parameter map and with a sense.
#include "gk/gk_surface3.h"

#include <algorithm>
#include <vector>

#include "detail/gk_bsplinemath.h"
#include "detail/gk_derfill.h"
#include "detail/gk_netbridge.h"
#include "gk/gk_bsplnetutil.h"
#include "gk/gk_geometryregistry.h"
#include "gk/gk_surfacecallback3.h"

// Places an affine parameter map and an orientation flag in front of a base surface. map_ takes
// base parameters to this surface's and inverse_ takes them back, so evaluation and span queries
// go in through inverse_, while inverted points and reported spans come out through map_. Create
// refuses an invalid base or a map without an inverse, and the other methods rely on that instead
// of checking again. An object is entered in the registry under its identifier when built and
// leaves it when destroyed.
Gk_Surface3::Gk_Surface3(const Gk_BaseSurface3Handle& base, bool sense, const Gk_BiLinMap& map)
    : base_(base),
      map_(map),
      inverse_(map.inverse()),
      sense_(sense),
      id_(Gk_NextPersistentIdentifier()) {
  gk_registry::Enter(id_, this);
}

Gk_Surface3::~Gk_Surface3() {
  gk_registry::Leave(id_, this);
}

Gk_Surface3Handle Gk_Surface3::Create(const Gk_BaseSurface3Handle& base, bool sense,
                                      const Gk_BiLinMap& map) {
  if (!base.IsValid() || !map.isInvertible()) return Gk_Surface3Handle();
  return Gk_Surface3Handle(new Gk_Surface3(base, sense, map));
}

Gk_Surface3Handle Gk_Surface3::Copy() const {
  // The base is cloned so that a later change to one surface's base does not reach the other. The
  // copy passes through the constructor and gets its own identifier.
  const Gk_BaseSurface3Handle copy = base_->clone();
  if (!copy.IsValid()) return Gk_Surface3Handle();
  return Create(copy, sense_, map_);
}

ZILKPoint3D Gk_Surface3::eval(const ZILKPoint2D& uv, ZILKMatrixOfZILKPoint3D* ders) const {
  const ZILKPoint2D st = inverse_.apply(uv);
  if (ders == nullptr) return base_->eval(st);
  // d/du = a11 d/ds + a21 d/dt and d/dv = a12 d/ds + a22 d/dt, with (s, t) = A (u, v) + c.
  const double a11 = inverse_.uMap()[0], a12 = inverse_.uMap()[1];
  const double a21 = inverse_.vMap()[0], a22 = inverse_.vMap()[1];
  const int nu = ders->uSize(), nv = ders->vSize();
  // A derivative of total order i + j draws on base derivatives up to that order in either
  // direction. A 3 x 3 request reaches order 4, so the base matrix is 5 x 5.
  const int order = std::max(1, nu + nv - 1);
  ZILKMatrixOfZILKPoint3D base(order, order);
  const ZILKPoint3D p = base_->eval(st, &base);
  for (int i = 0; i < nu; ++i) {
    for (int j = 0; j < nv; ++j) {
      // Coefficients of x^k y^(i+j-k) in (a11 x + a21 y)^i (a12 x + a22 y)^j.
      std::vector<double> poly{1.0};
      // Multiplies the polynomial by (cx x + cy y), which raises its degree by one; each call
      // applies one more derivative operator.
      auto times = [&](double cx, double cy) {
        std::vector<double> next(poly.size() + 1, 0.0);
        // poly is indexed by the power of x; the power of y fills the rest of the degree.
        for (std::size_t k = 0; k < poly.size(); ++k) {
          next[k + 1] += poly[k] * cx;
          next[k] += poly[k] * cy;
        }
        poly.swap(next);
      };
      // For i = j = 1 with a11 = 2, a21 = 0, a12 = 1, a22 = 3, poly goes {1}, {0, 2}, {0, 6, 2},
      // so the result is 6 base(1,1) + 2 base(2,0).
      for (int k = 0; k < i; ++k) times(a11, a21);
      for (int k = 0; k < j; ++k) times(a12, a22);
      const int total = i + j;
      ZILKPoint3D d;
      for (int k = 0; k <= total; ++k)
        if (poly[k] != 0.0) d = d + base(k, total - k) * poly[k];
      (*ders)(i, j) = d;
    }
  }
  return p;
}

ZILKPoint3D Gk_Surface3::normal(const ZILKPoint2D& uv) const {
  const ZILKPoint3D n = base_->normal(inverse_.apply(uv));
  // The sense reverses the normal only; points and parameters are the same for both senses.
  return sense_ ? n : -n;
}

ZILKPoint2D Gk_Surface3::invert(const ZILKPoint3D& p) const {
  return map_.apply(base_->invert(p));
}

namespace {

// Diagonal maps keep each parameter direction, swapping maps exchange the two, and mixed maps turn
// a rectangle of parameters into a slanted one.
enum class MapKind { kDiagonal, kSwap, kMixed };

MapKind KindOf(const Gk_BiLinMap& m) {
  // The tests are exact, so even a tiny cross term makes a map mixed.
  if (m.uMap()[1] == 0.0 && m.vMap()[0] == 0.0) return MapKind::kDiagonal;
  if (m.uMap()[0] == 0.0 && m.vMap()[1] == 0.0) return MapKind::kSwap;
  return MapKind::kMixed;
}

Gk_Domain MapDomain(const Gk_Domain& d, double scale, double shift) {
  double a = scale * d.low() + shift, b = scale * d.high() + shift;
  bool lo = d.endCondition() & Gk_Domain::kLowEnd, hi = d.endCondition() & Gk_Domain::kHighEnd;
  // A negative scale reverses the range: [0, 2] with scale -1 and shift 5 gives 5 and 3, stored as
  // [3, 5]. The end flags swap along with the values they describe.
  if (scale < 0.0) {
    std::swap(a, b);
    std::swap(lo, hi);
  }
  Gk_Domain out(a, b, d.fuzz());
  out.setEndCondition(lo, hi);
  return out;
}

// The span of the image of span under the map (axis-aligned maps keep end conditions).
Gk_Span MapSpan(const Gk_BiLinMap& m, const Gk_Span& span) {
  switch (KindOf(m)) {
    case MapKind::kDiagonal:
      return Gk_Span(MapDomain(span.uDomain(), m.uMap()[0], m.uMap()[2]),
                     MapDomain(span.vDomain(), m.vMap()[1], m.vMap()[2]));
    case MapKind::kSwap:
      // The new u is driven by the old v and the new v by the old u, hence the crossed domains.
      return Gk_Span(MapDomain(span.vDomain(), m.uMap()[1], m.uMap()[2]),
                     MapDomain(span.uDomain(), m.vMap()[0], m.vMap()[2]));
    case MapKind::kMixed:
      break;
  }
  Gk_Domain u, v;
  bool first = true;
  // An affine map takes its extremes at the corners of a rectangle, so four points suffice. The
  // result encloses the slanted image and does not carry over the end conditions.
  for (double s : {span.uDomain().low(), span.uDomain().high()})
    for (double t : {span.vDomain().low(), span.vDomain().high()}) {
      const ZILKPoint2D q = m.apply(ZILKPoint2D(s, t));
      // The first corner seeds the ranges, which keeps the bounds of a default domain out of the
      // result.
      if (first) {
        u = Gk_Domain(q.x(), q.x());
        v = Gk_Domain(q.y(), q.y());
        first = false;
      } else {
        u.extend(q.x());
        v.extend(q.y());
      }
    }
  return Gk_Span(u, v);
}

}  // namespace

Gk_Span Gk_Surface3::GetSpan() const {
  return MapSpan(map_, base_->GetSpan());
}

bool Gk_Surface3::toBase(const Gk_Span& span, Gk_Span& out) const {
  // The preimage under a mixed map is not a rectangle, so no span can describe it exactly; out is
  // left untouched.
  if (KindOf(inverse_) == MapKind::kMixed) return false;
  out = MapSpan(inverse_, span);
  return true;
}

ZILPResult Gk_Surface3::GetBoundingBox(const Gk_Span& span, ZILKBox3D& box) const {
  Gk_Span s;
  if (!toBase(span, s)) return zilk_result::kNotImplemented;
  return base_->GetBoundingBox(s, box);
}

ZILKBSplineNetDef3D Gk_Surface3::bspline(const Gk_Span& span, double tol, ZILPResult* err) const {
  Gk_Span s;
  if (!toBase(span, s)) {
    if (err != nullptr) *err = zilk_result::kNotImplemented;
    return ZILKBSplineNetDef3D();
  }
  ZILPResult r;
  ZILKBSplineNetDef3D net = base_->bspline(s, tol, &r);
  if (r.IsFailure()) {
    if (err != nullptr) *err = r;
    return ZILKBSplineNetDef3D();
  }
  // Read from the net rather than from s, so that the mapped ranges fit the net the base returned.
  const Gk_Span baseSpan = net.span();
  // Carry the net into the surface's parameters: swap the directions for a swapping map, turn
  // round the directions the map reverses, then take the mapped ranges.
  const MapKind kind = KindOf(map_);
  if (kind == MapKind::kSwap) {
    gk_detail::HNet h;
    if (gk_detail::ToHNet(net, h)) {
      ZILKBSplineNetDef3D swapped = gk_detail::FromHNet(gk_detail::Transpose(h), net);
      // Periodicity and pole flags belong to a direction, so they change places with it.
      swapped.setPeriodic(net.isVPeriodic(), net.isUPeriodic());
      swapped.setUPole(net.vPole());
      swapped.setVPole(net.uPole());
      net = swapped;
    }
  }
  // Each scale is the factor on the base direction that now runs along the net's u or v.
  const double su = kind == MapKind::kSwap ? map_.uMap()[1] : map_.uMap()[0];
  const double sv = kind == MapKind::kSwap ? map_.vMap()[0] : map_.vMap()[1];
  r = zilk_result::kSuccess;
  // Reversal has to be done here because MapSpan returns ascending ranges, from which the sign of
  // the scale can no longer be seen.
  if (su < 0.0) r &= Gk_BSplNetUtil::reverse(net, true);
  if (sv < 0.0) r &= Gk_BSplNetUtil::reverse(net, false);
  r &= Gk_BSplNetUtil::reparametrise(net, MapSpan(map_, baseSpan));
  if (err != nullptr) *err = r;
  // Unless all went well an empty net is returned, not a half-converted one.
  return r.IsSuccess() ? net : ZILKBSplineNetDef3D();
}

void Gk_Surface3::traverse(Gk_SurfaceCallback3* callback) const {
  if (callback == nullptr) return;
  // Map and sense must be set first, because the base's traverse calls the callback's handler
  // straight away and the handler may read them.
  callback->setMap(map_);
  callback->setSense(sense_);
  base_->traverse(callback);
}
