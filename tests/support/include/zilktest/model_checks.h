// Small steps the modelling tests share: the test models' folder, the body check's fault count,
// an entity's amount (volume, area) and a milestone goto that releases what it hands out.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zilkmil/zilkmil.h"
#include "zilktest/test_models.h"

namespace zilkmil::testing {

// A file of the kernel's test models (tests/platform/zilkmil/data).
inline std::string ModelFile(const std::string& name) {
  return zilktest::KernelModel(name);
}

// The body check's options with every switch on, as the healers' all-switch check runs it.
inline ZILKMILBodyCheckOpt EverySwitch() {
  ZILKMILBodyCheckOpt options;
  options.check_geometry = options.check_boxes = options.check_face_face = 1;
  options.check_loops = options.check_face_geometry = options.check_edges = 1;
  options.check_corruption = options.check_regions = options.check_orientation = 1;
  return options;
}

// The records the body check reports with `options` (its defaults when not given).
inline std::vector<ZILKMILCheckError> CheckRecords(
    int body, const ZILKMILBodyCheckOpt& options = ZILKMILBodyCheckOpt{}) {
  int n = -1;
  ZILKMILCheckError* faults = nullptr;
  EXPECT_EQ(ZILKMILCheckBody(body, &options, &n, &faults), kResultOk);
  std::vector<ZILKMILCheckError> out(faults, faults + (n > 0 ? n : 0));
  if (faults) {
    EXPECT_EQ(ZILKMILArrayDelete(faults), kResultOk);
  }
  return out;
}

// The records as " [code on entity]" each, for a failure message.
inline std::string DescribeRecords(const std::vector<ZILKMILCheckError>& faults) {
  std::string out;
  for (const ZILKMILCheckError& f : faults)
    out += " [" + std::to_string(f.code) + " on " + std::to_string(f.entity) + "]";
  return out;
}

// Faults the body check reports with its default options.
inline int FaultCount(int body) {
  ZILKMILBodyCheckOpt options;
  int n = -1;
  ZILKMILCheckError* faults = nullptr;
  EXPECT_EQ(ZILKMILCheckBody(body, &options, &n, &faults), kResultOk);
  if (faults) {
    EXPECT_EQ(ZILKMILArrayDelete(faults), kResultOk);
  }
  return n;
}

// Volume of a solid, area of a sheet or face; `accuracy` as the mass-property call takes it (1.0
// the closest it integrates).
inline double Amount(int entity, double accuracy = 1.0) {
  ZILKMILTplgyMassPropsOpt options;
  double amount = -1.0, mass = 0.0, inertia[9];
  ZILKMILVector centre;
  // No periphery asked: a solid's surface area would be a second integration of every face.
  EXPECT_EQ(ZILKMILGetMassProps(1, &entity, accuracy, &options, &amount, &mass, &centre, inertia,
                                nullptr, 0),
            kResultOk);
  return amount;
}

inline void GotoMilestone(int milestone) {
  int n_new = 0, n_del = 0, n_mod = 0;
  int *added = nullptr, *removed = nullptr, *modified = nullptr;
  ASSERT_EQ(ZILKMILMilestoneGoto(milestone, &n_new, &added, &n_del, &removed, &n_mod, &modified),
            kResultOk);
  for (int* a : {added, removed, modified})
    if (a) {
      EXPECT_EQ(ZILKMILMemoryRelease(a), kResultOk);
    }
}

}  // namespace zilkmil::testing
