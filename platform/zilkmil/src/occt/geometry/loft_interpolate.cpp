// Lofting by interpolation: the sections' homogeneous poles, column by column, through one
// B-spline basis across the sections, so that every section lies on the loft.
#include "occt/geometry/loft_interpolate.h"

#include <BSplCLib.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <algorithm>
#include <cmath>

namespace zilkmil {
namespace occt {
namespace {

// Knots equal within this much are one knot.
constexpr double kKnotFuzz = 1.0e-12;
// Neighbouring sections closer than this (mean pole distance) coincide.
constexpr double kCoincident = 1.0e-9;

// The loft takes its u knots, degree and periodicity from the first section alone, so pole j must
// belong to the same basis function in every section. Weights are not compared, so sections may
// differ in them.
bool SameBasis(const Handle(Geom_BSplineCurve) & a, const Handle(Geom_BSplineCurve) & b) {
  if (a->Degree() != b->Degree() || a->NbKnots() != b->NbKnots() || a->NbPoles() != b->NbPoles() ||
      a->IsPeriodic() != b->IsPeriodic())
    return false;
  for (int k = 1; k <= a->NbKnots(); ++k)
    if (a->Multiplicity(k) != b->Multiplicity(k) || std::fabs(a->Knot(k) - b->Knot(k)) > kKnotFuzz)
      return false;
  return true;
}

// Mean-chord parameters in [0, 1]; empty when two neighbours coincide.
std::vector<double> SectionParameters(const std::vector<Handle(Geom_BSplineCurve)>& sections) {
  const int poles = sections.front()->NbPoles();
  std::vector<double> t(sections.size(), 0.0);
  for (size_t i = 1; i < sections.size(); ++i) {
    double sum = 0.0;
    for (int j = 1; j <= poles; ++j) sum += sections[i]->Pole(j).Distance(sections[i - 1]->Pole(j));
    const double step = sum / poles;
    // The empty result is what makes InterpolateSections return null; two equal parameters could
    // not both be interpolation points.
    if (step <= kCoincident) return {};
    t[i] = t[i - 1] + step;
  }
  // Steps of 2 and 3 give 0, 2, 5 and so 0, 0.4, 1. The divisor is the last entry itself, which
  // changes only in the final pass.
  for (double& x : t) x /= t.back();
  return t;
}

// Clamped flat knots over `t` by averaging (each interior knot the mean of `degree` parameters),
// which keeps every interpolation condition solvable.
TColStd_Array1OfReal FlatKnots(const std::vector<double>& t, int degree) {
  // Five parameters 0, 0.25, 0.5, 0.75, 1 at degree 3 give nine flat knots: four 0s, the mean of
  // the middle three (0.5), four 1s. With n = degree + 1 there is no interior knot.
  const int n = static_cast<int>(t.size());
  TColStd_Array1OfReal flat(1, n + degree + 1);
  for (int k = 1; k <= degree + 1; ++k) {
    flat(k) = t.front();
    flat(n + k) = t.back();
  }
  for (int j = 1; j <= n - degree - 1; ++j) {
    double sum = 0.0;
    for (int i = j; i < j + degree; ++i) sum += t[i];
    flat(degree + 1 + j) = sum / degree;
  }
  return flat;
}

}  // namespace

Handle(Geom_BSplineSurface)
    InterpolateSections(const std::vector<Handle(Geom_BSplineCurve)>& sections,
                        const std::vector<double>& parameters, int degree) {
  if (sections.size() < 2 || degree < 1) return nullptr;
  for (const auto& s : sections)
    if (s.IsNull() || !SameBasis(s, sections.front())) return nullptr;
  if (!parameters.empty() && parameters.size() != sections.size()) return nullptr;
  // Written as a negated comparison so that a NaN parameter is refused too.
  for (size_t i = 1; i < parameters.size(); ++i)
    if (!(parameters[i] - parameters[i - 1] > kKnotFuzz)) return nullptr;
  const std::vector<double> t = parameters.empty() ? SectionParameters(sections) : parameters;
  if (t.empty()) return nullptr;
  const int n = static_cast<int>(sections.size());
  // Degree p needs p + 1 sections: three sections asked for degree 5 get degree 2.
  const int p = std::min(degree, n - 1);
  const Handle(Geom_BSplineCurve)& first = sections.front();
  const int m = first->NbPoles();
  bool rational = false;
  // One rational section is enough to make the whole loft rational.
  for (const auto& s : sections) rational = rational || s->IsRational();

  // Row i: section i's poles as (w x, w y, w z, w).
  const int dim = 4 * m;
  std::vector<double> data(static_cast<size_t>(n) * dim);
  for (int i = 0; i < n; ++i)
    for (int j = 1; j <= m; ++j) {
      const gp_Pnt P = sections[i]->Pole(j);
      const double w = rational ? sections[i]->Weight(j) : 1.0;
      // With m = 3, dim is 12, and pole 2 of row 1 starts at 12 + 4 = 16.
      double* at = &data[static_cast<size_t>(i) * dim + 4 * (j - 1)];
      at[0] = w * P.X();
      at[1] = w * P.Y();
      at[2] = w * P.Z();
      at[3] = w;
    }
  TColStd_Array1OfReal params(1, n);
  for (int i = 0; i < n; ++i) params(i + 1) = t[i];
  TColStd_Array1OfInteger contact(1, n);
  // Contact order 0 asks for the value at each parameter, not a derivative.
  contact.Init(0);
  const TColStd_Array1OfReal flat = FlatKnots(t, p);
  int problem = 0;
  // Each row counts as one point of dim coordinates, so a single solve serves all the pole
  // columns. It works in place: data holds the sections going in and the loft's homogeneous poles
  // coming out.
  BSplCLib::Interpolate(p, flat, params, contact, dim, data[0], problem);
  if (problem != 0) return nullptr;

  TColgp_Array2OfPnt poles(1, m, 1, n);
  TColStd_Array2OfReal weights(1, m, 1, n);
  for (int i = 0; i < n; ++i)
    for (int j = 1; j <= m; ++j) {
      const double* at = &data[static_cast<size_t>(i) * dim + 4 * (j - 1)];
      // Interpolating positive weights can still yield a zero or negative one between sections;
      // the division below needs a positive weight, and NaN fails here too.
      if (!(at[3] > 0.0)) return nullptr;
      poles(j, i + 1) = gp_Pnt(at[0] / at[3], at[1] / at[3], at[2] / at[3]);
      weights(j, i + 1) = at[3];
    }
  // Flat knots repeat each value, while the surface wants distinct knots with multiplicities: the
  // nine above become 0, 0.5, 1 with 4, 1, 4.
  const int nk = BSplCLib::KnotsLength(flat);
  TColStd_Array1OfReal vknots(1, nk);
  TColStd_Array1OfInteger vmults(1, nk);
  BSplCLib::Knots(flat, vknots, vmults);
  TColStd_Array1OfReal uknots(1, first->NbKnots());
  TColStd_Array1OfInteger umults(1, first->NbKnots());
  first->Knots(uknots);
  first->Multiplicities(umults);
  // Without a rational section the weights interpolate a constant 1, so they are left out below.
  // The loft is never periodic in v.
  if (rational)
    return new Geom_BSplineSurface(poles, weights, uknots, vknots, umults, vmults, first->Degree(),
                                   p, first->IsPeriodic(), false);
  return new Geom_BSplineSurface(poles, uknots, vknots, umults, vmults, first->Degree(), p,
                                 first->IsPeriodic(), false);
}

}  // namespace occt
}  // namespace zilkmil
