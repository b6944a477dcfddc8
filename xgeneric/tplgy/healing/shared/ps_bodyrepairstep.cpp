// Pieces of the whole-body repair step shared by both healers.
#include "tplgy/healing/shared/ps_bodyrepairstep.h"

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "gk/gk_optiondoc.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_topology.h"

// The fallback stands in for a null option and for a failed read, whatever that read may have left
// in the local.
bool Ps_OptionValue(const Gk_Option* option, bool fallback) {
  bool value = fallback;
  if (option != nullptr && option->GetValue(value).IsFailure()) return fallback;
  return value;
}

// With true as the fallback, an option that is missing or cannot be read does not count as off.
bool Ps_OptionRegisteredOff(const wchar_t* name) {
  const Gk_Option* option = Gk_OptionDoc::fetchOption(name);
  return option != nullptr && !Ps_OptionValue(option, true);
}

// If the check breaks off inside the bracket, fields not yet assigned keep their initial values.
Ps_BodyCheckBefore Ps_CheckBodyBefore(int body, const Ps_BodyCheckOptions& options) {
  Ps_BodyCheckBefore before;
  Ps_RollbackBracket bracket;
  bracket.Run([&] {
    Ps_KernelFaults faults;
    before.result =
        PS_KERNEL_CALL(ZILKMILCheckBody, body, options.Data(), faults.count(), faults.out());
    before.count = faults.Count();
    before.vertexOffCurve = faults.Has(zilkmil::kFaultVertexNotOnCurve);
  });
  bracket.Close();
  return before;
}

// Faults add up over the faces: with firstCount 3, two faces of 2 faults each give 4, which is
// worse only if some fault is not a vertex off its curve.
Ps_BodyRepairFacePass Ps_CheckFacesOneByOne(int body, int firstCount) {
  Ps_BodyRepairFacePass pass;
  Ps_KernelArray<int> faces;
  pass.last = PS_KERNEL_CALL(ZILKMILBodyGetFaces, body, faces.count(), faces.out());
  int sum = 0;
  bool onlyVertexOffCurve = true;
  for (int i = 0; i < faces.Count(); ++i) {
    Ps_RollbackBracket bracket;
    bracket.Run([&] {
      Ps_KernelFaults faults;
      const ZILKMILFaceCheckOpt options;
      pass.last =
          PS_KERNEL_CALL(ZILKMILFaceCheck, faces[i], &options, faults.count(), faults.out());
      // Leaves only the lambda: this face adds no faults, the loop goes on, and the next face's
      // result overwrites this one.
      if (pass.last != zilkmil::kResultOk) return;
      sum += faults.Count();
      for (int k = 0; k < faults.Count() && onlyVertexOffCurve; ++k)
        onlyVertexOffCurve = faults[k].code == zilkmil::kFaultVertexNotOnCurve;
    });
    if (bracket.Failed()) pass.raised = true;
    bracket.Close();
    // An equal sum is not worse; stopping here leaves the later faces unchecked.
    if (sum > firstCount && !onlyVertexOffCurve) {
      pass.worse = true;
      break;
    }
  }
  return pass;
}
