// Ps_SurfRecreateUtil: a surface made again from its own B-spline net, after the net's
// near-degenerate boundaries were collapsed into exact poles, or after its G1 breaks were
// smoothed. The caller decides whether to attach what was made.
#pragma once

class Ps_SurfaceTag;

class Ps_SurfRecreateUtil {
 public:
  // Does all the work: with makeG1 the net is made G1 and its poles set; otherwise, with poles,
  // only the poles are set. Neither flag: nothing is made.
  Ps_SurfRecreateUtil(Ps_SurfaceTag* surface, bool poles, bool makeG1);
  Ps_SurfRecreateUtil(const Ps_SurfRecreateUtil&) = default;
  Ps_SurfRecreateUtil& operator=(const Ps_SurfRecreateUtil&) = default;

  // The new kernel B-spline surface, 0 when none was made. It belongs to the caller.
  int GetSurface() const { return newSurface_; }
  bool WasMade() const { return made_; }

 private:
  Ps_SurfaceTag* surface_ = nullptr;
  int newSurface_ = 0;
  bool poles_ = false;
  bool makeG1_ = false;
  bool made_ = false;
};
