// The record's point for an Open CASCADE point, shared by the adapter's queries and checks.
#pragma once

#include <gp_Pnt.hxx>

#include "record/body_data.h"

namespace zilkmil {
namespace occt {

inline record::Point3 ToPoint3(const gp_Pnt& p) {
  return {p.X(), p.Y(), p.Z()};
}

}  // namespace occt
}  // namespace zilkmil
