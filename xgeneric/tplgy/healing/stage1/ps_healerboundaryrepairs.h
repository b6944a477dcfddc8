// The repairs of a boundary that lost step with its geometry, which make every face around it
// look broken: an edge whose range was shrunk along its curve, pcurves shifted along a periodic
// surface, a B-spline patch folded by a pulled pole, and a face turned the wrong way in its
// shell. Both healers and the cocoon run them
// before any face is repaired.
#pragma once

#include "ProtectedInterfaces/ps_checkoptions.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"

// What the repairs did to the body.
struct Ps_BoundaryRepairs {
  int edgesReranged = 0;    // edges that found their range again from their vertices
  int facesRemade = 0;      // faces on a periodic surface whose pcurves were made again
  int patchesUnfolded = 0;  // faces whose folded B-spline net had a pole put back
  int shellsTurned = 0;     // bodies whose shells the whole-body repair oriented again
  [[nodiscard]] int Count() const {
    return edgesReranged + facesRemade + patchesUnfolded + shellsTurned;
  }
};

// Which of the repairs a healer asks for: the first stage runs the whole-body repair later in
// its own order, the second stage and the cocoon have it here.
struct Ps_BoundaryRepairChoice {
  bool turnShells = false;  // a shell oriented wrongly in its region (28): the whole-body repair
};

// On the body whose faults under `check` are `faults`: every edge the faults show with a vertex
// off it finds its range again where both its vertices lie on its curve (each within its
// tolerance, at least `minTolerance`), then every face on a periodic surface with an edge off it
// has its pcurves made again from its edges, then every B-spline face with bad loops or an edge
// off its pcurves whose control net doubles back has the pole put back; when chosen, a body with a
// shell oriented wrongly (a face reversed in it) gets the kernel's whole-body repair
// (Ps_CheckAndRepairBody, which may give the body a new tag). Each kind of repair, over all the
// entities it treated, is kept only when the body then checks with fewer faults, and undone
// otherwise; none is tried without rollback. `faults` is refreshed when a repair stood. False when
// a check failed (`faults` then holds nothing to go on with).
[[nodiscard]] bool Ps_RepairBoundaryDamage(int& body, double minTolerance,
                                           const Ps_BodyCheckOptions& check,
                                           Ps_BoundaryRepairChoice choice, Ps_KernelFaults& faults,
                                           Ps_BoundaryRepairs& done);

// The same on a body not checked yet: checked first with the healers' standard check.
[[nodiscard]] bool Ps_RepairBoundaryDamage(int& body, double minTolerance,
                                           Ps_BoundaryRepairChoice choice,
                                           Ps_BoundaryRepairs& done);
