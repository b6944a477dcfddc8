// The one bridge between the store and the numerical adapter's body record.
//
// Reading: a store body becomes a record::BodyData carrying the store's tags, geometry references,
// tolerances (an edge tolerance of 0 reads as the session precision) and the edge and pcurve
// ranges the store keeps.
//
// Writing back (every change goes through the store's journal, so a milestone goto undoes it):
// - An entity of the result whose tag names a live entity of the same class in one of the input
//   bodies is that entity, edited in place: it keeps its tag and its attributes.
// - An entity with tag 0 (or a tag not found among the inputs) is created: it gets a new tag.
//   A split piece (a kSplit event) receives copies of every attribute of the entity it was split
//   from (the kept piece keeps the originals).
// - An input entity the result does not name is deleted with its attributes: its tag is dead.
//   A merged entity (kMerge) is such an entity: its attributes die with it, the survivor keeps
//   its own. Input bodies other than the first are absorbed (their body records die).
// - Attribute callbacks: a definition whose split / merge / delete flag is on and whose callback
//   of that slot is registered hears of each copy made for a piece (owner: the piece), of each
//   attribute of a merged entity (owner: the survivor) and of each attribute deleted (owner: the
//   dead entity). They run after the write, once the store is consistent.
// - Geometry: a face, edge, coedge or vertex whose geometry is still the same engine object keeps
//   its geometry record; otherwise a new record is made. Geometry left without users is deleted.
// - Ranges: every edge the result gives parameters for keeps them (and each coedge its pcurve's
//   own, where they differ); an edge without them keeps none.
// - Tolerances: an edge or vertex keeps its recorded tolerance while the result's fits within
//   what it asked for; a tolerance the engine widened is written (so the store records it). A
//   result that scaled the body (BodyResult::tolerance_scale) asks for the recorded tolerance
//   times the scale.
// - The write-back rule: a result written over input bodies is checked as the store holds it
//   (written under a mark of its own and read back: tolerances as recorded, edge parameters as
//   found again), where the operation changed it (every face that is new or has another surface,
//   sense, boundary, edge or vertex geometry than before, and the faces next to those, each alone
//   and, when the operation gave a face a new boundary and the session's self-intersection switch
//   is on, against one another, but for a stitching: BodyWrite::face_pairs), and by the record's
//   own checks of the whole body. It is compared with the inputs fault by fault (the inputs judged
//   the same way on the same faces; record/fault_compare.h). Over inputs that held no fault there
//   but faces against faces, any fault they did not hold refuses it; over inputs already faulty
//   otherwise, faces against faces (25) that they did not hold refuse it. A refusal goes back to
//   the mark: the call answers 148, the store is as it was and the refusing faults are kept for
//   ZILKMILGetRefusedResultFaults. Attribute callbacks run only for a write that stays. A new body
//   (no inputs) is written as it is.
// - The exterior shell that sees a solid's faces from outside (not part of the record) keeps its
//   tag with the solid's shell.
#pragma once

#include <array>
#include <unordered_map>
#include <vector>

#include "record/body_data.h"
#include "record/body_result.h"
#include "record/edge_edits.h"
#include "store/store.h"
#include "zilkmil/zilkmil_codes.h"

