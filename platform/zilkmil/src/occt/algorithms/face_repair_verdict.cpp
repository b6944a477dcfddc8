// The face repair's verdict on its own result: the face's faults before and after.
#include "occt/algorithms/face_repair_verdict.h"

#include <algorithm>
#include <map>
#include <vector>

#include "occt/algorithms/body_check.h"

namespace zilkmil {
namespace occt {
namespace {

using FaultCounts = std::map<FaultKind, int>;

// Adds the faults the body check's face check finds on the faces (by index) to `counts`, by
// kind. Each face is checked with its loops, edges and vertices taken out of the body, so that
// the cost follows the faces, not the body.
Status CountFaults(const BodyData& body, const std::vector<int>& faces, FaultCounts& counts) {
  const BodyData alone = FaceSetRecord(body, faces);
  const CheckOptions options;
  for (size_t f = 0; f < alone.faces.size(); ++f) {
    std::vector<Fault> faults;
    if (Status st = CheckFace(alone, static_cast<int>(f), options, faults); st != Status::kOk)
      return st;
    for (const Fault& fault : faults) ++counts[fault.kind];
  }
  return Status::kOk;
}

// A face tag above every tag of the body's faces, edges and vertices.
int FreeTag(const BodyData& body) {
  int top = body.tag;
  for (const FaceData& f : body.faces) top = std::max(top, f.tag);
  for (const EdgeData& e : body.edges) top = std::max(top, e.tag);
  for (const VertexData& v : body.vertices) top = std::max(top, v.tag);
  return top + 1;
}

}  // namespace

Status JudgeFaceRepair(const BodyData& before, int face_index, BodyResult& after) {
  if (face_index < 0 || face_index >= static_cast<int>(before.faces.size()))
    return Status::kBadArgument;
  const int tag = before.faces[static_cast<size_t>(face_index)].tag;
  // The check finds faces by tag: a face without one cannot be compared.
  if (tag == 0) return Status::kOk;
  // Split pieces are new faces without tags: in a copy they get passing ones for the check.
  BodyData result = after.body;
  std::vector<int> pieces;
  for (size_t f = 0; f < result.faces.size(); ++f)
    if (result.faces[f].tag == tag) pieces.push_back(static_cast<int>(f));
  int next = FreeTag(result);
  for (const TagEvent& event : after.events) {
    if (event.entity != EntityKind::kFace || event.kind != TagEventKind::kSplit ||
        event.old_tag != tag || event.index < 0 ||
        event.index >= static_cast<int>(result.faces.size()))
      continue;
    FaceData& piece = result.faces[static_cast<size_t>(event.index)];
    if (piece.tag == 0) piece.tag = next++;
    if (std::find(pieces.begin(), pieces.end(), event.index) == pieces.end())
      pieces.push_back(event.index);
  }
  if (pieces.empty()) return Status::kOk;
  FaultCounts had;
  if (Status st = CountFaults(before, {face_index}, had); st != Status::kOk) return st;
  FaultCounts has;
  if (Status st = CountFaults(result, pieces, has); st != Status::kOk) return st;
  for (const auto& [kind, count] : has) {
    if (count > had[kind]) {
      after = BodyResult();
      return Status::kAlgorithmFailed;
    }
  }
  return Status::kOk;
}

}  // namespace occt
}  // namespace zilkmil
