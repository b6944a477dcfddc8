// The part writer of native files.
#include "files/part_writer.h"

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "attrib/attrib_model.h"
#include "bridge/body_bridge.h"
#include "files/geometry_hook.h"
#include "files/native_file.h"
#include "files/record_codec.h"
#include "store/assembly_records.h"
#include "store/attribute_records.h"
#include "store/geometry_records.h"
#include "store/topology_records.h"
#include "topology/body_walk.h"
#include "topology/shell_sides.h"

namespace zilkmil::files {

using namespace store;

namespace {
// File ids by tag, in pages of tags made as tags are met: the tags of a body lie close together,
// and a save looks every one up several times (a hash map took a third of the save).
class TagIds {
 public:
  int Find(int tag) const {
    if (tag <= 0) return 0;
    const size_t page = static_cast<size_t>(tag) >> kPageBits;
    return page < pages_.size() && pages_[page] ? (*pages_[page])[tag & kPageMask] : 0;
  }
  // False when the tag has an id already.
  bool Insert(int tag, int id) {
    const size_t page = static_cast<size_t>(tag) >> kPageBits;
    if (page >= pages_.size()) pages_.resize(page + 1);
    if (!pages_[page]) pages_[page] = std::make_unique<Page>();
    int& slot = (*pages_[page])[tag & kPageMask];
    if (slot) return false;
    slot = id;
    return true;
  }

 private:
  static constexpr int kPageBits = 12;
  static constexpr int kPageMask = (1 << kPageBits) - 1;
  using Page = std::array<int, size_t{1} << kPageBits>;  // zero: no id
  std::vector<std::unique_ptr<Page>> pages_;
};

// The entities of the file, each once, in write order, with their file ids (1, 2, ...).
class Collection : public FileIds {
 public:
  explicit Collection(const Store& store) : store_(store) {}
  int IdOf(int tag) const override { return ids_.Find(tag); }
  // `entity` may be given when the caller has it (the store is searched otherwise).
  bool Add(int tag, const Entity* entity = nullptr) {
    if (tag <= 0 || !ids_.Insert(tag, static_cast<int>(order_.size()) + 1)) return false;
    order_.push_back(tag);
    entities_.push_back(entity ? entity : store_.Find(tag));
    return true;
  }
  void AddBody(int body) {
    if (!Add(body)) return;
    const topology::BodyContents c = topology::WalkBody(store_, body);
    const size_t n = c.regions.size() + c.shells.size() + c.faces.size() + c.loops.size() +
                     c.coedges.size() + c.edges.size() + c.vertices.size();
    Reserve(order_, 2 * n);
    Reserve(entities_, 2 * n);
    for (const std::vector<int>* list :
         {&c.regions, &c.shells, &c.faces, &c.loops, &c.coedges, &c.edges, &c.vertices})
      for (int t : *list) Add(t);
    // The geometry in the order of topology::BodyGeometry (faces' surfaces, coedges' curves,
    // edges' curves, vertices' points), each once: the ids themselves tell what was met.
    for (int f : c.faces)
      if (const Face* face = store_.Get<Face>(f)) AddGeometry(face->surface);
    for (int ce : c.coedges)
      if (const Coedge* coedge = store_.Get<Coedge>(ce)) AddGeometry(coedge->curve);
    for (int e : c.edges)
      if (const Edge* edge = store_.Get<Edge>(e)) AddGeometry(edge->curve);
    for (int v : c.vertices)
      if (const Vertex* vertex = store_.Get<Vertex>(v)) AddGeometry(vertex->point);
  }
  // Room for `more` items besides those `list` holds, growing it by at least half again: an exact
  // reserve for each body of thousands would copy the whole list each time.
  template <class T>
  static void Reserve(std::vector<T>& list, size_t more) {
    const size_t needed = list.size() + more;
    if (needed > list.capacity()) list.reserve(std::max(needed, list.capacity() * 3 / 2));
  }
  void AddGeometry(int g) {
    if (g <= 0 || ids_.Find(g)) return;
    const Entity* e = store_.Find(g);
    Add(g, e);
    // A pcurve's surface goes with it, also when no face of the body carries that surface.
    // (Classes are compared first: a cast per geometry record showed in the save's time.)
    const int cls = e ? e->entity_class() : 0;
    if (cls == kClassPCurve) Add(static_cast<const PCurve*>(e)->surface);
    // So do the surfaces an intersection curve or SP-curve lies on.
    if (cls == kClassIntersectionCurve || cls == kClassSPCurve)
      if (const auto* c = dynamic_cast<const Curve*>(e))
        for (int b : c->bases)
          if (store_.Get<Surface>(b)) Add(b);
  }
  // Sub-parts before the assembly, so that a reader meets parts before their instances. Walked
  // with a stack of its own: trees read from files may nest deeper than the call stack allows.
  void AddAssembly(int root) {
    if (ids_.Find(root)) return;
    std::vector<std::pair<int, size_t>> stack{{root, 0}};
    std::set<int> on_path{root};
    while (!stack.empty()) {
      const int tag = stack.back().first;
      const size_t next = stack.back().second;
      const Assembly* a = store_.Get<Assembly>(tag);
      if (next < a->instances.size()) {
        ++stack.back().second;
        const Instance* inst = store_.Get<Instance>(a->instances[next]);
        if (!inst) continue;
        if (store_.Get<Assembly>(inst->part)) {
          if (!ids_.Find(inst->part) && on_path.insert(inst->part).second)
            stack.emplace_back(inst->part, 0);
        } else if (store_.Get<Body>(inst->part)) {
          AddBody(inst->part);
        }
        continue;
      }
      stack.pop_back();
      on_path.erase(tag);
      Add(tag);
      for (int i : a->instances) {
        Add(i);
        if (const Instance* inst = store_.Get<Instance>(i)) Add(inst->transform);
      }
    }
  }
  const std::vector<int>& order() const { return order_; }
  // The entities of order(), looked up once (null for a tag that names none).
  const std::vector<const Entity*>& entities() const { return entities_; }
  // Looks the entities up again (after callbacks that may have changed the store).
  void Refresh() {
    for (size_t i = 0; i < order_.size(); ++i) entities_[i] = store_.Find(order_[i]);
  }

