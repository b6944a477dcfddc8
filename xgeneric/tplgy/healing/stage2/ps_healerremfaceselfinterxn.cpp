// The self-intersection removal object: its face approximation scope, copies, the vertex two
// edges share, and the choice of removal.
#include "tplgy/healing/stage2/ps_healerremfaceselfinterxn.h"

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_topology.h"

Ps_FaceApproxScope::Ps_FaceApproxScope(int face) {
  // Only a setting that took is undone later.
  if (PS_KERNEL_CALL(ZILKMILFaceSetApprox, 1, &face) == zilkmil::kResultOk) face_ = face;
}

Ps_FaceApproxScope::~Ps_FaceApproxScope() {
  // The face may have gone with a removal or a rollback; there is then nothing to unset.
  if (face_ != 0) PS_KERNEL_CALL_QUIET(ZILKMILFaceUnsetApprox, 1, &face_);
}

Ps_HealerRemFaceSelfInterxn::Ps_HealerRemFaceSelfInterxn(int face, ZILKMILVector point)
    : Face(face), InterxnPoint(point), Approx(face) {}

Ps_HealerRemFaceSelfInterxn::Ps_HealerRemFaceSelfInterxn(const Ps_HealerRemFaceSelfInterxn& other)
    : Face(other.Face),
      InterxnPoint(other.InterxnPoint),
      FirstEdges(other.FirstEdges),
      SecondEdges(other.SecondEdges),
      EndVertices(other.EndVertices),
      Classification(other.Classification) {}

Ps_HealerRemFaceSelfInterxn& Ps_HealerRemFaceSelfInterxn::operator=(
    const Ps_HealerRemFaceSelfInterxn& other) {
  if (this == &other) return *this;
  // The approximation this object set stays set until it goes, and is unset on its own face.
  Face = other.Face;
  InterxnPoint = other.InterxnPoint;
  FirstEdges = other.FirstEdges;
  SecondEdges = other.SecondEdges;
  EndVertices = other.EndVertices;
  Classification = other.Classification;
  return *this;
}

ZILKMILResult Ps_HealerRemFaceSelfInterxn::CommonVertexBtwTwoEdges(int edge1, int edge2,
                                                                   int& vertex) {
  if (edge1 == 0 || edge2 == 0) return zilkmil::kResultFailure;
  int a[2] = {0, 0};
  int b[2] = {0, 0};
  PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetVertices, edge1, a);
  const ZILKMILResult result = PS_KERNEL_CALL(ZILKMILEdgeGetVertices, edge2, b);
  // A ring edge has no vertex to share.
  if (a[0] != 0 && a[0] == b[1])
    vertex = a[0];
  else if (a[1] != 0 && a[1] == b[0])
    vertex = a[1];
  else if (a[1] != 0 && a[1] == b[1])
    vertex = a[1];
  else if (a[0] != 0 && a[0] == b[0])
    vertex = a[0];
  return result;
}

ZILKMILResult Ps_HealerRemFaceSelfInterxn::RemoveInterxn() {
  switch (Classification) {
    case kSpike:
      return RemoveSpike();
    case kTouching:
      return RemoveByFaceSplit();
    default:
      return zilkmil::kResultOk;
  }
}
