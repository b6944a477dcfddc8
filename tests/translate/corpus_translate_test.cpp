// The STEP and IGES sample models of Open CASCADE's data folder through the translation command as
// a user runs it: each read by the engine and written as .brep, made into a part file by the
// kernel's own reading (`--from-brep`), then translated into .step and .brep, what the engine
// reads back of each output holding the model the engine reads from the source (the checks of
// kernel_route_checks.h). The .brep models of the folder take the same route in the import corpus
// test, which has read and measured each of them already.
#include <gtest/gtest.h>

#include <BRepTools.hxx>
#include <TopoDS_Shape.hxx>
#include <algorithm>
#include <string>
#include <vector>

#include "kernel_route_checks.h"
#include "zilktest/file_test_support.h"
#include "zilktest/sample_models.h"
#include "zilktest/shape_facts.h"

namespace {

// The models of the folder that are no .brep.
std::vector<std::string> ExchangeModels() {
  std::vector<std::string> models;
  for (const std::string& model : zilkmil::testing::ModelList())
    if (!zilkmil::testing::EndsWith(model, ".brep")) models.push_back(model);
  return models;
}

// Everything that went wrong with the model's translation, one line each.
std::vector<std::string> CcTranslate(const std::string& model) {
  zilkmil::testing::TempFolder folder;
  const std::string path = zilkmil::testing::SampleRoot() + "/" + model;
  // The source as the engine reads it, written as .brep first.
  const std::string brep = folder.File("source.brep");
  const TopoDS_Shape read = zilkmil::testing::ReadModel(path);
  if (read.IsNull() || !BRepTools::Write(read, brep.c_str())) return {"the engine cannot read it"};
  const TopoDS_Shape source = zilkmil::testing::ReadModel(brep);
  if (source.IsNull()) return {"the engine cannot read " + brep};
  return kernel_route::Translate(model, brep, source, zilktest::ShapeFactsOf(source), folder);
}

class TranslateCorpus : public ::testing::TestWithParam<std::string> {};

TEST_P(TranslateCorpus, OutputsHoldTheSourceModel) {
  const std::string& model = GetParam();
  kernel_route::ExpectTranslated(model, CcTranslate(model));
}

// The sweep names every model of the data folder that is no .brep, with the import corpus test
// every .brep one; every model of the route's known failures exists.
TEST(TranslateCorpusList, NamesEveryModelOfTheDataFolder) {
  EXPECT_EQ(zilkmil::testing::ModelList(), zilkmil::testing::SampleModelsOnDisk());
  EXPECT_FALSE(ExchangeModels().empty());
  const auto& all = zilkmil::testing::ModelList();
  for (const kernel_route::KnownFailure& k : kernel_route::kKnownFailures)
    EXPECT_NE(std::find(all.begin(), all.end(), k.model), all.end()) << k.model;
}

INSTANTIATE_TEST_SUITE_P(Exchange, TranslateCorpus, ::testing::ValuesIn(ExchangeModels()),
                         zilkmil::testing::ModelCaseName);

}  // namespace