 private:
  const Store& store_;
  std::vector<int> order_;
  std::vector<const Entity*> entities_;
  TagIds ids_;
};

RecordKind KindOf(int entity_class) {
  switch (entity_class) {
    case kClassBody:
      return RecordKind::kBody;
    case kClassRegion:
      return RecordKind::kRegion;
    case kClassShell:
      return RecordKind::kShell;
    case kClassFace:
      return RecordKind::kFace;
    case kClassLoop:
      return RecordKind::kLoop;
    case kClassCoedge:
      return RecordKind::kCoedge;
    case kClassEdge:
      return RecordKind::kEdge;
    case kClassVertex:
      return RecordKind::kVertex;
    case kClassPoint:
      return RecordKind::kPoint;
    case kClassTransform:
      return RecordKind::kTransform;
    case kClassAssembly:
      return RecordKind::kAssembly;
    case kClassInstance:
      return RecordKind::kInstance;
    case kClassGroup:
      return RecordKind::kGroup;
    case kClassAttribDef:
      return RecordKind::kAttribDef;
    case kClassAttribute:
      return RecordKind::kAttribute;
    default:
      return RecordKind::kGeometry;
  }
}

class Writer {
 public:
  // A kept parameter range: a flag, then the two parameters when it is kept.
  void Range(bool kept, const double (&range)[2]) {
    out_.Int(kept ? 1 : 0);
    if (!kept) return;
    out_.Double(range[0]);
    out_.Double(range[1]);
  }
  Writer(const Store& store, const Collection& ids, RecordWriter& out)
      : store_(store), ids_(ids), out_(out) {}
  int Id(int tag) const { return ids_.IdOf(tag); }
  void Ref(int tag) { out_.Int(Id(tag)); }
  void Refs(const std::vector<int>& tags) {
    out_.Int(static_cast<int32_t>(tags.size()));
    for (int t : tags) Ref(t);
  }

