// Faces rebuilt from parts of their boundary: loop by loop, and without one edge.
#include "tplgy/ps_healer.h"

bool Ps_Healer::RebuildFaceLoopByLoop(int /*face*/) {
  return false;
}

bool Ps_Healer::RebuildFaceWithoutEdge(int /*face*/, int /*edge*/, int& /*newBody*/,
                                       const ZILKMILPointDef& /*point*/) {
  return false;
}
