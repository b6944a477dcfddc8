// Parts replaced in their placements by other bodies, all or none.
#include "representation/postprocess/ps_postprocessparts.h"

#include "ProtectedInterfaces/ps_arraycopy.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/document/ps_documenttag.h"
#include "zilkmil/zilkmil_assemblies.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_records.h"

// An empty instance list succeeds without a kernel call.
bool Ps_PostprocessParts::Repoint(const ZILKDynamicArray<int>& instances, int from, int to) {
  for (int i = 0; i < instances.Count(); ++i) {
    // The index of the refusal marks how far to undo: if instance 2 refuses, instances 1 and 0 are
    // pointed back to `from`, and those after 2 were never touched.
    if (PS_KERNEL_CALL(ZILKMILInstanceReplacePart, instances[i], to) == zilkmil::kResultOk)
      continue;
    // An instance that refuses to go back stays on `to`, which lives: never on a deleted part.
    for (int j = i - 1; j >= 0; --j)
      PS_KERNEL_CALL_DROPPED(ZILKMILInstanceReplacePart, instances[j], from);
    return false;
  }
  return true;
}

bool Ps_PostprocessParts::Place(int assembly, int part) {
  ZILKMILInstanceDef def;
  def.part = part;
  def.transform = 0;
  def.assembly = assembly;
  int instance = 0;
  return PS_KERNEL_CALL(ZILKMILInstanceCreate, &def, &instance) == zilkmil::kResultOk;
}

// No pieces would give an empty assembly; Replace turns that case away before it calls here.
int Ps_PostprocessParts::MakeAssemblyOf(const ZILKDynamicArray<int>& pieces) {
  int assembly = 0;
  if (PS_KERNEL_CALL(ZILKMILCreateEmptyAssembly, &assembly) != zilkmil::kResultOk) return 0;
  for (const int piece : pieces) {
    if (!Place(assembly, piece)) {
      // The assembly's instances go with it; the pieces stay.
      Ps_DeleteIfAlive(assembly);
      return 0;
    }
  }
  return assembly;
}

// The part itself is not deleted here, which is what lets PutBack restore it later. `*placed`
// stays 0 on every false answer.
bool Ps_PostprocessParts::Replace(int part, const ZILKDynamicArray<int>& instances,
                                  const ZILKDynamicArray<int>& pieces, int* placed) {
  *placed = 0;
  if (pieces.IsEmpty()) return false;
  // A single piece is placed directly, so a refusal leaves no assembly to clean up.
  if (pieces.Count() == 1) {
    if (!Repoint(instances, part, pieces[0])) return false;
    *placed = pieces[0];
    return true;
  }
  // Built in full before any instance is touched, so a failure here leaves the placements as they
  // were.
  const int assembly = MakeAssemblyOf(pieces);
  if (assembly == 0) return false;
  if (!Repoint(instances, part, assembly)) {
    // An instance that refused to go back keeps the assembly.
    static_cast<void>(DeleteIfUnplaced(assembly));
    return false;
  }
  *placed = assembly;
  return true;
}

// Needs the part still alive and the same pieces Replace was given, since their count tells
// whether `placed` is an assembly or a piece. Unlike Repoint it carries on after a refusal, to
// bring back as many instances as it can.
bool Ps_PostprocessParts::PutBack(int part, const ZILKDynamicArray<int>& instances,
                                  const ZILKDynamicArray<int>& pieces, int placed) {
  bool back = true;
  for (const int instance : instances)
    if (PS_KERNEL_CALL(ZILKMILInstanceReplacePart, instance, part) != zilkmil::kResultOk)
      back = false;
  // An instance that refused to go back keeps the assembly.
  if (pieces.Count() > 1) static_cast<void>(DeleteIfUnplaced(placed));
  return back;
}

bool Ps_PostprocessParts::DeleteIfUnplaced(int part) {
  // A part already gone counts as success, so a repeated call does no harm.
  if (!Ps_IsAlive(part)) return true;
  ZILKDynamicArray<int> left;
  // When the instances cannot be listed the part is kept, as if something still placed it.
  if (!Ps_ReferringInstances(part, left) || !left.IsEmpty()) return false;
  return PS_KERNEL_CALL(ZILKMILDeleteEntity, 1, &part) == zilkmil::kResultOk;
}

void Ps_PostprocessParts::DropDeadBodies(Ps_DocumentTag* document) {
  if (document == nullptr) return;
  // A copy, because EmptyBodyVector below clears the document's own list before the living bodies
  // are appended again.
  const ZILKDynamicArray<Ps_BodyTag*> bodies = Ps_CopyArray(document->GetSolids());
  bool dead = false;
  for (Ps_BodyTag* body : bodies) dead = dead || !Ps_IsAlive(Ps_TagValue(body));
  // With no dead body the document's list is not rebuilt.
  if (!dead) return;
  document->EmptyBodyVector();
  for (Ps_BodyTag* body : bodies)
    if (Ps_IsAlive(Ps_TagValue(body))) document->AppendBody(body);
}
