// Measured and remembered pcurve deviations (see shape_convert_deviation.h).
#include "occt/convert/shape_convert_deviation.h"

#include <Geom2d_Line.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <algorithm>
#include <memory>

#include "occt/convert/curve_geom.h"
#include "occt/convert/pcurve_geom.h"
#include "occt/convert/shape_convert_memo.h"
#include "occt/convert/surface_geom.h"

namespace zilkmil {
namespace occt {
namespace {

constexpr int kDeviationSamples = 23;

// Sampled at kDeviationSamples + 1 parameters evenly spaced over the range, both ends included.
double Sample(const Handle(Geom2d_Curve) & pcurve, const Handle(Geom_Curve) & curve,
              const Handle(Geom_Surface) & surface, double first, double last) {
  // A line laid by a line on a plane: the gap between the two points is an affine function of
  // the parameter, so its length is largest at an end of the range; the ends are samples of the
  // general rule too, which gives the same answer at a twelfth of the work.
  const bool affine = pcurve->DynamicType() == STANDARD_TYPE(Geom2d_Line) &&
                      curve->DynamicType() == STANDARD_TYPE(Geom_Line) &&
                      surface->DynamicType() == STANDARD_TYPE(Geom_Plane);
  const int step = affine ? kDeviationSamples : 1;
  double deviation = 0.0;
  for (int i = 0; i <= kDeviationSamples; i += step) {
    const double t = first + (last - first) * i / kDeviationSamples;
    const gp_Pnt2d uv = pcurve->Value(t);
    deviation = std::max(deviation, curve->Value(t).Distance(surface->Value(uv.X(), uv.Y())));
  }
  return deviation;
}

// One measurement, valid while its pcurve, curve and surface live.
struct Measured {
  std::weak_ptr<const PCurveGeom> pcurve;
  std::weak_ptr<const CurveGeom> curve;
  std::weak_ptr<const SurfaceGeom> surface;
  double first = 0.0;
  double last = 0.0;
  double deviation = 0.0;

  bool Alive() const { return !pcurve.expired() && !curve.expired() && !surface.expired(); }
};

using Memo = ConversionMemo<const PCurveGeom*, Measured, std::hash<const PCurveGeom*>>;

Memo& RememberedDeviations() {
  static Memo memo;
  return memo;
}

}  // namespace

double PCurveDeviation(const PCurveRef& pcurve, const CurveRef& curve, const SurfaceRef& surface,
                       double first, double last) {
  if (!pcurve || !curve || !surface) return 0.0;
  const Handle(Geom2d_Curve)& p = pcurve->Curve();
  const Handle(Geom_Curve)& c = curve->Curve();
  const Handle(Geom_Surface)& s = surface->Surface();
  if (p.IsNull() || c.IsNull() || s.IsNull()) return 0.0;
  const auto found = RememberedDeviations().Find(pcurve.get(), [&](const Measured& m) {
    return m.curve.lock() == curve && m.surface.lock() == surface && m.first == first &&
           m.last == last;
  });
  if (found) return found->deviation;
  const double deviation = Sample(p, c, s, first, last);
  RememberedDeviations().Keep(pcurve.get(),
                              Measured{pcurve, curve, surface, first, last, deviation});
  return deviation;
}

}  // namespace occt
}  // namespace zilkmil
