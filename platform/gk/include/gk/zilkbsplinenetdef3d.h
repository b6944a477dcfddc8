// ZILKBSplineNetDef3D: the toolkit's B-spline surface definition (two knot partitions and a
// control net of weighted points), with its evaluation, pole detection and the conversion to
// and from the kernel record's vertex layout. Gk_BSSurface3Def is the same definition as the
// surface callbacks receive it.
#pragma once

#include <vector>

#include "gk/gk_domain.h"
#include "gk/gk_export.h"
#include "gk/gk_partition.h"
#include "gk/gk_span.h"
#include "gk/zilkbox3d.h"
#include "gk/zilkmorph3d.h"
#include "gk/zilkpoint2d.h"
#include "gk/zilkpoint3d.h"
#include "gk/zilkpolygon.h"
#include "zilkbase/zilp_result.h"

// The kernel record's view of a net, field for field, in plain types so that the kernel-interface
// library can fill its record (and read one) without knowing the toolkit types:
// - vertices row after row: all v vertices of u index 0, then of u index 1, ... (v varies
//   fastest); vertex (i, j) starts at (i * vVertexCount + j) * vertexDim;
// - vertexDim 4: weighted (homogeneous) coordinates w x, w y, w z followed by the weight w;
//   vertexDim 3: Cartesian x, y, z of a non-rational net (every weight 1);
// - knots as distinct values with their multiplicities;
// - the vertex count and the knots of a periodic direction are those of the toolkit net (see
//   ZILKBSplineNetDef3D), except that FromKernelLayout also reads the kernel's wrapped periodic
//   form (every vertex once, the knots of one period: the multiplicities but the last sum to the
//   vertex count) and unrolls it.
struct GK_API ZILKBSplineNetKernelLayout {
  int uDegree = 0;
  int vDegree = 0;
  int uVertexCount = 0;
  int vVertexCount = 0;
  int vertexDim = 4;
  bool rational = false;
  std::vector<double> vertices;
  std::vector<double> uKnots, vKnots;
  std::vector<int> uMults, vMults;
  bool uPeriodic = false;
  bool vPeriodic = false;
};

// Layout of the toolkit net. Control point (i, j) is net()[i][j]: row i is the u index and runs
// over v, so v varies fastest, as in the kernel record. Points are ZILKWeightPoint3D, held in
// weighted (homogeneous) coordinates with their weight; GetCoords gives the Cartesian position.
// The knots are full partitions: the expanded knot vector of a direction has
// (vertex count + degree + 1) values and the parameter range is [k[degree], k[vertex count]].
// A periodic direction is stored unrolled: its last `degree` rows (or columns) repeat the first
// ones and the knot vector is not clamped, so evaluation needs no wrap of the vertices; the
// periodic flag wraps parameters into the range. With clampedEnds, a periodic (closed) direction
// is stored clamped instead, its first and last rows coinciding.
class GK_API ZILKBSplineNetDef3D {
 public:
  // Pole kinds of a direction: which boundary of the parameter range collapses into one point.
  // uPole tells about the boundaries u = u low (the first row) and u = u high (the last row),
  // vPole about v = v low (the first column) and v = v high (the last column).
  enum PoleKind : int {
    kNoPole = 0,
    kLowPole = 1,
    kHighPole = 2,
    kBothPoles = 3,
    kPoleUnknown = 4,  // not yet looked for: the kind a net is constructed with
  };

  // The empty net: degrees 0, no control point. Conversions that fail answer it.
  ZILKBSplineNetDef3D() = default;
  ZILKBSplineNetDef3D(const Gk_Partition& uKnots, const Gk_Partition& vKnots,
                      const ZILKPolygonNetWeight3D& net, bool uPeriodic, bool vPeriodic,
                      int uPole = kPoleUnknown, int vPole = kPoleUnknown, bool clampedEnds = false);

