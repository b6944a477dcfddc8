// Ps_FaceSurfaceSubsetter: the seam through which the body preparation reaches the trimming
// utilities' surface subsetting (cutting a face's surface down to the face's trimmed extent).
// The trimming subsystem installs its implementation; until one is installed nothing is subset
// and the preparation says so.
#pragma once

class Ps_FaceSurfaceSubsetter {
 public:
  virtual ~Ps_FaceSurfaceSubsetter() = default;

  // One face's subsetting, alive while the face is worked on.
  class Work {
   public:
    virtual ~Work() = default;
    // True when a substitute surface was made for the face.
    virtual bool SubsetFaceSurface(int face) = 0;
    // The substitute surface and its sense (1 forward).
    virtual int GetSurface() const = 0;
    virtual int GetSense() const = 0;
    // The number of trimmed loops the subsetting found.
    virtual int GetNumberOfTrimLoops() const = 0;
    // Records the trim curves of the loop on its coedges.
    virtual void RecordLoopCurves(int loop) = 0;
  };
  // A new piece of work (owned by the caller).
  virtual Work* Begin() = 0;

  // The installed subsetter (not owned), or null.
  static Ps_FaceSurfaceSubsetter* Installed();
  // Installs the subsetter (null removes it); answers the one installed before.
  static Ps_FaceSurfaceSubsetter* Install(Ps_FaceSurfaceSubsetter* subsetter);
};
