// What an operation on bodies hands back besides the result body: what became of the input tags
// (splits, merges, deletions) and every tolerance the engine had to widen.
#pragma once

#include <vector>

#include "record/body_data.h"

namespace zilkmil {
namespace record {

// A tolerance that ended larger than the one asked for (0 in the input counts as the session
// precision). `index` is the entity's index in the result body (faces, edges or vertices).
struct ToleranceChange {
  EntityKind kind = EntityKind::kEdge;
  int index = -1;
  int tag = 0;  // the entity's tag in the result (0 when new)
  double requested = 0.0;
  double actual = 0.0;
};

// How an input entity went into the result.
enum class TagEventKind : int {
  kSplit,    // old_tag was split; the result entity at `index` is a piece that did not keep it
  kMerge,    // old_tag was merged into the result entity at `index`, which kept another tag
  kDeleted,  // old_tag has no counterpart in the result (index -1)
};

struct TagEvent {
  TagEventKind kind = TagEventKind::kSplit;
  EntityKind entity = EntityKind::kFace;
  int old_tag = 0;
  int index = -1;  // index in the result body's vector of that kind (faces, edges, vertices)
};

struct BodyResult {
  BodyData body;
  std::vector<TagEvent> events;
  std::vector<ToleranceChange> widened;
  // How much the operation scaled lengths: the tolerances the input entities had are asked for
  // in the result times this factor (a body shrunk to a thousandth keeps a thousandth of each
  // tolerance, not its old width).
  double tolerance_scale = 1.0;
};

}  // namespace record
}  // namespace zilkmil
