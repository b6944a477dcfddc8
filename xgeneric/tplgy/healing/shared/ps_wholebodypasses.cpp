// The whole-body passes both healers share, and the redundant-topology pass over a region.
#include "tplgy/healing/shared/ps_wholebodypasses.h"

#include <algorithm>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "zilkbase/zilk_message_event.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_topology.h"

void Ps_SimplifyBodyGeometry(int body) {
  int replaced = 0;
  ZILKMILResult result = zilkmil::kResultFailure;
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    result = PS_KERNEL_CALL(ZILKMILBodySimplifyGeometry, body, 1, &replaced, nullptr);
    if (result != zilkmil::kResultOk) Ps_Rollback::GetErrorStatus() = true;
  });
  const bool failed = bracket.Failed();
  bracket.Close();
  if (failed || result != zilkmil::kResultOk || replaced <= 0) return;
  ZILKMessageEvent::Fire(
      "Geometry of body simplified to analytic or non-rational form. No. of geometries "
      "replaced = %d",
      replaced);
}

namespace {

// How many times a redundant-topology pass is run again without the faces it merged away.
constexpr int kWbRedundantTries = 3;

// Among `faces`, the ones also in `among`, each once.
std::vector<int> WbAmong(const std::vector<int>& faces, const std::vector<int>& among) {
  std::vector<int> kept;
  for (int face : faces)
    if (std::find(among.begin(), among.end(), face) != among.end() &&
        std::find(kept.begin(), kept.end(), face) == kept.end())
      kept.push_back(face);
  return kept;
}

// One redundant-topology pass over the region (the whole body when null), in a bracket of its own
// whose outcome is this function's answer, not the enclosing work's: kept when the kernel accepted
// it and no face went; taken back otherwise, the faces it merged away listed in `gone`. False when
// the kernel refused it (or it raised).
bool WbTryPass(int body, const std::vector<int>* region, std::vector<int>& gone) {
  const std::vector<int> before = Ps_BodyFaces(body);
  const Ps_KeepErrorStatus status;
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    const ZILKMILResult result =
        region == nullptr ? PS_KERNEL_CALL(ZILKMILDeleteRedundantTplgy, body)
                          : PS_KERNEL_CALL(ZILKMILDeleteRedundantTplgyOfFaces, body,
                                           static_cast<int>(region->size()), region->data());
    if (result == zilkmil::kResultOk) {
      const std::vector<int> after = Ps_BodyFaces(body);
      for (int face : before)
        if (std::find(after.begin(), after.end(), face) == after.end()) gone.push_back(face);
    }
    if (result != zilkmil::kResultOk || !gone.empty()) Ps_Rollback::GetErrorStatus() = true;
  });
  bracket.Close();
  return !bracket.Failed() || !gone.empty();
}

// The pass over the region (the whole body when null). A merged face takes none of the other's
// name or colour: a pass that merged faces away is taken back and run again over the region
// without them, so that they stay apart from their neighbours while the rest of the clean-up is
// kept. False when the kernel refused a pass or faces still merged after the last try (nothing of
// that pass is left then).
bool WbDeleteRedundantTopology(int body, const std::vector<int>* region) {
  std::vector<int> faces = region == nullptr ? Ps_BodyFaces(body) : *region;
  bool whole = region == nullptr;
  for (int i = 0; i < kWbRedundantTries; ++i) {
    // Without rollback a merge stays: the faces it took are no longer the body's.
    if (!whole) faces = WbAmong(faces, Ps_BodyFaces(body));
    if (!whole && faces.empty()) return true;
    std::vector<int> gone;
    if (!WbTryPass(body, whole ? nullptr : &faces, gone)) return false;
    if (gone.empty()) return true;
    faces.erase(std::remove_if(faces.begin(), faces.end(),
                               [&](int face) {
                                 return std::find(gone.begin(), gone.end(), face) != gone.end();
                               }),
                faces.end());
    whole = false;
  }
  return false;
}

}  // namespace

void Ps_DeleteRedundantTopology(int body) {
  // What the pass answers changes nothing here: a refused pass is taken back.
  static_cast<void>(WbDeleteRedundantTopology(body, nullptr));
}

std::vector<int> Ps_FacesAround(const std::vector<int>& faces) {
  std::vector<int> around;
  auto add = [&](const std::vector<int>& more) {
    for (int face : more)
      if (std::find(around.begin(), around.end(), face) == around.end()) around.push_back(face);
  };
  for (int face : faces) {
    // A face a repair before took away has no neighbours to add.
    if (!Ps_IsAlive(face)) continue;
    add({face});
    for (int vertex : PS_KERNEL_LIST(ZILKMILFaceGetVertices, face))
      add(PS_KERNEL_LIST(ZILKMILVertexGetFaces, vertex));
    for (int edge : PS_KERNEL_LIST(ZILKMILFaceGetEdges, face)) add(Ps_EdgeFaces(edge));
  }
  return around;
}

bool Ps_RedundantTopologyOfFacesDeleted(int body, const std::vector<int>& region) {
  return WbDeleteRedundantTopology(body, &region);
}
