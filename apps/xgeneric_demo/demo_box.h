// The demo's part: a box made at once from its topology through the kernel's public interface.
#pragma once

#include "zilkmil/zilkmil.h"

namespace xgeneric_demo {

// A solid box of topology only (six faces, twelve edges, eight vertices) in the current
// partition; *fault tells what the kernel found wrong with the description, if anything.
ZILKMILResult MakeBox(int* body, ZILKMILBodyFaultsEnm* fault);

}  // namespace xgeneric_demo
