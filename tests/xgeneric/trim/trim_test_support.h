// Shared steps of the trimming tests: the sample models, a body read from one, and the trim
// record of a Ps_TrimSurf's groups as the kernel's sheet maker takes it.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "connector_fixture.h"
#include "trim/ps_trimsurf.h"
#include "zilkmil/zilkmil.h"
#include "zilkmil/zilkmil_brep.h"

namespace trimtest {

// The sweeps over whole sample models: a suite of their own, which the sanitized run leaves to
// the plain one.
class TrimSamples : public ConnectorSession {};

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

  // The sheet maker takes the first loop of a set as its outer loop, while a face read from a
  // file may list a hole first: the group reaching furthest in the surface's parameters leads.
  explicit GroupRecord(const Ps_TrimSurf& subset) {
    const ZILKDynamicArray<ZILKDynamicArray<int>> groups = subset.GetTrimCurves();
    const ZILKDynamicArray<ZILKDynamicArray<Gk_Domain>> domains = subset.GetTrimIntervals();
    std::vector<int> order;
    for (int g = 0; g < groups.Count(); ++g) order.push_back(g);
    const auto reach = [&](int g) {
      double low[2] = {1e300, 1e300}, high[2] = {-1e300, -1e300};
      for (int k = 0; k < groups[g].Count(); ++k) {
        ZILKMILPCurveDef def;
        if (ZILKMILPCurveGetData(groups[g][k], &def) != 0) continue;
        for (double t : {domains[g][k].low(), domains[g][k].mid(), domains[g][k].high()}) {
          ZILKMILVector uv;
          if (ZILKMILEvaluateCurve(def.curve_2d, t, 0, &uv) != 0) continue;
          low[0] = std::min(low[0], uv.x), high[0] = std::max(high[0], uv.x);
          low[1] = std::min(low[1], uv.y), high[1] = std::max(high[1], uv.y);
        }
      }
      return (high[0] - low[0]) + (high[1] - low[1]);
    };
    std::vector<double> reaches;
    for (int g : order) reaches.push_back(reach(g));
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return reaches[a] > reaches[b]; });
    for (int g : order)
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
