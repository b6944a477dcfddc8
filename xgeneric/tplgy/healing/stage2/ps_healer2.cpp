// The stage-2 healer's object: construction on a body or from a part file, independent copies
// and the result list handed to the caller.
#include "tplgy/healing/stage2/ps_healer2.h"

#include <vector>

#include "ProtectedInterfaces/ps_arraycopy.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "zilkbase/zilk_string.h"
#include "zilkmil/zilkmil_files.h"
#include "zilkmil/zilkmil_topology.h"

// The stage-1 healer's limits.
double Ps_Healer2::MaxEdgeTolerance = 0.1;
// EdgeRepair raises any measured gap above 1e-7 to at least this before growing it. A gap of 3e-7
// becomes 1e-6, so the tolerances tried are 2e-6, 1e-5, 5e-5 and 2.5e-4.
double Ps_Healer2::MinEdgeTolerance = 1e-6;
double Ps_Healer2::MaxVertexTolerance = 0.1;

Ps_Healer2::Ps_Healer2(int body) {
  SetBody(body);
}

// Each early return leaves the fields at their in-class defaults, and the kernel is then never
// asked for a body type.
Ps_Healer2::Ps_Healer2(const char* partFile) {
  if (partFile == nullptr) return;
  const ZILKString name(partFile);
  std::vector<char16_t> path(name.getConvertToUTF16Size());
  if (path.empty() || name.convertToUTF16(path.data(), path.size()).IsFailure()) return;
  ZILKMILFileReadOpt options;
  options.format = kFormatText;
  options.strict = 0;
  Ps_KernelArray<int> parts;
  if (PS_KERNEL_CALL(ZILKMILRead, path.data(), &options, parts.count(), parts.out()) !=
      zilkmil::kResultOk)
    return;
  if (parts.Count() > 0) SetBody(parts[0]);
}

// Only tags are copied, not the kernel bodies behind them: both healers name the same Body, so a
// repair run through one changes what the other refers to.
Ps_Healer2::Ps_Healer2(const Ps_Healer2& other)
    : Body(other.Body),
      ReplacementBody(other.ReplacementBody),
      ResultBodies(Ps_CopyArray(other.ResultBodies)),
      DropBody(other.DropBody),
      NeedsClean(other.NeedsClean),
      BodyType(other.BodyType),
      TagSet1(other.TagSet1),
      TagSet2(other.TagSet2),
      ExcludedFaces(Ps_CopyArray(other.ExcludedFaces)),
      AuxTagList1(Ps_CopyArray(other.AuxTagList1)),
      AuxTagList2(Ps_CopyArray(other.AuxTagList2)),
      SelfInterxnPoint(other.SelfInterxnPoint),
      NoLeftoverFaces(other.NoLeftoverFaces),
      Outcome(other.Outcome),
      FaultsBefore(other.FaultsBefore),
      FaultsAfter(other.FaultsAfter) {}

Ps_Healer2& Ps_Healer2::operator=(const Ps_Healer2& other) {
  if (this == &other) return *this;
  Body = other.Body;
  ReplacementBody = other.ReplacementBody;
  ResultBodies = Ps_CopyArray(other.ResultBodies);
  DropBody = other.DropBody;
  NeedsClean = other.NeedsClean;
  BodyType = other.BodyType;
  TagSet1 = other.TagSet1;
  TagSet2 = other.TagSet2;
  ExcludedFaces = Ps_CopyArray(other.ExcludedFaces);
  AuxTagList1 = Ps_CopyArray(other.AuxTagList1);
  AuxTagList2 = Ps_CopyArray(other.AuxTagList2);
  SelfInterxnPoint = other.SelfInterxnPoint;
  NoLeftoverFaces = other.NoLeftoverFaces;
  Outcome = other.Outcome;
  FaultsBefore = other.FaultsBefore;
  FaultsAfter = other.FaultsAfter;
  return *this;
}

// An empty list alone does not mean healed in place: SewLeftoverFaces also adds nothing when it
// sets DropBody, so read both.
ZILKDynamicArray<int> Ps_Healer2::GetResultBodies() const {
  return Ps_CopyArray(ResultBodies);
}

// Lists, tag sets and outcome are not reset here; the constructors call this on a fresh object,
// where they still hold their defaults.
void Ps_Healer2::SetBody(int body) {
  Body = body;
  ReplacementBody = 0;
  DropBody = false;
  NeedsClean = false;
  BodyType = 2;
  // The query writes to a local, so a failed call cannot disturb BodyType, which later picks the
  // advanced step (4) or the mend and allows sewing only for 2.
  int type = BodyType;
  // A failing query is reported by the guard; the type stays at its default then.
  if (PS_KERNEL_CALL(ZILKMILBodyGetType, Body, &type) == zilkmil::kResultOk) BodyType = type;
}
