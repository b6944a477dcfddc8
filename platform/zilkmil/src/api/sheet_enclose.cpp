// Enclosing a closed sheet body into solid regions, measured by the engine before any change.
#include "api/sheet_enclose.h"

#include <cmath>
#include <utility>
#include <vector>

#include "api/algorithm_support.h"
#include "occt/body_algorithms.h"
#include "store/topology_records.h"
#include "topology/body_walk.h"
#include "topology/euler_ops.h"
#include "topology/shell_sides.h"

namespace zilkmil::api {

using store::Body;
using store::Face;
using store::FaceSide;
using store::Region;
using store::Shell;

ZILKMILResult EncloseSheet(store::Store& store, int body) {
  const Body* b = store.Get<Body>(body);
  if (!b || b->regions.empty() || topology::BodyType(store, body) != kBodyTypeSheet)
    return kResultBadState;
  record::BodyData data;
  if (ZILKMILResult r = bridge::ReadBody(store, body, data)) return r;
  occt::MassProps props;
  if (occt::ComputeMassProps(data, 0.0, props) != record::Status::kOk) return kResultBadState;
  // A face side bounding nothing on its own: the sheet is closed. No volume: nothing to enclose.
  if (!(props.area > 0.0) || props.boundary > 0.0 || !std::isfinite(props.enclosed) ||
      props.enclosed == 0.0)
    return kResultBadState;
  // The faces to enclose, shell by shell: those with both sides in one exterior shell.
  const int exterior = b->regions.front();
  std::vector<std::pair<int, std::vector<int>>> shells;
  for (int shell : store.Get<Region>(exterior)->shells) {
    std::vector<int> faces;
    for (const FaceSide& side : topology::ShellSides(store, shell)) {
      const Face* f = store.Get<Face>(side.face);
      if (side.front && f && f->front_shell == shell && f->back_shell == shell)
        faces.push_back(side.face);
    }
    if (!faces.empty()) shells.emplace_back(shell, std::move(faces));
  }
  if (shells.empty()) return kResultBadState;

  // A solid lies behind its faces: a sheet whose faces point into the volume is turned over.
  if (props.enclosed < 0.0) {
    if (ZILKMILResult r = topology::ReverseBody(store, body)) return r;
  }
  for (const auto& [shell, faces] : shells) {
    Region* region = store.Create<Region>();
    region->body = body;
    region->solid = true;
    const int solid = region->tag();
    store.Edit<Body>(body)->regions.push_back(solid);
    Shell* inner = store.Create<Shell>();
    inner->body = body;
    inner->region = solid;
    const int innerTag = inner->tag();
    store.Edit<Region>(solid)->shells.push_back(innerTag);
    for (int face : faces) {
      const FaceSide back{face, false};
      topology::RemoveSide(store, shell, back);
      store.Edit<Face>(face)->back_shell = innerTag;
      topology::AppendSide(store, innerTag, back);
    }
  }
  return kResultOk;
}

}  // namespace zilkmil::api