  ZILKMILResult Write(int tag, const Entity* e) {
    const RecordKind kind = KindOf(e->entity_class());
    out_.Begin(kind, Id(tag));
    ZILKMILResult r = kResultOk;
    switch (kind) {
      case RecordKind::kBody: {
        const auto* b = static_cast<const Body*>(e);
        out_.Int(b->minimum ? 1 : 0);
        Refs(b->regions);
        break;
      }
      case RecordKind::kRegion: {
        const auto* g = static_cast<const Region*>(e);
        Ref(g->body);
        out_.Int(g->solid ? 1 : 0);
        Refs(g->shells);
        break;
      }
      case RecordKind::kShell: {
        const auto* s = static_cast<const Shell*>(e);
        Ref(s->body);
        Ref(s->region);
        const std::vector<FaceSide> sides = topology::ShellSides(store_, tag);
        out_.Int(static_cast<int32_t>(sides.size()));
        for (const FaceSide& side : sides) {
          Ref(side.face);
          out_.Int(side.front ? 1 : 0);
        }
        Refs(s->wire_edges);
        Ref(s->acorn_vertex);
        break;
      }
      case RecordKind::kFace: {
        const auto* f = static_cast<const Face*>(e);
        Ref(f->body);
        Ref(f->front_shell);
        Ref(f->back_shell);
        Refs(f->loops);
        Ref(f->surface);
        out_.Int(f->sense ? 1 : 0);
        // Only a span that still holds for the records written beside it.
        double span[4];
        const bool kept = store_.KeptFaceSpan(f->tag(), span);
        out_.Int(kept ? 1 : 0);
        if (kept)
          for (double x : span) out_.Double(x);
        break;
      }
      case RecordKind::kLoop: {
        const auto* l = static_cast<const Loop*>(e);
        Ref(l->body);
        Ref(l->face);
        Refs(l->coedges);
        Ref(l->vertex);
        break;
      }
      case RecordKind::kCoedge: {
        const auto* c = static_cast<const Coedge*>(e);
        Ref(c->body);
        Ref(c->loop);
        Ref(c->edge);
        out_.Int(c->forward ? 1 : 0);
        Ref(c->curve);
        Range(c->has_range, c->range);
        break;
      }
      case RecordKind::kEdge: {
        const auto* d = static_cast<const Edge*>(e);
        Ref(d->body);
        Ref(d->vertices[0]);
        Ref(d->vertices[1]);
        Refs(d->coedges);
        Ref(d->wire_shell);
        Ref(d->curve);
        out_.Int(d->curve_sense ? 1 : 0);
        out_.Double(d->tolerance);
        Range(d->has_range, d->range);
        break;
      }
      case RecordKind::kVertex: {
        const auto* v = static_cast<const Vertex*>(e);
        Ref(v->body);
        Ref(v->point);
        out_.Double(v->tolerance);
        Refs(v->edges);
        break;
      }
      case RecordKind::kPoint:
        for (double c : static_cast<const Point*>(e)->position) out_.Double(c);
        break;
      case RecordKind::kTransform:
        for (const auto& row : static_cast<const Transform*>(e)->matrix)
          for (double c : row) out_.Double(c);
        break;
      case RecordKind::kAssembly:
        Refs(static_cast<const Assembly*>(e)->instances);
        break;
      case RecordKind::kInstance: {
        const auto* i = static_cast<const Instance*>(e);
        // An instance whose part or transform was deleted would make a file no reader takes.
        if (!Id(i->part) || (i->transform && !Id(i->transform))) r = kResultFailure;
        Ref(i->assembly);
        Ref(i->part);
        Ref(i->transform);
        break;
      }
      case RecordKind::kGroup: {
        const auto* g = static_cast<const Group*>(e);
        Ref(g->owner);
        out_.Int(g->group_class);
        std::vector<int> members;  // members deleted since the group was made are left out
        for (int m : g->members)
          if (Id(m)) members.push_back(m);
        Refs(members);
        break;
      }
      case RecordKind::kAttribDef: {
        const auto* d = static_cast<const AttribDef*>(e);
        out_.Bytes(d->name);
        out_.Int(d->def_class);
        out_.Int(static_cast<int32_t>(d->owner_classes.size()));
        for (int c : d->owner_classes) out_.Int(c);
        out_.Int(static_cast<int32_t>(d->field_types.size()));
        for (size_t i = 0; i < d->field_types.size(); ++i) {
          out_.Int(d->field_types[i]);
          out_.Bytes(i < d->field_names.size() ? d->field_names[i] : std::string());
        }
        break;
      }
      case RecordKind::kAttribute:
        WriteAttribute(*static_cast<const Attribute*>(e));
        break;
      default:
        out_.Int(e->entity_class());
        r = WriteGeometryValues(store_, tag, ids_, pcurves_, out_);
        break;
    }
    out_.End();
    return r;
  }

