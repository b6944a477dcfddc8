// ZILKMIL rubber faces: faces without a surface, left behind by topology-first body creation.
#include <vector>

#include "api/api_support.h"
#include "store/topology_records.h"
#include "topology/body_walk.h"
#include "topology/euler_ops.h"
#include "zilkmil/zilkmil_topology.h"

using namespace zilkmil;

// Deletes the body's faces that have no surface, with the edges and vertices only they used. A
// body without such faces is left as it is. The faces of a solid are refused (41) and the body
// left whole: taking one away would open the solid's material.
ZILKMILResult ZILKMILBodyDeleteRubberFaces(int body) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  const store::Body* b = s->store.Get<store::Body>(body);
  if (!b) return s->store.IsLive(body) ? kResultWrongEntityType : kResultNotAnEntity;
  std::vector<int> rubber;
  for (int face : topology::WalkBody(s->store, body).faces)
    if (s->store.Get<store::Face>(face)->surface == 0) rubber.push_back(face);
  if (rubber.empty()) return kResultOk;
  for (int region : b->regions)
    if (s->store.Get<store::Region>(region)->solid) return kResultWrongEntityType;
  for (int face : rubber)
    if (ZILKMILResult r = topology::DeleteSheetFace(s->store, face)) return r;
  return kResultOk;
}
