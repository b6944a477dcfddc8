// A one-face sheet whose loop runs twice through one vertex, rebuilt as one sheet per half of the
// loop, each healed again by a healer one level deeper.
#include <cmath>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "tplgy/healing/shared/ps_healer_tolerance_detail.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/healing/stage1/ps_healer_rebuild_detail.h"
#include "util/ps_trimmingutil.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// A loop that passes a vertex twice has four edges there.
constexpr int kRbLoopVertexEdges = 4;
// Two halves of a loop through a vertex have at least two other vertices each.
constexpr int kRbFewestVertices = 5;
// The largest tolerance the sheet builder makes a sheet at: a half's boundary may stand off the
// face's by as much, so the halves' areas may differ from the face's by as much times the
// length of its boundary (and by the kernel's integration error).
constexpr double kRbSheetTolerance = 1e-3;
constexpr double kRbAreaAccuracy = 1e-6;

int LoopCountOfFace(int face) {
  Ps_KernelArray<int> loops;
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetLoops, face, loops.count(), loops.out());
  return loops.Count();
}

int VertexCount(int face) {
  Ps_KernelArray<int> vertices;
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetVertices, face, vertices.count(), vertices.out());
  return vertices.Count();
}

// True when the face is the body's one face: the halves replace the body, so a face of another
// body, or a body with faces besides it, would lose a face.
bool OnlyFaceOf(int body, int face) {
  Ps_KernelArray<int> faces;
  if (PS_KERNEL_CALL(ZILKMILBodyGetFaces, body, faces.count(), faces.out()) != zilkmil::kResultOk)
    return false;
  return faces.Count() == 1 && faces[0] == face;
}

// The edge the first half of the loop starts with: of the first vertex of the face (in the
// kernel's order) where four edges meet, its first edge that starts there. 0 when the first such
// vertex has none, or the face has no such vertex.
int StartEdge(int face) {
  Ps_KernelArray<int> vertices;
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetVertices, face, vertices.count(), vertices.out());
  for (int i = 0; i < vertices.Count(); ++i) {
    ps_healertolerance::OrientedEdges at;
    if (at.Read(vertices[i]) != zilkmil::kResultOk || at.Count() != kRbLoopVertexEdges) continue;
    for (int e = 0; e < at.Count(); ++e)
      if (at.Sense(e) == 1) return at.Edge(e);
    return 0;
  }
  return 0;
}

// True unless the halves' areas fall short of (or exceed) the face's: a half whose boundary
// itself passes a vertex twice may come back from the kernel as a sheet of one of its lobes,
// and the rest of the face would be lost. A face the kernel cannot measure gives nothing to
// compare with; halves it cannot measure are not vouched for.
bool HalvesCoverFace(int face, int first, int second) {
  double area = -1.0;
  double boundary = -1.0;
  if (!Ps_TrimmingUtil::GetMassProps(&face, &area, &boundary)) return true;
  double firstArea = -1.0;
  double secondArea = -1.0;
  if (!Ps_TrimmingUtil::GetMassProps(&first, &firstArea, nullptr) ||
      !Ps_TrimmingUtil::GetMassProps(&second, &secondArea, nullptr))
    return false;
  return std::abs(firstArea + secondArea - area) <=
         kRbSheetTolerance * boundary + kRbAreaAccuracy * area;
}

}  // namespace

bool Ps_Healer::RebuildFaceLoopByLoop(int face) {
  if (BodyType != zilkmil::kBodyTypeSheet || !OnlyFaceOf(Body, face)) return false;
  if (LoopCountOfFace(face) > 1 || VertexCount(face) < kRbFewestVertices) return false;
  int surface = 0;
  ZILKMILLogical sense = 1;  // the halves lie on the surface as it stands
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetOrientedSurface, face, &surface, &sense);

  const int start = StartEdge(face);
  if (start == 0) return false;
  ZILKDynamicArray<int> half;
  ZILKDynamicArray<int> rest;
  if (!GetSubLoopEdges(start, ZILKDynamicArray<int>(), half, rest)) return false;

  // Both halves are made before either is kept: one missing, the other goes too.
  ps_healerrebuild::SheetOwner first;
  ps_healerrebuild::SheetOwner second;
  {
    ps_healerrebuild::TrimBoundary firstBoundary(surface);
    ps_healerrebuild::TrimBoundary secondBoundary(surface);
    first.tag = firstBoundary.MakeSheet(half);
    second.tag = secondBoundary.MakeSheet(rest);
  }
  if (first.tag == 0 || second.tag == 0) return false;
  if (!HalvesCoverFace(face, first.tag, second.tag)) return false;

  ZILKDynamicArray<int> pieces;
  HealPiece(first.Release(), pieces);
  HealPiece(second.Release(), pieces);
  for (int i = 0; i < pieces.Count(); ++i) {
    AdoptPiece(pieces[i], face);
    ResultBodies.Add(pieces[i]);
  }
  return true;
}
