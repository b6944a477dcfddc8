// How the kernel asks the C heap to behave while a session runs.
#pragma once

namespace zilkmil::core {

// Keeps freed memory in the process between operations: the engine's meshes, checks and repairs
// allocate and free tens of megabytes at a time, and with the C library's defaults each big block
// went back to the system and came back again (mmap/munmap, heap trims) on every check of a body.
// Set once, when the first session starts; later calls change nothing.
void KeepHeapBetweenOperations();

}  // namespace zilkmil::core
