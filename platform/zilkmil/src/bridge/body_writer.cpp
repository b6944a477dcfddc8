// Adapter record -> store, through the journal (see body_bridge.h for the rules).
#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "bridge/body_bridge.h"
#include "bridge/geometry_writes.h"
#include "store/attribute_records.h"
#include "store/geometry_records.h"
#include "store/topology_records.h"
#include "topology/body_ops.h"
#include "topology/body_walk.h"
#include "topology/shell_sides.h"

namespace zilkmil::bridge {

using namespace store;

namespace {

class Writer {
 public:
  Writer(Store& store, const record::BodyResult& result, const std::vector<int>& inputs)
      : s_(store), r_(result), inputs_(inputs) {}

  // Writes the result into the store; the attribute callbacks it owes wait for RunCallbacks.
  ZILKMILResult Run(WrittenBody* written);
  // Runs the callbacks of the write, once the store holds what stays written.
  void RunCallbacks() const {
    for (const PendingCallback& c : callbacks_) c.fn(c.owner, 1, &c.attrib, c.attrib);
  }

 private:
  // The live input entity of class `c` with this tag, claimed once; 0 when it must be created.
  int Claim(int tag, int c) {
    const size_t i = OldIndex(tag);
    if (i == kNotOld || claimed_[i]) return 0;
    const Entity* e = s_.Find(tag);
    if (!e || e->entity_class() != c) return 0;
    claimed_[i] = 1;
    return tag;
  }
  // Position of an input topology tag in old_, or kNotOld.
  static constexpr size_t kNotOld = ~size_t{0};
  size_t OldIndex(int tag) const {
    if (tag <= 0) return kNotOld;
    auto it = std::lower_bound(old_.begin(), old_.end(), tag);
    return it != old_.end() && *it == tag ? static_cast<size_t>(it - old_.begin()) : kNotOld;
  }
  bool IsClaimed(int tag) const {
    const size_t i = OldIndex(tag);
    return i != kNotOld && claimed_[i];
  }
  // The geometry record an input entity used before the write (0: none, or not an input).
  int OldGeometry(int user) const {
    auto it = old_geometry_.find(user);
    return it == old_geometry_.end() ? 0 : it->second.geometry;
  }
  // Makes `user` a user of `geometry`. A kept entity that keeps the very record it had (and is
  // listed among its users) is left as it is; its old use is dropped later otherwise.
  void Attach(int geometry, int user);
  template <class T>
  int Make(int tag) {
    const int kept = Claim(tag, T().entity_class());
    if (kept) return kept;
    const int made = s_.CreateIn<T>(partition_)->tag();
    created_.push_back(made);
    return made;
  }
  int CurveRecord(int old_curve, const CurveRef& ref);
  int SurfaceRecord(int old_surface, const SurfaceRef& ref);
  int PCurveRecord(int old_pcurve, const PCurveRef& ref, int surface);
  int PointRecord(int old_point, const record::Point3& p);
  static int TagAt(const WrittenBody& w, const record::TagEvent& ev);
  // Split pieces receive copies of the attributes of the entity they were split from.
  void CopyAttributesForSplits(const WrittenBody& w);
  // Queues the definition's callback of an attribute event when its flag asks for it.
  void Notify(ZILKMILAttribCallback ZILKMILAttribDefCallbackFunctions::*slot,
              ZILKMILLogical ZILKMILAttribDefCallbackFlags::*flag, int owner, int attrib);
  struct PendingCallback {
    ZILKMILAttribCallback fn;
    int owner;
    int attrib;
  };
  std::vector<PendingCallback> callbacks_;

