// Ps_FaceCoedgeCurves: the coedge geometry of a face moved onto a new surface, all or nothing.
// A tolerant edge (no curve of its own) keeps its geometry in its coedges: that curve is
// projected onto the new surface and the pcurve takes its place. An exact edge needs no pcurve,
// and one its coedge holds (models read from files keep them) lies in the old surface's
// parameters: it stays when the new surface gives the same points at those parameters (a copy,
// a cut-down or re-created surface), and is dropped otherwise, except on a seam edge, whose two
// pcurves run along the ends of the period.
#pragma once

#include <vector>

#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_records.h"

class Ps_FaceCoedgeCurves {
 public:
  Ps_FaceCoedgeCurves() = default;
  Ps_FaceCoedgeCurves(const Ps_FaceCoedgeCurves&) = delete;
  Ps_FaceCoedgeCurves& operator=(const Ps_FaceCoedgeCurves&) = delete;
  // Deletes the pcurves made but not kept (neither Apply nor Commit ran through).
  ~Ps_FaceCoedgeCurves();

  // Makes the pcurves of the face's tolerant edges on the surface and notes the held pcurves of
  // its exact edges; nothing on the face changes yet. A kernel result that refused a query, the
  // last projection's result, or 157 when a pcurve could not be made.
  [[nodiscard]] ZILKMILResult Prepare(int face, int surface);
  // Takes the old geometry off the coedges and attaches the new pcurves. On a failure, what moved
  // goes back and the result is the kernel's.
  [[nodiscard]] ZILKMILResult Apply();
  // Puts the old geometry back on every coedge Apply moved (the surface did not take).
  void Restore();
  // The move stays: the old coedge curves are deleted.
  void Commit();
  // The move stays as it is, nothing deleted (a milestone is to take it back).
  void Leave() { committed_ = true; }

  // Coedges that get a new pcurve, and coedges whose held pcurve is dropped.
  int NumberProjected() const;
  int NumberDropped() const;

 private:
  struct Move {
    int coedge = 0;
    int oldCurve = 0;
    int pcurve = 0;  // 0: the old curve is dropped, nothing replaces it
  };
  std::vector<Move> plan_;
  std::vector<Move> moved_;
  bool committed_ = false;
};

// The pcurve of the curve over the interval on the surface, projected at the tolerances 1e-6,
// 1e-5, ... 0.01 in turn until one call answers 0 with exactly one piece (a last call that gave
// one piece is taken all the same). 0 with the pcurve, else the last result (157 when it was 0).
[[nodiscard]] ZILKMILResult Ps_ProjectCurveOnSurface(int curve, const ZILKMILDomain& interval,
                                                     ZILKMILLogical sense, int surface,
                                                     int& pcurve);
