// Coedge tag: the coedge's curve in its face's parameter space. The pcurve objects and the
// surface kinds it needs are not in this library yet: until they are, no pcurve is handed out.
#include "ps_coedgetag.h"

ZILKCurve2DHandle Ps_CoedgeTag::GetPCurve() const {
  return ZILKCurve2DHandle();
}

ZILKCurve2DHandle Ps_CoedgeTag::GetPCurve2() const {
  return ZILKCurve2DHandle();
}

ZILKCurve2DHandle Ps_CoedgeTag::GetAttribPCurve(bool& found) const {
  found = false;
  return ZILKCurve2DHandle();
}

int Ps_CoedgeTag::ProjectPCurve() const {
  return 0;
}

ZILKDynamicArray<int64_t> Ps_CoedgeTag::ProjectNativeRegionPCurve(
    ZILKDynamicArray<double>& intervals, bool& found) const {
  intervals.Clear();
  found = false;
  return ZILKDynamicArray<int64_t>();
}
