// Installs and removes the trimming utilities' seams.
#include "trim/ps_trimseams.h"

#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/tags/ps_bodyenvelope.h"
#include "trim/ps_natvregionbuilder.h"
#include "trim/ps_trimsurfsubsetter.h"

namespace {
// Connects the lower modules to the trimming code through two static hooks, a subsetter object and
// a region function; removal sets both to null and frees nothing, since the subsetter is a static
// instance.
Gk_RegionList FaceRegions(int face) {
  return BuildNativeRegions(Ps_TagPointer<Ps_FaceTag>(face));
}
}  // namespace

void Ps_InstallTrimSeams() {
  Ps_FaceSurfaceSubsetter::Install(&Ps_TrimSurfSubsetter::Instance());
  Ps_BodyEnvelope::SetRegionBuilder(&FaceRegions);
}

void Ps_RemoveTrimSeams() {
  Ps_FaceSurfaceSubsetter::Install(nullptr);
  Ps_BodyEnvelope::SetRegionBuilder(nullptr);
}
