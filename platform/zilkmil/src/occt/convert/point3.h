// The record's point for an Open CASCADE point and back, shared by the adapter's queries and
// checks.
#pragma once

#include <gp_Pnt.hxx>

#include "record/body_data.h"

namespace zilkmil {
namespace occt {

inline record::Point3 ToPoint3(const gp_Pnt& p) {
  return {p.X(), p.Y(), p.Z()};
}

inline gp_Pnt ToGpPnt(const record::Point3& p) {
  return gp_Pnt(p.x, p.y, p.z);
}

}  // namespace occt
}  // namespace zilkmil
