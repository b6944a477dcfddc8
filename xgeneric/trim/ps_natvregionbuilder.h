// BuildNativeRegions: the trimming regions of one kernel face, one per trim set, from the trim
// curves that the kernel's face subsetting gives (or from the face's own edges when it gives
// none). Ps_NatvRegionBuilder holds the steps, open to the tests that feed them trim data.
#pragma once

#include "gk/gk_domain.h"
#include "gk/gk_region.h"
#include "gk/gk_surface3.h"
#include "zilkmil/zilkmil_records.h"

class Ps_FaceTag;

// The regions of the face in trim-set order; empty when the subsetting fails.
Gk_RegionList BuildNativeRegions(Ps_FaceTag* face);

class Ps_NatvRegionBuilder {
 public:
  // What the face subsetting handed out, one entry per trim curve in each array.
  struct TrimCurves {
    const ZILKMILSurfaceTrimDataDef* trim = nullptr;
    const int* modelCurves = nullptr;
    const ZILKMILDomain* modelIntervals = nullptr;
    const int* coedges = nullptr;
  };

  // The region's surface and its parameter ranges, and the sense of the subset surface.
  struct Frame {
    Gk_Surface3Handle surface;
    Gk_Domain uRange;
    Gk_Domain vRange;
    bool forward = true;
  };

  // The frame of a kernel surface (its whole parametrisation) with the given sense.
  static Frame MakeFrame(int surface, bool forward);
  // One region per trim set: consecutive curves of one loop number form one boundary loop, and a
  // change of set number closes the current loop and region; a region's outer loop (by its
  // coedges' face loop) comes first. withPCurves: the jordons carry the trim curves' 2D curves.
  static Gk_RegionList FromTrimCurves(Ps_FaceTag* face, const Frame& frame,
                                      const TrimCurves& curves, bool withPCurves);
  // One region whose loops follow the face's loops and coedges, with edge geometry only.
  static Gk_RegionList FromEdges(Ps_FaceTag* face, const Frame& frame);
};