  Store& s_;
  const record::BodyResult& r_;
  const std::vector<int>& inputs_;
  int partition_ = 0;
  std::vector<int> old_;       // every topology tag of the inputs, ascending
  std::vector<char> claimed_;  // by index of old_: the result keeps it
  std::vector<int> created_;
  struct OldUse {
    int geometry = 0;
    bool kept = false;  // still used by the same entity after the write
  };
  std::unordered_map<int, OldUse> old_geometry_;  // topology tag -> its geometry before the write
  std::unordered_set<int> kept_geometry_;         // records some entity kept using
  std::unordered_map<int, int> old_partner_;      // solid shell -> exterior shell seeing it
};

void Writer::Attach(int geometry, int user) {
  if (!geometry) return;
  auto it = old_geometry_.find(user);
  if (it != old_geometry_.end() && it->second.geometry == geometry) {
    const auto* use = dynamic_cast<const GeometryUse*>(s_.Find(geometry));
    if (use && std::find(use->users.begin(), use->users.end(), user) != use->users.end()) {
      it->second.kept = true;
      kept_geometry_.insert(geometry);
      return;
    }
  }
  topology::AddGeometryUser(s_, geometry, user);
}

int Writer::CurveRecord(int old_curve, const CurveRef& ref) {
  return CurveRecordFor(s_, partition_, old_curve, ref);
}

int Writer::SurfaceRecord(int old_surface, const SurfaceRef& ref) {
  return SurfaceRecordFor(s_, partition_, old_surface, ref);
}

int Writer::PCurveRecord(int old_pcurve, const PCurveRef& ref, int surface) {
  return PCurveRecordFor(s_, partition_, old_pcurve, ref, surface);
}

int Writer::PointRecord(int old_point, const record::Point3& p) {
  return PointRecordFor(s_, partition_, old_point, p);
}

int Writer::TagAt(const WrittenBody& w, const record::TagEvent& ev) {
  const std::vector<int>* tags = ev.entity == record::EntityKind::kFace     ? &w.faces
                                 : ev.entity == record::EntityKind::kEdge   ? &w.edges
                                 : ev.entity == record::EntityKind::kVertex ? &w.vertices
                                                                            : nullptr;
  if (!tags || ev.index < 0 || ev.index >= static_cast<int>(tags->size())) return 0;
  return (*tags)[ev.index];
}

void Writer::CopyAttributesForSplits(const WrittenBody& w) {
  for (const record::TagEvent& ev : r_.events) {
    if (ev.kind != record::TagEventKind::kSplit) continue;
    const int piece = TagAt(w, ev);
    const Entity* from = s_.Find(ev.old_tag);
    if (!piece || !from) continue;
    for (int a : std::vector<int>(from->attribs)) {
      const Attribute* attr = s_.Get<Attribute>(a);
      if (!attr) continue;
      Attribute copy = *attr;
      copy.attribs.clear();
      Attribute* made = s_.CreateIn<Attribute>(partition_, copy);
      made->owner = piece;
      const int made_tag = made->tag();
      s_.EditEntity(piece)->attribs.push_back(made_tag);
      Notify(&ZILKMILAttribDefCallbackFunctions::split, &ZILKMILAttribDefCallbackFlags::split,
             piece, made_tag);
    }
  }
}

void Writer::Notify(ZILKMILAttribCallback ZILKMILAttribDefCallbackFunctions::*slot,
                    ZILKMILLogical ZILKMILAttribDefCallbackFlags::*flag, int owner, int attrib) {
  const Attribute* attr = s_.Get<Attribute>(attrib);
  const AttribDef* def = attr ? s_.Get<AttribDef>(attr->def) : nullptr;
  if (def && def->callback_flags.*flag && def->callbacks.*slot)
    callbacks_.push_back({def->callbacks.*slot, owner, attrib});
}

ZILKMILResult Writer::Run(WrittenBody* written) {
  const record::BodyData& d = r_.body;
  if (!record::IsWellFormed(d)) return kResultFailure;
  partition_ = s_.current_partition();
  for (size_t i = 0; i < inputs_.size(); ++i) {
    const Body* b = s_.Get<Body>(inputs_[i]);
    if (!b) return s_.IsLive(inputs_[i]) ? kResultWrongEntityType : kResultNotAnEntity;
    if (i == 0) partition_ = b->partition();
    if (b->partition() != partition_) return kResultWrongPartition;
  }

  // Note every input entity's geometry; what the result keeps attached stays so, the rest is
  // detached once the result is written.
  std::vector<int> old_geometry;  // every geometry record the inputs use
  std::unordered_set<int> examined_shells;
  for (int body : inputs_) {
    old_.push_back(body);
    const topology::BodyContents c = topology::WalkBody(s_, body);
    for (const std::vector<int>* list :
         {&c.regions, &c.shells, &c.faces, &c.loops, &c.coedges, &c.edges, &c.vertices})
      old_.insert(old_.end(), list->begin(), list->end());
    old_geometry_.reserve(old_geometry_.size() + c.faces.size() + c.edges.size() +
                          c.vertices.size() + c.coedges.size());
    for (int f : c.faces) {
      const Face* fr = s_.Get<Face>(f);
      old_geometry_[f].geometry = fr->surface;
      if (fr->surface) old_geometry.push_back(fr->surface);
      if (!examined_shells.insert(fr->back_shell).second) continue;
      if (const Shell* back = s_.Get<Shell>(fr->back_shell);
          back && fr->front_shell != fr->back_shell) {
        const Region* reg = s_.Get<Region>(back->region);
        if (reg && reg->solid && !old_partner_.count(fr->back_shell))
          old_partner_[fr->back_shell] = fr->front_shell;
      }
    }
    for (int e : c.edges) {
      const int curve = s_.Get<Edge>(e)->curve;
      old_geometry_[e].geometry = curve;
      if (curve) old_geometry.push_back(curve);
    }
    for (int v : c.vertices) {
      const int point = s_.Get<Vertex>(v)->point;
      old_geometry_[v].geometry = point;
      if (point) old_geometry.push_back(point);
    }
    for (int ce : c.coedges) {
      const int pcurve = s_.Get<Coedge>(ce)->curve;
      old_geometry_[ce].geometry = pcurve;
      if (pcurve) old_geometry.push_back(pcurve);
    }
  }
  std::sort(old_.begin(), old_.end());
  old_.erase(std::unique(old_.begin(), old_.end()), old_.end());
  claimed_.assign(old_.size(), 0);

  WrittenBody w;
  const int body = Make<Body>(d.tag ? d.tag : (inputs_.empty() ? 0 : inputs_[0]));
  w.body = body;

  // Vertices.
  for (const record::VertexData& v : d.vertices) {
    const int tag = Make<Vertex>(v.tag);
    const int point = PointRecord(OldGeometry(tag), v.point);
    Vertex* vr = s_.Edit<Vertex>(tag);
    const double old_tol = IsClaimed(tag) ? vr->tolerance * r_.tolerance_scale : 0.0;
    vr->body = body;
    vr->point = point;
    vr->tolerance = ToleranceToRecord(old_tol, v.tolerance);
    vr->edges.clear();
    vr->loop = 0;
    vr->acorn_shell = 0;
    Attach(point, tag);
    w.vertices.push_back(tag);
  }
  // Edges. Each vertex's and edge's list of users is gathered first and written once.
  std::vector<std::vector<int>> vertex_edges(d.vertices.size());
  std::vector<std::vector<int>> edge_coedges(d.edges.size());
  for (const record::EdgeData& e : d.edges) {
    const int tag = Make<Edge>(e.tag);
    const int curve = CurveRecord(OldGeometry(tag), e.curve);
    Edge* er = s_.Edit<Edge>(tag);
    const double old_tol = IsClaimed(tag) ? er->tolerance * r_.tolerance_scale : 0.0;
    er->body = body;
    er->vertices[0] = e.start >= 0 ? w.vertices[e.start] : 0;
    er->vertices[1] = e.end >= 0 ? w.vertices[e.end] : 0;
    er->coedges.clear();
    er->wire_shell = 0;
    er->curve = curve;
    er->curve_sense = e.curve_forward;
    er->tolerance = ToleranceToRecord(old_tol, e.tolerance);
    er->has_range = e.has_params && e.t_start != e.t_end;
    er->range[0] = er->has_range ? e.t_start : 0.0;
    er->range[1] = er->has_range ? e.t_end : 0.0;
    Attach(curve, tag);
    if (e.start >= 0) vertex_edges[static_cast<size_t>(e.start)].push_back(tag);
    if (e.end >= 0 && e.end != e.start) vertex_edges[static_cast<size_t>(e.end)].push_back(tag);
    w.edges.push_back(tag);
  }
  for (size_t i = 0; i < vertex_edges.size(); ++i)
    if (!vertex_edges[i].empty()) s_.Edit<Vertex>(w.vertices[i])->edges = vertex_edges[i];
  // Faces with their loops and coedges.
  for (const record::FaceData& f : d.faces) {
    const int tag = Make<Face>(f.tag);
    const int surface = SurfaceRecord(OldGeometry(tag), f.surface);
    std::vector<int> loops;
    for (const record::LoopData& l : f.loops) {
      const int loop = Make<Loop>(l.tag);
      std::vector<int> coedges;
      for (const record::CoedgeData& c : l.coedges) {
        const int ce = Make<Coedge>(c.tag);
        const int pcurve = PCurveRecord(OldGeometry(ce), c.pcurve, surface);
        Coedge* cr = s_.Edit<Coedge>(ce);
        cr->body = body;
        cr->loop = loop;
        cr->edge = c.edge >= 0 ? w.edges[c.edge] : 0;
        cr->forward = c.forward;
        cr->curve = pcurve;
        cr->has_range = c.has_params && pcurve && c.t_start != c.t_end;
        cr->range[0] = cr->has_range ? c.t_start : 0.0;
        cr->range[1] = cr->has_range ? c.t_end : 0.0;
        Attach(pcurve, ce);
        if (c.edge >= 0) edge_coedges[static_cast<size_t>(c.edge)].push_back(ce);
        coedges.push_back(ce);
      }
      Loop* lr = s_.Edit<Loop>(loop);
      lr->body = body;
      lr->face = tag;
      lr->coedges = coedges;
      lr->vertex = l.vertex >= 0 ? w.vertices[l.vertex] : 0;
      if (lr->vertex) s_.Edit<Vertex>(w.vertices[l.vertex])->loop = loop;
      loops.push_back(loop);
    }
    Face* fr = s_.Edit<Face>(tag);
    fr->body = body;
    fr->loops = loops;
    fr->surface = surface;
    fr->sense = f.forward;
    fr->front_shell = fr->back_shell = 0;
    for (int side = 0; side < 2; ++side) fr->next_side[side] = fr->prev_side[side] = FaceSide{};
    Attach(surface, tag);
    w.faces.push_back(tag);
  }
  for (size_t i = 0; i < edge_coedges.size(); ++i)
    if (!edge_coedges[i].empty()) s_.Edit<Edge>(w.edges[i])->coedges = edge_coedges[i];

  // Regions and shells. Regions first (cavity shells need their void regions).
  std::vector<int> regions;
  for (const record::RegionData& rd : d.regions) {
    const int region = Make<Region>(rd.tag);
    Region* rr = s_.Edit<Region>(region);
    rr->body = body;
    rr->solid = rd.solid;
    rr->shells.clear();
    regions.push_back(region);
  }
  std::vector<int> cavities;  // void regions other than the exterior, in order
  for (size_t i = 1; i < d.regions.size(); ++i)
    if (!d.regions[i].solid) cavities.push_back(regions[i]);
  size_t next_cavity = 0;
  auto new_shell = [&](int tag, int region) {
    const int shell = Make<Shell>(tag);
    Shell* sr = s_.Edit<Shell>(shell);
    sr->body = body;
    sr->region = region;
    sr->first_side = sr->last_side = FaceSide{};
    sr->n_sides = 0;
    sr->wire_edges.clear();
    sr->acorn_vertex = 0;
    s_.Edit<Region>(region)->shells.push_back(shell);
    return shell;
  };
  for (size_t ri = 0; ri < d.regions.size(); ++ri) {
    const record::RegionData& rd = d.regions[ri];
    for (size_t si = 0; si < rd.shells.size(); ++si) {
      const record::ShellData& sd = rd.shells[si];
      const int shell = new_shell(sd.tag, regions[ri]);
      if (rd.solid) {
        int outer_region = regions[0];
        if (si > 0 && next_cavity < cavities.size()) outer_region = cavities[next_cavity++];
        auto partner = old_partner_.find(sd.tag);
        const int outer =
            new_shell(partner != old_partner_.end() ? partner->second : 0, outer_region);
        for (int fi : sd.faces) {
          const int face = w.faces[fi];
          Face* fr = s_.Edit<Face>(face);
          fr->back_shell = shell;
          fr->front_shell = outer;
          topology::AppendSide(s_, shell, FaceSide{face, false});
          topology::AppendSide(s_, outer, FaceSide{face, true});
        }
      } else {
        for (int fi : sd.faces) {
          const int face = w.faces[fi];
          Face* fr = s_.Edit<Face>(face);
          fr->back_shell = fr->front_shell = shell;
          topology::AppendSide(s_, shell, FaceSide{face, true});
          topology::AppendSide(s_, shell, FaceSide{face, false});
        }
      }
      std::vector<int> wire;
      for (int ei : sd.wire_edges) {
        wire.push_back(w.edges[ei]);
        s_.Edit<Edge>(w.edges[ei])->wire_shell = shell;
      }
      if (!wire.empty()) s_.Edit<Shell>(shell)->wire_edges = wire;
      if (sd.vertex >= 0) {
        s_.Edit<Shell>(shell)->acorn_vertex = w.vertices[sd.vertex];
        s_.Edit<Vertex>(w.vertices[sd.vertex])->acorn_shell = shell;
      }
    }
  }
  {
    Body* br = s_.Edit<Body>(body);
    br->regions = regions;
    br->minimum = d.type == record::BodyType::kMinimum;
  }

  CopyAttributesForSplits(w);

  // A merged entity's attributes go with it; the survivor's owner hears of them first.
  for (const record::TagEvent& ev : r_.events) {
    const int survivor = ev.kind == record::TagEventKind::kMerge ? TagAt(w, ev) : 0;
    const Entity* merged = survivor && !IsClaimed(ev.old_tag) ? s_.Find(ev.old_tag) : nullptr;
    if (merged)
      for (int a : merged->attribs)
        Notify(&ZILKMILAttribDefCallbackFunctions::merge, &ZILKMILAttribDefCallbackFlags::merge,
               survivor, a);
  }
  // Input entities that left their geometry (changed, or dying) are no longer its users.
  for (const auto& [user, use] : old_geometry_)
    if (use.geometry && !use.kept) topology::RemoveGeometryUser(s_, use.geometry, user);
  // Input entities the result does not keep die with their attributes (absorbed bodies too).
  for (size_t i = 0; i < old_.size(); ++i)
    if (!claimed_[i]) {
      const int tag = old_[i];
      if (const Entity* dying = s_.Find(tag))
        for (int a : dying->attribs)
          Notify(&ZILKMILAttribDefCallbackFunctions::del, &ZILKMILAttribDefCallbackFlags::del, tag,
                 a);
      topology::DeleteOwnedAttributes(s_, tag);
      s_.Delete(tag);
      w.deleted.push_back(tag);
    }
  // Geometry left without users: pcurves first (they depend on their surfaces).
  // (A record an entity kept using is not free.)
  std::sort(old_geometry.begin(), old_geometry.end());
  old_geometry.erase(std::unique(old_geometry.begin(), old_geometry.end()), old_geometry.end());
  old_geometry.erase(std::remove_if(old_geometry.begin(), old_geometry.end(),
                                    [&](int g) { return kept_geometry_.count(g) != 0; }),
                     old_geometry.end());
  std::stable_partition(old_geometry.begin(), old_geometry.end(),
                        [&](int g) { return s_.Get<PCurve>(g) != nullptr; });
  for (int g : old_geometry)
    if (s_.IsLive(g) && topology::GeometryIsFree(s_, g)) topology::DeleteGeometry(s_, g);

  w.created = created_;
  if (written) *written = std::move(w);
  return kResultOk;
}

// The partitions a set of writes changes: that of each write's first input, or the current one
// for a new body.
std::vector<int> PartitionsOf(const Store& store, const std::vector<BodyWrite>& writes) {
  std::vector<int> out;
  for (const BodyWrite& w : writes) {
    const Body* b = w.inputs.empty() ? nullptr : store.Get<Body>(w.inputs[0]);
    const int partition = b ? b->partition() : store.current_partition();
    if (std::find(out.begin(), out.end(), partition) == out.end()) out.push_back(partition);
  }
  return out;
}

// The writes done under marks of their own: what the store holds after the write (its tolerances
// and the edge parameters it finds again from the vertices included) is what the write-back rule
// checks. A refusal, or a write that fails, goes back to the marks, leaving the store as it was.
class TrialWrite {
 public:
  TrialWrite(Store& store, const std::vector<BodyWrite>& writes) : s_(store), writes_(writes) {}
  TrialWrite(const TrialWrite&) = delete;
  TrialWrite& operator=(const TrialWrite&) = delete;
  ~TrialWrite() { Undo(); }

