// A small source B-rep and a body creator that writes its topology description the way the
// import side's writers do, plus the kernel geometry the tests attach to what it made.
//
// Writer conventions followed: a shell entry, then per face the face, per loop the loop, per
// coedge its edge at first sight followed by the edge's vertices at first sight; an edge's
// vertex relations come before the loop-edge relation, a face's loop relations before the
// shell-face relation; laminar coedges (their edge used once) are pending, and each open boundary
// is closed by a cap face whose loop walks from a laminar coedge to the one before it, every
// sense reversed.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "tplgy/tags/ps_createbody.h"
#include "zilkmil/zilkmil.h"

namespace testbody {

struct Coedge {
  int edge = -1;
  bool forward = true;
  int face = -1;
};

// Topology only: vertices are numbers, edges name their start and end vertex (equal for a
// closed edge, -1 for none), faces are loops of coedges (or a loop of a lone vertex).
struct SourceModel {
  struct Edge {
    int start = -1, end = -1;
  };
  struct Loop {
    std::vector<int> coedges;  // indices into coedges
    int vertex = -1;           // a loop that is a single vertex
  };
  struct Face {
    std::vector<Loop> loops;
  };
  std::vector<Edge> edges;
  std::vector<Coedge> coedges;
  std::vector<Face> faces;
  std::vector<std::vector<int>> shells;  // face indices per shell

  int AddEdge(int start, int end) {
    edges.push_back({start, end});
    return static_cast<int>(edges.size()) - 1;
  }
  // A face of one loop after another; each loop a list of (edge, forward) uses.
  int AddFace(const std::vector<std::vector<std::pair<int, bool>>>& loops) {
    const int face = static_cast<int>(faces.size());
    faces.emplace_back();
    for (const auto& uses : loops) {
      Loop loop;
      for (const auto& [edge, forward] : uses) {
        coedges.push_back({edge, forward, face});
        loop.coedges.push_back(static_cast<int>(coedges.size()) - 1);
      }
      faces.back().loops.push_back(loop);
    }
    return face;
  }
  int Uses(int edge) const {
    int n = 0;
    for (const Coedge& c : coedges) n += c.edge == edge ? 1 : 0;
    return n;
  }
  bool Laminar(int coedge) const { return Uses(coedges[coedge].edge) == 1; }
  int StartVertex(int coedge) const {
    const Edge& e = edges[coedges[coedge].edge];
    return coedges[coedge].forward ? e.start : e.end;
  }
  int EndVertex(int coedge) const {
    const Edge& e = edges[coedges[coedge].edge];
    return coedges[coedge].forward ? e.end : e.start;
  }
};

// How the creator closes a description with pending coedges.
enum class Caps {
  kWalk,  // cap faces along the open boundaries
  kSeam,  // the seam merge with edge capping of the base
};

class TestBodyCreator : public Ps_CreateBody {
 public:
  explicit TestBodyCreator(const SourceModel& model, Caps caps = Caps::kWalk,
                           bool withCocoon = true)
      : model_(model), caps_(caps) {
    if (withCocoon) cocoon_ = Ps_CocoonTagHandle(new Ps_CocoonTag());
  }
  ~TestBodyCreator() = default;

  void WriteAll() {
    for (size_t s = 0; s < model_.shells.size(); ++s) AddShell(static_cast<int>(s));
  }
  bool AddShell(int s) {
    if (shellEntry_.count(s)) return false;
    const int shell = shellEntry_[s] = Entry(zilkmil::kClassShell);
    for (int f : model_.shells[s])
      if (AddFace(f)) AddRelation(shell, faceEntry_[f], zilkmil::kSenseNone);
    return true;
  }
  bool AddFace(int f) {
    if (faceEntry_.count(f)) return false;
    const int face = faceEntry_[f] = Entry(zilkmil::kClassFace);
    for (const SourceModel::Loop& l : model_.faces[f].loops) {
      const int loop = Entry(zilkmil::kClassLoop);
      if (l.vertex >= 0) {
        AddVertex(l.vertex);
        AddRelation(loop, vertexEntry_[l.vertex], zilkmil::kSenseNone);
      }
      for (int c : l.coedges) {
        if (model_.Laminar(c)) pending_.push_back(c);
        const int e = model_.coedges[c].edge;
        AddEdge(e);
        AddRelation(loop, edgeEntry_[e],
                    model_.coedges[c].forward ? zilkmil::kSenseForward : zilkmil::kSenseReversed);
      }
      AddRelation(face, loop, zilkmil::kSenseNone);
    }
    return true;
  }
  bool AddEdge(int e) {
    if (edgeEntry_.count(e)) return false;
    const int edge = edgeEntry_[e] = Entry(zilkmil::kClassEdge);
    const SourceModel::Edge& source = model_.edges[e];
    if (AddVertex(source.start)) AddRelation(edge, vertexEntry_[source.start], zilkmil::kSenseNone);
    if (source.end >= 0 && source.end != source.start && AddVertex(source.end))
      AddRelation(edge, vertexEntry_[source.end], zilkmil::kSenseNone);
    return true;
  }
  bool AddVertex(int v) {
    if (v < 0) return false;
    if (!vertexEntry_.count(v)) vertexEntry_[v] = Entry(zilkmil::kClassVertex);
    return true;
  }

