// Imprinting curves on faces and splitting faces along iso-parameter lines.
#pragma once

#include <vector>

#include "occt/base/record_names.h"

namespace zilkmil {
namespace occt {

struct ImprintOutcome {
  // The body with the imprint; a split face's pieces follow the history rules (the largest keeps
  // the tag, the others are new and carry a kSplit event).
  BodyResult result;
  // Indices in result.body.faces of the new faces split off the imprinted face (none when the
  // curve did not cut it through; the piece keeping the face's tag is not among them).
  std::vector<int> faces;
  // Indices in result.body.edges of the edges made from the curve.
  std::vector<int> new_edges;
};

// Imprints the curve over [t_low, t_high] on the body where it lies on the face `face_index`
// (within tolerance). A curve that runs from boundary to boundary splits the face. kCollapsed for
// a tool of no length (an empty interval, a curve that is one point there).
[[nodiscard]] Status ImprintCurveOnFace(const BodyData& body, int face_index, const CurveRef& curve,
                                        double t_low, double t_high, ImprintOutcome& outcome);

// Splits the face along its surface's iso-parameter line at `param` (u when `along_u` says the
// line is u = param, else v = param), over the face's parameter box.
[[nodiscard]] Status SplitFaceAtParam(const BodyData& body, int face_index, bool along_u,
                                      double param, ImprintOutcome& outcome);

}  // namespace occt
}  // namespace zilkmil