namespace zilkmil::bridge {

// Which edge and pcurve ranges a read body carries: the kept ones, or (for an operation that
// moves vertices onto their curves) none, so that every range is found from the vertices.
enum class Ranges { kKept, kFromVertices };

// Reads a store body into a record (tags, geometry, tolerances, edge and pcurve ranges).
[[nodiscard]] ZILKMILResult ReadBody(const store::Store& store, int body, record::BodyData& out,
                                     Ranges ranges = Ranges::kKept);

// Reads what the engine shape of one face depends on when its whole body is read and built: the
// face, every face using an edge at one of its vertices or on its boundary, their edges and
// vertices, and the held wire edges at its vertices, in the whole read's orders (faces the whole
// read leaves out of its shells are left out of the record's one void shell too). The face built
// from this record has the tolerances, ranges and pcurves it has in the whole body's shape.
[[nodiscard]] ZILKMILResult ReadFaceSurroundings(const store::Store& store, int face,
                                                 record::BodyData& out);
// The same for several faces of one body at once: what each of them depends on, read once.
[[nodiscard]] ZILKMILResult ReadFacesSurroundings(const store::Store& store,
                                                  const std::vector<int>& faces,
                                                  record::BodyData& out);

// Reads the faces (tags of `body`, in any order) with the edges and vertices they use, as one
// sheet shell of a void region: what a check of these faces alone needs.
[[nodiscard]] ZILKMILResult ReadFaceSet(const store::Store& store, int body, std::vector<int> faces,
                                        record::BodyData& out);

// Measures every face of `body` on the body's engine shape, built once from the store as a span
// question builds it, and keeps each face's box in the store (Store::KeepFaceSpan), so that later
// span questions read the record. A face the engine cannot measure keeps none (its question then
// measures it and answers as before); a body that cannot be read keeps none.
void KeepFaceSpans(store::Store& store, int body);

// Measures, as KeepFaceSpans does, the faces of `body` that have a surface and no box kept, and
// keeps their boxes (each face journaled first, so that going back to a milestone brings back
// the face as it was, without a box measured on a later shape). A body whose faces all have
// their boxes is not built.
void KeepMissingFaceSpans(store::Store& store, int body);

// The boxes kept for the faces of bodies read from the store (face tag -> u low, v low, u high,
// v high), taken before a write makes them stale.
using KeptSpans = std::unordered_map<int, std::array<double, 4>>;
KeptSpans KeptSpansOf(const store::Store& store, const std::vector<record::BodyData>& bodies);

// After `body` was written over inputs read as `before` (their boxes in `spans`): keeps again
// the box of each written face that the write left as it was, so that a change to a few faces
// leaves the others' span questions building nothing. A face is left as it was when the input
// face of its tag had a box kept and has the same surface and pcurve objects, sense, tolerances,
// loops and coedges (tags, senses, ranges), edges (tags, curve objects, ranges, tolerances) and
// vertices (tags, points, tolerances): the box is measured from the face's own pcurves over their
// ranges alone. Every other face is measured when it is asked about, as before.
void KeepUnchangedFaceSpans(store::Store& store, int body,
                            const std::vector<record::BodyData>& before, const KeptSpans& spans);

// The tags of a written body, by index of the record's vectors.
struct WrittenBody {
  int body = 0;
  std::vector<int> faces;
  std::vector<int> edges;
  std::vector<int> vertices;
  std::vector<int> created;  // topology tags that are new
  std::vector<int> deleted;  // topology tags of the inputs that died
};

// Writes `result` into the store as the body of `inputs[0]` (inputs may be empty: a new body in
// the current partition). All inputs must be live bodies of one partition. The write-back rule
// above runs first: 148 and nothing written for a result spoilt where its inputs were sound.
[[nodiscard]] ZILKMILResult WriteBody(store::Store& store, const record::BodyResult& result,
                                      const std::vector<int>& inputs, WrittenBody* written);

// One body of an operation that writes several.
struct BodyWrite {
  const record::BodyResult* result = nullptr;
  std::vector<int> inputs;
  // Faces judged against one another where the result drew new boundaries. A stitching leaves
  // this off: it joins sheets as they lie, and faces of two sheets that cross are for its caller
  // to find and take apart (the healers' face-face repair).
  bool face_pairs = true;
};

// Writes several results: every one passes the write-back rule before the first is written, so a
// refusal leaves the store as it was.
[[nodiscard]] ZILKMILResult WriteBodies(store::Store& store, const std::vector<BodyWrite>& writes,
                                        std::vector<WrittenBody>* written);

#ifdef ZILKMIL_FAULT_INJECTION
// True (and one call used up) when a test asked for the next result to be spoilt; Spoil moves the
// result's new vertices (the first when none is new) one unit along z.
bool TakeSpoil();
void Spoil(record::BodyResult& result);
// True (and one call used up) when a test asked for the next write to store something else than
// it was given; SpoilStored moves the stored points of the written body's new vertices (the first
// when none is new) one unit along z, as a store that loses what it is given would.
bool TakeStoreSpoil();
void SpoilStored(store::Store& store, const WrittenBody& written);
#endif

// Writes an edit in place of the body's edges, coedges and vertices (record/edge_edits.h) by the
// rules above for entities that keep their tags: geometry records kept while the geometry is the
// same, tolerances recorded where the engine widened them, ranges as given. The topology is not
// touched. The write-back rule holds on the faces the edit can change (those using an edited edge
// or vertex, and the faces next to those): 148, the faults kept and the store as it was, when
// they hold faults there and held none before. An entity of the edit that is not a live one of
// its class in the body: 1 (kResultFailure), nothing written.
[[nodiscard]] ZILKMILResult WriteEdgeEdits(store::Store& store, int body,
                                           const record::EdgeEdits& edits);

// The rule on faces edited in place (their topology unchanged): `after` holds them as the store
// now holds them, `before` as they were. 0 when the edit stays, else 148 with the faults kept
// (as CheckStored judges them).
[[nodiscard]] ZILKMILResult CheckEditedFaces(const record::BodyData& before,
                                             const record::BodyData& after);

// The write-back rule alone: 0 when `result` may be written over `inputs`, else 148 (the faults
// kept in the session). The result is written on trial and taken back: the store ends as it was.
[[nodiscard]] ZILKMILResult CheckWrite(store::Store& store, const record::BodyResult& result,
                                       const std::vector<int>& inputs);

// The rule on a body just written over `inputs` (read before the write): 0 when it stays, else
// 148 with the refusing faults kept. `events` tells which input entities the written ones
// (`written`, by the result's indices) were split from.
[[nodiscard]] ZILKMILResult CheckStored(const store::Store& store,
                                        const std::vector<record::BodyData>& inputs,
                                        const WrittenBody& written,
                                        const std::vector<record::TagEvent>& events,
                                        bool face_pairs);

}  // namespace zilkmil::bridge
