// Copying an assembly: a new assembly with one new instance per instance of the original, each
// with its own copy of the transform, referring to the same parts (bodies and sub-assemblies are
// shared, not copied: copying a whole tree is the caller's walk).
#pragma once

#include "store/store.h"
#include "zilkmil/zilkmil_codes.h"

namespace zilkmil::assembly {

// Copies the assembly into the current partition. The copy's instances refer to the original's
// parts, so the original must lie in the current partition (kResultWrongPartition otherwise).
// Every instance, part and transform is checked before the first record is made, so a refused
// copy leaves nothing behind. Attributes of the assembly, its instances and their transforms go
// with the copy. *copy receives the new assembly's tag on success.
[[nodiscard]] ZILKMILResult CopyAssembly(store::Store& store, int assembly, int* copy);

}  // namespace zilkmil::assembly