  // Writes every result and checks those written over inputs; 148 (faults kept) when one is
  // spoilt where its inputs were sound.
  ZILKMILResult Run(std::vector<WrittenBody>* written) {
    // The inputs as the store holds them, read before anything is written.
    std::vector<std::vector<record::BodyData>>& before = before_;
    before.resize(writes_.size());
    spans_.resize(writes_.size());
    bool checked = false;
    for (size_t i = 0; i < writes_.size(); ++i) {
      before[i].resize(writes_[i].inputs.size());
      for (size_t k = 0; k < writes_[i].inputs.size(); ++k)
        if (ZILKMILResult r = ReadBody(s_, writes_[i].inputs[k], before[i][k])) return r;
      checked = checked || !writes_[i].inputs.empty();
      spans_[i] = KeptSpansOf(s_, before[i]);
    }
    if (checked)  // a new body alone is written as it is, with nothing to go back to
      for (int partition : PartitionsOf(s_, writes_)) {
        const int mark = s_.MakeMilestone(partition);
        if (!mark) return kResultFailure;
        marks_.push_back(mark);
      }
    std::vector<WrittenBody> out(writes_.size());
    for (size_t i = 0; i < writes_.size(); ++i) {
      writers_.push_back(std::make_unique<Writer>(s_, *writes_[i].result, writes_[i].inputs));
      if (ZILKMILResult r = writers_.back()->Run(&out[i])) return r;
    }
#ifdef ZILKMIL_FAULT_INJECTION
    if (checked && TakeStoreSpoil())
      for (size_t i = 0; i < writes_.size(); ++i)
        if (!writes_[i].inputs.empty()) SpoilStored(s_, out[i]);
#endif
    for (size_t i = 0; i < writes_.size(); ++i) {
      if (writes_[i].inputs.empty()) continue;
      if (ZILKMILResult r =
              CheckStored(s_, before[i], out[i], writes_[i].result->events, writes_[i].face_pairs))
        return r;
    }
    bodies_.clear();
    for (const WrittenBody& w : out) bodies_.push_back(w.body);
    if (written) *written = std::move(out);
    return kResultOk;
  }

