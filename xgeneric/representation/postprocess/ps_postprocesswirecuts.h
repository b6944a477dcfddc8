// The check-driven cuts of a wire body that the post-processing branches share: a wire cut by the
// first fault its check finds, the pieces kept only when they are sound.
#pragma once

#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "representation/postprocess/ps_postprocesspieces.h"

class Ps_PostprocessWireCuts {
 public:
  // The gap left each side of a point a wire is cut at.
  static constexpr double kGap = 1e-4;

  // Cuts a wire body by the first of its faults (as its default check gave them): into its edges
  // (11), at the point where it crosses itself (26), at the tangent breaks of its one edge (31,
  // under a rollback bracket), or, with `remake`, made again as a B-spline (6). True with the
  // pieces, accepted as Ps_PostprocessPieces::Accept says, in `pieces`; false, with nothing made
  // left behind, when there is no cut for the fault or the pieces were given up. Only wire bodies
  // are cut: a mixed body would lose its faces. The body itself is never deleted here.
  static bool Cut(int body, const Ps_KernelFaults& faults, bool remake,
                  Ps_PostprocessPieces::BodyList& pieces);
};
