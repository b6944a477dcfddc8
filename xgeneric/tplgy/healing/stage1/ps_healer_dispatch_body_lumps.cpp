// The lump repair of the stage-1 dispatch: shells taken out and merged back in containment order,
// or a one-shell solid whose region is at fault taken to one sheet per face.
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/healing/stage1/ps_healer_dispatch_body_detail.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/ps_createbody.h"
#include "tplgy/tags/ps_lumptag.h"
#include "tplgy/tags/ps_shelltag.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_topology.h"

namespace ps_healerdispatch {

namespace {

void DeleteEachBody(const std::vector<int>& bodies) {
  for (int body : bodies) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &body);
}

// Body replaced by one sheet per face, each with Body's attributes and its face's name and
// colour: all of them or none. False (end the pass) once Body is gone and its sheets listed.
bool SheetPerFace(Ps_Healer& healer, Ps_Healer::HealingLoop& loop) {
  Ps_KernelArray<int> faces;
  if (PS_KERNEL_CALL(ZILKMILBodyGetFaces, healer.Body, faces.count(), faces.out()) !=
          zilkmil::kResultOk ||
      faces.Count() < 2)
    return true;
  std::vector<int> sheets;
  for (int i = 0; i < faces.Count(); ++i) {
    const int face = faces[i];
    int sheet = 0;
    if (PS_KERNEL_CALL(ZILKMILFaceMakeSheetBody, 1, &face, &sheet) != zilkmil::kResultOk ||
        sheet == 0) {
      DeleteEachBody(sheets);
      return true;
    }
    sheets.push_back(sheet);
  }
  // The pieces take Body's attributes while it is still there to give them.
  for (int i = 0; i < faces.Count(); ++i) healer.AdoptPiece(sheets[i], faces[i]);
  const int body = healer.Body;
  if (PS_KERNEL_CALL(ZILKMILDeleteEntity, 1, &body) != zilkmil::kResultOk) {
    DeleteEachBody(sheets);
    return true;
  }
  for (int sheet : sheets) healer.ResultBodies.Add(sheet);
  loop.bodyDeleted = true;
  return false;
}

}  // namespace

bool RepairLumps(Ps_Healer& healer, Ps_Healer::HealingLoop& loop, int code) {
  Ps_BodyTag* body = Ps_TagPointer<Ps_BodyTag>(healer.Body);
  // Every shell of every lump, in walk order, read before any is taken out.
  std::vector<Ps_ShellTag*> shells;
  const int lumps = body->GetNumberOfLumps();
  for (int i = 0; i < lumps; ++i) {
    const Ps_LumpTag* lump = body->GetLumpAt(i);
    if (lump == nullptr) continue;
    for (Ps_ShellTag* shell : lump->GetShells())
      if (shell != nullptr) shells.push_back(shell);
  }

  ZILKDynamicArray<Ps_BodyTag*> bodies;
  bodies.Add(body);
  // The first shell stays with Body; a shell that cannot be taken out stays too.
  for (size_t i = 1; i < shells.size(); ++i) {
    const int piece = shells[i]->UnhookFacesToBody();
    if (piece != 0) bodies.Add(Ps_TagPointer<Ps_BodyTag>(piece));
  }

  if (bodies.Count() == 1) {
    if (lumps == 1 && code == zilkmil::kFaultBadRegion) return SheetPerFace(healer, loop);
    // Nothing was taken out: Body stands for itself, and is no replacement of itself.
    return true;
  }
  const ZILKDynamicArray<Ps_BodyTag*> ordered = Ps_CreateBody::ResolveContainment(bodies);
  if (ordered.IsEmpty()) return true;
  const int merged = Ps_TagValue(Ps_BodyTag::MergeBodies(ordered));
  if (merged != 0 && merged != healer.Body) healer.ReplacementBody = merged;
  return true;
}

}  // namespace ps_healerdispatch
