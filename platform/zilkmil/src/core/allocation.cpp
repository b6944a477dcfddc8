// Tracked allocations behind ZILKMILMemoryAllocate and the release calls.
#include "core/allocation.h"

#include <cstdlib>
#include <mutex>
#include <unordered_set>

namespace zilkmil::core {

namespace {
// Hands out malloc blocks and records each address in one mutex-guarded set, so that only an
// address still in that set is freed and the set's size is the live count.
std::mutex& Mutex() {
  static std::mutex m;
  return m;
}
std::unordered_set<void*>& Blocks() {
  static auto* blocks = new std::unordered_set<void*>();  // outlives static destructors
  return *blocks;
}
}  // namespace

void* Allocate(size_t n_bytes) {
  void* block = std::malloc(n_bytes == 0 ? 1 : n_bytes);
  if (!block) throw std::bad_alloc();
  std::lock_guard<std::mutex> lock(Mutex());
  Blocks().insert(block);
  return block;
}

ZILKMILResult Release(void* memory) {
  if (!memory) return kResultNotLibraryMemory;
  {
    std::lock_guard<std::mutex> lock(Mutex());
    if (Blocks().erase(memory) == 0) return kResultNotLibraryMemory;
  }
  // Freed only after the erase: malloc may reuse the address at once, and a late erase would drop
  // the new block's entry.
  std::free(memory);
  return kResultOk;
}

size_t LiveAllocations() {
  std::lock_guard<std::mutex> lock(Mutex());
  return Blocks().size();
}

}  // namespace zilkmil::core