  // Kernel tags of the source entities after Create.
  int FaceTag(int f) const { return Tag(faceEntry_.at(f)); }
  int EdgeTag(int e) const { return Tag(edgeEntry_.at(e)); }
  int VertexTag(int v) const { return Tag(vertexEntry_.at(v)); }
  int Tag(int entry) const { return entry < GetTags().Count() ? GetTags()[entry] : 0; }
  int EdgeEntry(int e) const { return edgeEntry_.at(e); }
  int FaceEntry(int f) const { return faceEntry_.at(f); }

  // The first body of the cocoon (0 when none).
  int Body() const {
    const ZILKDynamicArray<Ps_BodyTag*> bodies = GetCocoon()->FetchBodies();
    return bodies.Count() > 0 ? static_cast<int>(reinterpret_cast<std::intptr_t>(bodies[0])) : 0;
  }

  // Filler faces of the last BuildLoopTopology.
  const std::vector<int>& Fillers() const { return fillers_; }
  int loopTopologyCalls = 0;
  bool forceSolid = false;

  // Lets a test close the description itself (for a solid made of a seamed face and its caps).
  bool Close(ZILKDynamicArray<int>& caps) {
    pending_.clear();
    return MergeSeamAndCap(caps);
  }
  ZILKDynamicArray<int>& Classes() { return classes_; }
  void Relate(int parent, int child, int sense) { AddRelation(parent, child, sense); }

 protected:
  bool HasPendingEntities() override { return !forceSolid && !pending_.empty(); }

  ZILKDynamicArray<int> BuildLoopTopology() override {
    ++loopTopologyCalls;
    ZILKDynamicArray<int> caps;
    if (caps_ == Caps::kSeam) {
      pending_.clear();
      (void)MergeSeamAndCap(caps);
    } else {
      WalkCaps(caps);
    }
    fillers_.assign(caps.begin(), caps.end());
    return caps;
  }

 private:
  int Entry(int entityClass) {
    classes_.Add(entityClass);
    return classes_.Count() - 1;
  }
  // The laminar coedge, other than c, that ends where c starts.
  int PreviousOpenCoedge(int c) const {
    const int v = model_.StartVertex(c);
    for (size_t e = 0; e < model_.edges.size(); ++e) {
      if (model_.edges[e].start != v && model_.edges[e].end != v) continue;
      for (size_t d = 0; d < model_.coedges.size(); ++d) {
        if (model_.coedges[d].edge != static_cast<int>(e) || static_cast<int>(d) == c) continue;
        if (model_.Laminar(static_cast<int>(d)) && model_.EndVertex(static_cast<int>(d)) == v)
          return static_cast<int>(d);
      }
    }
    return -1;
  }
  void WalkCaps(ZILKDynamicArray<int>& caps) {
    while (!pending_.empty()) {
      int current = pending_.front();
      const int startEdge = model_.coedges[current].edge;
      std::vector<int> walked;
      while (true) {
        walked.push_back(current);
        auto it = std::find(pending_.begin(), pending_.end(), current);
        if (it == pending_.end()) break;
        pending_.erase(it);
        if (pending_.empty()) break;
        const int previous = PreviousOpenCoedge(current);
        if (previous < 0) break;
        current = previous;
        if (model_.coedges[current].edge == startEdge) break;
      }
      const int cap = Entry(zilkmil::kClassFace);
      caps.Add(cap);
      const int face = faceEntry_.at(model_.coedges[current].face);
      int shell = -1;
      for (int i = 0; i < GetChildren().Count() && shell < 0; ++i)
        if (GetChildren()[i] == face) shell = GetParents()[i];
      if (shell < 0) continue;
      AddRelation(shell, cap, zilkmil::kSenseNone);
      const int loop = Entry(zilkmil::kClassLoop);
      AddRelation(cap, loop, zilkmil::kSenseNone);
      for (int c : walked)
        AddRelation(loop, edgeEntry_.at(model_.coedges[c].edge),
                    model_.coedges[c].forward ? zilkmil::kSenseReversed : zilkmil::kSenseForward);
    }
  }

