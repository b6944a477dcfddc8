// ZILKMIL mend at given edges: joints of loops closed, vertices settled where their curves meet,
// tolerances fitted; the edges and vertices touched are handed back for the caller's tolerance
// repairs.
#include <algorithm>
#include <map>
#include <vector>

#include "api/algorithm_support.h"
#include "occt/body_algorithms.h"
#include "record/result_codes.h"
#include "store/topology_records.h"
#include "zilkmil/zilkmil_algorithms.h"

using namespace zilkmil;

ZILKMILResult ZILKMILMenden(int n, const int* edges, int* n_edges, int** edges_out, int* n_vertices,
                            int** vertices_out) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (n < 0 || (n > 0 && !edges) || !n_edges || !n_vertices) return kResultBadArgument;
  // The edges, grouped by body in the order the bodies first appear; each edge once.
  std::vector<std::pair<int, std::vector<int>>> by_body;
  for (int i = 0; i < n; ++i) {
    const store::Edge* e = s->store.Get<store::Edge>(edges[i]);
    if (!e) return s->store.IsLive(edges[i]) ? kResultWrongEntityType : kResultNotAnEntity;
    auto it = std::find_if(by_body.begin(), by_body.end(),
                           [&](const auto& group) { return group.first == e->body; });
    if (it == by_body.end()) it = by_body.insert(by_body.end(), {e->body, {}});
    if (std::find(it->second.begin(), it->second.end(), edges[i]) == it->second.end())
      it->second.push_back(edges[i]);
  }
  return api::Protected([&]() -> ZILKMILResult {
    // Every body is mended before any is written: a refused result leaves all as they were.
    std::vector<occt::MendOutcome> outcomes;
    outcomes.reserve(by_body.size());
    std::vector<bridge::BodyWrite> writes;
    for (const auto& [body, tags] : by_body) {
      record::BodyData data;
      // Mending settles vertices onto their edges' curves: the ranges follow the vertices.
      if (ZILKMILResult r = bridge::ReadBody(s->store, body, data, bridge::Ranges::kFromVertices))
        return r;
      std::vector<int> indices;
      for (int tag : tags) indices.push_back(api::EdgeIndex(data, tag));
      occt::MendOutcome outcome;
      if (record::Status st = occt::MendEdges(data, indices, outcome); st != record::Status::kOk)
        return record::ToResult(st);
      // A body the mend found sound is left as it stands.
      if (outcome.edges.empty() && outcome.vertices.empty() && outcome.result.events.empty())
        continue;
      outcomes.push_back(std::move(outcome));
      writes.push_back({nullptr, {body}});
    }
    for (size_t i = 0; i < writes.size(); ++i) writes[i].result = &outcomes[i].result;
    std::vector<bridge::WrittenBody> written;
    if (ZILKMILResult r = bridge::WriteBodies(s->store, writes, &written)) return r;
    std::vector<int> touched_edges, touched_vertices;
    for (size_t b = 0; b < written.size(); ++b) {
      for (int i : outcomes[b].edges) touched_edges.push_back(written[b].edges[i]);
      for (int i : outcomes[b].vertices) touched_vertices.push_back(written[b].vertices[i]);
    }
    core::OutputList(touched_edges, n_edges, edges_out);
    core::OutputList(touched_vertices, n_vertices, vertices_out);
    return kResultOk;
  });
}
