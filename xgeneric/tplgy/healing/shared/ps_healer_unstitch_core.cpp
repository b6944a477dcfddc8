// The unstitching both healers share: a body whose faces cross one another taken apart into
// sheet bodies, and the pieces placed wherever the body was placed, all or nothing.
#include "tplgy/healing/shared/ps_healer_unstitch_core.h"

#include <vector>

#include "ProtectedInterfaces/ps_checkoptions.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_hashlist.h"
#include "zilkbase/zilk_message_event.h"
#include "zilkbase/zilk_string.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_assemblies.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

constexpr int kUsFaceSetBuckets = 17;
constexpr const char* kUsWarning =
    "One or more Faces causing face-face-inconsistency in body are found. Unstitching them into "
    "separate sheet bodies and making separate sheet body for rest all faces.";

// Checks the body inside a bracket: the check's result, or a failure when it raised (the records
// are then dropped).
ZILKMILResult CheckInBracket(int body, Ps_KernelFaults& faults) {
  ZILKMILResult result = zilkmil::kResultFailure;
  bool finished = false;
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    const Ps_BodyCheckOptions options = Ps_HealerBodyCheck();
    result = ZILKMILCheckBody(body, options.Data(), faults.count(), faults.out());
    finished = true;
  });
  bracket.Close();
  if (!finished) {
    faults.Release();
    return zilkmil::kResultFailure;
  }
  return result;
}

// Turns the body inside out once; a refused or raising reversal is rolled back.
void ReverseOnce(int body) {
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    if (ZILKMILReverseBodyOrientation(body) != zilkmil::kResultOk)
      Ps_Rollback::GetErrorStatus() = true;
  });
  bracket.Close();
}

// A new sheet body of copies of the faces; 0 when the kernel made none.
int SheetOfFaceCopies(int count, const int* faces) {
  int sheet = 0;
  if (ZILKMILFaceMakeSheetBody(count, faces, &sheet) != zilkmil::kResultOk) return 0;
  return sheet;
}

// Deletes the bodies one by one (a dead tag in a list would keep the kernel from deleting any).
void DeleteEachLiveBody(const ZILKDynamicArray<int>& bodies) {
  for (int i = 0; i < bodies.Count(); ++i) Ps_DeleteIfAlive(bodies[i]);
}

// Every instance that places the part places a new assembly of the pieces instead. All or
// nothing: when the assembly, one of its instances or one re-pointing is refused, the instances
// re-pointed so far place the part again and the assembly goes, and the answer is false. True
// when done, or when nothing places the part or there is no piece.
bool Reinstance(int part, const ZILKDynamicArray<int>& pieces) {
  ZILKDynamicArray<int> instances;
  static_cast<void>(Ps_ReferringInstances(part, instances));  // a failed query reads as none
  if (instances.IsEmpty() || pieces.IsEmpty()) return true;

  int assembly = 0;
  if (ZILKMILCreateEmptyAssembly(&assembly) != zilkmil::kResultOk || assembly == 0) return false;
  for (int i = 0; i < pieces.Count(); ++i) {
    ZILKMILInstanceDef placed;
    placed.part = pieces[i];
    placed.transform = 0;
    placed.assembly = assembly;
    int instance = 0;
    if (ZILKMILInstanceCreate(&placed, &instance) != zilkmil::kResultOk) {
      PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &assembly);
      return false;
    }
  }
  for (int i = 0; i < instances.Count(); ++i) {
    if (ZILKMILInstanceReplacePart(instances[i], assembly) == zilkmil::kResultOk) continue;
    bool putBack = true;
    for (int j = 0; j < i; ++j) {
      if (PS_KERNEL_CALL(ZILKMILInstanceReplacePart, instances[j], part) != zilkmil::kResultOk)
        putBack = false;
    }
    // An instance that still places the new assembly keeps it.
    if (putBack) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &assembly);
    return false;
  }
  return true;
}

// A result body taken apart: its pieces, and the instances that placed it (they now place an
// assembly of the pieces).
struct UsTakenApart {
  int body = 0;
  ZILKDynamicArray<int> pieces;
  ZILKDynamicArray<int> instances;
};

// The body taken apart made whole again: its instances place it again, the assembly of its
// pieces and the pieces go. An instance that refuses (reported) still places the assembly: the
// assembly and the pieces then stay, so that it places no deleted part.
void PutBack(const UsTakenApart& split) {
  int assembly = 0;
  if (!split.instances.IsEmpty()) {
    ZILKMILInstanceDef placed;
    if (ZILKMILInstanceGetData(split.instances[0], &placed) == zilkmil::kResultOk &&
        placed.part != split.body)
      assembly = placed.part;
  }
  bool putBack = true;
  for (int i = 0; i < split.instances.Count(); ++i) {
    if (PS_KERNEL_CALL(ZILKMILInstanceReplacePart, split.instances[i], split.body) !=
        zilkmil::kResultOk)
      putBack = false;
  }
  if (!putBack) return;
  Ps_DeleteIfAlive(assembly);
  DeleteEachLiveBody(split.pieces);
}

}  // namespace

