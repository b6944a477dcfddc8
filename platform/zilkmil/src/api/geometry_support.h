// Shared helpers of the geometry functions: looking up geometry entities, making new ones from
// the numerical adapter's geometry, and the session's shape checks on what is made.
#pragma once

#include <type_traits>

#include "api/api_support.h"
#include "record/body_data.h"
#include "record/status.h"
#include "store/geometry_records.h"
#include "store/geometry_ref.h"
#include "zilkmil/zilkmil_records.h"

namespace zilkmil::api {

// 0 with *out set, 63 for a dead tag, 41 for an entity of another kind; 157 for a curve or
// surface record that holds no shape (made bare by test hooks), so nothing is asked of nothing.
template <class T>
[[nodiscard]] ZILKMILResult Lookup(const store::Store& store, int tag, const T** out) {
  *out = store.Get<T>(tag);
  if (!*out) return store.IsLive(tag) ? kResultWrongEntityType : kResultNotAnEntity;
  if constexpr (!std::is_same_v<T, store::Point>)
    if (!(*out)->geom) return kResultFailure;
  return kResultOk;
}

// Adapter status to the library's result code.
[[nodiscard]] ZILKMILResult FromStatus(record::Status status);

// The session's switched-on checks of a new curve or surface: 84 for a tangent break or a
// collapsed stretch, 86 for a shape crossing itself, 0 otherwise.
[[nodiscard]] ZILKMILResult CheckNewCurve(const CurveRef& curve);
[[nodiscard]] ZILKMILResult CheckNewSurface(const SurfaceRef& surface);

// New store entities in the current partition holding the geometry (its class from the
// geometry); `bases` are the geometry entities it is built on.
int NewCurve(store::Store& store, const CurveRef& curve, std::initializer_list<int> bases = {});
// Marks a curve as one of a parameter plane (see store::Curve::parameter_plane).
void MarkParameterPlane(store::Store& store, int curve);
int NewSurface(store::Store& store, const SurfaceRef& surface,
               std::initializer_list<int> bases = {});

// A record point as the library's vector.
inline ZILKMILVector Out(const record::Point3& p) {
  return ZILKMILVector{p.x, p.y, p.z};
}

// Conversions between the library's vectors and the adapter's points.
struct Vec {
  static ZILKMILVector Out(double x, double y, double z) { return ZILKMILVector{x, y, z}; }
};

}  // namespace zilkmil::api
