// Sewing of sheet bodies into larger sheets or solids, with stepped tolerances.
#pragma once

#include <vector>

#include "occt/base/record_names.h"

namespace zilkmil {
namespace occt {

struct SewOptions {
  // Gap widths tried one after the other, each step sewing what the earlier ones left open.
  // Must be positive and ascending.
  std::vector<double> tolerances{1.0e-6};
  // Allow edges to be cut where only part of them meets a partner.
  bool cutting = true;
  // Make a solid of every closed shell.
  bool make_solids = true;
};

enum class SewProblemKind : int {
  kMultipleEdges,  // more than two faces met at these edges: left unsewn there
  // entities the sewing made degenerate at the final gap width (an edge degenerate already, a
  // pole, is none; nor is an edge it collapsed that lies inside its one vertex's tolerance)
  kDegenerated,
  kDeletedFace,  // faces the sewing dropped (too small for the gap width)
};

// Tags of input entities (edges or faces) involved in one problem.
struct SewProblemGroup {
  SewProblemKind kind = SewProblemKind::kMultipleEdges;
  std::vector<int> tags;
};

struct SewOutcome {
  // Sewn bodies. Each keeps the tag of the oldest input body it took faces from (smallest tag);
  // the other bodies it absorbed have kMerge events of kind kBody (index 0).
  std::vector<BodyResult> bodies;
  // Indices of input bodies that were not joined to anything.
  std::vector<int> unsewn;
  std::vector<SewProblemGroup> problems;
  // The gap width at which each sewn body was completed (per body).
  std::vector<double> widths;
};

[[nodiscard]] Status SewBodies(const std::vector<BodyData>& sheets, const SewOptions& options,
                               SewOutcome& outcome);

}  // namespace occt
}  // namespace zilkmil
