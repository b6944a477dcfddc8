// The pieces of a face rebuilt as new sheets: each healed by a healer one level deeper, and each
// given the attributes of the body and of the face it came from.
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/tags/ps_sheetgeometry.h"
#include "util/attributes/ps_attribtransfer.h"
#include "zilkbase/zilk_string.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_topology.h"

void Ps_Healer::HealPiece(int sheet, ZILKDynamicArray<int>& pieces) const {
  if (NestingDepth >= kMaxNestingDepth) {
    pieces.Add(sheet);
    return;
  }
  Ps_Healer nested(sheet);
  nested.NestingDepth = NestingDepth + 1;
  // Whether the piece then checks clean is for the caller's next check to tell.
  static_cast<void>(nested.RunHealing());
  if (nested.ResultBodies.IsEmpty()) {
    pieces.Add(sheet);
    return;
  }
  for (int i = 0; i < nested.ResultBodies.Count(); ++i) pieces.Add(nested.ResultBodies[i]);
  bool listed = false;
  for (int i = 0; i < nested.ResultBodies.Count(); ++i) listed |= nested.ResultBodies[i] == sheet;
  if (!listed) Ps_DeleteSheetWithGeometry(sheet);
}

void Ps_Healer::AdoptPiece(int piece, int face) const {
  // The copy reports each attribute the piece refuses; the piece is kept without it.
  static_cast<void>(Ps_AttribTransfer::CopyAttributes(Body, piece));
  if (face == 0) return;
  ZILKString name;
  const bool named = Ps_AttribTransfer::GetAttName(face, name) && !name.IsEmpty();
  double rgb[3] = {0.0, 0.0, 0.0};
  const bool coloured = Ps_AttribTransfer::GetAttColor(face, rgb);
  if (!named && !coloured) return;
  Ps_KernelArray<int> faces;
  if (PS_KERNEL_CALL(ZILKMILBodyGetFaces, piece, faces.count(), faces.out()) != zilkmil::kResultOk)
    return;
  for (int i = 0; i < faces.Count(); ++i) {
    // A face that refuses the name keeps its own; the piece is kept.
    if (named) static_cast<void>(Ps_AttribTransfer::SetAttName(faces[i], name));
    // A face that refuses the colour keeps its own; the piece is kept.
    if (coloured) static_cast<void>(Ps_AttribTransfer::SetAttColor(faces[i], rgb));
  }
}
