// Shared steps of the modelling-algorithm functions.
#include "api/algorithm_support.h"

#include <map>

#include "store/topology_records.h"
#include "zilkmil/zilkmil_options.h"

namespace zilkmil::api {

// Stops at the first match. The index is a position in this record's own list, so it means nothing
// in another record, such as one made by OneFaceRecord.
int FaceIndex(const record::BodyData& body, int tag) {
  for (size_t i = 0; i < body.faces.size(); ++i)
    if (body.faces[i].tag == tag) return static_cast<int>(i);
  return -1;
}

int EdgeIndex(const record::BodyData& body, int tag) {
  for (size_t i = 0; i < body.edges.size(); ++i)
    if (body.edges[i].tag == tag) return static_cast<int>(i);
  return -1;
}

template <class T>
ZILKMILResult ReadOwner(const store::Store& store, int tag, record::BodyData& body) {
  const T* e = store.Get<T>(tag);
  // Get fails alike for a dead tag and for a live one of another kind; IsLive tells the two apart.
  if (!e) return store.IsLive(tag) ? kResultWrongEntityType : kResultNotAnEntity;
  return bridge::ReadBody(store, e->body, body);
}
// The template's body is in this file alone, so each type that callers use must be instantiated
// here; another would compile against the header and fail to link.
template ZILKMILResult ReadOwner<store::Face>(const store::Store&, int, record::BodyData&);
template ZILKMILResult ReadOwner<store::Edge>(const store::Store&, int, record::BodyData&);

record::BodyData OneFaceRecord(const record::BodyData& body, int face_index) {
  record::BodyData out;
  out.tag = body.tag;
  out.type = record::BodyType::kSheet;
  // Old index to new index, -1 while not copied yet. Numbers follow the order in which the loops
  // meet the entities: coedges on edges 7, 3, 7 become 0, 1, 0, and edge 7 is copied once.
  std::vector<int> vertex_at(body.vertices.size(), -1), edge_at(body.edges.size(), -1);
  auto vertex = [&](int v) {
    // A negative index means no vertex and must stay -1; as a subscript it would read outside the
    // list.
    if (v < 0) return -1;
    int& at = vertex_at[static_cast<size_t>(v)];
    if (at < 0) {
      at = static_cast<int>(out.vertices.size());
      out.vertices.push_back(body.vertices[static_cast<size_t>(v)]);
    }
    return at;
  };
  // A copy, since its indexes are rewritten below to point into `out`. The caller has to catch a
  // -1 from FaceIndex before it gets here.
  record::FaceData face = body.faces[static_cast<size_t>(face_index)];
  for (record::LoopData& loop : face.loops) {
    loop.vertex = vertex(loop.vertex);
    for (record::CoedgeData& coedge : loop.coedges) {
      int& at = edge_at[static_cast<size_t>(coedge.edge)];
      if (at < 0) {
        record::EdgeData edge = body.edges[static_cast<size_t>(coedge.edge)];
        edge.start = vertex(edge.start);
        edge.end = vertex(edge.end);
        at = static_cast<int>(out.edges.size());
        out.edges.push_back(edge);
      }
      coedge.edge = at;
    }
  }
  out.faces.push_back(std::move(face));
  out.regions.resize(1);
  if (!body.regions.empty()) out.regions[0].tag = body.regions[0].tag;
  out.regions[0].shells.resize(1);
  out.regions[0].shells[0].faces.push_back(0);
  return out;
}

void FillTrack(const record::BodyResult& result, const bridge::WrittenBody& written,
               ZILKMILTplgyTrack* track) {
  if (!track) return;
  *track = ZILKMILTplgyTrack{};
  auto tag_at = [&](const record::TagEvent& ev) {
    const std::vector<int>* tags = ev.entity == record::EntityKind::kFace     ? &written.faces
                                   : ev.entity == record::EntityKind::kEdge   ? &written.edges
                                   : ev.entity == record::EntityKind::kVertex ? &written.vertices
                                                                              : nullptr;
    // 0 means no written entity; split and merge events without one are dropped below.
    if (!tags || ev.index < 0 || ev.index >= static_cast<int>(tags->size())) return 0;
    return (*tags)[ev.index];
  };
  // One record per input entity split (it and its pieces), per merge (both and the survivor)
  // and per deletion (no product).
  std::map<int, std::vector<int>> splits;
  std::vector<std::pair<std::vector<int>, std::vector<int>>> records;
  for (const record::TagEvent& ev : result.events) {
    const int product = tag_at(ev);
    switch (ev.kind) {
      case record::TagEventKind::kSplit:
        // Each piece comes as an event of its own, so pieces are gathered by old tag: 12 to 40 and
        // 12 to 41 end as one record, 12 giving 12, 40 and 41.
        if (product) splits[ev.old_tag].push_back(product);
        break;
      case record::TagEventKind::kMerge:
        if (product) records.push_back({{ev.old_tag, product}, {product}});
        break;
      case record::TagEventKind::kDeleted:
        records.push_back({{ev.old_tag}, {}});
        break;
    }
  }
  for (auto& [old_tag, pieces] : splits) {
    std::vector<int> product{old_tag};
    product.insert(product.end(), pieces.begin(), pieces.end());
    records.push_back({{old_tag}, product});
  }
  if (records.empty()) return;
  std::vector<ZILKMILTplgyTrackRecord> out(records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    // The inner lists come first, so that the records already hold their counts and pointers when
    // the outer list is output.
    core::OutputList(records[i].first, &out[i].n_original, &out[i].original);
    core::OutputList(records[i].second, &out[i].n_product, &out[i].product);
  }
  core::OutputList(out, &track->n_records, &track->records);
}

}  // namespace zilkmil::api
