// The part reader of native files: parse into a scratch model, check it, then commit it.
#include "files/part_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "assembly/transform_math.h"
#include "attrib/attrib_model.h"
#include "bridge/body_bridge.h"
#include "core/model_size.h"
#include "files/geometry_hook.h"
#include "files/record_codec.h"
#include "occt/conversion.h"
#include "store/assembly_records.h"
#include "store/attribute_records.h"
#include "store/geometry_records.h"
#include "store/topology_records.h"
#include "topology/body_ops.h"
#include "topology/shell_sides.h"

namespace zilkmil::files {

using namespace store;

namespace {
constexpr ZILKMILResult kMalformed = kResultFileCorrupt;

// A shell as the file gives it: its side list in order (the store links it through the faces).
struct ScratchShell : Shell {
  std::vector<FaceSide> sides;
};

// Records by file id. Ids run from 1 to the header's record count (checked on parsing, and the
// count itself against the file's size), so they index a vector: a body of many thousand
// entities is looked up millions of times while it is checked and committed.
// Once committed, a record's values live on in the store and the scratch copy is dropped (its
// class stays known): the read does not hold the model twice.
class RecordTable : public ReadRecords {
 public:
  void Reset(size_t ids) {
    slots_.resize(ids);
    classes_.resize(ids);
  }
  size_t size() const { return slots_.size(); }
  const Entity* Find(int id) const override {
    return id > 0 && static_cast<size_t>(id) < slots_.size() ? slots_[id].get() : nullptr;
  }
  const Entity& At(int id) const { return *slots_.at(static_cast<size_t>(id)); }
  Entity& Change(int id) { return *slots_.at(static_cast<size_t>(id)); }
  // The record's class, still known once the record is released.
  int ClassOf(int id) const { return classes_.at(static_cast<size_t>(id)); }
  void Insert(int id, std::unique_ptr<Entity> record) {
    classes_.at(static_cast<size_t>(id)) = record->entity_class();
    slots_.at(static_cast<size_t>(id)) = std::move(record);
  }
  void Release(int id) { slots_.at(static_cast<size_t>(id)).reset(); }

 private:
  std::vector<std::unique_ptr<Entity>> slots_;
  std::vector<int> classes_;
};

// The part each record belongs to, by file id (0: none yet).
class PartTable {
 public:
  explicit PartTable(size_t ids) : part_(ids, 0) {}
  bool count(int id) const { return Get(id) != 0; }
  int Get(int id) const { return id > 0 && static_cast<size_t>(id) < part_.size() ? part_[id] : 0; }
  // Sets the part of a record that has none; false when it has one (or is no record).
  bool emplace(int id, int part) {
    if (count(id) || id <= 0 || static_cast<size_t>(id) >= part_.size()) return false;
    part_[id] = part;
    return true;
  }

