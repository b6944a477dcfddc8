// ZILKMIL slit faces: a face of one loop of two edges between the same two vertices, left by a
// sliver of no area, is taken out and its two edges joined into one.
#include "api/api_support.h"
#include "topology/euler_ops.h"
#include "zilkmil/zilkmil_topology.h"

using namespace zilkmil;

// `edge` (one of the face's two edges) stays and keeps its tag; the faces beside the slit run on
// it. 1 for a face that is not a slit or an edge that is not one of its two.
ZILKMILResult ZILKMILFaceUnslit(int face, int edge) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  return topology::UnslitFace(s->store, face, edge);
}