  int uDegree() const { return uKnots_.degree(); }
  int vDegree() const { return vKnots_.degree(); }
  int uSize() const { return net_.uSize(); }
  int vSize() const { return net_.vSize(); }
  const Gk_Partition& uKnots() const { return uKnots_; }
  const Gk_Partition& vKnots() const { return vKnots_; }
  const ZILKPolygonNetWeight3D& net() const { return net_; }
  ZILKPolygonNetWeight3D& net() { return net_; }
  const ZILKWeightPoint3D& controlPoint(int i, int j) const { return net_.at(i, j); }
  ZILKWeightPoint3D& controlPoint(int i, int j) { return net_.at(i, j); }
  bool isUPeriodic() const { return uPeriodic_; }
  bool isVPeriodic() const { return vPeriodic_; }
  bool hasClampedEnds() const { return clampedEnds_; }
  // Whether the expanded knot vector starts and ends with degree + 1 equal knots.
  bool isUClamped() const;
  bool isVClamped() const;
  int uPole() const { return uPole_; }
  int vPole() const { return vPole_; }
  bool isEmpty() const { return uSize() == 0 || vSize() == 0; }
  // Degrees of at least 1, knot counts matching the net (vertex count + degree + 1 expanded
  // knots), non-decreasing knots with a range of positive length, positive finite weights.
  bool isValid() const;
  bool isRational(double tol = Gk_Def::FuzzReal) const;
  bool isDefined() const { return isValid(); }

  // Moves every control point by the morph (as a point; weights kept).
  void apply(const ZILKMorph3D& morph);

  // A deep copy (the definition is a value; this is for callers that say so).
  ZILKBSplineNetDef3D Copy() const { return *this; }

  // Parameter ranges (end condition: the ends of the knot range, both limited).
  Gk_Domain uDomain() const;
  Gk_Domain vDomain() const;
  Gk_Span span() const { return Gk_Span(uDomain(), vDomain()); }

  // Position at (u, v); with ders, fills every entry (i, j) of the matrix with the partial
  // derivative d^(i+j) S / du^i dv^j. Parameters of a periodic direction wrap into the range;
  // others outside it extrapolate the end spans. An invalid net reports an assertion and
  // answers the origin (and zero derivatives).
  ZILKPoint3D eval(const ZILKPoint2D& uv, ZILKMatrixOfZILKPoint3D* ders = nullptr) const;
  // The box of the net's Cartesian control points over the span (clipped to the range): the
  // surface lies inside it (convex hull of a net with positive weights). kInvalidValue for an
  // invalid net or a span outside the range.
  [[nodiscard]] ZILPResult GetBoundingBox(const Gk_Span& span, ZILKBox3D& box) const;

  // Looks for boundaries that collapse into one point: a boundary row (column) whose Cartesian
  // control points all lie within tol of their centroid is a pole. Sets uPole and vPole; with
  // collapse, moves each such row's points onto the centroid (weights kept), so the pole is exact
  // and the surface moves by at most tol.
  void setPoles(bool collapse, double tol);
  void setUPole(int kind) { uPole_ = kind; }
  void setVPole(int kind) { vPole_ = kind; }
  void setPeriodic(bool u, bool v) {
    uPeriodic_ = u;
    vPeriodic_ = v;
  }

  // The one conversion between the toolkit net and the kernel record's layout (see
  // ZILKBSplineNetKernelLayout). ToKernelLayout always writes vertexDim 4 (weighted coordinates
  // and weight) and sets rational when a weight differs from 1.
  ZILKBSplineNetKernelLayout ToKernelLayout() const;
  // The layout of the net moved by `morph` (as apply would move a copy, without the copy).
  ZILKBSplineNetKernelLayout ToKernelLayout(const ZILKMorph3D& morph) const;
  // Reads vertexDim 3 or 4 (any other dimension, or a vertex array shorter than the counts say,
  // is refused with kInvalidValue and out is left alone). With vertexDim 4 and rational false
  // the fourth value is ignored and the weight is 1. A periodic direction in the kernel's wrapped
  // form becomes the unrolled one: its first `degree` rows (columns) repeated at the end and the
  // knots continued by the period on both sides, the range starting at the first knot.
  [[nodiscard]] static ZILPResult FromKernelLayout(const ZILKBSplineNetKernelLayout& layout,
                                                   ZILKBSplineNetDef3D& out);

 private:
  ZILKBSplineNetKernelLayout KernelLayout(const ZILKMorph3D* morph) const;
  Gk_Partition uKnots_;
  Gk_Partition vKnots_;
  ZILKPolygonNetWeight3D net_;
  bool uPeriodic_ = false;
  bool vPeriodic_ = false;
  int uPole_ = kPoleUnknown;
  int vPole_ = kPoleUnknown;
  bool clampedEnds_ = false;
};

// The B-spline surface definition as the surface callbacks receive it.
using Gk_BSSurface3Def = ZILKBSplineNetDef3D;
