// Gk_System: the geometry engine's start and stop, counted so that nested users can share it.
#pragma once

#include "gk/gk_export.h"

class GK_API Gk_System {
 public:
  static Gk_System& Instance();

  // Each start raises the count; the engine runs while the count is above zero.
  void startEngine();
  // Lowers the count; a stop without a matching start is ignored (the count never goes below 0).
  void stopEngine();

  bool isRunning() const { return count_ > 0; }
  int startCount() const { return count_; }
  long totalStarts() const { return starts_; }
  long totalStops() const { return stops_; }

 private:
  Gk_System() = default;
  int count_ = 0;
  long starts_ = 0;
  long stops_ = 0;
};
