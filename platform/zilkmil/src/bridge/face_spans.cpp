// Each face's parameter box measured once on its body's shape and kept in the store, and kept
// again after a write for the faces the write left as they were.
#include <utility>
#include <vector>

#include "bridge/body_bridge.h"
#include "occt/geometry.h"

namespace zilkmil::bridge {

// Supplies the store with face parameter boxes, ordered low u, low v, high u, high v, by two
// routes. One reads the body, builds its shape and measures faces on it, either all of them or
// just those lacking a box. The other measures nothing: boxes and face records are gathered ahead
// of a write, and afterwards a box goes back to a face only when SameFace finds it identical in
// the body as it now reads. A body that cannot be read ends the work quietly, with no result to
// the caller.
void KeepFaceSpans(store::Store& store, int body) {
  record::BodyData data;
  if (ReadBody(store, body, data) != kResultOk) return;
  const std::shared_ptr<const occt::BuiltBody> built = occt::BuildBody(data);
  for (const record::FaceData& face : data.faces) {
    occt::FaceSpan span;
    // A face that cannot be measured is passed over, and the rest still get their boxes.
    if (occt::FaceParameterSpan(*built, face.tag, span) != record::Status::kOk) continue;
    const double box[4] = {span.u_low, span.v_low, span.u_high, span.v_high};
    store.RenewFaceSpan(face.tag, box);
  }
}

void KeepMissingFaceSpans(store::Store& store, int body) {
  record::BodyData data;
  if (ReadBody(store, body, data) != kResultOk) return;
  // Faces without a surface are left out, so they cannot force a build on their own.
  std::vector<int> missing;
  for (const record::FaceData& face : data.faces)
    if (double box[4]; face.surface && !store.KeptFaceSpan(face.tag, box))
      missing.push_back(face.tag);
  // The shape is built only once some face is known to need it; otherwise the call costs one read
  // of the body.
  if (missing.empty()) return;
  const std::shared_ptr<const occt::BuiltBody> built = occt::BuildBody(data);
  for (int face : missing) {
    occt::FaceSpan span;
    if (occt::FaceParameterSpan(*built, face, span) != record::Status::kOk) continue;
    const double box[4] = {span.u_low, span.v_low, span.u_high, span.v_high};
    store.KeepFaceSpan(face, box);
  }
}

// A face with no kept box gets no entry, which KeepUnchangedFaceSpans later takes as nothing to
// restore.
KeptSpans KeptSpansOf(const store::Store& store, const std::vector<record::BodyData>& bodies) {
  KeptSpans out;
  for (const record::BodyData& body : bodies)
    for (const record::FaceData& face : body.faces)
      if (double box[4]; store.KeptFaceSpan(face.tag, box))
        out.emplace(face.tag, std::array<double, 4>{box[0], box[1], box[2], box[3]});
  return out;
}

namespace {

// One face of a body read from the store, and the body it was read with.
struct FaceIn {
  // Both pointers borrow from the caller's list of earlier bodies, which has to stay unmoved while
  // they are in use.
  const record::BodyData* body = nullptr;
  const record::FaceData* face = nullptr;
};

// Indices are positions in each body's own list, so vertices at 2 and 5 still match when tag and
// numbers agree. A negative index matches only the same value: -1 against 3 differs.
bool SameVertex(const record::BodyData& a, int i, const record::BodyData& b, int k) {
  if (i < 0 || k < 0) return i == k;
  const record::VertexData& x = a.vertices[static_cast<size_t>(i)];
  const record::VertexData& y = b.vertices[static_cast<size_t>(k)];
  return x.tag == y.tag && x.point.x == y.point.x && x.point.y == y.point.y &&
         x.point.z == y.point.z && x.tolerance == y.tolerance;
}

bool SameEdge(const record::BodyData& a, int i, const record::BodyData& b, int k) {
  const record::EdgeData& x = a.edges[static_cast<size_t>(i)];
  const record::EdgeData& y = b.edges[static_cast<size_t>(k)];
  return x.tag == y.tag && x.curve == y.curve && x.curve_forward == y.curve_forward &&
         x.has_params == y.has_params && x.t_start == y.t_start && x.t_end == y.t_end &&
         x.tolerance == y.tolerance && SameVertex(a, x.start, b, y.start) &&
         SameVertex(a, x.end, b, y.end);
}

// The same engine face, object for object and number for number. A coedge without a pcurve is
// never the same: the one the adapter makes may depend on more than the face holds.
bool SameFace(const FaceIn& old, const record::BodyData& body, const record::FaceData& face) {
  const record::FaceData& f = *old.face;
  // The loop counts must agree before the code below indexes both lists with the same l.
  if (!face.surface || f.surface != face.surface || f.forward != face.forward ||
      f.tolerance != face.tolerance || f.loops.size() != face.loops.size())
    return false;
  for (size_t l = 0; l < face.loops.size(); ++l) {
    const record::LoopData& x = f.loops[l];
    const record::LoopData& y = face.loops[l];
    if (x.tag != y.tag || x.coedges.size() != y.coedges.size() ||
        !SameVertex(*old.body, x.vertex, body, y.vertex))
      return false;
    for (size_t c = 0; c < y.coedges.size(); ++c) {
      const record::CoedgeData& p = x.coedges[c];
      const record::CoedgeData& q = y.coedges[c];
      if (!q.pcurve || p.tag != q.tag || p.forward != q.forward || p.pcurve != q.pcurve ||
          p.has_params != q.has_params || p.t_start != q.t_start || p.t_end != q.t_end ||
          !SameEdge(*old.body, p.edge, body, q.edge))
        return false;
    }
  }
  return true;
}

}  // namespace

void KeepUnchangedFaceSpans(store::Store& store, int body,
                            const std::vector<record::BodyData>& before, const KeptSpans& spans) {
  if (spans.empty()) return;
  std::unordered_map<int, FaceIn> old;
  for (const record::BodyData& b : before)
    for (const record::FaceData& f : b.faces) old.emplace(f.tag, FaceIn{&b, &f});
  record::BodyData now;
  if (ReadBody(store, body, now) != kResultOk) return;
  for (const record::FaceData& face : now.faces) {
    const auto found = old.find(face.tag);
    const auto kept = spans.find(face.tag);
    // A face new since the write, one that had no box, or one changed in any compared value gets
    // nothing here.
    if (found == old.end() || kept == spans.end() || !SameFace(found->second, now, face)) continue;
    const double box[4] = {kept->second[0], kept->second[1], kept->second[2], kept->second[3]};
    store.RenewFaceSpan(face.tag, box);
  }
}

}  // namespace zilkmil::bridge
