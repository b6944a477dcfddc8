// The clash-driven face split: a face whose boundary meets itself at a point taken apart there
// into one trimmed sheet per part of its loop, each healed again; the three forms differ only in
// how they find the two vertices the loop is cut at.
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/healing/stage1/ps_healer_clashsplit_detail.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

using ps_healerclashsplit::CsMadeBodies;
using ps_healerclashsplit::EtchEdgeAtPoint;

// The loops of the face whose kind the kernel knows (any kind but unclear); a loop whose kind
// cannot be read counts as one.
int TypedLoops(int face) {
  Ps_KernelArray<int> loops;
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetLoops, face, loops.count(), loops.out());
  int typed = 0;
  for (int i = 0; i < loops.Count(); ++i) {
    ZILKMILLoopTypeEnm type = zilkmil::kLoopTypeError;
    PS_KERNEL_CALL_DROPPED(ZILKMILLoopGetType, loops[i], &type);
    if (type != zilkmil::kLoopTypeUnclear) ++typed;
  }
  return typed;
}

// A face split works on one face of the healer's body whose single loop (of a known kind) meets
// itself: with none, or with holes beside it, the two parts would not bound the face.
bool Splittable(const Ps_Healer& healer, int face) {
  int body = 0;
  if (face == 0 || PS_KERNEL_CALL(ZILKMILFaceGetBody, face, &body) != zilkmil::kResultOk ||
      body != healer.Body)
    return false;
  return TypedLoops(face) == 1;
}

// True when every edge of the part is an edge of the face.
bool OnFace(const ZILKDynamicArray<int>& part, int face) {
  Ps_KernelArray<int> edges;
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetEdges, face, edges.count(), edges.out());
  for (const int edge : part) {
    bool found = false;
    for (int i = 0; i < edges.Count() && !found; ++i) found = edges[i] == edge;
    if (!found) return false;
  }
  return true;
}

// The face cut at the two vertices into two sheets, each healed into pieces that join
// ResultBodies with the face's and the body's attributes, followed by a sheet of each other face
// of the body. True when pieces were appended.
bool SplitAt(Ps_Healer& healer, int face, int first, int second) {
  if (first == 0 || second == 0 || first == second) return false;
  ZILKDynamicArray<int> parts[2];
  if (!Ps_Healer::SplitEdgeChainAtVertices(first, second, parts[0], parts[1])) return false;
  // The walk goes by the edges at each vertex, not by the face's loop: at a vertex the face shares
  // with another it may leave the face, and parts that do not bound the face make no piece of it.
  if (!OnFace(parts[0], face) || !OnFace(parts[1], face)) return false;

  int surface = 0;
  ZILKMILLogical sense = 1;
  if (PS_KERNEL_CALL(ZILKMILFaceGetOrientedSurface, face, &surface, &sense) != zilkmil::kResultOk)
    return false;
  CsMadeBodies made;
  int sheets[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    // One sheet is enough to go on: the other part may be too small to bound one.
    if (ps_healerclashsplit::SheetOfEdges(parts[i], surface, sense == 0, sheets[i]))
      made.Add(sheets[i]);
  }
  if (sheets[0] == 0 && sheets[1] == 0) return false;

  ZILKDynamicArray<int> pieces;
  for (const int sheet : sheets) {
    if (sheet == 0) continue;
    made.Forget(sheet);
    const int before = pieces.Count();
    healer.HealPiece(sheet, pieces);
    for (int i = before; i < pieces.Count(); ++i) made.Add(pieces[i]);
  }
  if (pieces.IsEmpty()) return false;
  for (const int piece : pieces) healer.AdoptPiece(piece, face);

  Ps_KernelArray<int> faces;
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetFaces, healer.Body, faces.count(), faces.out());
  ZILKDynamicArray<int> others;
  if (faces.Count() >= 2) {
    for (int i = 0; i < faces.Count(); ++i) {
      if (faces[i] == face) continue;
      int sheet = 0;
      if (PS_KERNEL_CALL(ZILKMILFaceMakeSheetBody, 1, &faces[i], &sheet) == zilkmil::kResultOk &&
          sheet != 0)
        others.Add(sheet);
    }
  }
  healer.ResultBodies.Add(pieces);
  healer.ResultBodies.Add(others);
  made.HandOver();
  return true;
}

}  // namespace

namespace ps_healerclashsplit {

// Etches a new vertex at the point into the edge; 0 when the kernel refused (the point made for
// it then goes again).
int EtchEdgeAtPoint(int edge, const ZILKMILVector& at) {
  ZILKMILPointDef def;
  def.position = at;
  int point = 0;
  if (PS_KERNEL_CALL(ZILKMILCreatePoint, &def, &point) != zilkmil::kResultOk || point == 0)
    return 0;
  int vertex = 0;
  int newEdge = 0;
  if (PS_KERNEL_CALL(ZILKMILEdgeEtchPoint, edge, point, &vertex, &newEdge) != zilkmil::kResultOk ||
      vertex == 0) {
    PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &point);
    return 0;
  }
  return vertex;
}

}  // namespace ps_healerclashsplit

bool Ps_Healer::SplitFacesAtClash(int face, const ZILKMILVector& point,
                                  ZILKDynamicArray<int> edges) {
  if (edges.Count() < 2) return false;
  const int edge0 = edges[0];
  const int edge1 = edges[1];
  return ps_healerclashsplit::CsRunBracketed(*this, [&] {
    if (!Splittable(*this, face)) return false;
    const int first = EtchEdgeAtPoint(edge0, point);
    if (first == 0) return false;
    const int second = EtchEdgeAtPoint(edge1, point);
    if (second == 0) return false;
    return SplitAt(*this, face, first, second);
  });
}

bool Ps_Healer::SplitFacesAtClash(int face, const ZILKMILVector& point, int edge, int vertex) {
  return ps_healerclashsplit::CsRunBracketed(*this, [&] {
    if (vertex == 0 || !Splittable(*this, face)) return false;
    const int first = EtchEdgeAtPoint(edge, point);
    if (first == 0) return false;
    return SplitAt(*this, face, first, vertex);
  });
}

bool Ps_Healer::SplitFacesAtClash(int face, const ZILKMILVector& /*point*/,
                                  TouchingVertices vertices) {
  return ps_healerclashsplit::CsRunBracketed(*this, [&] {
    if (!Splittable(*this, face)) return false;
    return SplitAt(*this, face, vertices.vertex0, vertices.vertex1);
  });
}
