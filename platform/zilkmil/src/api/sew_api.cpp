// ZILKMIL stitching: sheet bodies sewn by the adapter with stepped gap widths, each sewn body
// written back over the oldest input body it took faces from (the others it absorbed die).
// Unsewn bodies are left as they were (never deleted).
#include <algorithm>

#include "api/algorithm_support.h"
#include "occt/body_algorithms.h"
#include "record/result_codes.h"
#include "store/topology_records.h"
#include "zilkmil/zilkmil_algorithms.h"

using namespace zilkmil;

namespace {

// Problem codes of the problem groups.
constexpr int kSewProblemMultipleEdges = 1;
constexpr int kSewProblemDegenerated = 2;
constexpr int kSewProblemDeletedFace = 3;

int ProblemCode(occt::SewProblemKind kind) {
  switch (kind) {
    case occt::SewProblemKind::kMultipleEdges:
      return kSewProblemMultipleEdges;
    case occt::SewProblemKind::kDegenerated:
      return kSewProblemDegenerated;
    case occt::SewProblemKind::kDeletedFace:
      return kSewProblemDeletedFace;
  }
  // Reached only by a kind outside the three cases; 0 matches none of the problem codes.
  return 0;
}

// The gap widths: the stepped list of the options up to gap_width, else gap_width alone.
bool Widths(double gap_width, const ZILKMILSewBodiesOpt* o, std::vector<double>& widths) {
  // Written as a negated comparison so that NaN is refused along with zero and negative widths.
  if (!(gap_width > 0.0)) return false;
  if (o && o->n_tolerances > 0) {
    if (!o->tolerances) return false;
    for (int i = 0; i < o->n_tolerances; ++i) {
      const double w = o->tolerances[i];
      // Each width must exceed the last one kept, so a repeated width fails the whole call.
      if (!(w > 0.0) || (!widths.empty() && w <= widths.back())) return false;
      // Widths above gap_width are dropped, not refused; the relative 1e-12 keeps one that equals
      // it but for rounding.
      if (w <= gap_width * (1.0 + 1e-12)) widths.push_back(w);
    }
  }
  // Makes the last step reach gap_width: steps 0.1 and 0.5 with a gap of 0.3 give 0.1, 0.3, while
  // steps 0.1 and 0.3 gain nothing.
  if (widths.empty() || widths.back() < gap_width * (1.0 - 1e-12)) widths.push_back(gap_width);
  return true;
}

}  // namespace

ZILKMILResult ZILKMILStitchBodies(int n, const int* bodies, double gap_width,
                                  const ZILKMILSewBodiesOpt* options, int* n_sewn, int** sewn,
                                  int* n_unsewn, int** unsewn, int* n_problems,
                                  ZILKMILBodyProblemGroup** problems) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (n < 1 || !bodies || !n_sewn || !sewn || !n_unsewn || !unsewn || !n_problems || !problems)
    return kResultBadArgument;
  *n_sewn = *n_unsewn = *n_problems = 0;
  *sewn = *unsewn = nullptr;
  *problems = nullptr;
  occt::SewOptions so;
  // Widths appends and compares against the last entry, so it must begin with an empty list.
  so.tolerances.clear();
  if (!Widths(gap_width, options, so.tolerances)) return kResultBadArgument;
#ifdef ZILKMIL_FAULT_INJECTION
  core::NoteSewWidths(so.tolerances);
#endif
  return api::Protected([&]() -> ZILKMILResult {
    std::vector<record::BodyData> sheets(n);
    // -1 stands for no partition seen yet; the first body sets it and the others must match.
    int partition = -1;
    for (int i = 0; i < n; ++i) {
      // Reading comes before Find, whose result is dereferenced untested: a tag that cannot be
      // read returns here.
      if (ZILKMILResult r = bridge::ReadBody(s->store, bodies[i], sheets[i])) return r;
      const int p = s->store.Find(bodies[i])->partition();
      if (partition >= 0 && p != partition) return kResultWrongPartition;
      partition = p;
      // A body given twice is refused: for tags 7, 9, 7 the third matches the first.
      for (int j = 0; j < i; ++j)
        if (bodies[j] == bodies[i]) return kResultBadArgument;
    }
    // Sewing works on the records in sheets; the store is not changed until WriteBodies, so a
    // failure here leaves the input bodies as they were.
    occt::SewOutcome outcome;
    if (record::Status st = occt::SewBodies(sheets, so, outcome); st != record::Status::kOk)
      return record::ToResult(st);

    std::vector<bridge::BodyWrite> writes;
    for (const record::BodyResult& result : outcome.bodies) {
      // Sheets crossing one another stay the caller's to find (BodyWrite::face_pairs).
      bridge::BodyWrite w{&result, {result.body.tag}, false};
      // Merge events name the bodies this result absorbed. A result with tag 12 that merged 15
      // gets inputs 12, 15, its own tag staying first.
      for (const record::TagEvent& ev : result.events)
        if (ev.entity == record::EntityKind::kBody && ev.kind == record::TagEventKind::kMerge)
          w.inputs.push_back(ev.old_tag);
      writes.push_back(std::move(w));
    }
    std::vector<bridge::WrittenBody> written;
    if (ZILKMILResult r = bridge::WriteBodies(s->store, writes, &written)) return r;
    std::vector<int> sewn_tags;
    for (const bridge::WrittenBody& w : written) sewn_tags.push_back(w.body);
    std::vector<int> unsewn_tags;
    // The outcome lists unsewn sheets by position; since sheets[i] was read from bodies[i], the
    // same index gives back the caller's tag.
    for (int i : outcome.unsewn) unsewn_tags.push_back(bodies[i]);
    std::vector<ZILKMILBodyProblemGroup> groups;
    for (const occt::SewProblemGroup& g : outcome.problems) {
      ZILKMILBodyProblemGroup out;
      out.problem = ProblemCode(g.kind);
      // Every group gets an entity list of its own, separate from the array of groups handed out
      // below.
      core::OutputList(g.tags, &out.n_entities, &out.entities);
      groups.push_back(out);
    }
    // The caller's outputs are filled last, so an error returned earlier leaves the zero counts
    // and null lists set at the start.
    core::OutputList(sewn_tags, n_sewn, sewn);
    core::OutputList(unsewn_tags, n_unsewn, unsewn);
    core::OutputList(groups, n_problems, problems);
    return kResultOk;
  });
}