 private:
  std::vector<int> part_;
};

// The file's records with their references still file ids.
struct Scratch {
  std::map<int, int> schema;  // kind -> record version
  RecordTable records;
  std::vector<int> order;  // ids in file order
  std::vector<int> parts;
  bool have_parts = false;
};

bool Flag(RecordReader& in, bool* value) {
  int32_t v = 0;
  if (!in.Int(&v) || (v != 0 && v != 1)) return false;
  *value = v == 1;
  return true;
}
bool Finite(RecordReader& in, double* value) {
  return in.Double(value) && std::isfinite(*value);
}
bool Tolerance(RecordReader& in, double* value) {
  return Finite(in, value) && *value >= 0.0;
}
// A kept parameter range (record versions from kEdgeRangesSince): a flag, then two distinct
// parameters when it is kept.
bool Range(RecordReader& in, int version, bool* kept, double (&range)[2]) {
  *kept = false;
  if (version < kEdgeRangesSince) return true;
  if (!Flag(in, kept)) return false;
  if (!*kept) return true;
  return Finite(in, &range[0]) && Finite(in, &range[1]) && range[0] != range[1];
}
// An edge's kept range holds its curve's parameters at its start and end vertex: they rise along
// an edge that runs with its curve and fall along one that runs against it.
bool RangeRunsWithCurve(bool kept, bool curve_sense, const double (&range)[2]) {
  return !kept || (curve_sense ? range[0] < range[1] : range[0] > range[1]);
}
// A kept face span (face record versions from kFaceSpansSince): a flag, then u low, v low, u high
// and v high when it is kept, each low at most its high.
bool Span(RecordReader& in, int version, bool* kept, double (&span)[4]) {
  *kept = false;
  if (version < kFaceSpansSince) return true;
  if (!Flag(in, kept)) return false;
  if (!*kept) return true;
  for (double& x : span)
    if (!Finite(in, &x)) return false;
  return span[0] <= span[2] && span[1] <= span[3];
}
bool RangeInSize(bool kept, const double (&range)[2]) {
  return !kept || (core::IsModelLength(range[0]) && core::IsModelLength(range[1]));
}
// Values well-formed but outside the modelling size answer 47, not 132: the file is sound, the
// model is one the kernel does not hold.
constexpr ZILKMILResult kOutside = kResultOutsideSizeBox;
bool Ref(RecordReader& in, int* id) {
  int32_t v = 0;
  if (!in.Int(&v) || v < 0) return false;
  *id = v;
  return true;
}
bool Refs(RecordReader& in, std::vector<int>* ids) {
  int32_t n = 0;
  if (!in.Count(&n, 1)) return false;
  ids->resize(n);
  for (int32_t i = 0; i < n; ++i)
    if (!Ref(in, &(*ids)[i])) return false;
  return true;
}

// Parses one record's values into a new record of the kind.
ZILKMILResult ParseRecord(int kind, int version, RecordReader& in, const ReadRecords& earlier,
                          std::unique_ptr<Entity>* out) {
  switch (static_cast<RecordKind>(kind)) {
    case RecordKind::kBody: {
      auto r = std::make_unique<Body>();
      if (!Flag(in, &r->minimum) || !Refs(in, &r->regions)) return kMalformed;
      *out = std::move(r);
      return kResultOk;
    }
    case RecordKind::kRegion: {
      auto r = std::make_unique<Region>();
      if (!Ref(in, &r->body) || !Flag(in, &r->solid) || !Refs(in, &r->shells)) return kMalformed;
      *out = std::move(r);
      return kResultOk;
    }
    case RecordKind::kShell: {
      auto r = std::make_unique<ScratchShell>();
      int32_t n = 0;
      if (!Ref(in, &r->body) || !Ref(in, &r->region) || !in.Count(&n, 2)) return kMalformed;
      r->sides.resize(n);
      for (FaceSide& side : r->sides)
        if (!Ref(in, &side.face) || !Flag(in, &side.front)) return kMalformed;
      if (!Refs(in, &r->wire_edges) || !Ref(in, &r->acorn_vertex)) return kMalformed;
      *out = std::move(r);
      return kResultOk;
    }
    case RecordKind::kFace: {
      auto r = std::make_unique<Face>();
      if (!Ref(in, &r->body) || !Ref(in, &r->front_shell) || !Ref(in, &r->back_shell) ||
          !Refs(in, &r->loops) || !Ref(in, &r->surface) || !Flag(in, &r->sense) ||
          !Span(in, version, &r->has_span, r->span))
        return kMalformed;
      *out = std::move(r);
      return kResultOk;
    }
    case RecordKind::kLoop: {
      auto r = std::make_unique<Loop>();
      if (!Ref(in, &r->body) || !Ref(in, &r->face) || !Refs(in, &r->coedges) ||
          !Ref(in, &r->vertex))
        return kMalformed;
      *out = std::move(r);
      return kResultOk;
    }
    case RecordKind::kCoedge: {
      auto r = std::make_unique<Coedge>();
      if (!Ref(in, &r->body) || !Ref(in, &r->loop) || !Ref(in, &r->edge) ||
          !Flag(in, &r->forward) || !Ref(in, &r->curve) ||
          !Range(in, version, &r->has_range, r->range))
        return kMalformed;
      if (!RangeInSize(r->has_range, r->range)) return kOutside;
      *out = std::move(r);
      return kResultOk;
    }
    case RecordKind::kEdge: {
      auto r = std::make_unique<Edge>();
      if (!Ref(in, &r->body) || !Ref(in, &r->vertices[0]) || !Ref(in, &r->vertices[1]) ||
          !Refs(in, &r->coedges) || !Ref(in, &r->wire_shell) || !Ref(in, &r->curve) ||
          !Flag(in, &r->curve_sense) || !Tolerance(in, &r->tolerance) ||
          !Range(in, version, &r->has_range, r->range) ||
          !RangeRunsWithCurve(r->has_range, r->curve_sense, r->range))
        return kMalformed;
      if (!core::IsModelLength(r->tolerance) || !RangeInSize(r->has_range, r->range))
        return kOutside;
      *out = std::move(r);
      return kResultOk;
    }
    case RecordKind::kVertex: {
      auto r = std::make_unique<Vertex>();
      if (!Ref(in, &r->body) || !Ref(in, &r->point) || !Tolerance(in, &r->tolerance) ||
          !Refs(in, &r->edges))
        return kMalformed;
      if (!core::IsModelLength(r->tolerance)) return kOutside;
      *out = std::move(r);
      return kResultOk;
    }
    case RecordKind::kPoint: {
      auto r = std::make_unique<Point>();
      for (double& c : r->position)
        if (!Finite(in, &c)) return kMalformed;
      for (double c : r->position)
        if (!core::IsModelCoordinate(c)) return kOutside;
      *out = std::move(r);
      return kResultOk;
    }
    case RecordKind::kTransform: {
      auto r = std::make_unique<Transform>();
      for (auto& row : r->matrix)
        for (double& c : row)
          if (!Finite(in, &c)) return kMalformed;
      if (!assembly::IsUsableTransform(r->matrix)) return kMalformed;
      // The translation moves a part within the modelling size.
      for (int i = 0; i < 3; ++i)
        if (!(std::fabs(r->matrix[i][3]) <= core::kModelHalfSize * std::fabs(r->matrix[3][3])))
          return kOutside;
      *out = std::move(r);
      return kResultOk;
    }
    case RecordKind::kAssembly: {
      auto r = std::make_unique<Assembly>();
      if (!Refs(in, &r->instances)) return kMalformed;
      *out = std::move(r);
      return kResultOk;
    }
    case RecordKind::kInstance: {
      auto r = std::make_unique<Instance>();
      if (!Ref(in, &r->assembly) || !Ref(in, &r->part) || !Ref(in, &r->transform))
        return kMalformed;
      *out = std::move(r);
      return kResultOk;
    }
    case RecordKind::kGroup: {
      auto r = std::make_unique<Group>();
      int32_t group_class = 0;
      if (!Ref(in, &r->owner) || !in.Int(&group_class) || !Refs(in, &r->members)) return kMalformed;
      r->group_class = group_class;
      *out = std::move(r);
      return kResultOk;
    }
    case RecordKind::kAttribDef: {
      auto r = std::make_unique<AttribDef>();
      int32_t def_class = 0, n = 0;
      if (!in.Bytes(&r->name) || r->name.empty() || !in.Int(&def_class)) return kMalformed;
      if (def_class != kAttribDefClassSingle && def_class != kAttribDefClassMultiple)
        return kMalformed;
      r->def_class = def_class;
      if (!in.Count(&n, 1)) return kMalformed;
      r->owner_classes.resize(n);
      for (int& c : r->owner_classes)
        if (!in.Int(&c) || !attrib::IsOwnerClass(c)) return kMalformed;
      if (!in.Count(&n, 2)) return kMalformed;
      r->field_types.resize(n);
      r->field_names.resize(n);
      for (int32_t i = 0; i < n; ++i)
        if (!in.Int(&r->field_types[i]) || !attrib::IsFieldType(r->field_types[i]) ||
            !in.Bytes(&r->field_names[i]))
          return kMalformed;
      *out = std::move(r);
      return kResultOk;
    }
    case RecordKind::kAttribute: {
      auto r = std::make_unique<Attribute>();
      int32_t n = 0;
      if (!Ref(in, &r->owner) || !Ref(in, &r->def) || !in.Count(&n, 2)) return kMalformed;
      r->fields.resize(n);
      for (AttribField& f : r->fields) {
        int32_t type = 0, count = 0;
        if (!in.Int(&type) || !attrib::IsFieldType(type) || !Flag(in, &f.written))
          return kMalformed;
        f.integers.push_back(type);  // the type, checked against the definition, then dropped
        switch (type) {
          case kFieldIntegers:
            if (!in.Count(&count, 1)) return kMalformed;
            f.integers.resize(1 + count);
            for (int32_t i = 0; i < count; ++i)
              if (!in.Int(&f.integers[1 + i])) return kMalformed;
            break;
          case kFieldString:
            if (!in.Bytes(&f.text)) return kMalformed;
            break;
          case kFieldUnicodeString:
            if (!in.Text16(&f.utext)) return kMalformed;
            break;
          case kFieldPointers:
            break;
          default: {
            const int each = type == kFieldDoubles ? 1 : type == kFieldAxes ? 6 : 3;
            if (!in.Count(&count, 1) || count % each != 0) return kMalformed;
            f.doubles.resize(count);
            for (double& d : f.doubles)
              if (!in.Double(&d)) return kMalformed;
            break;
          }
        }
      }
      *out = std::move(r);
      return kResultOk;
    }
    case RecordKind::kGeometry: {
      int32_t entity_class = 0;
      if (!in.Int(&entity_class)) return kMalformed;
      if (!IsCurveClass(entity_class) && !IsSurfaceClass(entity_class)) return kMalformed;
      return ReadGeometryValues(entity_class, version, in, earlier, out);
    }
    default:
      return kMalformed;
  }
}

// How many parsed bytes Parse lets gather before it says so: the pages behind are given back in
// steps of this size, so the file and the records made from it are never held whole together.
constexpr size_t kParsedStep = size_t{1} << 20;

ZILKMILResult Parse(const char* data, size_t size, const FileHeader& header, size_t at,
                    const std::function<void(size_t)>& parsed, Scratch* s) {
  RecordReader in(header.format, data + at, size - at);
  size_t told = 0;
  if (header.records < 2 || header.records > in.Remaining() / in.MinRecordBytes())
    return kMalformed;
  s->records.Reset(header.records);
  s->order.reserve(header.records);
  for (uint32_t r = 0; r < header.records; ++r) {
    int kind = 0, id = 0;
    if (!in.Begin(&kind, &id)) return kMalformed;
    const bool first = r == 0, last = r + 1 == header.records;
    if ((kind == static_cast<int>(RecordKind::kSchema)) != first) return kMalformed;
    if ((kind == static_cast<int>(RecordKind::kParts)) != last) return kMalformed;
    if (first) {
      int32_t n = 0;
      if (id != 0 || !in.Count(&n, 2)) return kMalformed;
      for (int32_t i = 0; i < n; ++i) {
        int32_t k = 0, v = 0;
        if (!in.Int(&k) || !in.Int(&v) || !FindKind(k) || v < 1 ||
            v > FindKind(k)->record_version || !s->schema.emplace(k, v).second)
          return kMalformed;
      }
    } else if (last) {
      if (id != 0 || !Refs(in, &s->parts)) return kMalformed;
      s->have_parts = true;
    } else {
      auto version = s->schema.find(kind);
      if (version == s->schema.end()) return kMalformed;  // every kind is declared first
      if (id < 1 || static_cast<uint32_t>(id) >= header.records || s->records.Find(id))
        return kMalformed;
      std::unique_ptr<Entity> record;
      if (ZILKMILResult result = ParseRecord(kind, version->second, in, s->records, &record))
        return result;
      s->records.Insert(id, std::move(record));
      s->order.push_back(id);
    }
    if (!in.End()) return kMalformed;
    // The schema names the layout of the binary records after it.
    if (first)
      if (auto codec = s->schema.find(static_cast<int>(RecordKind::kCodec));
          codec != s->schema.end() && codec->second == kCompactCodec)
        in.UseCompact();
    if (parsed && size - in.Remaining() - told >= kParsedStep) {
      told = size - in.Remaining();
      parsed(told);
    }
  }
  return in.AtEnd() && s->have_parts ? kResultOk : kMalformed;
}

// The cross-record checks: references, ownership both ways, no cycles, no stray records.
class Checker {
 public:
  explicit Checker(const Scratch& s) : s_(s), part_of_(s.records.size()) {}

