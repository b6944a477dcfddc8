// Running a piece of work on a thread of its own with a large stack, and waiting for it: the
// engine's STEP reader recurses once per assembly level, and a file that nests deeply overflows
// the stack of the thread that called (8 MB by default).
#pragma once

#include <cstddef>
#include <functional>

// The stack the peer's readers run on: the STEP reader takes about 2.5 kB per assembly level.
constexpr size_t kPeerReaderStackBytes = size_t{256} << 20;

// Runs `work` on a new thread with a stack of `bytes` and returns once it has ended; what it
// throws is thrown again here. False, without running the work, when no such thread can be
// started.
[[nodiscard]] bool PeerRunWithStack(size_t bytes, const std::function<void()>& work);
