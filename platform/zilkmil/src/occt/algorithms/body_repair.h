// Repairs of bodies, faces and edges through the engine's shape fixers, tags kept by the history
// rules (convert/tag_history.h) and every tolerance the fixers widened reported.
#pragma once

#include <memory>
#include <vector>

#include "occt/base/record_names.h"
#include "record/edge_edits.h"

namespace zilkmil {
namespace occt {

using record::EdgeEdits;

// What a face repair may do. With neither `surface` nor `loops` the whole standard repair runs
// (loops, orientation, natural bounds, seams); `loops` alone mends the loops (order, gaps,
// small and self-crossing edges, orientation of the loops); `surface` alone the face's use of
// its surface (missing natural bounds, seams, degenerate periodic sides). `split` lets the repair
// cut a face whose loops make several faces; without it the face stays one.
struct FaceRepairOptions {
  bool surface = false;
  bool loops = false;
  bool split = false;
};

// kAlgorithmFailed when the fixer could not make a face of it; kGeomSelfIntersects is not a
// status: a face whose surface crosses itself is reported through `surface_crosses` whatever the
// options (and the body is left as it was). A repaired face with a fault the face did not have,
// or more of one, is kAlgorithmFailed too, `out` left empty. A face the fixer left as it was,
// in a record that lacks no range and no pcurve (nothing the conversion made up waits to be
// written), sets `unchanged` (when given) and leaves `out` empty: there is nothing to write.
[[nodiscard]] Status RepairFace(const BodyData& body, int face_index,
                                const FaceRepairOptions& options, BodyResult& out,
                                bool* surface_crosses, bool* unchanged = nullptr);

// A body's record kept with its engine shape for a run of edge repairs: converted at its first
// repair, then reused by the next ones for as long as it is as a fresh conversion would be (a
// repair that finds its edges sound and touches nothing, or one whose changes were written in
// place and brought up by RefreshEdgeRepair), so that a call costs the edges, not the body. The
// caller keeps it only while the store it was read from is unchanged.
class EdgeRepairBody;
std::shared_ptr<EdgeRepairBody> MakeEdgeRepairBody(BodyData body);
const BodyData& EdgeRepairRecord(const EdgeRepairBody& prepared);
// The index of the record's first edge carrying `tag`, or -1.
int EdgeRepairIndex(const EdgeRepairBody& prepared, int tag);

// Mends edges (indices): missing or reversed pcurves, same-parameter agreement of curve and
// pcurves, vertex tolerances. A vertex of theirs off all its edges' curves where those curves
// meet in one point is moved there, its edges' ranges ending at it (vertex_meet.h), rather than
// widened. `max_tolerance` > 0 caps the tolerance the repair may need (kToleranceNotMet beyond
// it, nothing written) and how far it may move a vertex (one further away is widened). `deep` also
// rebuilds the pcurves by projection when they disagree with the curve. `changed` (when given)
// tells whether any fix was made; when none was, `out` is left empty: the body needs no writing
// back. `reusable` (when given) tells whether `prepared` is still as a fresh conversion of its
// record: no fix made and no edge or vertex touched; otherwise it must not serve another repair.
// `edits` (when given) receives what the fixes changed, the edges and vertices alone, where they
// can be read on their own; `out` is then left empty. Where they cannot (or without `edits`) the
// whole body is read back into `out` and `edits` is left empty.
[[nodiscard]] Status RepairEdges(EdgeRepairBody& prepared, const std::vector<int>& edge_indices,
                                 double max_tolerance, bool deep, BodyResult& out,
                                 bool* changed = nullptr, bool* reusable = nullptr,
                                 EdgeEdits* edits = nullptr);

// After the store took a repair's edits: makes the prepared body what a fresh read and conversion
// of the store would give, so that it serves the next repair. `edge_tags` are the edges the edits
// changed with every edge at a vertex they changed; `around` is what they depend on as the store
// now holds it (their faces with the faces around those, bridge::ReadFacesSurroundings). Their
// edges and vertices take the state `around`'s conversion gives them, and the record their
// entries. Anything else than kOk: `prepared` must not serve another repair.
[[nodiscard]] Status RefreshEdgeRepair(EdgeRepairBody& prepared, const BodyData& around,
                                       const std::vector<int>& edge_tags);

// Splits faces and edges where their geometry has a tangent break (a B-spline knot where the
// tangent plane or direction jumps by more than the angular precision), each piece on its own
// part of the geometry. The largest piece keeps the tag (history rules).
[[nodiscard]] Status SplitAtTangentBreaks(const BodyData& body, BodyResult& out);

// The engine's whole-shape repair: solids, shells, faces, wires and edges.
[[nodiscard]] Status RepairBody(const BodyData& body, BodyResult& out);

}  // namespace occt
}  // namespace zilkmil