  template <class T>
  const T* As(int id) const {
    const Entity* e = s_.records.Find(id);
    return e ? dynamic_cast<const T*>(e) : nullptr;
  }
  // 0 or a record of the kind.
  template <class T>
  bool Optional(int id) const {
    return id == 0 || As<T>(id) != nullptr;
  }

  bool Run() {
    std::set<int> seen_parts;
    for (int p : s_.parts)
      if (!seen_parts.insert(p).second || (!As<Body>(p) && !As<Assembly>(p))) return false;
    if (!VisitParts()) return false;
    for (int id : s_.order) {
      const int c = s_.records.At(id).entity_class();
      if (c == kClassAttribDef || c == kClassAttribute || c == kClassGroup) continue;
      if (!part_of_.count(id)) return false;  // a record no saved part reaches
    }
    return CheckGroups();
  }
  // The part (body or assembly) a record belongs to; 0 when none.
  int PartOf(int id) const { return part_of_.Get(id); }

 private:
  bool Claim(int id, int part) { return part_of_.emplace(id, part); }
  // Shared records (points, transforms) may be reached more than once.
  void Reach(int id, int part) {
    if (id) part_of_.emplace(id, part);
  }
  // The surfaces of an intersection curve or SP-curve go with the part that uses the curve.
  bool ReachCurveSurfaces(int curve, int part) {
    const Curve* c = As<Curve>(curve);
    if (!c) return true;
    for (int s : c->bases) {
      if (!As<Surface>(s)) return false;
      Reach(s, part);
    }
    return true;
  }

