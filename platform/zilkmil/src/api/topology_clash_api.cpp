// ZILKMIL clash finding between bodies: for every target and tool, whether one lies inside the
// other or their faces touch or cross. Nothing is changed.
#include <cmath>
#include <vector>

#include "api/affine_support.h"
#include "api/algorithm_support.h"
#include "occt/body_algorithms.h"
#include "record/result_codes.h"
#include "store/geometry_records.h"
#include "store/topology_records.h"
#include "zilkmil/zilkmil_algorithms.h"

using namespace zilkmil;
using zilkmil::api::ToAffine;

namespace {

// Gap under which faces meet when the caller gives no tolerance.
constexpr double kDefaultClashTolerance = 1.0e-6;

// One body to classify, read from the store, with its placing map when one is given.
struct Placed {
  record::BodyData body;
  bool moved = false;
  occt::Transform3 map;
};

ZILKMILResult ReadPlaced(const store::Store& store, int body, int transform, Placed& out) {
  if (!store.Get<store::Body>(body))
    return store.IsLive(body) ? kResultWrongEntityType : kResultNotAnEntity;
  if (transform != 0) {
    const store::Transform* t = store.Get<store::Transform>(transform);
    if (!t) return store.IsLive(transform) ? kResultWrongEntityType : kResultNotAnEntity;
    if (!ToAffine(t->matrix, out.map)) return kResultBadTransform;
    out.moved = true;
  }
  return bridge::ReadBody(store, body, out.body);
}

ZILKMILResult ReadAll(const store::Store& store, int n, const int* bodies, const int* transforms,
                      std::vector<Placed>& out) {
  out.resize(n);
  for (int i = 0; i < n; ++i)
    if (ZILKMILResult r = ReadPlaced(store, bodies[i], transforms ? transforms[i] : 0, out[i]))
      return r;
  return kResultOk;
}

}  // namespace

// Clash types: 1 the target lies inside the tool, 2 the tool inside the target (both only for
// solids whose faces stay apart), 3 faces touch (also a solid inside another with a face on
// its boundary, and any meeting of sheets or wires), 4 faces cross. Separate bodies give no
// record. Without find_all the search stops at the first clash.
ZILKMILResult ZILKMILFindTplgyClash(int n_targets, const int* targets, const int* target_transforms,
                                    int n_tools, const int* tools, const int* tool_transforms,
                                    const ZILKMILTplgyClashOpt* options, int* n,
                                    ZILKMILTplgyClash** clashes) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!n || !clashes || n_targets < 0 || n_tools < 0 || (n_targets > 0 && !targets) ||
      (n_tools > 0 && !tools))
    return kResultBadArgument;
  *n = 0;
  *clashes = nullptr;
  const ZILKMILTplgyClashOpt defaults;
  const ZILKMILTplgyClashOpt& opt = options ? *options : defaults;
  if (!(opt.tolerance >= 0.0) || !std::isfinite(opt.tolerance)) return kResultBadArgument;
  const double tolerance = opt.tolerance > 0.0 ? opt.tolerance : kDefaultClashTolerance;
  return api::Protected([&]() -> ZILKMILResult {
    std::vector<Placed> a, b;
    if (ZILKMILResult r = ReadAll(s->store, n_targets, targets, target_transforms, a)) return r;
    if (ZILKMILResult r = ReadAll(s->store, n_tools, tools, tool_transforms, b)) return r;
    std::vector<ZILKMILTplgyClash> found;
    for (int i = 0; i < n_targets; ++i) {
      for (int j = 0; j < n_tools; ++j) {
        occt::ClashKind kind = occt::ClashKind::kNone;
        if (record::Status st =
                occt::ClassifyClash(a[i].body, a[i].moved ? &a[i].map : nullptr, b[j].body,
                                    b[j].moved ? &b[j].map : nullptr, tolerance, kind);
            st != record::Status::kOk)
          return record::ToResult(st);
        if (kind == occt::ClashKind::kNone) continue;
        ZILKMILTplgyClash c;
        c.type = static_cast<int>(kind);
        c.target = targets[i];
        c.tool = tools[j];
        found.push_back(c);
        if (!opt.find_all) {
          core::OutputList(found, n, clashes);
          return kResultOk;
        }
      }
    }
    core::OutputList(found, n, clashes);
    return kResultOk;
  });
}
