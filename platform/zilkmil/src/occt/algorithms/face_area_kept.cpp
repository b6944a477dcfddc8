// The area comparison of a face and its pieces.
#include "occt/algorithms/face_area_kept.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "occt/algorithms/mass_props.h"
#include "occt/algorithms/parameter_area.h"
#include "occt/convert/surface_geom.h"

namespace zilkmil {
namespace occt {

namespace {

constexpr double kAreaKept = 1e-9;
// Parameter areas agree this closely (relative) or are not taken: integrated exactly, those of
// pieces that cover the face add up to its own but for rounding.
constexpr double kParameterAreaKept = 1e-12;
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
  // Pieces on the face's own surface, on its side, cover the face exactly when the areas they
  // cover in the surface's parameters add up to the face's: integrals along their loops, exact to
  // rounding for the 2D curves a split leaves, where the area on the surface integrates every span
  // of it (tens of seconds on a large B-spline face). Pieces do not overlap, so only a loss shows
  // there. Parameter areas that do not agree to rounding leave the answer to the surface areas (a
  // parameter's area weighs the surface's spans unlike the area on it does).
  const FaceData& face = before.faces[static_cast<size_t>(face_index)];
  const bool one_surface = std::all_of(pieces.begin(), pieces.end(), [&](int i) {
    const FaceData& piece = faces[static_cast<size_t>(i)];
    return piece.surface && face.surface && piece.forward == face.forward &&
           (piece.surface == face.surface || piece.surface->Surface() == face.surface->Surface());
  });
  if (one_surface && !face.surface->IsBlend()) {
    double uv_before = 0.0, uv_after = 0.0;
    bool exact_before = false, exact_after = false;
    if (FaceSetParameterArea(before, {face_index}, uv_before, exact_before) == Status::kOk &&
        FaceSetParameterArea(outcome.result.body, pieces, uv_after, exact_after) == Status::kOk &&
        exact_before && exact_after && uv_before != 0.0 &&
        std::fabs(uv_after - uv_before) <= kParameterAreaKept * std::fabs(uv_before)) {
      kept = true;
      return Status::kOk;
    }
  }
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