  bool VisitParts() {
    // Assemblies depth first without recursion; grey marks an assembly on the current path.
    enum Colour { kWhite, kGrey, kBlack };
    std::unordered_map<int, Colour> colour;
    for (int root : s_.parts) {
      std::vector<std::pair<int, size_t>> stack;  // part, next instance index
      auto enter = [&](int part) -> bool {
        Colour& c = colour[part];
        if (c == kGrey) return false;  // a cycle
        if (c == kBlack) return true;
        if (As<Body>(part)) {
          c = kBlack;
          return VisitBody(part);
        }
        c = kGrey;
        if (!Claim(part, part)) return false;
        stack.emplace_back(part, 0);
        return true;
      };
      if (!enter(root)) return false;
      while (!stack.empty()) {
        auto& [assembly, next] = stack.back();
        const Assembly* a = As<Assembly>(assembly);
        if (next == a->instances.size()) {
          colour[assembly] = kBlack;
          stack.pop_back();
          continue;
        }
        const int id = a->instances[next++];
        const int owner = assembly;
        const Instance* inst = As<Instance>(id);
        if (!inst || inst->assembly != owner || !Claim(id, owner)) return false;
        if (!As<Body>(inst->part) && !As<Assembly>(inst->part)) return false;
        if (inst->transform) {
          const Transform* t = As<Transform>(inst->transform);
          if (!t || !assembly::IsRigidMotion(t->matrix)) return false;
          Reach(inst->transform, owner);
        }
        if (!enter(inst->part)) return false;
      }
    }
    return true;
  }

