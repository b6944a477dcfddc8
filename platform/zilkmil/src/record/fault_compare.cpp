// The fault-by-fault comparison of a result with its inputs (see fault_compare.h).
#include "record/fault_compare.h"

#include <map>
#include <set>
#include <tuple>

#include "record/result_codes.h"

namespace zilkmil {
namespace record {

void TagOrigins::AddInput(const BodyData& body) {
  auto own = [this](int tag) {
    if (tag != 0) origin_[tag] = tag;
  };
  own(body.tag);
  for (const RegionData& region : body.regions) {
    own(region.tag);
    for (const ShellData& shell : region.shells) own(shell.tag);
  }
  for (const FaceData& face : body.faces) {
    own(face.tag);
    for (const LoopData& loop : face.loops) {
      own(loop.tag);
      for (const CoedgeData& coedge : loop.coedges) own(coedge.tag);
    }
  }
  for (const EdgeData& edge : body.edges) own(edge.tag);
  for (const VertexData& vertex : body.vertices) own(vertex.tag);
}

void TagOrigins::AddPiece(int piece, int from) {
  if (piece == 0 || from == 0) return;
  // A piece of a piece stands for the input entity the first was split from.
  const int root = Of(from);
  origin_[piece] = root != 0 ? root : from;
}

int TagOrigins::Of(int tag) const {
  if (tag == 0) return 0;
  auto it = origin_.find(tag);
  return it == origin_.end() ? 0 : it->second;
}

std::vector<Fault> NewFaults(const std::vector<Fault>& result, const std::vector<Fault>& inputs,
                             const TagOrigins& origins) {
  using Key = std::tuple<int, int, int>;  // code, first entity, second entity
  std::set<Key> held;
  for (const Fault& f : inputs) {
    const ZILKMILCheckError e = ToCheckError(f);
    held.insert({e.code, e.entity, e.entity_2});
  }
  std::set<Key> taken;
  std::vector<const Fault*> on_new;
  std::vector<Fault> out;
  for (const Fault& f : result) {
    const ZILKMILCheckError e = ToCheckError(f);
    const int first = origins.Of(e.entity), second = origins.Of(e.entity_2);
    if ((e.entity != 0 && first == 0) || (e.entity_2 != 0 && second == 0)) {
      on_new.push_back(&f);
      continue;
    }
    const Key key{e.code, first, second};
    if (held.count(key))
      taken.insert(key);
    else
      out.push_back(f);
  }
  std::map<int, int> spare;  // by code: input faults no result fault on input entities took
  for (const Key& key : held)
    if (!taken.count(key)) ++spare[std::get<0>(key)];
  for (const Fault* f : on_new) {
    int& left = spare[FaultCode(*f)];
    if (left > 0)
      --left;
    else
      out.push_back(*f);
  }
  return out;
}

}  // namespace record
}  // namespace zilkmil
