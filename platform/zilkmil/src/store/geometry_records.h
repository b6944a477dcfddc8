// Geometry records: curves, pcurves and surfaces hold immutable references to the numerical
// adapter's geometry; points and transforms hold plain numbers.
#pragma once

#include <vector>

#include "store/entity.h"
#include "store/geometry_ref.h"
#include "zilkmil/zilkmil_codes.h"

namespace zilkmil::store {

// Common part of every geometry record: the topology that uses it (edges, coedges, faces or
// vertices, in attach order), the geometry built on it (trimmed curves, offsets, pcurves) and the
// geometry it is built on. Set dependencies with topology::AddGeometryDependency.
struct GeometryUse {
  std::vector<int> users;
  std::vector<int> dependents;
  std::vector<int> bases;
  // Made by the library as the base of its dependents (a pcurve's 2D curve answered by a query),
  // not by the caller: it goes with the last of them.
  bool made_as_base = false;
};

struct Curve : EntityOf<Curve>, GeometryUse {
  explicit Curve(int curve_class) : EntityOf(curve_class) {}
  CurveRef geom;
  // A curve of a surface's parameter plane (x the u, y the v, in z = 0): made from a 2D B-spline
  // record, or derived from such a curve (a copy, a B-spline of it). Embedding reads it as
  // (u, v) rather than as a model-space curve. Part of the record's state (undo images carry it)
  // but not of part files: a curve read from a file is a model-space curve.
  bool parameter_plane = false;
  // An SP-curve's curve in its surface's parameters, with the same parameters, as it was embedded
  // (empty for one read from a file or made otherwise: its shape is then projected).
  PCurveRef image;
  void DumpFields(std::ostream& out) const override;
};

struct PCurve : EntityOf<PCurve>, GeometryUse {
  PCurve() : EntityOf(kClassPCurve) {}
  PCurveRef geom;
  int surface = 0;  // the surface whose parameter space it lies in, 0 for a free 2D curve
  void DumpFields(std::ostream& out) const override;
};

struct Surface : EntityOf<Surface>, GeometryUse {
  explicit Surface(int surface_class) : EntityOf(surface_class) {}
  SurfaceRef geom;
  void DumpFields(std::ostream& out) const override;
};

struct Point : EntityOf<Point>, GeometryUse {
  Point() : EntityOf(kClassPoint) {}
  double position[3] = {0.0, 0.0, 0.0};
  void DumpFields(std::ostream& out) const override;
};

struct Transform : EntityOf<Transform>, GeometryUse {
  Transform() : EntityOf(kClassTransform) {}
  double matrix[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  void DumpFields(std::ostream& out) const override;
};

// True for the classes held by Curve, PCurve, Surface records.
bool IsCurveClass(int entity_class);
bool IsSurfaceClass(int entity_class);

}  // namespace zilkmil::store