  bool VisitBody(int b) {
    const Body* body = As<Body>(b);
    if (!Claim(b, b)) return false;
    std::vector<int> faces, edges, vertices;
    std::unordered_map<int, int> front_claim, back_claim;
    std::set<int> coedges;
    for (int r : body->regions) {
      const Region* region = As<Region>(r);
      if (!region || region->body != b || !Claim(r, b)) return false;
      for (int sh : region->shells) {
        const ScratchShell* shell = As<ScratchShell>(sh);
        if (!shell || shell->region != r || shell->body != b || !Claim(sh, b)) return false;
        for (const FaceSide& side : shell->sides) {
          const Face* f = As<Face>(side.face);
          if (!f || f->body != b) return false;
          auto& claims = side.front ? front_claim : back_claim;
          if (!claims.emplace(side.face, sh).second) return false;
          if (!part_of_.count(side.face)) {
            Claim(side.face, b);
            faces.push_back(side.face);
          }
        }
        for (int e : shell->wire_edges) {
          const Edge* edge = As<Edge>(e);
          if (!edge || edge->body != b || edge->wire_shell != sh || !Claim(e, b)) return false;
          edges.push_back(e);
        }
        if (shell->acorn_vertex) {
          if (!VertexOf(shell->acorn_vertex, b) || !lone_.insert(shell->acorn_vertex).second)
            return false;
          if (!part_of_.count(shell->acorn_vertex)) vertices.push_back(shell->acorn_vertex);
          Reach(shell->acorn_vertex, b);
        }
      }
    }
    for (int f : faces) {
      const Face* face = As<Face>(f);
      auto front = front_claim.find(f);
      auto back = back_claim.find(f);
      if (face->front_shell != (front == front_claim.end() ? 0 : front->second)) return false;
      if (face->back_shell != (back == back_claim.end() ? 0 : back->second)) return false;
      if (!Optional<Surface>(face->surface)) return false;
      Reach(face->surface, b);
      for (int l : face->loops) {
        const Loop* loop = As<Loop>(l);
        if (!loop || loop->face != f || loop->body != b || !Claim(l, b)) return false;
        if (loop->vertex) {
          if (!VertexOf(loop->vertex, b) || !lone_.insert(loop->vertex).second) return false;
          if (!part_of_.count(loop->vertex)) vertices.push_back(loop->vertex);
          Reach(loop->vertex, b);
        }
        for (int c : loop->coedges) {
          const Coedge* coedge = As<Coedge>(c);
          if (!coedge || coedge->loop != l || coedge->body != b || !Claim(c, b)) return false;
          if (!Optional<PCurve>(coedge->curve) && !Optional<Curve>(coedge->curve)) return false;
          Reach(coedge->curve, b);
          if (const PCurve* pcurve = As<PCurve>(coedge->curve)) {
            if (!Optional<Surface>(pcurve->surface)) return false;
            Reach(pcurve->surface, b);
          } else if (!ReachCurveSurfaces(coedge->curve, b)) {
            return false;
          }
          const Edge* edge = As<Edge>(coedge->edge);
          if (!edge || edge->body != b) return false;
          if (!RangeOnPCurve(*coedge, *edge)) return false;
          coedges.insert(c);
          if (!part_of_.count(coedge->edge)) {
            Claim(coedge->edge, b);
            edges.push_back(coedge->edge);
          }
        }
      }
    }
    for (int e : edges) {
      const Edge* edge = As<Edge>(e);
      if (!Optional<Curve>(edge->curve)) return false;
      if (const Curve* curve = As<Curve>(edge->curve); curve && edge->has_range) {
        const double low = std::min(edge->range[0], edge->range[1]);
        const double high = std::max(edge->range[0], edge->range[1]);
        if (!occt::RangeFitsCurve(curve->geom, low, high)) return false;
      }
      Reach(edge->curve, b);
      if (!ReachCurveSurfaces(edge->curve, b)) return false;
      std::set<int> own;
      for (int c : edge->coedges) {
        const Coedge* coedge = As<Coedge>(c);
        if (!coedge || coedge->edge != e || !coedges.count(c) || !own.insert(c).second)
          return false;
      }
      if (edge->wire_shell) {
        const Shell* wire = As<Shell>(edge->wire_shell);
        if (!wire || part_of_.count(edge->wire_shell) == 0 ||
            std::find(wire->wire_edges.begin(), wire->wire_edges.end(), e) ==
                wire->wire_edges.end())
          return false;
      }
      for (int v : edge->vertices) {
        if (v == 0) continue;
        const Vertex* vertex = VertexOf(v, b);
        if (!vertex ||
            std::find(vertex->edges.begin(), vertex->edges.end(), e) == vertex->edges.end())
          return false;
        if (!part_of_.count(v)) vertices.push_back(v);
        Reach(v, b);
      }
    }
    // Every coedge an edge lists was reached through a loop, and the other way round.
    size_t listed = 0;
    for (int e : edges) listed += As<Edge>(e)->coedges.size();
    if (listed != coedges.size()) return false;
    for (int v : vertices) {
      const Vertex* vertex = As<Vertex>(v);
      std::set<int> own;
      for (int e : vertex->edges) {
        const Edge* edge = As<Edge>(e);
        if (!edge || PartOf(e) != b || !own.insert(e).second ||
            (edge->vertices[0] != v && edge->vertices[1] != v))
          return false;
      }
      if (vertex->point) {
        if (!As<Point>(vertex->point)) return false;
        Reach(vertex->point, b);
      }
    }
    return true;
  }

  // A pcurve holds the range it runs over: its own, or its edge's when the edge has no curve
  // (a pole). Ranges given beside an edge curve follow that curve's parameters.
  bool RangeOnPCurve(const Coedge& coedge, const Edge& edge) const {
    const double* range = coedge.has_range                    ? coedge.range
                          : edge.has_range && edge.curve == 0 ? edge.range
                                                              : nullptr;
    if (!range) return true;
    const PCurve* pcurve = As<PCurve>(coedge.curve);
    if (!pcurve) return !coedge.has_range;  // an own range needs a pcurve to run on
    return occt::RangeFitsPCurve(pcurve->geom, std::min(range[0], range[1]),
                                 std::max(range[0], range[1]));
  }

  const Vertex* VertexOf(int v, int b) const {
    const Vertex* vertex = As<Vertex>(v);
    return vertex && vertex->body == b ? vertex : nullptr;
  }

  bool CheckGroups() {
    for (int id : s_.order) {
      const Group* g = As<Group>(id);
      if (!g) continue;
      if ((!As<Body>(g->owner) && !As<Assembly>(g->owner)) || !part_of_.count(g->owner))
        return false;
      std::set<int> own;
      for (int m : g->members) {
        const Entity* e = s_.records.Find(m);
        if (!e || !own.insert(m).second) return false;
        // Members are entities of the file's parts (a group may gather any of them).
        if (!PartOf(m)) return false;
      }
    }
    return true;
  }

