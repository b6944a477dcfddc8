// The face split at a clash point: the face's loops, which decide how a split ends, and the two
// ends: pieces that replace a one-loop face's body, or pieces cut out of a face with holes.
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/healing/stage1/ps_healer_clashface_detail.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_topology.h"

namespace ps_healerclashface {

bool CfSplit::FaceOfSheetBody() const {
  if (healer_.BodyType != zilkmil::kBodyTypeSheet || face_ == 0) return false;
  int body = 0;
  return ZILKMILFaceGetBody(face_, &body) == zilkmil::kResultOk && body != 0 &&
         body == healer_.Body;
}

int CfSplit::TypedLoopCount() const {
  Ps_KernelArray<int> loops;
  if (ZILKMILFaceGetLoops(face_, loops.count(), loops.out()) != zilkmil::kResultOk) return 0;
  int typed = 0;
  for (int i = 0; i < loops.Count(); ++i) {
    // A loop the kernel cannot classify counts as typed.
    ZILKMILLoopTypeEnm type = zilkmil::kLoopTypeError;
    PS_KERNEL_CALL_DROPPED(ZILKMILLoopGetType, loops[i], &type);
    if (type != zilkmil::kLoopTypeUnclear) ++typed;
  }
  return typed;
}

int CfSplit::LoopCount() const {
  int count = 0;
  // A null array asks for the count only.
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetLoops, face_, &count, nullptr);
  return count;
}

int CfSplit::LoopOfEdge(int edge) const {
  Ps_KernelArray<int> coedges;
  if (ZILKMILEdgeGetCoedges(edge, coedges.count(), coedges.out()) != zilkmil::kResultOk) return 0;
  // An edge between two faces of the sheet has a coedge on each: the one on the split face.
  for (int i = 0; i < coedges.Count(); ++i) {
    int loop = 0;
    int face = 0;
    if (ZILKMILCoedgeGetLoop(coedges[i], &loop) == zilkmil::kResultOk && loop != 0 &&
        ZILKMILLoopGetFace(loop, &face) == zilkmil::kResultOk && face == face_)
      return loop;
  }
  return 0;
}

bool CfSplit::CutLoopAllowed(int loops, int edge) const {
  if (loops < 1) return false;
  if (loops == 1) return true;
  const int loop = LoopOfEdge(edge);
  if (loop == 0) return false;
  ZILKMILLoopTypeEnm type = zilkmil::kLoopTypeError;
  PS_KERNEL_CALL_DROPPED(ZILKMILLoopGetType, loop, &type);
  return type == zilkmil::kLoopTypeInner;
}

bool CfSplit::Finish(int loops, int cutLoop) {
  if (kept_.empty() || loops < 1) return false;
  if (loops > 1) return SubtractPieces(cutLoop);
  for (const int piece : kept_) {
    healer_.AdoptPiece(piece, face_);
    handed_.push_back(piece);
  }
  Ps_KernelArray<int> faces;
  if (ZILKMILBodyGetFaces(healer_.Body, faces.count(), faces.out()) != zilkmil::kResultOk)
    return false;
  for (int i = 0; i < faces.Count(); ++i) {
    if (faces[i] == face_) continue;
    int sheet = 0;
    // A face the kernel cannot take out on its own is left out of the result, as the other
    // face repairs that take faces out into sheets do.
    if (ZILKMILFaceMakeSheetBody(1, &faces[i], &sheet) != zilkmil::kResultOk || sheet == 0)
      continue;
    madeBodies_.push_back(sheet);
    healer_.AdoptPiece(sheet, 0);
    handed_.push_back(sheet);
  }
  return true;
}

bool CfSplit::SubtractPieces(int cutLoop) {
  if (cutLoop == 0) return false;
  // The hole is filled first, so that the pieces cut the face's own area out again.
  if (ZILKMILLoopRemoveFromSheet(1, &cutLoop) != zilkmil::kResultOk) return false;
  Ps_KernelArray<int> results;
  if (ZILKMILBodySubtractBodies(healer_.Body, static_cast<int>(kept_.size()), kept_.data(),
                                results.count(), results.out()) != zilkmil::kResultOk)
    return false;
  for (int i = 0; i < results.Count(); ++i)
    if (results[i] != healer_.Body) madeBodies_.push_back(results[i]);
  // Body must stay one body under its own tag: nothing left, or several pieces, is no repair.
  return results.Count() == 1 && results[0] == healer_.Body;
}

}  // namespace ps_healerclashface
