// Coedge tag: readers of the trim curves recorded on a coedge when its face was rebuilt.
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/tags/ps_coedgetag.h"
#include "tplgy/tags/ps_facetag.h"
#include "tplgy/tags/ps_looptag.h"
#include "util/attributes/ps_attent.h"
#include "zilkmil/zilkmil_attributes.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_topology.h"

int Ps_CoedgeTag::GetFaceSurfaceTag(int coedge) {
  int loop = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILCoedgeGetLoop, coedge, &loop);
  if (loop == 0) return 0;
  const Ps_FaceTag* face = Ps_TagPointer<Ps_LoopTag>(loop)->GetFace();
  return face != nullptr ? face->GetSurfaceTag() : 0;
}

bool Ps_CoedgeTag::GetAttribSense(bool& found) const {
  ZILKDynamicArray<int> integers;
  // No record reads as no integers: found is false then.
  (void)Ps_AttEnt::GetIntegers(GetTag(), integers);
  found = integers.Count() > 1;
  return found && integers[0] != 0;
}

ZILKDynamicArray<int64_t> Ps_CoedgeTag::GetAttribPCurves(bool& found) const {
  ZILKDynamicArray<int> integers;
  // No record reads as no integers: found is false then.
  (void)Ps_AttEnt::GetIntegers(GetTag(), integers);
  ZILKDynamicArray<int64_t> pcurves;
  found = integers.Count() > 1;
  if (!found) return pcurves;
  for (int i = 1; i < integers.Count(); ++i) pcurves.Add(integers[i]);
  return pcurves;
}

ZILKDynamicArray<int64_t> Ps_CoedgeTag::GetAttribCurves(bool& found) const {
  ZILKDynamicArray<int64_t> curves;
  const ZILKDynamicArray<int64_t> pcurves = GetAttribPCurves(found);
  for (int64_t pcurve : pcurves) {
    ZILKMILPCurveDef def;
    PS_KERNEL_CALL_DROPPED(ZILKMILPCurveGetData, static_cast<int>(pcurve), &def);
    curves.Add(def.curve_2d);
  }
  return curves;
}

ZILKDynamicArray<double> Ps_CoedgeTag::GetAttribIntervals(bool& found) const {
  ZILKDynamicArray<double> doubles;
  // No record reads as no doubles: found is false then.
  (void)Ps_AttEnt::GetDoubles(GetTag(), doubles);
  found = doubles.Count() > 1;
  if (!found) return ZILKDynamicArray<double>();
  return doubles;
}

ZILKDynamicArray<int64_t> Ps_CoedgeTag::TakeAttribPCurves() const {
  const int coedge = GetTag();
  bool found = false;
  ZILKDynamicArray<int64_t> pcurves = GetAttribPCurves(found);
  int def = 0;
  // A session that never recorded an entity has no such definition: no surprise.
  if (PS_KERNEL_CALL_EXPECTING(ZILKMILGetAttribDefByName, "ATTRIB_XGENERIC_ENTITY", &def) !=
      zilkmil::kResultOk)
    def = 0;
  if (def != 0) {
    int deleted = 0;
    PS_KERNEL_CALL_DROPPED(ZILKMILEntityDeleteAttribs, coedge, def, &deleted);
  }
  return found ? pcurves : ZILKDynamicArray<int64_t>();
}