  const Scratch& s_;
  PartTable part_of_;
  std::set<int> lone_;  // vertices that are the lone vertex of a loop or a shell (once only)
};

// Checks attributes and their definitions against the file and the session; fills the
// definitions to use (file id -> session tag, 0 when the session has none yet) and the
// definitions whose attributes are left out.
ZILKMILResult CheckAttributes(const Store& store, const Scratch& s, const Checker& check,
                              const ReadRequest& request, std::map<int, int>* def_map,
                              std::set<int>* skipped) {
  std::set<std::string> names;
  for (int id : s.order) {
    if (s.records.At(id).entity_class() != kClassAttribDef) continue;
    const AttribDef* d = check.As<AttribDef>(id);
    if (!d) continue;
    if (!names.insert(d->name).second) return kMalformed;
    const int existing = attrib::FindDefinition(store, d->name);
    const AttribDef* session = existing ? store.Get<AttribDef>(existing) : nullptr;
    if (session && session->session_only) {
      skipped->insert(id);  // such attributes never come from a file, whatever their fields
    } else if (session &&
               (session->field_types != d->field_types || session->def_class != d->def_class)) {
      if (request.strict) return kResultAttribDefExists;  // the session's, with other fields
      skipped->insert(id);
    }
    (*def_map)[id] = existing;
  }
  std::set<std::pair<int, int>> single;  // (owner, definition) of single-class definitions
  for (int id : s.order) {
    if (s.records.At(id).entity_class() != kClassAttribute) continue;
    const Attribute* a = check.As<Attribute>(id);
    if (!a) continue;
    const AttribDef* d = check.As<AttribDef>(a->def);
    if (!d) return kMalformed;
    const Entity* owner = s.records.Find(a->owner);
    if (!owner) return kMalformed;
    const int owner_class = owner->entity_class();
    if (owner_class == kClassAttribDef || owner_class == kClassAttribute) return kMalformed;
    if (owner_class != kClassGroup && check.PartOf(a->owner) == 0) return kMalformed;
    const int session = def_map->at(a->def);
    const AttribDef* rules = session && !skipped->count(a->def) ? store.Get<AttribDef>(session) : d;
    if (!attrib::CanOwn(*rules, owner_class) && !skipped->count(a->def)) return kMalformed;
    if (a->fields.size() != d->field_types.size()) return kMalformed;
    for (size_t i = 0; i < a->fields.size(); ++i)
      if (a->fields[i].integers.front() != d->field_types[i]) return kMalformed;
    if (d->def_class == kAttribDefClassSingle && !single.emplace(a->owner, a->def).second)
      return kMalformed;
  }
  return kResultOk;
}

// Topology records name their body.
template <class T, class = void>
struct HasBody : std::false_type {};
template <class T>
struct HasBody<T, std::void_t<decltype(std::declval<T&>().body)>> : std::true_type {};

// Makes the store records of the checked scratch model; cannot fail. Each scratch record moves
// into the store as it is (its lists and geometry handed over, not copied) and its place is given
// back at once, so that the read never holds the model twice; the references it holds are file
// ids until Fill makes them tags, once every record has its tag.
class Committer {
 public:
  Committer(Store& store, Scratch& s)
      : store_(store), s_(s), map_(s.records.size(), 0), body_of_(s.records.size(), 0) {}

  int To(int id) const { return id == 0 ? 0 : map_.at(static_cast<size_t>(id)); }
  std::vector<int> To(const std::vector<int>& ids) const {
    std::vector<int> out;
    out.reserve(ids.size());
    for (int id : ids) out.push_back(To(id));
    return out;
  }
  void InPlace(std::vector<int>& ids) const {
    for (int& id : ids) id = To(id);
  }
  void InPlace(int& id) const { id = To(id); }

  // The spans the file's faces keep (file id, box), measured against the records as read.
  const std::vector<std::pair<int, std::array<double, 4>>>& spans() const { return spans_; }

  void MakeRecords() {
    const int partition = store_.current_partition();
    for (int id : s_.order) {
      Entity& e = s_.records.Change(id);
      int tag = 0;
      switch (e.entity_class()) {
        case kClassBody:
          tag = Move<Body>(partition, id, e);
          break;
        case kClassRegion:
          tag = Move<Region>(partition, id, e);
          break;
        case kClassShell:
          // Its side list is linked through the faces by Fill: the scratch shell stays until then.
          tag = store_.CreateIn<Shell>(partition)->tag();
          break;
        case kClassFace:
          if (const auto& f = static_cast<const Face&>(e); f.has_span)
            spans_.emplace_back(id,
                                std::array<double, 4>{f.span[0], f.span[1], f.span[2], f.span[3]});
          static_cast<Face&>(e).ForgetSpan();  // kept once the whole body stands
          tag = Move<Face>(partition, id, e);
          break;
        case kClassLoop:
          tag = Move<Loop>(partition, id, e);
          break;
        case kClassCoedge:
          tag = Move<Coedge>(partition, id, e);
          break;
        case kClassEdge:
          tag = Move<Edge>(partition, id, e);
          break;
        case kClassVertex:
          tag = Move<Vertex>(partition, id, e);
          break;
        case kClassPoint:
          tag = Move<Point>(partition, id, e);
          break;
        case kClassTransform:
          tag = Move<Transform>(partition, id, e);
          break;
        case kClassAssembly:
          tag = Move<Assembly>(partition, id, e);
          break;
        case kClassInstance:
          tag = Move<Instance>(partition, id, e);
          break;
        case kClassGroup:
          tag = Move<Group>(partition, id, e);
          break;
        default:
          if (e.entity_class() == kClassPCurve) {
            tag = Move<PCurve>(partition, id, e);
          } else if (IsCurveClass(e.entity_class())) {
            tag = Move<Curve>(partition, id, e);
          } else if (IsSurfaceClass(e.entity_class())) {
            tag = Move<Surface>(partition, id, e);
          } else {
            continue;  // definitions and attributes are made afterwards
          }
      }
      map_[static_cast<size_t>(id)] = tag;
    }
  }

