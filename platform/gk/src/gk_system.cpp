// The geometry engine's start count.
#include "gk/gk_system.h"

Gk_System& Gk_System::Instance() {
  static Gk_System system;
  return system;
}

void Gk_System::startEngine() {
  ++starts_;
  ++count_;
}

void Gk_System::stopEngine() {
  ++stops_;
  if (count_ > 0) --count_;
}