ZILKDynamicArray<int> Ps_FaceUnstitcher::Unstitch(int body, bool reinstance) const {
  ZILKDynamicArray<int> pieces;
  if (Ps_OptionIsOn(Ps_OptionDoc::AbsolutelyNoHealing)) return pieces;

  ZILKDynamicArray<int> faces;
  {
    Ps_KernelArray<int> read;
    if (ZILKMILBodyGetFaces(body, read.count(), read.out()) != zilkmil::kResultOk) return pieces;
    for (int i = 0; i < read.Count(); ++i) faces.Add(read[i]);
  }
  if (faces.Count() <= 1) return pieces;

  ZILKHashList<int> crossing(kUsFaceSetBuckets);
  {
    Ps_KernelFaults faults;
    CheckInBracket(body, faults);
    if (faults.IsEmpty()) return pieces;
    // Reversing once mends an inside-out body; a second reversal would undo the first.
    if (faults.Has(zilkmil::kFaultBodyInsideOut)) ReverseOnce(body);
    // Only the body's own faces count: each sheet of the rest then has fewer faces than the body,
    // so taking it apart in turn comes to an end.
    for (int i = 0; i < faults.Count(); ++i)
      if (faults[i].code == zilkmil::kFaultFacesInconsistent && faces.Contains(faults[i].entity))
        crossing.Add(faults[i].entity);
  }
  if (crossing.Count() == 0) return pieces;

  ZILKWarningEvent::Fire(ZILKString(kUsWarning));

  bool failed = false;
  bool finished = false;
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    int face = 0;
    crossing.ResetCursor();
    while (crossing.GetNext(face)) {
      const int sheet = SheetOfFaceCopies(1, &face);
      if (sheet != 0) pieces.Add(sheet);
    }

    ZILKDynamicArray<int> rest;
    for (int i = 0; i < faces.Count(); ++i)
      if (!crossing.Contains(faces[i])) rest.Add(faces[i]);

    if (!rest.IsEmpty()) {
      const int sheet = SheetOfFaceCopies(rest.Count(), rest.begin());
      if (sheet != 0) {
        Ps_KernelFaults faults;
        const ZILKMILResult checked = CheckInBracket(sheet, faults);
        if (checked == zilkmil::kResultOk && faults.IsEmpty()) {
          pieces.Add(sheet);
        } else {
          faults.Release();
          const ZILKDynamicArray<int> parts = Unstitch(sheet, reinstance);
          if (parts.IsEmpty()) {
            pieces.Add(sheet);
          } else {
            pieces.Add(parts);
            if (policy_.deleteSplitRemainder) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &sheet);
          }
        }
      } else {
        for (int i = 0; i < rest.Count() && !failed; ++i) {
          const int single = SheetOfFaceCopies(1, &rest[i]);
          if (single != 0) {
            pieces.Add(single);
          } else {
            failed = true;
          }
        }
      }
    }

    // The pieces stand in the body's place only where every instance of the body can follow.
    if (!failed && reinstance && !pieces.IsEmpty() && !Reinstance(body, pieces)) failed = true;
    if (failed) DeleteEachLiveBody(pieces);
    finished = true;
    Ps_Rollback::GetErrorStatus() = failed;
  });
  bracket.Close();

  if (failed || !finished) {
    // Rolled back, or (rollback off, or raised past the pieces) deleted here: none survives.
    DeleteEachLiveBody(pieces);
    pieces.Clear();
  }
  return pieces;
}

ZILKDynamicArray<int> Ps_FaceUnstitcher::SplitBodies(int body, const ZILKDynamicArray<int>& results,
                                                     bool* placed) const {
  if (placed != nullptr) *placed = true;
  if (results.IsEmpty()) {
    // The body's own pieces are the whole answer; they stand wherever the body was placed, or
    // there are none.
    if (!MayUnstitch()) return ZILKDynamicArray<int>();
    return Unstitch(body, true);
  }

  ZILKDynamicArray<int> replaced;
  std::vector<UsTakenApart> taken;
  for (int i = 0; i < results.Count(); ++i) {
    const int result = results[i];
    if (!MayUnstitch()) {
      replaced.Add(result);
      continue;
    }
    // A result body some instance places has its instances follow its pieces; when they cannot,
    // it stays whole.
    UsTakenApart split;
    split.body = result;
    // A failed query reads as none.
    static_cast<void>(Ps_ReferringInstances(result, split.instances));
    split.pieces = Unstitch(result, !split.instances.IsEmpty());
    if (split.pieces.IsEmpty()) {
      replaced.Add(result);
      continue;
    }
    replaced.Add(split.pieces);
    taken.push_back(split);
  }

  // The new list stands where the body was placed; when that cannot be done for every instance,
  // none is re-pointed.
  bool reinstanced = false;
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    reinstanced = Reinstance(body, replaced);
    if (!reinstanced) Ps_Rollback::GetErrorStatus() = true;
  });
  bracket.Close();

  if (!reinstanced && policy_.undoSplitsWhenUnplaced) {
    for (const UsTakenApart& split : taken) PutBack(split);
    if (placed != nullptr) *placed = false;
    ZILKDynamicArray<int> same;
    same.Add(results);
    return same;
  }
  if (!reinstanced && placed != nullptr) *placed = false;
  // The bodies taken apart go only now that their pieces stand in their place.
  for (const UsTakenApart& split : taken) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &split.body);
  return replaced;
}

Ps_FaceUnstitcher Ps_EveryBodyUnstitcher() {
  Ps_UnstitchPolicy policy;
  policy.mayUnstitch = nullptr;
  policy.deleteSplitRemainder = true;
  return Ps_FaceUnstitcher(policy);
}

ZILKDynamicArray<Ps_BodyTag*> Ps_UnstitchInconsistentFaces(int body, bool reinstance) {
  const ZILKDynamicArray<int> pieces = Ps_EveryBodyUnstitcher().Unstitch(body, reinstance);
  ZILKDynamicArray<Ps_BodyTag*> bodies;
  for (int i = 0; i < pieces.Count(); ++i) bodies.Add(Ps_TagPointer<Ps_BodyTag>(pieces[i]));
  return bodies;
}
