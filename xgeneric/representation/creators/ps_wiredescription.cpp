// The topology descriptions of wire bodies: one edge, or one wire of the source as a chain.
#include "representation/creators/ps_wiredescription.h"

#include "zilkmil/zilkmil_codes.h"

void Ps_WireDescription::Relate(int parent, int child, ZILKMILTplgySenseEnm sense) {
  parents.push_back(parent);
  children.push_back(child);
  senses.push_back(sense);
}

Ps_WireDescription Ps_EdgeWireDescription() {
  using namespace zilkmil;
  Ps_WireDescription d;
  d.classes = {kClassBody, kClassShell,  kClassFace,  kClassLoop,
               kClassEdge, kClassVertex, kClassVertex};
  d.Relate(0, 1, kSenseNone);
  d.Relate(1, 2, kSenseNone);
  d.Relate(2, 3, kSenseNone);
  // The loop runs the edge there and back: that is what makes it a wire.
  d.Relate(3, kPsEdgeWireEdge, kSenseForward);
  d.Relate(3, kPsEdgeWireEdge, kSenseReversed);
  d.Relate(kPsEdgeWireEdge, kPsEdgeWireStart, kSenseNone);
  d.Relate(kPsEdgeWireEdge, kPsEdgeWireEnd, kSenseNone);
  return d;
}

Ps_WireDescription Ps_WireChainDescription(int n, bool closed) {
  using namespace zilkmil;
  Ps_WireDescription d;
  if (n <= 0) return d;
  const int firstEdge = Ps_WireFirstEdge(closed);
  const int firstVertex = Ps_WireFirstVertex(n, closed);
  const int vertices = closed ? n : n + 1;
  d.classes = {kClassShell, kClassFace, kClassLoop};
  if (closed) d.classes.push_back(kClassLoop);
  d.classes.insert(d.classes.end(), n, kClassEdge);
  d.classes.insert(d.classes.end(), vertices, kClassVertex);

  d.Relate(0, 1, kSenseNone);
  d.Relate(1, 2, kSenseNone);
  if (closed) d.Relate(1, 3, kSenseNone);
  // The chain forward in the first loop, back in the second (the same loop for an open wire).
  for (int i = 0; i < n; ++i) d.Relate(2, firstEdge + i, kSenseForward);
  const int back = closed ? 3 : 2;
  for (int j = 0; j < n; ++j) d.Relate(back, firstEdge + n - 1 - j, kSenseReversed);
  for (int i = 0; i < n; ++i) {
    d.Relate(firstEdge + i, firstVertex + i, kSenseNone);
    const bool last = i == n - 1;
    // A closed wire of one edge names its single vertex once.
    if (closed && last && n == 1) break;
    d.Relate(firstEdge + i, closed && last ? firstVertex : firstVertex + i + 1, kSenseNone);
  }
  return d;
}