 private:
  void WriteAttribute(const Attribute& a) {
    const AttribDef* d = store_.Get<AttribDef>(a.def);
    Ref(a.owner);
    Ref(a.def);
    out_.Int(static_cast<int32_t>(a.fields.size()));
    for (size_t i = 0; i < a.fields.size(); ++i) {
      const AttribField& f = a.fields[i];
      const int type = d->field_types[i];
      out_.Int(type);
      out_.Int(f.written ? 1 : 0);
      switch (type) {
        case kFieldIntegers:
          out_.Int(static_cast<int32_t>(f.integers.size()));
          for (int v : f.integers) out_.Int(v);
          break;
        case kFieldString:
          out_.Bytes(f.text);
          break;
        case kFieldUnicodeString:
          out_.Text16(f.utext);
          break;
        case kFieldPointers:
          break;  // process addresses mean nothing in a file
        default:
          out_.Int(static_cast<int32_t>(f.doubles.size()));
          for (double v : f.doubles) out_.Double(v);
          break;
      }
    }
  }

  const Store& store_;
  const Collection& ids_;
  RecordWriter& out_;
  WrittenPCurves pcurves_;
};

// The oldest file version that can hold a definition.
int VersionNeeded(const AttribDef& d) {
  int needed = kOldestFileVersion;
  for (int t : d.field_types)
    if (t == kFieldUnicodeString) needed = std::max(needed, kUnicodeFieldsSince);
  for (const std::string& n : d.field_names)
    if (!n.empty()) needed = std::max(needed, kFieldNamesSince);
  return needed;
}
}  // namespace

namespace {
// The bodies saved have every face's box measured first (the faces edited since their boxes
// were kept, or never measured), so that the file holds them all and a reader answers span
// questions without building a shape. The face records change in place: the entities collected
// stay valid. A body that cannot be built keeps the boxes it has; the save goes on without the
// others, which are then measured when asked about, as before.
void KeepMissingSpans(Store& store, const std::vector<const Entity*>& entities) {
  // The bodies to measure, found from the face records collected: a save of bodies whose boxes
  // are all kept reads no body.
  std::vector<int> bodies;
  std::set<int> seen;
  for (const Entity* e : entities) {
    if (e->entity_class() != kClassFace) continue;
    const auto* f = static_cast<const Face*>(e);
    if (double box[4]; f->surface == 0 || store.KeptFaceSpan(f->tag(), box)) continue;
    if (seen.insert(f->body).second) bodies.push_back(f->body);
  }
  for (int body : bodies) {
    try {
      bridge::KeepMissingFaceSpans(store, body);
    } catch (...) {
    }
  }
}

// The file into *out, handed on to `sink` (when given) as it grows.
ZILKMILResult WriteParts(Store& store, const SaveRequest& request, std::string* out,
                         ByteSink* sink) {
  // Transmit callbacks first: what they write into the attributes goes into the file.
  Collection parts(store);
  for (int p : request.parts) {
    if (store.Get<Assembly>(p))
      parts.AddAssembly(p);
    else
      parts.AddBody(p);
  }
  // Entities without attributes hear nothing; until a callback has run the store is as it was
  // collected, after one it is searched again (a callback may change it).
  bool fired = false;
  if (request.attributes) {
    for (size_t i = 0; i < parts.order().size(); ++i) {
      const Entity* e = fired ? store.Find(parts.order()[i]) : parts.entities()[i];
      if (!e || e->attribs.empty()) continue;
      attrib::Fire(store, attrib::Event::kTransmit, parts.order()[i]);
      fired = true;
    }
  }
  if (fired) parts.Refresh();
  for (const Entity* e : parts.entities())
    if (!e) return kResultFailure;  // deleted by a callback: nothing to save
  KeepMissingSpans(store, parts.entities());

  // Definitions first, then the parts' entities, their groups, their attributes. Attributes of
  // session-only definitions stay in the session, and so do those definitions.
  std::vector<int> attributes, definitions;
  if (request.attributes) {
    // The parts' groups are saved with them, and so are the groups' own attributes.
    std::vector<const Entity*> owners(parts.entities().begin(), parts.entities().end());
    for (const Entity* e : parts.entities()) {
      const std::vector<int>* groups = nullptr;
      if (e->entity_class() == kClassBody) groups = &static_cast<const Body*>(e)->groups;
      if (e->entity_class() == kClassAssembly) groups = &static_cast<const Assembly*>(e)->groups;
      if (!groups) continue;
      for (int g : *groups)
        if (const Entity* group = store.Find(g)) owners.push_back(group);
    }
    for (const Entity* e : owners)
      for (int a : e->attribs)
        if (const Attribute* attribute = store.Get<Attribute>(a)) {
          const AttribDef* def = store.Get<AttribDef>(attribute->def);
          if (def && def->session_only) continue;
          attributes.push_back(a);
          definitions.push_back(attribute->def);
        }
  }
  // Without definitions the parts' collection is the start of the file as it stands.
  Collection ids = definitions.empty() ? std::move(parts) : Collection(store);
  if (!definitions.empty()) {
    for (int d : definitions) ids.Add(d);
    for (size_t i = 0; i < parts.order().size(); ++i)
      ids.Add(parts.order()[i], parts.entities()[i]);
  }
  const size_t part_entities = definitions.empty() ? ids.order().size() : parts.order().size();
  for (size_t i = 0; i < part_entities; ++i) {
    const Entity* e = definitions.empty() ? ids.entities()[i] : parts.entities()[i];
    if (e->entity_class() == kClassBody)
      for (int g : static_cast<const Body*>(e)->groups) ids.Add(g);
    if (e->entity_class() == kClassAssembly)
      for (int g : static_cast<const Assembly*>(e)->groups) ids.Add(g);
  }
  for (int a : attributes) ids.Add(a);

  // The version asked must hold every kind and feature written.
  const int version = request.header.FileVersion();
  std::set<int> kinds{static_cast<int>(RecordKind::kSchema), static_cast<int>(RecordKind::kParts)};
  for (const Entity* e : ids.entities()) {
    if (!e) return kResultFailure;
    kinds.insert(static_cast<int>(KindOf(e->entity_class())));
    if (e->entity_class() == kClassAttribDef &&
        VersionNeeded(*static_cast<const AttribDef*>(e)) > version)
      return kResultSaveVersionTooOld;
  }
  for (int k : kinds)
    if (FindKind(k)->since_version > version) return kResultSaveVersionTooOld;
  // Binary files of versions that know it take the compact layout after the schema.
  const int codec = static_cast<int>(RecordKind::kCodec);
  const bool compact =
      !IsTextFormat(request.header.format) && FindKind(codec)->since_version <= version;
  if (compact) kinds.insert(codec);

  // The header goes first, straight into the output (no copy of a body that may be tens of
  // megabytes): its record count is known beforehand, one record per entity between the schema
  // and the parts record.
  FileHeader header = request.header;
  header.records = static_cast<uint32_t>(ids.order().size() + 2);
  out->clear();
  WriteHeader(header, out);
  RecordWriter writer(request.header.format, out, sink);
  writer.Begin(RecordKind::kSchema, 0);
  writer.Int(static_cast<int32_t>(kinds.size()));
  for (int k : kinds) {
    writer.Int(k);
    writer.Int(FindKind(k)->record_version);
  }
  writer.End();
  if (compact) writer.UseCompact();
  Writer records(store, ids, writer);
  for (size_t i = 0; i < ids.order().size(); ++i)
    if (ZILKMILResult r = records.Write(ids.order()[i], ids.entities()[i])) return r;
  writer.Begin(RecordKind::kParts, 0);
  records.Refs(request.parts);
  writer.End();
  if (static_cast<uint32_t>(writer.records()) != header.records) return kResultFailure;
  return writer.Finish() ? kResultOk : kResultFailure;
}
}  // namespace

ZILKMILResult WritePartsFile(Store& store, const SaveRequest& request, std::string* out) {
  return WriteParts(store, request, out, nullptr);
}

ZILKMILResult SavePartsFile(Store& store, const SaveRequest& request, const std::string& path) {
  FileWriter file(path);
  if (!file.is_open()) return kResultFailure;
  std::string buffer;
  buffer.reserve(2 * RecordWriter::kFlushBytes);
  if (ZILKMILResult r = WriteParts(store, request, &buffer, &file)) return r;
  return file.Commit();
}

}  // namespace zilkmil::files
