// Booleans of two bodies: unite, subtract, intersect.
#pragma once

#include <vector>

#include "occt/base/record_names.h"

namespace zilkmil {
namespace occt {

enum class BooleanKind { kUnite, kSubtract, kIntersect };

struct BooleanOptions {
  // Extra distance within which the two bodies' entities are taken to touch (0: their own
  // tolerances only). A value above 0 makes the engine treat near-coincident faces as touching.
  double fuzzy = 0.0;
  // Merge faces and edges that lie on the same surface or curve after the operation.
  bool simplify = false;
};

struct BooleanOutcome {
  // The result body; tags per the history rules, target first (its tag is the body's tag).
  BodyResult result;
  // True when nothing is left (intersection of disjoint bodies, a body subtracted from itself).
  bool empty = false;
  // The engine's warnings, e.g. that it had to fix a self-interference in an argument.
  std::vector<int> warnings;
};

[[nodiscard]] Status BooleanBodies(const BodyData& target, const BodyData& tool, BooleanKind kind,
                                   const BooleanOptions& options, BooleanOutcome& outcome);

}  // namespace occt
}  // namespace zilkmil