  SourceModel model_;
  Caps caps_;
  std::map<int, int> shellEntry_, faceEntry_, edgeEntry_, vertexEntry_;
  std::vector<int> pending_;
  std::vector<int> fillers_;
};

// ---- Geometry ------------------------------------------------------------------------------

inline ZILKMILVector Sub(ZILKMILVector a, ZILKMILVector b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline ZILKMILVector Unit(ZILKMILVector a) {
  const double n = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
  return {a.x / n, a.y / n, a.z / n};
}

inline int Point(ZILKMILVector p) {
  ZILKMILPointDef def;
  def.position = p;
  int point = 0;
  EXPECT_EQ(ZILKMILCreatePoint(&def, &point), zilkmil::kResultOk);
  return point;
}
inline int Line(ZILKMILVector from, ZILKMILVector to) {
  ZILKMILLineDef def;
  def.location = from;
  def.direction = Unit(Sub(to, from));
  int curve = 0;
  EXPECT_EQ(ZILKMILCreateLine(&def, &curve), zilkmil::kResultOk);
  return curve;
}
inline int Circle(ZILKMILVector centre, ZILKMILVector normal, ZILKMILVector start, double r) {
  ZILKMILCircleDef def;
  def.basis.location = centre;
  def.basis.axis = normal;
  def.basis.ref_direction = Unit(Sub(start, centre));
  def.radius = r;
  int curve = 0;
  EXPECT_EQ(ZILKMILCreateCircle(&def, &curve), zilkmil::kResultOk);
  return curve;
}
inline int Plane(ZILKMILVector location, ZILKMILVector normal, ZILKMILVector ref) {
  ZILKMILPlaneDef def;
  def.basis.location = location;
  def.basis.axis = normal;
  def.basis.ref_direction = ref;
  int surface = 0;
  EXPECT_EQ(ZILKMILCreatePlane(&def, &surface), zilkmil::kResultOk);
  return surface;
}
// A sheet of the xy plane over [u0, u1] x [0, 1].
inline int PlaneStripSheet(double u0, double u1) {
  ZILKMILSpan span;
  span.u_low = u0;
  span.u_high = u1;
  span.v_low = 0.0;
  span.v_high = 1.0;
  int sheet = 0;
  EXPECT_EQ(ZILKMILSurfaceMakeSheetBody(Plane({0, 0, 0}, {0, 0, 1}, {1, 0, 0}), span, &sheet),
            zilkmil::kResultOk);
  return sheet;
}
inline int Cylinder(ZILKMILVector location, ZILKMILVector axis, ZILKMILVector ref, double r) {
  ZILKMILCylinderDef def;
  def.basis.location = location;
  def.basis.axis = axis;
  def.basis.ref_direction = ref;
  def.radius = r;
  int surface = 0;
  EXPECT_EQ(ZILKMILCreateCylinder(&def, &surface), zilkmil::kResultOk);
  return surface;
}

inline ZILKMILResult AttachPoint(int vertex, int point) {
  return ZILKMILVertexAttachPoint(1, &vertex, &point);
}
inline ZILKMILResult AttachCurve(int edge, int curve) {
  return ZILKMILEdgeAttachCurves(1, &edge, &curve);
}
inline ZILKMILResult AttachSurface(int face, int surface, bool sense = true) {
  const ZILKMILLogical s = sense ? 1 : 0;
  return ZILKMILFacesAttachSurfaces(1, &face, &surface, &s);
}

// ---- Checks ---------------------------------------------------------------------------------

// The number of faults the kernel's body check finds (-1 when the check did not run).
inline int CheckFaults(int body) {
  ZILKMILBodyCheckOpt options;
  int n = -1;
  ZILKMILCheckError* faults = nullptr;
  if (ZILKMILCheckBody(body, &options, &n, &faults) != zilkmil::kResultOk) return -1;
  if (faults != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, faults);
  return n;
}

// Volume of a solid, area of a sheet or face.
inline double Amount(int entity) {
  ZILKMILTplgyMassPropsOpt options;
  double amount = -1.0;
  EXPECT_EQ(ZILKMILGetMassProps(1, &entity, 1.0, &options, &amount, nullptr, nullptr, nullptr,
                                nullptr, 0),
            zilkmil::kResultOk);
  return amount;
}

inline int BodyType(int body) {
  int type = -1;
  PS_KERNEL_CALL_QUIET(ZILKMILBodyGetType, body, &type);
  return type;
}

inline std::vector<int> List(ZILKMILResult (*query)(int, int*, int**), int tag) {
  int n = 0;
  int* items = nullptr;
  std::vector<int> out;
  if (query(tag, &n, &items) == zilkmil::kResultOk && items != nullptr) {
    out.assign(items, items + n);
    PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, items);
  }
  return out;
}

}  // namespace testbody
