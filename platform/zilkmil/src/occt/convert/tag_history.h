// Keeping store tags across an engine operation.
//
// An operation converts its input bodies to shapes (each with a ShapeTagMap), runs, and the result
// shape is read back into a new body record. Which tag each result entity carries follows these
// rules; the store relies on them when it writes the result back.
//
// Faces, edges and vertices (the engine's history, BRepTools_History, tells what became of them):
//  1. Unchanged: an input entity that is itself in the result keeps its tag.
//  2. Modified into one: the one result entity takes the input tag.
//  3. Split (one input, several result pieces): the largest piece keeps the tag (area for faces,
//     length for edges; for vertices the piece nearest the old point); ties go to the piece met
//     first in the result. Every other piece is new (tag 0) and carries a kSplit event naming the
//     old tag.
//  4. Merged (several inputs claim one result entity): the oldest entity survives, i.e. the
//     smallest tag; every other claimant gets a kMerge event naming the result entity.
//  5. Removed (history says deleted, or nothing of it is left in the result): a kDeleted event.
//  6. Generated entities (new edges of an intersection, new vertices) are new: tag 0, no event.
// Shells, loops, coedges and regions have no engine history; they follow from their members:
//  7. Coedge: a result coedge keeps the tag of the input coedge with the same face tag, edge tag
//  and
//     sense. When its edge was split, the piece that kept the edge tag keeps the coedge tag.
//  8. Loop: a result loop keeps the tag of an input loop of the same face tag that shares the most
//     edge tags with it; shell: of the input shell that shares the most face tags (for wire shells,
//     edge tags); solid region: of the input solid region that shares the most face tags. Ties go
//     to the smaller tag; every input tag is given to one result entity at most, the best matches
//     first. The others are new.
//  9. Body: the result keeps the tag of the first input body (the target of a boolean, the oldest
//  of
//     sewn sheets); its exterior void region keeps that body's exterior region tag, its cavity
//     regions the cavity tags of that body in order.
// Tolerances: every result vertex, edge and face whose tolerance exceeds the one its tag asked
// for in the input (new entities: the session precision) is listed in BodyResult::widened.
#pragma once

#include <BRepTools_History.hxx>
#include <TopoDS_Shape.hxx>
#include <vector>

#include "occt/base/record_names.h"
#include "occt/convert/shape_tag_map.h"

namespace zilkmil {
namespace occt {

// One input of an operation: the body record, its shape and the shape's tags.
struct TaggedInput {
  const BodyData* body = nullptr;
  TopoDS_Shape shape;
  ShapeTagMap tags;
};

// Reads `result` into out.body under the rules above. `history` may be null when the operation
// keeps every sub-shape (then rule 1 applies alone). The result body's tag is that of inputs[0].
[[nodiscard]] Status ReadBackWithHistory(const TopoDS_Shape& result,
                                         const std::vector<const TaggedInput*>& inputs,
                                         const Handle(BRepTools_History) & history,
                                         BodyResult& out);

// Rules 7 to 9 alone, for a result body whose faces, edges and vertices already carry their tags.
void AssignStructureTags(const std::vector<const BodyData*>& inputs, BodyData& result);

}  // namespace occt
}  // namespace zilkmil
