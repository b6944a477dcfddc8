// What the body post-process utilities share: the sliver limits, the ratio they are measured by,
// both session checks switched off for one scope, and a list of bodies made here that are deleted
// unless handed out.
#pragma once

#include <cmath>
#include <vector>

#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_selfintersectioncheckguard.h"
#include "zilkmil/zilkmil_entity.h"

namespace ps_postprocess {

// A periphery at or below this is no periphery: the ratio is not formed.
constexpr double kNoPeriphery = 1e-10;
// A sheet whose area over periphery is at most this is a sliver.
constexpr double kSliverSheetRatio = 5.5e-6;
// A face whose area over periphery is below this is a sliver face (strictly).
constexpr double kSliverFaceRatio = 5e-6;

inline double SliverRatio(double amount, double periphery) {
  return std::fabs(amount / periphery);
}

// Both session checks off while it lives; the saved values come back on every way out.
class ChecksOff {
 public:
  ChecksOff() : selfIntersection_(false), continuity_(false) {}

 private:
  Ps_SelfIntersectionCheckGuard selfIntersection_;
  Ps_ContinuityCheckGuard continuity_;
};

// Bodies made by an operation: deleted when it goes out of scope, unless handed out first.
class MadeBodies {
 public:
  MadeBodies() = default;
  MadeBodies(const MadeBodies&) = delete;
  MadeBodies& operator=(const MadeBodies&) = delete;
  ~MadeBodies() { DeleteAll(); }

  void Add(int body) {
    if (body != 0) bodies_.push_back(body);
  }
  const std::vector<int>& Bodies() const { return bodies_; }
  bool Empty() const { return bodies_.empty(); }
  // The bodies now belong to someone else.
  void HandOut() { bodies_.clear(); }
  // One at a time: the kernel deletes all or nothing, and one may be gone already.
  void DeleteAll() {
    for (int body : bodies_) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &body);
    bodies_.clear();
  }

 private:
  std::vector<int> bodies_;
};

}  // namespace ps_postprocess
