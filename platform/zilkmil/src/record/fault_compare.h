// Whether a body operation left its result worse than its inputs: the faults of the result that
// the inputs did not hold, fault by fault.
#pragma once

#include <unordered_map>
#include <vector>

#include "record/body_data.h"
#include "record/check_fault.h"

namespace zilkmil {
namespace record {

// Which input entity each entity of a result stands for, by tag: an entity keeping a tag the
// inputs held is that entity; a piece split off with a new tag stands for the entity it was split
// from; any other tag is a new entity (0).
class TagOrigins {
 public:
  // Every tag of the body (body, regions, shells, faces, loops, coedges, edges, vertices) is its
  // own origin.
  void AddInput(const BodyData& body);
  // `piece` (a result tag) was split from the input entity `from`.
  void AddPiece(int piece, int from);
  // The input tag `tag` stands for; 0 for tag 0 and for a new entity.
  int Of(int tag) const;

 private:
  std::unordered_map<int, int> origin_;
};

// The faults of `result` that `inputs` did not hold. Faults are compared as the check hands them
// out (code, first and second entity):
// - a fault whose entities all stand for input entities is the input's when the inputs held a
//   fault of its code on those entities (a fault of a split face or edge is that of the entity it
//   was split from, however many pieces hold it);
// - a fault on a new entity has no input entity to be compared with: it is the input's when the
//   inputs held a fault of its code that no fault of the result on input entities took (a fault
//   carried onto the entities the operation made), counted per code.
// Positions are not compared: a fault moves with the geometry the operation changed.
std::vector<Fault> NewFaults(const std::vector<Fault>& result, const std::vector<Fault>& inputs,
                             const TagOrigins& origins);

}  // namespace record
}  // namespace zilkmil
