// Keeps the engine silent: nothing is printed behind the toolkit's own printers.
#pragma once

namespace zilkmil {
namespace occt {

// Removes every printer from the engine's default messenger. Called at session start; safe to
// call more than once. Answers the number of printers removed.
int SilenceEngineMessages() noexcept;

}  // namespace occt
}  // namespace zilkmil
