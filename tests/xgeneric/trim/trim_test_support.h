// Shared steps of the trimming tests: the sample models, a body read from one, and the trim
// record of a Ps_TrimSurf's groups as the kernel's sheet maker takes it.
#pragma once

#include <string>
#include <vector>

#include "connector_fixture.h"
#include "trim/ps_trimsurf.h"
#include "zilkmil/zilkmil.h"
#include "zilkmil/zilkmil_brep.h"

namespace trimtest {

inline int ImportSample(const std::string& name) {
  int body = 0;
  const std::string path = std::string(ZILK_OCCT_DATA_DIR "/") + name;
  EXPECT_EQ(zilkmil::ImportBrepFile(path.c_str(), &body), zilkmil::kResultOk) << path;
  return body;
}

// The trim record of the stored groups: one loop number per group, all in set 0. The vectors
// own the arrays the record points into.
struct GroupRecord {
  std::vector<int> curves, loops, sets;
  std::vector<ZILKMILDomain> intervals;
  ZILKMILSurfaceTrimDataDef trim;

  explicit GroupRecord(const Ps_TrimSurf& subset) {
    const ZILKDynamicArray<ZILKDynamicArray<int>> groups = subset.GetTrimCurves();
    const ZILKDynamicArray<ZILKDynamicArray<Gk_Domain>> domains = subset.GetTrimIntervals();
    for (int g = 0; g < groups.Count(); ++g)
      for (int k = 0; k < groups[g].Count(); ++k) {
        curves.push_back(groups[g][k]);
        intervals.push_back(ZILKMILDomain{domains[g][k].low(), domains[g][k].high()});
        loops.push_back(g);
        sets.push_back(0);
      }
    trim.n_curves = static_cast<int>(curves.size());
    trim.curves = curves.data();
    trim.intervals = intervals.data();
    trim.loop_numbers = loops.data();
    trim.set_numbers = sets.data();
  }
};

inline void SetBoolOption(const wchar_t* key, bool value) {
  Gk_Option* option = Gk_OptionDoc::fetchOption(key);
  ASSERT_NE(option, nullptr);
  ASSERT_TRUE(option->SetValue(value).IsSuccess());
}

inline void SetDoubleOption(const wchar_t* key, double value) {
  Gk_Option* option = Gk_OptionDoc::fetchOption(key);
  ASSERT_NE(option, nullptr);
  ASSERT_TRUE(option->SetValue(value).IsSuccess());
}

}  // namespace trimtest
