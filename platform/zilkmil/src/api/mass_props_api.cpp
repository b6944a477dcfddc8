// ZILKMIL mass properties of bodies and faces (unit density): amount (volume of a solid, area of
// a sheet or face, length of a wire), mass, centre, inertia and periphery (the surface area of a
// solid, the boundary length of a sheet or face).
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "api/algorithm_support.h"
#include "bridge/body_bridge.h"
#include "occt/body_algorithms.h"
#include "store/topology_records.h"
#include "zilkmil/zilkmil_algorithms.h"

using namespace zilkmil;

namespace {

// The engine's adaptive integration stops when its own estimate of the relative error is below
// what it was asked, and that estimate is optimistic on rational B-splines: asked for 1e-7 it
// stops 2e-6 off a cylinder's or a sphere's B-spline faces (20 times), and asked for 1e-9 it comes
// within 1.4e-7 to 2e-7 only. So it is asked a hundredth of the error the caller allows, and never
// less than 1e-9 (no closer answer comes of it, only a slower one).
constexpr double kEngineMargin = 100.0;
constexpr double kTightestEngineError = 1e-9;
// A request of no bound (accuracy 0) is integrated to 1 %.
constexpr double kLoosestError = 1e-2;

double EngineErrorFor(double accuracy) {
  const double allowed = std::min(1.0 - accuracy, kLoosestError);
  return std::max(allowed / kEngineMargin, kTightestEngineError);
}

// The record to integrate for an entity: its body, or a sheet of the one face.
ZILKMILResult RecordOf(const store::Store& store, int entity, record::BodyData& out) {
  if (store.Get<store::Body>(entity)) return bridge::ReadBody(store, entity, out);
  if (!store.Get<store::Face>(entity))
    return store.IsLive(entity) ? kResultWrongEntityType : kResultNotAnEntity;
  // What the face's shape depends on, not its whole body: a walk measuring the faces of a large
  // body one by one would read the body once per face.
  record::BodyData body;
  if (ZILKMILResult r = bridge::ReadFaceSurroundings(store, entity, body)) return r;
  out = api::OneFaceRecord(body, api::FaceIndex(body, entity));
  return kResultOk;
}

// What an integration of one entity gave, as the totals take it.
struct Props {
  occt::MassProps props;
  bool solid = false;
  bool faces = false;
};

// The last integrations of bodies, the latest first, each for the body in one state (unchanged
// since, or brought back to it by a goto), at the session's precision and to one error, with or
// without the periphery: a body measured again in that state to the same request gets the same
// answer without a second integration.
struct KeptProps {
  int body = 0;
  store::Store::BodyState state;
  double precision = 0.0;
  double error = 0.0;
  bool periphery = false;
  Props props;
};
struct KeptPropsList {
  static constexpr size_t kKept = 8;
  std::vector<KeptProps> kept;
};

// The request's key for `entity` when it is a body whose state can be told.
bool KeyOf(const core::Session& s, int entity, double error, bool periphery, KeptProps& key) {
  if (!s.store.StateOf(entity, key.state)) return false;
  key.body = entity;
  key.precision = s.precision;
  key.error = error;
  key.periphery = periphery;
  return true;
}

bool SameRequest(const KeptProps& a, const KeptProps& b) {
  return a.body == b.body && a.state == b.state && a.precision == b.precision &&
         a.error == b.error && a.periphery == b.periphery;
}

bool FindKept(core::Session& s, const KeptProps& key, Props& out) {
  if (!s.kept_mass_props) return false;
  for (const KeptProps& kept : static_cast<KeptPropsList*>(s.kept_mass_props.get())->kept)
    if (SameRequest(kept, key)) {
      out = kept.props;
      return true;
    }
  return false;
}

void Keep(core::Session& s, KeptProps key, const Props& props) {
  if (!s.kept_mass_props) s.kept_mass_props = std::make_shared<KeptPropsList>();
  std::vector<KeptProps>& kept = static_cast<KeptPropsList*>(s.kept_mass_props.get())->kept;
  key.props = props;
  if (kept.size() >= KeptPropsList::kKept) kept.pop_back();
  kept.insert(kept.begin(), std::move(key));
}

struct Totals {
  double amount = 0.0;
  double periphery = 0.0;
  double centre[3] = {0.0, 0.0, 0.0};
  double inertia[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
};

}  // namespace

ZILKMILResult ZILKMILGetMassProps(int n, const int* entities, double accuracy,
                                  const ZILKMILTplgyMassPropsOpt* options, double* amount,
                                  double* mass, ZILKMILVector* centre, double* inertia,
                                  double* periphery, ZILKMILLogical /*want_errors*/) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (n < 1 || !entities || accuracy < 0.0 || accuracy > 1.0) return kResultBadArgument;
  const ZILKMILTplgyMassPropsOpt o = options ? *options : ZILKMILTplgyMassPropsOpt{};
  return api::Protected([&]() -> ZILKMILResult {
    Totals t;
    for (int i = 0; i < n; ++i) {
      const double error = EngineErrorFor(accuracy);
      KeptProps key;
      const bool keyed = KeyOf(*s, entities[i], error, periphery != nullptr, key);
      Props found;
      record::BodyData data;
      // The inertia integrates the record again: a request for it reads the record anyway.
      if (!keyed || o.inertia != 0 || !FindKept(*s, key, found)) {
        if (ZILKMILResult r = RecordOf(s->store, entities[i], data)) return r;
        if (data.faces.empty() && data.edges.empty()) return kResultMassPropsDegenerate;
        // The accuracy asks for a fraction of exactness. The engine's fixed Gauss integration is
        // exact on the elementary surfaces only: on rational B-splines (an exact cylinder among
        // them) it is off by some tenths of a percent, so the adaptive integration is always run,
        // to a relative error well inside the request.
        if (occt::ComputeMassProps(data, error, found.props, periphery != nullptr) !=
            record::Status::kOk)
          return kResultMassPropsFailed;
        found.solid = data.type == record::BodyType::kSolid;
        found.faces = !data.faces.empty();
        if (keyed) Keep(*s, key, found);
      }
      const occt::MassProps& props = found.props;
      const bool solid = found.solid;
      const double a = solid ? props.volume : (found.faces ? props.area : props.length);
      if (!std::isfinite(a)) return kResultMassPropsFailed;
      if (a <= 0.0) return kResultMassPropsDegenerate;
      t.centre[0] += a * props.centre.x;
      t.centre[1] += a * props.centre.y;
      t.centre[2] += a * props.centre.z;
      t.amount += a;
      t.periphery += solid ? props.area : (found.faces ? props.boundary : props.length);
      if (o.inertia != 0) {
        double m[9];
        // Summed about the origin; moved to the common centre below when asked.
        if (occt::ComputeInertia(data, true, m) != record::Status::kOk)
          return kResultMassPropsFailed;
        for (int k = 0; k < 9; ++k) t.inertia[k] += m[k];
      }
    }
    const double c[3] = {t.centre[0] / t.amount, t.centre[1] / t.amount, t.centre[2] / t.amount};
    if (o.inertia == 1) {
      const double d2 = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
          t.inertia[3 * i + j] -= t.amount * ((i == j ? d2 : 0.0) - c[i] * c[j]);
    }
    if (amount) *amount = t.amount;
    if (mass) *mass = t.amount;
    if (centre) *centre = ZILKMILVector{c[0], c[1], c[2]};
    if (inertia)
      for (int k = 0; k < 9; ++k) inertia[k] = o.inertia != 0 ? t.inertia[k] : 0.0;
    if (periphery) *periphery = t.periphery;
    return kResultOk;
  });
}