  // After a Run that answered 0: the faces each write left as they were keep their spans again
  // (a face's span goes stale with any change to its body).
  void KeepUnchangedSpans() {
    for (size_t i = 0; i < bodies_.size() && i < writes_.size(); ++i)
      if (!writes_[i].inputs.empty()) KeepUnchangedFaceSpans(s_, bodies_[i], before_[i], spans_[i]);
  }

  // Keeps what was written; the callbacks of the writes run.
  void Keep() {
    for (int mark : marks_)
      if (s_.DeleteMilestone(mark) != kResultOk) continue;  // a mark that is gone holds nothing
    marks_.clear();
    // Callbacks run once the store is consistent again (they may ask the library about it); the
    // attribute a merge or delete callback names has died by then.
    for (const std::unique_ptr<Writer>& w : writers_) w->RunCallbacks();
  }

 private:
  void Undo() {
    for (auto it = marks_.rbegin(); it != marks_.rend(); ++it) {
      if (s_.GotoMilestone(*it, nullptr) != kResultOk) continue;
      if (s_.DeleteMilestone(*it) != kResultOk) continue;
    }
    marks_.clear();
  }

  Store& s_;
  const std::vector<BodyWrite> writes_;  // a copy: the trial may outlive the caller's list
  std::vector<int> marks_;
  std::vector<std::unique_ptr<Writer>> writers_;
  // What each write's inputs were, the spans their faces had kept, and the bodies written.
  std::vector<std::vector<record::BodyData>> before_;
  std::vector<KeptSpans> spans_;
  std::vector<int> bodies_;
};

ZILKMILResult WriteChecked(Store& store, const std::vector<BodyWrite>& writes,
                           std::vector<WrittenBody>* written) {
  TrialWrite trial(store, writes);
  if (ZILKMILResult r = trial.Run(written)) return r;
  trial.KeepUnchangedSpans();
  trial.Keep();
  return kResultOk;
}

ZILKMILResult WriteOne(Store& store, const record::BodyResult& result,
                       const std::vector<int>& inputs, WrittenBody* written) {
  std::vector<WrittenBody> out;
  if (ZILKMILResult r = WriteChecked(store, {BodyWrite{&result, inputs}}, &out)) return r;
  if (written) *written = std::move(out[0]);
  return kResultOk;
}

}  // namespace

ZILKMILResult WriteBody(Store& store, const record::BodyResult& result,
                        const std::vector<int>& inputs, WrittenBody* written) {
#ifdef ZILKMIL_FAULT_INJECTION
  if (!inputs.empty() && TakeSpoil()) {
    record::BodyResult spoilt = result;
    Spoil(spoilt);
    return WriteOne(store, spoilt, inputs, written);
  }
#endif
  return WriteOne(store, result, inputs, written);
}

ZILKMILResult WriteBodies(Store& store, const std::vector<BodyWrite>& writes,
                          std::vector<WrittenBody>* written) {
  return WriteChecked(store, writes, written);
}

ZILKMILResult CheckWrite(Store& store, const record::BodyResult& result,
                         const std::vector<int>& inputs) {
  if (inputs.empty()) return kResultOk;  // a new body: nothing it could have spoilt
  TrialWrite trial(store, {BodyWrite{&result, inputs}});
  return trial.Run(nullptr);  // never kept: the trial goes back to its mark
}

}  // namespace zilkmil::bridge
