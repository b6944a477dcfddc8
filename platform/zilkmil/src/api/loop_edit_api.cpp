// ZILKMIL loop removal from sheet faces, on the body's record and written back (every other
// entity keeps its tag and attributes).
#include <algorithm>
#include <map>

#include "api/algorithm_support.h"
#include "record/body_record_edit.h"
#include "store/topology_records.h"
#include "zilkmil/zilkmil_topology.h"

using namespace zilkmil;

// Two passes keep the store unchanged while a request can still be refused: the loops are checked
// and grouped by owning body, then each body's record is edited in memory, and writing starts
// after the last record has passed.
ZILKMILResult ZILKMILLoopRemoveFromSheet(int n, const int* loops) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (n < 1 || !loops) return kResultBadArgument;
  std::map<int, std::vector<int>> by_body;  // body -> loops
  for (int i = 0; i < n; ++i) {
    const store::Loop* l = s->store.Get<store::Loop>(loops[i]);
    if (!l) return s->store.IsLive(loops[i]) ? kResultWrongEntityType : kResultNotAnEntity;
    std::vector<int>& list = by_body[l->body];
    // A repeated tag is dropped here, because the search below would no longer find a loop it had
    // already erased: {7, 7} is handled as {7} instead of failing.
    if (std::find(list.begin(), list.end(), loops[i]) == list.end()) list.push_back(loops[i]);
  }
  return api::Protected([&]() -> ZILKMILResult {
    std::vector<record::BodyResult> results;
    for (const auto& [body, tags] : by_body) {
      record::BodyResult& result = results.emplace_back();
      if (ZILKMILResult r = bridge::ReadBody(s->store, body, result.body)) return r;
      for (const record::RegionData& region : result.body.regions)
        if (region.solid) return kResultWrongEntityType;
      for (int tag : tags) {
        bool found = false;
        for (record::FaceData& face : result.body.faces) {
          auto it = std::find_if(face.loops.begin(), face.loops.end(),
                                 [&](const record::LoopData& l) { return l.tag == tag; });
          if (it == face.loops.end()) continue;
          // A face must keep at least one loop. The count is taken from the record as edited so
          // far, so naming both loops of a two-loop face erases the first and is refused at the
          // second.
          if (face.loops.size() < 2) return kResultBadArgument;
          face.loops.erase(it);
          found = true;
          break;
        }
        // The loop exists in the store, but no face of its body's record lists it.
        if (!found) return kResultBadArgument;
      }
      record::CompactRecord(result.body);
    }
    // Every body checked: now write.
    for (const record::BodyResult& result : results)
      if (ZILKMILResult r = bridge::WriteBody(s->store, result, {result.body.tag}, nullptr))
        return r;
    return kResultOk;
  });
}
