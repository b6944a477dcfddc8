// Checks of bodies, faces and edges: the engine's analyzers plus our own region, shell and loop
// consistency checks, reported as fault records.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "occt/algorithms/face_mesh_cache.h"
#include "occt/base/record_names.h"

namespace zilkmil {
namespace occt {

// A whole body's shape, its tags and the engine's analysis of it (made on first need), kept by a
// caller that checks many faces or edges of one unchanged body against the whole body (the tests'
// reference, `whole_shape`): each such check then costs its entity, not a conversion and an
// analysis of the body. Made and read by the checks below only.
struct WholeBodyShape;
struct WholeBodyShapeFree {
  void operator()(WholeBodyShape* kept) const;
};
using KeptWholeBody = std::unique_ptr<WholeBodyShape, WholeBodyShapeFree>;

struct CheckOptions {
  int max_faults = 1000;
  bool topology = true;  // the engine's topology and geometry analyzer
  // Faces against faces through the engine's boolean argument analyzer. Off by default: it is
  // the costly one (about 10 s on a 300-face B-spline body) and it flags touching sub-shapes of
  // one face that the topology analyzer accepts; callers that need it ask for it.
  bool self_intersection = false;
  bool small_edges = false;
  bool continuity = false;  // C0 geometry
  bool regions = true;      // our region, shell and loop consistency checks
  // A face set's judge (CheckFaceSet): its faces against one another too, when self_intersection
  // is on. The whole-body check searches all of a body's faces with self_intersection alone.
  bool face_pairs = false;
  // An edge's check analyses the whole body rather than the faces and edges at the edge's
  // vertices alone: the reference the usual analysis answers alike to (for tests).
  bool whole_shape = false;
  // An edge's check runs the analyzer over the faces and edges at the edge's vertices rather than
  // the engine's edge and vertex checks alone: the reference those answer alike to (for tests).
  bool edge_by_analyzer = false;
  // Where a face's or an edge's check of a whole body record keeps the body's shape and analysis
  // between checks of the same unchanged record (empty: made by this check); null: made for each
  // check.
  KeptWholeBody* kept_whole = nullptr;
};

// What the costly parts of a whole-body check found (the engine's analyzer, boundaries touching
// themselves, folded or collapsed surfaces, solids inside out, faces against faces), as the
// records each made. They read the body's shape alone: a caller that keeps them for one body while
// its records are unchanged hands them to the next check of that body, which takes them instead
// of running those parts again, and fills in the parts it ran to the end.
struct CheckMemo {
  std::optional<std::vector<Fault>> engine;
  std::optional<std::vector<Fault>> boundary_touch;
  std::optional<std::vector<Fault>> face_geometry;
  std::optional<std::vector<Fault>> inside_out;
  std::optional<std::vector<Fault>> face_face;
};

// What a body operation's result is judged by: the body check as its callers run it by default
// (short edges on; tangent breaks, folded surfaces and faces against faces as the session's
// continuity and self-intersection switches ask), so that a result written back as sound is one
// the body check passes.
CheckOptions JudgeOptions(bool continuity, bool self_intersection);

// Checks a whole body. `faults` is replaced (empty: the body is valid). `memo`, when given, is
// used and filled as above; it must come from checks of this same record. `meshes`, when given,
// keeps the face-against-face test's meshes and pair answers across checks of any records (see
// FaceMeshCache): the faults are those found without it.
[[nodiscard]] Status CheckBody(const BodyData& body, const CheckOptions& options,
                               std::vector<Fault>& faults, CheckMemo* memo = nullptr,
                               FaceMeshCache* meshes = nullptr);

// Checks one face of a body (by index) with its loops, edges and vertices.
[[nodiscard]] Status CheckFace(const BodyData& body, int face_index, const CheckOptions& options,
                               std::vector<Fault>& faults);

// Checks the faces `face_indices` of a body on their own by the judge `judge`: each face with its
// loops, edges and vertices as the whole-body check judges them, and (when the judge asks for
// self-intersection and face pairs) these faces against one another; without the shell, region and
// volume checks and the search over the rest of the body's faces. The cost follows the faces asked
// for, not the body's size.
[[nodiscard]] Status CheckFaceSet(const BodyData& body, const std::vector<int>& face_indices,
                                  const CheckOptions& judge, std::vector<Fault>& faults);

// A sheet record of the body's tag with no faces yet: its exterior region (the body's tag for it)
// with one empty shell, for faces to be added to.
BodyData EmptySheetRecord(const BodyData& body);

// The faces `face_indices` (valid indices) of a body as a sheet record of their own, with the
// edges and vertices they use (reindexed), tags kept.
BodyData FaceSetRecord(const BodyData& body, const std::vector<int>& face_indices);

// The record's own consistency checks alone (regions, closed solid shells, chained loops): no
// engine, no conversion; the cost follows the record's size.
void CheckRecord(const BodyData& body, std::vector<Fault>& faults);

// Checks one edge of a body (by index) with its vertices and pcurves.
[[nodiscard]] Status CheckEdge(const BodyData& body, int edge_index, const CheckOptions& options,
                               std::vector<Fault>& faults);

}  // namespace occt
}  // namespace zilkmil
