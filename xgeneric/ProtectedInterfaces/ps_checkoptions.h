// Ps_CheckOptions: the options of a kernel check built the way the healers name them: the record
// starts with the library's defaults, and only the fields named are set, counted from 1 (field 1
// the largest number of faults to report, fields 2 to 10 switches, 1 on and 0 off).
#pragma once

#include <initializer_list>

#include "gk/gk_errmgr.h"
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

template <class Record>
class Ps_CheckOptions {
  static_assert(sizeof(Record) == 10 * sizeof(int),
                "a check options record is ten 32-bit fields, each named in its field table");

 public:
  static constexpr int kFieldCount = 10;

  // The library's defaults.
  Ps_CheckOptions() = default;

  // Field 1: the largest number of faults the check reports.
  Ps_CheckOptions& Limit(int faults) { return Set(1, faults); }
  // Switches the named fields (2 to 10) on or off. The field numbers come from the calling code:
  // a number outside 2 to 10 is a fault of that code, reported as an assertion, and changes
  // nothing.
  Ps_CheckOptions& On(std::initializer_list<int> fields) { return Switch(fields, 1); }
  Ps_CheckOptions& Off(std::initializer_list<int> fields) { return Switch(fields, 0); }
  // Fields first to last, both included, on.
  Ps_CheckOptions& OnFrom(int first, int last) {
    for (int field = first; field <= last; ++field) Switch({field}, 1);
    return *this;
  }

  // The value of a field counted from 1; 0 outside 1 to 10.
  int Field(int field) const {
    return field >= 1 && field <= kFieldCount
               ? record_.*Ps_CheckOptionFields<Record>::kFields[field - 1]
               : 0;
  }

  const Record& Get() const { return record_; }
  const Record* Data() const { return &record_; }

 private:
  Ps_CheckOptions& Set(int field, int value) {
    if (field >= 1 && field <= kFieldCount)
      record_.*Ps_CheckOptionFields<Record>::kFields[field - 1] = value;
    return *this;
  }
  Ps_CheckOptions& Switch(std::initializer_list<int> fields, int value) {
    for (int field : fields) {
      GK_ASSERT(field >= 2 && field <= kFieldCount);
      if (field >= 2) Set(field, value);
    }
    return *this;
  }

  Record record_;
};

using Ps_BodyCheckOptions = Ps_CheckOptions<ZILKMILBodyCheckOpt>;
using Ps_FaceCheckOptions = Ps_CheckOptions<ZILKMILFaceCheckOpt>;
using Ps_EdgeCheckOptions = Ps_CheckOptions<ZILKMILEdgeCheckOpt>;
using Ps_GeomCheckOptions = Ps_CheckOptions<ZILKMILGeomCheckOpt>;
