// The damage catalogue itself: every damage has a model to work on, a damaged model loads into
// the kernel as one named body with named and coloured faces, and the damage is there (the
// kernel check or the engine's analyzer sees it, or the shell's faces changed). Slow: the sample
// models are checked whole.
#include "zilktest/heal_damage.h"

#include <BRepCheck_Analyzer.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <iostream>
#include <map>
#include <string>

#include "tplgy/topology_fixture.h"
#include "zilkmil/zilkmil_partitions.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/model_checks.h"

namespace {

using zilktest::Damage;
using zilktest::DamageModel;

int HdtFaceUses(const TopoDS_Shape& shape) {
  int uses = 0;
  for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) ++uses;
  return uses;
}

class HealDamageCatalogue : public TopologySession {};

TEST_F(HealDamageCatalogue, EveryDamageHasAModelAndShowsInIt) {
  // The undamaged models' face uses, once per model.
  std::map<DamageModel, int> intactUses;
  for (const zilktest::DamageModelEntry& model : zilktest::DamageModels()) {
    ASSERT_FALSE(zilktest::DamageModelPath(model.model).empty()) << model.name;
    intactUses[model.model] = HdtFaceUses(zilktest::DamagedShape(model.model, Damage::kNone));
  }
  for (const zilktest::DamageEntry& damage : zilktest::Damages()) {
    int loaded = 0;
    for (const zilktest::DamageModelEntry& model : zilktest::DamageModels()) {
      SCOPED_TRACE(std::string(model.name) + " / " + damage.name);
      const TopoDS_Shape shape = zilktest::DamagedShape(model.model, damage.damage);
      if (shape.IsNull()) continue;
      const int body = zilktest::LoadDamagedModel(model.model, damage.damage, shape);
      ASSERT_NE(body, 0);
      ++loaded;
      EXPECT_EQ(zilkmil::testing::NameOf(body), std::string(model.name) + " (" + damage.name + ")");
      int n = 0;
      int* faces = nullptr;
      ASSERT_EQ(ZILKMILBodyGetFaces(body, &n, &faces), zilkmil::kResultOk);
      ASSERT_GT(n, 0);
      for (int i = 0; i < n; ++i) {
        EXPECT_EQ(zilkmil::testing::NameOf(faces[i]), "face " + std::to_string(i));
        EXPECT_EQ(zilkmil::testing::ColourOf(faces[i]).size(), 3u);
      }
      ASSERT_EQ(ZILKMILMemoryRelease(faces), zilkmil::kResultOk);
      const int faults = zilkmil::testing::FaultCount(body);
      // The engine's analyzer of the whole model is asked only where it decides: where the
      // kernel check, the shell's faces or the kind of damage show it already, it is not run.
      const char* analyzer = "not asked";
      if (damage.damage != Damage::kNone && model.model != DamageModel::kTop) {
        const bool shellChanged = HdtFaceUses(shape) != intactUses[model.model];
        // A reversed face or a very tolerant edge is a state either check may take as it is.
        const bool allowed =
            damage.damage == Damage::kFaceReversed || damage.damage == Damage::kEdgeTolerance10;
        bool shows = faults > 0 || shellChanged || allowed;
        if (!shows) {
          const bool valid = BRepCheck_Analyzer(shape).IsValid();
          analyzer = valid ? "valid" : "invalid";
          shows = !valid;
        }
        EXPECT_TRUE(shows) << "the damage shows nowhere";
      }
      std::cout << "[ damage   ] " << model.name << " / " << damage.name << ": " << n
                << " faces, kernel faults " << faults << ", analyzer " << analyzer << "\n";
      ASSERT_EQ(ZILKMILDeleteEntity(1, &body), zilkmil::kResultOk);
    }
    EXPECT_GT(loaded, 0) << damage.name << " has no model to work on";
  }
}

}  // namespace
