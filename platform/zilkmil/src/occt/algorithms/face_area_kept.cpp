// The area comparison of a face and its pieces.
#include "occt/algorithms/face_area_kept.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "occt/algorithms/mass_props.h"

namespace zilkmil {
namespace occt {

namespace {

constexpr double kAreaKept = 1e-9;
// Both areas are integrated to 1e-9, the closest the engine's integration comes: asked for less,
// it answers the same areas to within its own error, only slower (on a large B-spline face tens
// of seconds against a few).
constexpr double kAreaAccuracy = 1e-9;

}  // namespace

Status FaceAreaKept(const BodyData& before, int face_index, const ImprintOutcome& outcome,
                    bool& kept) {
  kept = false;
  if (face_index < 0 || face_index >= static_cast<int>(before.faces.size()))
    return Status::kBadArgument;
  const int tag = before.faces[static_cast<size_t>(face_index)].tag;
  std::vector<int> pieces = outcome.faces;
  const std::vector<FaceData>& faces = outcome.result.body.faces;
  for (size_t i = 0; i < faces.size(); ++i)
    if (faces[i].tag == tag && std::find(pieces.begin(), pieces.end(), i) == pieces.end())
      pieces.push_back(static_cast<int>(i));
  double area_before = 0.0, area_after = 0.0, error_before = 0.0, error_after = 0.0;
  Status status = FaceSetArea(before, {face_index}, kAreaAccuracy, area_before, error_before);
  if (status != Status::kOk) return status;
  status = FaceSetArea(outcome.result.body, pieces, kAreaAccuracy, area_after, error_after);
  if (status != Status::kOk) return status;
  const double allowed = (kAreaKept + error_before + error_after) * std::fabs(area_before);
  kept = std::fabs(area_after - area_before) <= allowed;
  return Status::kOk;
}

}  // namespace occt
}  // namespace zilkmil
