// The options of a kernel check built the way the healers name them: the record starts with the
// library's defaults, and only the fields named are set (Ps_BodyCheckOptions().Limit(1000)
// .WithoutGeometry().WithCorruption()). A record can be read back field by field, counted from 1
// (field 1 the largest number of faults to report, fields 2 to 10 switches, 1 on and 0 off).
#pragma once

#include "zilkmil/zilkmil_options.h"

// The ten fields of each check options record, in the order they are counted.
template <class Record>
struct Ps_CheckOptionFields;

template <>
struct Ps_CheckOptionFields<ZILKMILBodyCheckOpt> {
  using R = ZILKMILBodyCheckOpt;
  static constexpr int R::*kFields[10] = {
      &R::max_faults,    &R::check_geometry,      &R::check_boxes, &R::check_face_face,
      &R::check_loops,   &R::check_face_geometry, &R::check_edges, &R::check_corruption,
      &R::check_regions, &R::check_orientation};
};

template <>
struct Ps_CheckOptionFields<ZILKMILFaceCheckOpt> {
  using R = ZILKMILFaceCheckOpt;
  static constexpr int R::*kFields[10] = {
      &R::max_faults,          &R::geometry_level,          &R::check_boxes, &R::check_loops,
      &R::check_face_geometry, &R::check_self_intersection, &R::check_edges, &R::check_vertices,
      &R::check_size,          &R::check_corruption};
};

template <>
struct Ps_CheckOptionFields<ZILKMILEdgeCheckOpt> {
  using R = ZILKMILEdgeCheckOpt;
  static constexpr int R::*kFields[10] = {
      &R::max_faults,       &R::check_geometry, &R::check_vertices, &R::check_boxes,
      &R::check_tolerance,  &R::check_coedges,  &R::check_size,     &R::check_sharp,
      &R::check_corruption, &R::reserved};
};

template <>
struct Ps_CheckOptionFields<ZILKMILGeomCheckOpt> {
  using R = ZILKMILGeomCheckOpt;
  static constexpr int R::*kFields[10] = {&R::max_faults,
                                          &R::level,
                                          &R::check_degeneracy,
                                          &R::check_continuity,
                                          &R::check_self_intersection,
                                          &R::check_size,
                                          &R::check_parametrisation,
                                          &R::check_closure,
                                          &R::check_periodicity,
                                          &R::reserved};
};

template <class Record, class Self>
class Ps_CheckOptions {
  static_assert(sizeof(Record) == 10 * sizeof(int),
                "a check options record is ten 32-bit fields, each named in its field table");

 public:
  static constexpr int kFieldCount = 10;

  // The largest number of faults the check reports.
  Self& Limit(int faults) {
    record_.max_faults = faults;
    return Me();
  }

  // The value of a field counted from 1; 0 outside 1 to 10.
  int Field(int field) const {
    return field >= 1 && field <= kFieldCount
               ? record_.*Ps_CheckOptionFields<Record>::kFields[field - 1]
               : 0;
  }

  const Record& Get() const { return record_; }
  const Record* Data() const { return &record_; }

 protected:
  Self& Switch(int Record::*field, int value) {
    record_.*field = value;
    return Me();
  }

 private:
  Self& Me() { return static_cast<Self&>(*this); }

  Record record_;
};

// WithName() switches the named check on, WithoutName() off.
#define PS_CHECK_OPTION(Name, field)  \
  Self& With##Name() {                \
    return Switch(&Record::field, 1); \
  }                                   \
  Self& Without##Name() {             \
    return Switch(&Record::field, 0); \
  }

class Ps_BodyCheckOptions : public Ps_CheckOptions<ZILKMILBodyCheckOpt, Ps_BodyCheckOptions> {
  using Record = ZILKMILBodyCheckOpt;
  using Self = Ps_BodyCheckOptions;

 public:
  PS_CHECK_OPTION(Geometry, check_geometry)
  PS_CHECK_OPTION(Boxes, check_boxes)
  PS_CHECK_OPTION(FaceFace, check_face_face)
  PS_CHECK_OPTION(Loops, check_loops)
  PS_CHECK_OPTION(FaceGeometry, check_face_geometry)
  PS_CHECK_OPTION(Edges, check_edges)
  PS_CHECK_OPTION(Corruption, check_corruption)
  PS_CHECK_OPTION(Regions, check_regions)
  PS_CHECK_OPTION(Orientation, check_orientation)
};

class Ps_FaceCheckOptions : public Ps_CheckOptions<ZILKMILFaceCheckOpt, Ps_FaceCheckOptions> {
  using Record = ZILKMILFaceCheckOpt;
  using Self = Ps_FaceCheckOptions;

 public:
  // Off: no geometry check; on: the basic one.
  PS_CHECK_OPTION(Geometry, geometry_level)
  PS_CHECK_OPTION(Boxes, check_boxes)
  PS_CHECK_OPTION(Loops, check_loops)
  PS_CHECK_OPTION(FaceGeometry, check_face_geometry)
  PS_CHECK_OPTION(SelfIntersection, check_self_intersection)
  PS_CHECK_OPTION(Edges, check_edges)
  PS_CHECK_OPTION(Vertices, check_vertices)
  PS_CHECK_OPTION(Size, check_size)
  PS_CHECK_OPTION(Corruption, check_corruption)
};

class Ps_EdgeCheckOptions : public Ps_CheckOptions<ZILKMILEdgeCheckOpt, Ps_EdgeCheckOptions> {
  using Record = ZILKMILEdgeCheckOpt;
  using Self = Ps_EdgeCheckOptions;

 public:
  PS_CHECK_OPTION(Geometry, check_geometry)
  PS_CHECK_OPTION(Vertices, check_vertices)
  PS_CHECK_OPTION(Boxes, check_boxes)
  PS_CHECK_OPTION(Tolerance, check_tolerance)
  PS_CHECK_OPTION(Coedges, check_coedges)
  PS_CHECK_OPTION(Size, check_size)
  PS_CHECK_OPTION(Sharp, check_sharp)
  PS_CHECK_OPTION(Corruption, check_corruption)
};

class Ps_GeomCheckOptions : public Ps_CheckOptions<ZILKMILGeomCheckOpt, Ps_GeomCheckOptions> {
  using Record = ZILKMILGeomCheckOpt;
  using Self = Ps_GeomCheckOptions;

 public:
  // Off: no geometry check; on: the basic one.
  PS_CHECK_OPTION(Geometry, level)
  PS_CHECK_OPTION(Degeneracy, check_degeneracy)
  PS_CHECK_OPTION(Continuity, check_continuity)
  PS_CHECK_OPTION(SelfIntersection, check_self_intersection)
  PS_CHECK_OPTION(Size, check_size)
  PS_CHECK_OPTION(Parametrisation, check_parametrisation)
  PS_CHECK_OPTION(Closure, check_closure)
  PS_CHECK_OPTION(Periodicity, check_periodicity)
};

#undef PS_CHECK_OPTION

// The body check the healers judge a body by: up to 1000 faults, the geometry left to the face and
// edge checks.
inline Ps_BodyCheckOptions Ps_HealerBodyCheck() {
  return Ps_BodyCheckOptions().Limit(1000).WithoutGeometry();
}
