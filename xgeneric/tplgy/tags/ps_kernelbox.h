// Ps_KernelBox: the kernel's box of an entity read into a toolkit box, with a result that tells
// whether the kernel gave one.
#pragma once

#include "gk/zilkbox3d.h"
#include "zilkbase/zilp_result.h"

// Fills the box from ZILKMILBounds of the entity. A kernel refusal, or corners the box refuses,
// answer a failure and leave the caller's box as it was: a box of zeros is no box.
[[nodiscard]] ZILPResult Ps_ReadKernelBox(int entity, ZILKBox3D& box);
