// What the pieces of the stage-1 healing pipeline share: the checks it runs, each under a rollback
// milestone, and the scan of a check's faults for the whole-body passes.
#pragma once

#include <vector>

#include "ProtectedInterfaces/ps_checkoptions.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "zilkmil/zilkmil_codes.h"

namespace ps_healerpipeline {

// The check of every pass: up to 1000 faults, geometry left out, corruption looked at.
Ps_BodyCheckOptions StandardCheck();
// The check that looks at everything it can (fields 3 to 10 on), up to 1000 faults.
Ps_BodyCheckOptions AllSwitchCheck();

// A body check under a milestone of its own. A check that raised answers failure (157), never
// "clean".
[[nodiscard]] ZILKMILResult CheckBody(int body, const Ps_BodyCheckOptions& options,
                                      Ps_KernelFaults& faults);
// The same for one face.
[[nodiscard]] ZILKMILResult CheckFace(int face, const Ps_FaceCheckOptions& options,
                                      Ps_KernelFaults& faults);

// The standard check, with its answer 71 (a check that could not finish on some entity) handled:
// every face of the body whose own check answers 71 too gets tolerance 1e-6 on each of its edges,
// and the standard check runs again. When the faces cannot be read the 71 stands.
[[nodiscard]] ZILKMILResult StandardCheckOf(int body, Ps_KernelFaults& faults);

// The entities the faults of the code name first, each once, in the order of the faults.
[[nodiscard]] std::vector<int> FaultEntities(const Ps_KernelFaults& faults, int code);

// What a scan of check faults found for the whole-body passes.
struct FaultScan {
  bool needsTolerancePass = false;  // a fault that the vertex and edge tolerances may cure
  bool shortEdgeOrLoop = false;     // a short edge or a vertex met twice in a loop
};
// Scans the faults in order: tolerance faults (1, 6, 17, 18) ask for the tolerance pass, a
// tangent break (31) goes to the G1 remake when the loop allows it and otherwise marks the loop's
// unfixedG1. Stops once it has seen all three kinds.
void ScanFaults(Ps_Healer& healer, Ps_Healer::HealingLoop& loop, const Ps_KernelFaults& faults,
                FaultScan& scan);

}  // namespace ps_healerpipeline
