// Tag bookkeeping across engine operations (rules in tag_history.h).
#include "occt/convert/tag_history.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

#include "occt/base/guard.h"
#include "occt/convert/shape_convert.h"
#include "occt/convert/shape_walk.h"

namespace zilkmil {
namespace occt {
namespace {

// Carries tags from the inputs of an engine operation to its result and records what became of
// them. ReadBackWithHistory walks the shapes, lets MapKind tag the result's faces, edges and
// vertices, converts the result to a body, and then has AssignStructureTags name coedges, loops,
// shells, regions and the body. That order matters: the history is not consulted for the
// structure, which is matched mainly through the face, edge and vertex tags already in place.
// Tolerances requested for tagged inputs are gathered on the way and compared with the final ones.
EntityKind KindOf(TopAbs_ShapeEnum type) {
  switch (type) {
    case TopAbs_VERTEX:
      return EntityKind::kVertex;
    case TopAbs_EDGE:
      return EntityKind::kEdge;
    default:
      return EntityKind::kFace;
  }
}

// Size used to choose which piece of a split keeps the tag.
double Measure(const TopoDS_Shape& piece, const TopoDS_Shape& original) {
  switch (piece.ShapeType()) {
    case TopAbs_FACE: {
      GProp_GProps props;
      BRepGProp::SurfaceProperties(piece, props);
      return props.Mass();
    }
    case TopAbs_EDGE: {
      // A degenerated edge has no length in space, so it scores zero without an adaptor being
      // built on it.
      if (BRep_Tool::Degenerated(TopoDS::Edge(piece))) return 0.0;
      BRepAdaptor_Curve curve(TopoDS::Edge(piece));
      return GCPnts_AbscissaPoint::Length(curve);
    }
    case TopAbs_VERTEX:
      // Negated, so that the piece nearest the original vertex has the largest measure.
      return -BRep_Tool::Pnt(TopoDS::Vertex(piece))
                  .Distance(BRep_Tool::Pnt(TopoDS::Vertex(original)));
    default:
      return 0.0;
  }
}

struct Claim {
  int tag;
  int input;  // index of the input it came from
};

// Gives tags of one shape kind to the result's sub-shapes.
// `result_maps` and `input_maps` (one for each input) hold the sub-shapes of the result and of the
// inputs.
void MapKind(TopAbs_ShapeEnum type, const SubShapeMaps& result_maps,
             const std::vector<const TaggedInput*>& inputs,
             const std::vector<SubShapeMaps>& input_maps, const Handle(BRepTools_History) & history,
             ShapeTagMap& out_tags, std::vector<TagEvent>& events,
             std::unordered_map<int, double>& requested) {
  const TopTools_IndexedMapOfShape& result_map = result_maps.Of(type);
  // The shape maps count from 1 and these vectors from 0, hence the p - 1 and r - 1 below. A claim
  // is a tag whose keeper is this result shape; split_from lists tags that another piece kept.
  std::vector<std::vector<Claim>> claims(static_cast<size_t>(result_map.Extent()));
  std::vector<std::vector<int>> split_from(static_cast<size_t>(result_map.Extent()));
  const EntityKind kind = KindOf(type);
  for (size_t i = 0; i < inputs.size(); ++i) {
    const TopTools_IndexedMapOfShape& input_map = input_maps[i].Of(type);
    for (int k = 1; k <= input_map.Extent(); ++k) {
      const TopoDS_Shape& s = input_map(k);
      const int tag = inputs[i]->tags.Find(s);
      if (tag == 0) continue;
      // Recorded before the shape's fate is known. The value is negative when no tolerance was
      // asked for, and the check in ReadBackWithHistory then falls back to the default.
      requested[tag] = inputs[i]->tags.FindTolerance(s);
      std::vector<int> pieces;
      // A shape found unchanged in the result is its own only piece, and the history is not asked
      // about it. With a null history, these are the only shapes that keep their tags.
      if (result_map.Contains(s)) {
        pieces.push_back(result_map.FindIndex(s));
      } else if (!history.IsNull()) {
        for (const TopoDS_Shape& m : history->Modified(s)) {
          const int index = result_map.FindIndex(m);
          // FindIndex gives 0 for a modified shape that did not reach the result. Duplicates are
          // dropped too, or one piece listed twice would look like a split.
          if (index > 0 && std::find(pieces.begin(), pieces.end(), index) == pieces.end()) {
            pieces.push_back(index);
          }
        }
      }
      if (pieces.empty()) {
        // No result shape stands for this tag, so the event carries -1 in place of an index.
        events.push_back({TagEventKind::kDeleted, kind, tag, -1});
        continue;
      }
      int keeper = pieces.front();
      if (pieces.size() > 1) {
        double best = Measure(result_map(keeper), s);
        for (size_t p = 1; p < pieces.size(); ++p) {
          const double m = Measure(result_map(pieces[p]), s);
          // The margin keeps rounding noise from deciding between equal pieces: with two edges of
          // length 5, the second would have to exceed 5.000000000005, so the first one listed
          // keeps the tag.
          if (m > best * (1.0 + 1.0e-12) + 1.0e-15) {
            best = m;
            keeper = pieces[p];
          }
        }
      }
      for (int p : pieces) {
        if (p == keeper) {
          claims[static_cast<size_t>(p - 1)].push_back({tag, static_cast<int>(i)});
        } else {
          split_from[static_cast<size_t>(p - 1)].push_back(tag);
        }
      }
    }
  }
  for (int r = 1; r <= result_map.Extent(); ++r) {
    std::vector<Claim>& c = claims[static_cast<size_t>(r - 1)];
    if (!c.empty()) {
      // Several inputs may end in one result shape, and the lowest tag wins whatever the input
      // order. Claims 9 and 4 leave the shape with 4 and a merge event for 9; the same tag claimed
      // by two inputs is no merge.
      std::sort(c.begin(), c.end(), [](const Claim& a, const Claim& b) { return a.tag < b.tag; });
      out_tags.Add(result_map(r), c.front().tag);
      for (size_t k = 1; k < c.size(); ++k) {
        if (c[k].tag != c.front().tag)
          events.push_back({TagEventKind::kMerge, kind, c[k].tag, r - 1});
      }
    }
    // These pieces do not receive the old tag, only an event pointing at them. A piece may still
    // carry a tag it got from another claim.
    for (int old_tag : split_from[static_cast<size_t>(r - 1)]) {
      events.push_back({TagEventKind::kSplit, kind, old_tag, r - 1});
    }
  }
}

// Member keys: a face tag, a wire edge or lone vertex tag in their own ranges, or for loops a
// (face tag, edge tag) pair, so that loops match only within their face.
using Members = std::set<long long>;
// Face tags are ints and stay below these offsets, so face 5, wire edge 5 and vertex 5 give the
// distinct keys 5, 4294967301 and 8589934597 in one set.
constexpr long long kWireEdgeKey = 1LL << 32;
constexpr long long kVertexKey = 2LL << 32;
long long PairKey(int face_tag, int edge_tag) {
  // Face 3 and edge 7 give 12884901895. The cast to unsigned keeps a negative edge tag from
  // spreading its sign over the face half.
  return (static_cast<long long>(face_tag) << 32) | static_cast<unsigned>(edge_tag);
}

// Greedy best-match assignment of input tags to result items by shared member tags.
void MatchByMembers(const std::vector<std::pair<int, Members>>& inputs,
                    const std::vector<Members>& results, std::vector<int>& assigned) {
  // Indexing inputs by member means that only pairs sharing something are ever scored; a result
  // that shares nothing ends with tag 0.
  std::unordered_map<long long, std::vector<size_t>> by_member;
  for (size_t i = 0; i < inputs.size(); ++i) {
    for (long long m : inputs[i].second) by_member[m].push_back(i);
  }
  std::map<std::pair<size_t, size_t>, int> scores;  // (input, result) -> shared members
  for (size_t r = 0; r < results.size(); ++r) {
    for (long long m : results[r]) {
      if (m == 0) continue;
      auto it = by_member.find(m);
      if (it == by_member.end()) continue;
      for (size_t i : it->second) ++scores[{i, r}];
    }
  }
  // Negating the score makes an ascending sort put the best match first, with ties going to the
  // lower tag and then to the earlier result, so the outcome is repeatable.
  std::vector<std::tuple<int, int, size_t, size_t>> order;  // -score, tag, result, input
  for (const auto& [key, score] : scores) {
    order.emplace_back(-score, inputs[key.first].first, key.second, key.first);
  }
  std::sort(order.begin(), order.end());
  assigned.assign(results.size(), 0);
  std::set<size_t> used_inputs;
  for (const auto& [neg, tag, r, i] : order) {
    // Each result takes one tag and each input gives its tag once. Say input 10 has members {1, 2,
    // 3}, input 20 has {3, 4}, and the results are {1, 2} and {3, 4}: both pairs scoring 2 are
    // taken, and the pair of 10 with the second result, scoring 1, is passed over.
    if (assigned[r] != 0 || used_inputs.count(i) || tag == 0) continue;
    assigned[r] = tag;
    used_inputs.insert(i);
  }
}

Members FaceTagsOf(const BodyData& body, const ShellData& shell) {
  Members tags;
  for (int f : shell.faces) {
    if (const int t = body.faces[static_cast<size_t>(f)].tag) tags.insert(t);
  }
  // Wire edges and a lone vertex count as members, so a shell without faces can still be matched.
  for (int e : shell.wire_edges) {
    if (const int t = body.edges[static_cast<size_t>(e)].tag) tags.insert(kWireEdgeKey + t);
  }
  if (shell.vertex >= 0) {
    if (const int t = body.vertices[static_cast<size_t>(shell.vertex)].tag)
      tags.insert(kVertexKey + t);
  }
  return tags;
}

}  // namespace

// The faces, edges and vertices of `result` must already carry their final tags, since they are
// the keys for everything matched here.
void AssignStructureTags(const std::vector<const BodyData*>& inputs, BodyData& result) {
  // Coedges (rule 7).
  std::map<std::tuple<int, int, bool>, int> coedge_tags;
  std::vector<std::pair<int, std::set<int>>> loops_in;  // loop tag, edge tags
  std::map<int, int> loop_face;
  std::vector<std::pair<int, Members>> shells_in;
  std::vector<std::pair<int, Members>> regions_in;
  for (const BodyData* body : inputs) {
    for (const FaceData& face : body->faces) {
      for (const LoopData& loop : face.loops) {
        std::set<int> members;
        for (const CoedgeData& c : loop.coedges) {
          const int edge_tag = body->edges[static_cast<size_t>(c.edge)].tag;
          if (c.tag != 0 && face.tag != 0 && edge_tag != 0) {
            coedge_tags[{face.tag, edge_tag, c.forward}] = c.tag;
          }
          // Loops match only within the same face: the face tag is folded into the key.
          if (edge_tag != 0) members.insert(edge_tag);
        }
        if (loop.tag != 0 && face.tag != 0) {
          loops_in.emplace_back(loop.tag, members);
          loop_face[loop.tag] = face.tag;
        }
      }
    }
    for (const RegionData& region : body->regions) {
      Members region_faces;
      for (const ShellData& shell : region.shells) {
        Members members = FaceTagsOf(*body, shell);
        // Copied into the region's set before the shell's own set is moved away on the next line.
        region_faces.insert(members.begin(), members.end());
        if (shell.tag != 0) shells_in.emplace_back(shell.tag, std::move(members));
      }
      if (region.solid && region.tag != 0) regions_in.emplace_back(region.tag, region_faces);
    }
  }
  std::set<int> used_coedges;
  for (FaceData& face : result.faces) {
    for (LoopData& loop : face.loops) {
      for (CoedgeData& c : loop.coedges) {
        c.tag = 0;
        const int edge_tag = result.edges[static_cast<size_t>(c.edge)].tag;
        auto it = coedge_tags.find({face.tag, edge_tag, c.forward});
        // A coedge tag is handed out once, to the first coedge that matches. Untagged faces or
        // edges find nothing, because no key with a zero in it was stored.
        if (it != coedge_tags.end() && used_coedges.insert(it->second).second) c.tag = it->second;
      }
    }
  }
  // Loops (rule 8), per face.
  {
    std::vector<std::set<int>> members;
    // These point into `result`, whose loops must not be added or removed until the tags are
    // written back.
    std::vector<LoopData*> loops;
    std::vector<int> faces_of;
    for (FaceData& face : result.faces) {
      for (LoopData& loop : face.loops) {
        std::set<int> m;
        for (const CoedgeData& c : loop.coedges)
          m.insert(result.edges[static_cast<size_t>(c.edge)].tag);
        members.push_back(std::move(m));
        loops.push_back(&loop);
        faces_of.push_back(face.tag);
      }
    }
    // Restrict candidates to loops of the same face by pairing the face tag into the member set.
    auto keyed = [](int face_tag, const std::set<int>& m) {
      Members out;
      for (int e : m) {
        if (e != 0 && face_tag != 0) out.insert(PairKey(face_tag, e));
      }
      return out;
    };
    std::vector<std::pair<int, Members>> in_keyed;
    for (const auto& [tag, m] : loops_in) in_keyed.emplace_back(tag, keyed(loop_face[tag], m));
    std::vector<Members> out_keyed;
    for (size_t i = 0; i < members.size(); ++i) out_keyed.push_back(keyed(faces_of[i], members[i]));
    std::vector<int> assigned;
    MatchByMembers(in_keyed, out_keyed, assigned);
    for (size_t i = 0; i < loops.size(); ++i) loops[i]->tag = assigned[i];
  }
  // Shells and solid regions (rule 8).
  {
    std::vector<Members> shell_members;
    std::vector<ShellData*> shells;
    std::vector<Members> region_members;
    std::vector<RegionData*> regions;
    for (RegionData& region : result.regions) {
      Members region_faces;
      for (ShellData& shell : region.shells) {
        shell_members.push_back(FaceTagsOf(result, shell));
        region_faces.insert(shell_members.back().begin(), shell_members.back().end());
        shells.push_back(&shell);
      }
      if (region.solid) {
        // Solid regions alone are matched by members; void regions get their tags by position
        // further down.
        region_members.push_back(std::move(region_faces));
        regions.push_back(&region);
      }
    }
    std::vector<int> assigned;
    MatchByMembers(shells_in, shell_members, assigned);
    for (size_t i = 0; i < shells.size(); ++i) shells[i]->tag = assigned[i];
    MatchByMembers(regions_in, region_members, assigned);
    for (size_t i = 0; i < regions.size(); ++i) regions[i]->tag = assigned[i];
  }
  // Body, exterior and cavity regions (rule 9).
  for (RegionData& region : result.regions) {
    // Clears what the conversion left, so that a void region ends with a tag only if the steps
    // below give it one.
    if (!region.solid) region.tag = 0;
  }
  if (inputs.empty()) return;
  const BodyData& first = *inputs.front();
  // The body's identity follows the first input; the body tags of the others are not carried over.
  result.tag = first.tag;
  if (!result.regions.empty() && !first.regions.empty())
    result.regions.front().tag = first.regions.front().tag;
  std::vector<int> cavities;
  for (size_t r = 1; r < first.regions.size(); ++r) {
    if (!first.regions[r].solid) cavities.push_back(first.regions[r].tag);
  }
  size_t next_cavity = 0;
  // Cavities pair up by order alone. If the first input has cavity tags 8 and 9 and the result has
  // three voids after region 0, they get 8, 9 and 0; with fewer voids the leftover tags are
  // dropped.
  for (size_t r = 1; r < result.regions.size() && next_cavity < cavities.size(); ++r) {
    if (!result.regions[r].solid) result.regions[r].tag = cavities[next_cavity++];
  }
}

Status ReadBackWithHistory(const TopoDS_Shape& result,
                           const std::vector<const TaggedInput*>& inputs,
                           const Handle(BRepTools_History) & history, BodyResult& out) {
  if (result.IsNull() || inputs.empty()) return Status::kBadArgument;
  return Guarded([&]() {
    ShapeTagMap tags;
    std::vector<TagEvent> events;
    std::unordered_map<int, double> requested;
    // Each shape walked once for its three kinds of sub-shapes.
    SubShapeMaps result_maps;
    MapSubShapes(result, result_maps);
    std::vector<SubShapeMaps> input_maps(inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i) MapSubShapes(inputs[i]->shape, input_maps[i]);
    // All three kinds must be done before the conversion below, which is handed the finished tag
    // map.
    for (TopAbs_ShapeEnum kind : {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX})
      MapKind(kind, result_maps, inputs, input_maps, history, tags, events, requested);
    BodyData body;
    const Status status = ShapeToBody(result, &tags, body);
    if (status != Status::kOk) return status;
    std::vector<const BodyData*> bodies;
    for (const TaggedInput* input : inputs) bodies.push_back(input->body);
    AssignStructureTags(bodies, body);
    std::vector<ToleranceChange> widened;
    auto check = [&](EntityKind kind, size_t index, int tag, double actual) {
      double asked = kDefaultTolerance;
      auto it = requested.find(tag);
      if (tag != 0 && it != requested.end() && it->second > 0.0) asked = it->second;
      // The relative slack ignores rounding: for 1e-7 asked, only a tolerance above 1.000000001e-7
      // is reported.
      if (actual > asked * (1.0 + 1.0e-9)) {
        widened.push_back({kind, static_cast<int>(index), tag, asked, actual});
      }
    };
    for (size_t i = 0; i < body.vertices.size(); ++i) {
      check(EntityKind::kVertex, i, body.vertices[i].tag, body.vertices[i].tolerance);
    }
    for (size_t i = 0; i < body.edges.size(); ++i) {
      check(EntityKind::kEdge, i, body.edges[i].tag, body.edges[i].tolerance);
    }
    for (size_t i = 0; i < body.faces.size(); ++i) {
      check(EntityKind::kFace, i, body.faces[i].tag, body.faces[i].tolerance);
    }
    // The output is filled only here, so a failed conversion leaves `out` as the caller passed it.
    out.body = std::move(body);
    out.events = std::move(events);
    out.widened = std::move(widened);
    return Status::kOk;
  });
}

}  // namespace occt
}  // namespace zilkmil