  // Makes the references of the records moved in tags, links what the file leaves implied.
  void Fill() {
    for (int id : s_.order) {
      const int tag = map_[static_cast<size_t>(id)];
      if (!tag) continue;
      const int body = To(body_of_[static_cast<size_t>(id)]);
      switch (s_.records.ClassOf(id)) {
        case kClassBody:
          InPlace(store_.Edit<Body>(tag)->regions);
          break;
        case kClassRegion: {
          Region* n = store_.Edit<Region>(tag);
          n->body = body;
          InPlace(n->shells);
          break;
        }
        case kClassShell: {
          auto& r = static_cast<ScratchShell&>(s_.records.Change(id));
          // The side list is linked through the faces, which all exist by now.
          for (const FaceSide& side : r.sides)
            topology::AppendSide(store_, tag, FaceSide{To(side.face), side.front});
          Shell* n = store_.Edit<Shell>(tag);
          n->body = To(r.body);
          n->region = To(r.region);
          InPlace(r.wire_edges);
          n->wire_edges = std::move(r.wire_edges);
          n->acorn_vertex = To(r.acorn_vertex);
          s_.records.Release(id);
          // The vertex's way back is not in the file: it follows from the shell.
          const int acorn = n->acorn_vertex;
          if (acorn) store_.Edit<Vertex>(acorn)->acorn_shell = tag;
          break;
        }
        case kClassFace: {
          Face* n = store_.Edit<Face>(tag);
          n->body = body;
          InPlace(n->front_shell);
          InPlace(n->back_shell);
          InPlace(n->loops);
          InPlace(n->surface);
          if (n->surface) topology::AddGeometryUser(store_, n->surface, tag);
          break;
        }
        case kClassLoop: {
          Loop* n = store_.Edit<Loop>(tag);
          n->body = body;
          InPlace(n->face);
          InPlace(n->coedges);
          InPlace(n->vertex);
          if (n->vertex) store_.Edit<Vertex>(n->vertex)->loop = tag;
          break;
        }
        case kClassCoedge: {
          Coedge* n = store_.Edit<Coedge>(tag);
          n->body = body;
          InPlace(n->loop);
          InPlace(n->edge);
          InPlace(n->curve);
          if (n->curve) topology::AddGeometryUser(store_, n->curve, tag);
          break;
        }
        case kClassEdge: {
          Edge* n = store_.Edit<Edge>(tag);
          n->body = body;
          InPlace(n->vertices[0]);
          InPlace(n->vertices[1]);
          InPlace(n->coedges);
          InPlace(n->wire_shell);
          InPlace(n->curve);
          if (n->curve) topology::AddGeometryUser(store_, n->curve, tag);
          break;
        }
        case kClassVertex: {
          Vertex* n = store_.Edit<Vertex>(tag);
          n->body = body;
          InPlace(n->point);
          InPlace(n->edges);
          if (n->point) topology::AddGeometryUser(store_, n->point, tag);
          break;
        }
        case kClassPoint:
        case kClassTransform:
          break;
        case kClassAssembly:
          InPlace(store_.Edit<Assembly>(tag)->instances);
          break;
        case kClassInstance: {
          Instance* n = store_.Edit<Instance>(tag);
          InPlace(n->assembly);
          InPlace(n->part);
          InPlace(n->transform);
          break;
        }
        case kClassGroup: {
          Group* n = store_.Edit<Group>(tag);
          InPlace(n->owner);
          InPlace(n->members);
          // The owner's list of groups is not in the file: it follows from the groups.
          const int owner = n->owner;
          if (store_.Get<Body>(owner))
            store_.Edit<Body>(owner)->groups.push_back(tag);
          else
            store_.Edit<Assembly>(owner)->groups.push_back(tag);
          break;
        }
        default:
          if (store_.Get<PCurve>(tag)) {
            PCurve* n = store_.Edit<PCurve>(tag);
            InPlace(n->surface);
            if (n->surface) topology::AddGeometryDependency(store_, tag, n->surface);
          } else if (store_.Get<Curve>(tag)) {
            // Surfaces an intersection curve or SP-curve lies on (file ids until now), linked
            // both ways.
            std::vector<int> bases = std::move(store_.Edit<Curve>(tag)->bases);
            store_.Edit<Curve>(tag)->bases.clear();
            for (int base : bases) {
              const int surface = To(base);
              if (store_.Get<Surface>(surface))
                topology::AddGeometryDependency(store_, tag, surface);
            }
          }
          break;
      }
    }
  }

  // Attributes onto their owners; the definitions the session lacks are made first. Answers the
  // owners that received attributes, with them, in file order.
  std::vector<std::pair<int, std::vector<int>>> Attributes(std::map<int, int> def_map,
                                                           const std::set<int>& skipped) {
    for (auto& [id, session] : def_map) {
      if (session || skipped.count(id)) continue;
      const auto& d = static_cast<const AttribDef&>(s_.records.At(id));
      AttribDef* made = store_.CreateIn<AttribDef>(0);
      made->name = d.name;
      made->def_class = d.def_class;
      made->owner_classes = d.owner_classes;
      made->field_types = d.field_types;
      made->field_names = d.field_names;
      session = made->tag();
    }
    std::vector<std::pair<int, std::vector<int>>> received;
    std::unordered_map<int, std::size_t> received_at;  // owner -> its place in received
    for (int id : s_.order) {
      if (s_.records.ClassOf(id) != kClassAttribute) continue;
      const auto& a = static_cast<const Attribute&>(s_.records.At(id));
      if (skipped.count(a.def)) continue;
      const int owner = To(a.owner);
      const int tag = attrib::CreateAttribute(store_, owner, def_map.at(a.def));
      std::vector<AttribField> fields = a.fields;
      for (AttribField& f : fields) f.integers.erase(f.integers.begin());  // the field type
      store_.Edit<Attribute>(tag)->fields = std::move(fields);
      const auto [at, first] = received_at.emplace(owner, received.size());
      if (first)
        received.emplace_back(owner, std::vector<int>{tag});
      else
        received[at->second].second.push_back(tag);
    }
    return received;
  }

