// Topology records: body, region, shell, face, loop, coedge, edge, vertex.
#pragma once

#include <cstdint>
#include <vector>

#include "store/entity.h"
#include "zilkmil/zilkmil_codes.h"

namespace zilkmil::store {

struct Body : EntityOf<Body> {
  Body() : EntityOf(kClassBody) {}
  std::vector<int> regions;  // the exterior void region first
  bool minimum = false;      // made from a point by ZILKMILCreatePointMinimumBody
  std::vector<int> groups;   // groups it owns (they go with it)
  // The store's span clock at the last change of the body's topology or of geometry it uses:
  // a face's kept span holds while it was measured after this (Store::KeptFaceSpan). Kept in the
  // record, so that going to a milestone brings it back with the faces' spans.
  uint64_t span_changed = 0;
  void DumpFields(std::ostream& out) const override;
};

struct Region : EntityOf<Region> {
  Region() : EntityOf(kClassRegion) {}
  int body = 0;
  bool solid = false;
  std::vector<int> shells;
  void DumpFields(std::ostream& out) const override;
};

// One side of a face in a shell (face 0: none).
struct FaceSide {
  int face = 0;
  bool front = true;
  bool operator==(const FaceSide& o) const { return face == o.face && front == o.front; }
  bool operator!=(const FaceSide& o) const { return !(*this == o); }
};

struct Shell : EntityOf<Shell> {
  Shell() : EntityOf(kClassShell) {}
  int body = 0;
  int region = 0;
  // The face sides, in the order they were added, as a list linked through the faces (so that
  // adding or removing a side changes the shell and two neighbours, whatever the shell's size).
  FaceSide first_side{0, true};
  FaceSide last_side{0, true};
  int n_sides = 0;
  std::vector<int> wire_edges;
  int acorn_vertex = 0;  // the lone vertex of an acorn shell
  void DumpFields(std::ostream& out) const override;
};

struct Face : EntityOf<Face> {
  Face() : EntityOf(kClassFace) {}
  int body = 0;
  int front_shell = 0;
  int back_shell = 0;
  std::vector<int> loops;
  int surface = 0;
  bool sense = true;  // true: the face runs with its surface
  // Outstanding approximation requests (ZILKMILFaceSetApprox less ZILKMILFaceUnsetApprox): while
  // above 0, the face's geometry queries work on a B-spline approximation of a procedural surface.
  int approx = 0;
  // Links of the face's two sides in their shells' side lists ([0] front side, [1] back side).
  FaceSide next_side[2];
  FaceSide prev_side[2];
  // The face's parameter box as the engine measures it on the body's shape (u low, v low, u high,
  // v high), kept so that a span question builds nothing. Written only through
  // Store::KeepFaceSpan and answered only by Store::KeptFaceSpan, which knows whether anything
  // the box depends on has changed since (`span_stamp`); any other edit of the face forgets it.
  bool has_span = false;
  double span[4] = {0.0, 0.0, 0.0, 0.0};
  uint64_t span_stamp = 0;
  void ForgetSpan() {
    has_span = false;
    span_stamp = 0;
    span[0] = span[1] = span[2] = span[3] = 0.0;
  }
  void DumpFields(std::ostream& out) const override;
};

struct Loop : EntityOf<Loop> {
  Loop() : EntityOf(kClassLoop) {}
  int body = 0;
  int face = 0;
  std::vector<int> coedges;  // in loop order
  int vertex = 0;            // the lone vertex of an isolated loop
  void DumpFields(std::ostream& out) const override;
};

struct Coedge : EntityOf<Coedge> {
  Coedge() : EntityOf(kClassCoedge) {}
  int body = 0;
  int loop = 0;
  int edge = 0;
  bool forward = true;  // runs along its edge
  int curve = 0;        // its own curve (SP-curve / pcurve), 0 when none
  // Its pcurve's own parameters at the edge's start and end vertex, kept only where they differ
  // from the edge's range (a pcurve runs like the edge's curve otherwise); forgotten when the
  // pcurve or the edge changes.
  bool has_range = false;
  double range[2] = {0.0, 0.0};
  void ForgetRange() {
    has_range = false;
    range[0] = range[1] = 0.0;
  }
  void DumpFields(std::ostream& out) const override;
};

struct Edge : EntityOf<Edge> {
  Edge() : EntityOf(kClassEdge) {}
  int body = 0;
  int vertices[2] = {0, 0};  // start, end
  std::vector<int> coedges;  // in the order they were made
  int wire_shell = 0;        // the shell holding it as a wire edge, 0 otherwise
  int curve = 0;
  bool curve_sense = true;  // true: the edge runs along its curve
  double tolerance = 0.0;   // 0: accurate
  // The curve parameters at the start and end vertex, in that order (an edge without a curve:
  // its pcurves' parameters there), as the engine had them when it last wrote the edge. Kept as
  // data because working them out again from the vertices fails where a vertex lies off its curve's
  // end; forgotten (and then found from the vertices) when the curve, its sense or an end vertex
  // changes.
  bool has_range = false;
  double range[2] = {0.0, 0.0};
  void ForgetRange() {
    has_range = false;
    range[0] = range[1] = 0.0;
  }
  void DumpFields(std::ostream& out) const override;
};

struct Vertex : EntityOf<Vertex> {
  Vertex() : EntityOf(kClassVertex) {}
  int body = 0;
  int point = 0;
  double tolerance = 0.0;
  std::vector<int> edges;  // edges at the vertex, each once, in the order they were joined
  int loop = 0;            // the isolated loop it is the lone vertex of, 0 when none
  int acorn_shell = 0;     // the shell it is the lone vertex of, 0 when none
  void DumpFields(std::ostream& out) const override;
};

}  // namespace zilkmil::store
