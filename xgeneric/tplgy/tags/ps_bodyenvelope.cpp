// The envelope of a body: the native regions of its faces.
#include "tplgy/tags/ps_bodyenvelope.h"

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "gk/gk_errmgr.h"
#include "zilkmil/zilkmil_topology.h"

namespace {
// Shared by all envelopes and null until SetRegionBuilder is called.
Ps_BodyEnvelope::RegionBuilder g_builder = nullptr;
}  // namespace

// Returns the former builder so that a caller can restore it.
Ps_BodyEnvelope::RegionBuilder Ps_BodyEnvelope::SetRegionBuilder(RegionBuilder builder) {
  const RegionBuilder before = g_builder;
  g_builder = builder;
  return before;
}

Gk_RegionList Ps_BodyEnvelope::GetRegions() const {
  Gk_RegionList regions;
  Ps_KernelArray<int> faces;
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetFaces, body_, faces.count(), faces.out());
  // A body without faces gives an empty list and no report, even when no builder is set.
  if (faces.Count() > 0 && g_builder == nullptr) {
    Gk_ErrMgr::doAssert("no native regions can be built yet", __FILE__, __LINE__);
    return regions;
  }
  for (int i = 0; i < faces.Count(); ++i) {
    const Gk_RegionList own = g_builder(faces[i]);
    // Two regions from the first face and three from the second give five, the first face's two in
    // front.
    regions.insert(regions.end(), own.begin(), own.end());
  }
  return regions;
}

Gk_EnvelopeHandle Ps_BodyEnvelope::GetEnvelope(int body) {
  return Gk_EnvelopeHandle(new Ps_BodyEnvelope(body));
}