 private:
  // The scratch record into the store; a topology record's body waits aside until Fill (the
  // store reads a new record's body, which must not be a file id).
  template <class T>
  int Move(int partition, int id, Entity& e) {
    T& record = static_cast<T&>(e);
    if constexpr (HasBody<T>::value) {
      body_of_[static_cast<size_t>(id)] = record.body;
      record.body = 0;
    }
    const int tag = store_.CreateIn<T>(partition, std::move(record))->tag();
    s_.records.Release(id);
    return tag;
  }

  Store& store_;
  Scratch& s_;
  std::vector<int> map_;      // file id -> tag, 0 for records made afterwards
  std::vector<int> body_of_;  // file id -> the file id of a topology record's body
  std::vector<std::pair<int, std::array<double, 4>>> spans_;
};
// Files from before edges kept their ranges: each body's ranges are found once, as a conversion
// of the body finds them from its vertices, and kept from then on. A body whose ranges cannot be
// found keeps none (each conversion then looks for them, as it did when the file was written).
void FindOldRanges(Store& store, const std::vector<int>& bodies) {
  for (int body : bodies) {
    record::BodyData data;
    if (bridge::ReadBody(store, body, data) != kResultOk) continue;
    if (occt::FindMissingRanges(data) != record::Status::kOk) continue;
    for (const record::EdgeData& e : data.edges) {
      const Edge* edge = store.Get<Edge>(e.tag);
      if (!edge || edge->has_range || !e.has_params || e.t_start == e.t_end) continue;
      Edge* kept = store.Edit<Edge>(e.tag);
      kept->has_range = true;
      kept->range[0] = e.t_start;
      kept->range[1] = e.t_end;
    }
  }
}
// Each face keeps the span its file holds; the faces of files from before faces kept their spans
// are measured once here, body by body, as a span question would measure them.
void KeepSpans(Store& store, const Scratch& scratch, const Committer& commit) {
  const auto faces = scratch.schema.find(static_cast<int>(RecordKind::kFace));
  if (faces != scratch.schema.end() && faces->second < kFaceSpansSince) {
    for (int id : scratch.order)
      if (scratch.records.ClassOf(id) == kClassBody) bridge::KeepFaceSpans(store, commit.To(id));
    return;
  }
  for (const auto& [id, span] : commit.spans()) {
    const double box[4] = {span[0], span[1], span[2], span[3]};
    store.KeepFaceSpan(commit.To(id), box);
  }
}
}  // namespace

ZILKMILResult ReadPartsFile(Store& store, const char* data, size_t size, const ReadRequest& request,
                            std::vector<int>* parts, const std::function<void(size_t)>& parsed) {
  FileHeader header;
  size_t at = 0;
  if (ZILKMILResult r = ParseHeader(data, size, &header, &at)) return r;
  if (header.format != request.format) return kResultFileWrongFormat;
  const int version = header.FileVersion();
  if (version < kOldestFileVersion || version > kNewestFileVersion ||
      version > request.current_version)
    return kResultFileVersionUnknown;  // a file this kernel cannot read
  // An older file is upgraded on reading; the caller agrees to that by retrying.
  if (version < request.current_version && !request.retry) return kResultReadRetry;

  Scratch scratch;
  if (ZILKMILResult r = Parse(data, size, header, at, parsed, &scratch)) return r;
  if (parsed) parsed(size);  // the records hold all they need from the bytes
  Checker check(scratch);
  if (!check.Run()) return kMalformed;
  std::map<int, int> def_map;
  std::set<int> skipped;
  ReadRequest attribute_rules = request;
  if (!request.attributes) attribute_rules.strict = false;  // nothing of them is kept anyway
  if (ZILKMILResult r = CheckAttributes(store, scratch, check, attribute_rules, &def_map, &skipped))
    return r;
  if (!request.attributes)
    for (const auto& [id, session] : def_map) skipped.insert(id);

  // Everything holds: commit.
  Committer commit(store, scratch);
  commit.MakeRecords();
  commit.Fill();
  if (const auto edges = scratch.schema.find(static_cast<int>(RecordKind::kEdge));
      edges != scratch.schema.end() && edges->second < kEdgeRangesSince) {
    std::vector<int> bodies;
    for (int id : scratch.order)
      if (scratch.records.ClassOf(id) == kClassBody) bodies.push_back(commit.To(id));
    FindOldRanges(store, bodies);
  }
  KeepSpans(store, scratch, commit);
  const auto received = commit.Attributes(def_map, skipped);
  parts->clear();
  for (int p : scratch.parts) parts->push_back(commit.To(p));
  for (const auto& [owner, attribs] : received)
    attrib::Fire(store, attrib::Event::kReceive, owner, attribs);
  return kResultOk;
}

}  // namespace zilkmil::files
