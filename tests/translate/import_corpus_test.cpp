// Every sample model of Open CASCADE's data folder imported by the translation command as a user
// runs it (`xgeneric-translate IN OUT.x_t`) and translated back (STEP to STEP, .brep to .brep,
// IGES to STEP): the part file the kernel reads and the model Open CASCADE reads back both hold
// the model Open CASCADE reads from the source. The same solids, shells, faces, edges and
// vertices (or the counts a table below states and explains), the same volume, area or length
// within 1e-6 (the part file in metres, the source in millimetres), every body of the part file
// passing the kernel check unless the import reported it unhealed, the model read back valid by
// BRepCheck_Analyzer wherever the source is (and, where it is not, either valid or with bodies
// reported unhealed), the largest vertex and edge tolerance of the part file and of what comes
// back within ten times the source's, and the names, colours and layers the source carries on the
// same shapes (parts, instances, solids, faces, free edges and points, as the XCAF readers find
// them). The part file also goes out in the other format (.brep for STEP and IGES, STEP for
// .brep), which must be valid wherever the source is and keep the same tolerance bound. The
// import is whole (exit 0) but for the models listed as partial, which must still be. Models
// that fail for a known fault are listed as known gaps and must still fail. A .brep model, read
// and measured once, also takes the kernel's own route (`--from-brep`, then out as .brep and
// .step: kernel_route_checks.h), whose checks no known gap of the import covers.
#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shape.hxx>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "import_corpus_support.h"
#include "kernel_route_checks.h"
#include "zilktest/engine_allocations.h"
#include "zilktest/file_test_support.h"
#include "zilktest/known_gaps.h"
#include "zilktest/sample_models.h"
#include "zilktest/session_fixture.h"
#include "zilktest/shape_facts.h"
#include "zilktest/xcaf_marks.h"

namespace {

using import_corpus::NativeFacts;
using zilktest::ShapeFacts;

// What comes back of a model, in Open CASCADE's counts: solids, shells, faces, edges, vertices.
struct IcCounts {
  int solids = 0, shells = 0, faces = 0, edges = 0, vertices = 0;
  bool operator==(const IcCounts& o) const {
    return solids == o.solids && shells == o.shells && faces == o.faces && edges == o.edges &&
           vertices == o.vertices;
  }
  std::string Text() const {
    std::ostringstream out;
    out << solids << "/" << shells << "/" << faces << "/" << edges << "/" << vertices;
    return out.str();
  }
};

// Models whose part file, or whose model read back, counts otherwise than the source, with what
// it counts and why. A model not listed keeps the source's counts.
struct IcCountChange {
  const char* model;
  IcCounts counts;
  const char* reason;
};
// The same counts hold for the part file and for what comes back of it.
const IcCountChange kIcCountChanges[] = {
    {"occ/face.brep", {0, 1, 1, 6, 6}, "a lone face, in no shell, becomes a sheet body: one shell"},
    {"occ/face1.brep", {0, 1, 1, 4, 4}, "a lone face becomes a sheet body: one shell"},
    {"occ/MAT.brep", {0, 1, 1, 4, 4}, "a lone face becomes a sheet body: one shell"},
    {"occ/face2.brep",
     {0, 1, 1, 38, 38},
     "a lone face becomes a sheet body: one shell; four of its edges lie on B-spline curves whose "
     "tangent turns by 2 to 3 degrees at two inner knots each, and the kernel holds tangent-"
     "continuous curves only: each comes in as three edges (30 edges and vertices in the source)"},
    {"occ/terrain.brep", {0, 1, 1, 4, 4}, "a lone face becomes a sheet body: one shell"},
    {"occ/wing.brep",
     {0, 4, 4, 16, 16},
     "four loose faces sharing no edge become four sheet bodies: a shell each"},
    {"occ/Room.brep",
     {0, 5, 5, 20, 20},
     "five loose faces sharing edges become five sheet bodies: a shell and edges of their own "
     "each (the source's 12 edges and 8 vertices shared)"},
    {"occ/hammer.brep",
     {0, 45, 45, 208, 208},
     "45 loose B-spline faces sharing edges become 45 sheet bodies with edges of their own"},
    {"iges/hammer.iges",
     {1, 1, 45, 104, 64},
     "IGES faces, each with edges of its own, are sewn into one solid (the 104 edges and 64 "
     "vertices the same faces share in hammer.brep)"},
    {"occ/shell1.brep",
     {0, 1, 99, 223, 119},
     "one of the source's 7 degenerate edges lies at no pole: it runs 4.6e-6 of the B-spline "
     "surface's V along a side, 1.25e-5 mm long and under its neighbours' tolerances (2e-5 mm), "
     "and comes in as part of the edge before it along that side"},
    {"occ/fuse.brep",
     {1, 1, 10, 19, 13},
     "a closed shell outside any solid comes in as the solid it bounds"},
    {"occ/Top.brep",
     {1, 1, 324, 756, 427},
     "an edge of face 225 runs round a loop of its own, 7e-5 mm across (the analyzer rejects the "
     "source for it): the healing splits that edge where it crosses itself, which leaves the loop "
     "inside the new vertex's tolerance"},
    {"occ/Axis_of_bearing.brep",
     {17, 17, 63, 121, 74},
     "one of the 18 solids has no shell: an empty solid makes no body"},
};

// Models that fail for a fault not mended yet: the case must still fail, and fail as listed.
const zilktest::KnownGap kImportGaps[] = {
    {"iges/bearing.iges", "back area",
     "213 loose faces 1 to 10 um across come in as 213 sheets with 2 edges and vertices fewer "
     "(939/923 against 941/925): a few sides of 1.3 to 2 um lie inside the sheets' vertex "
     "tolerances, the import closes those loops over them with vertex tolerances alone, and Open "
     "CASCADE's STEP reader takes those sides for collapsed ones: the STEP back reads with 0.098% "
     "less area"},
    {"occ/fuse.brep", "area",
     "a model 2 mm across: the area changes by 2e-5 relative, within the part file's "
     "precision (1e-7 m) of its size"},
    {"step/linkrods.step", "volume",
     "a model 4 mm3 in volume: the part file is 1.3e-6 short, the STEP back 2.3e-4 short, so "
     "its product name is found on no solid of the source's volume"},
};

// Models whose import is partial (exit 5: the part file written, what was lost named), with the
// reason. A model not listed must import whole (exit 0); a listed one must still be partial, so
// that a mended import takes it off the table.
struct IcPartialImport {
  const char* model;
  const char* reason;
};
const IcPartialImport kIcPartialImports[] = {
    {"occ/Axis_of_bearing.brep",
     "one of the 18 solids has no shell: an empty solid makes no body, and the import says it "
     "left that one out"},
    {"iges/bearing.iges",
     "its 213 trimmed surfaces come in as 213 sheets, not sewn, and 5 of them stay at fault "
     "after the repairs: those are kept unhealed"},
    {"step/linkrods.step",
     "its solid is still at fault after the repairs (the kernel check's first fault code 31): it "
     "is kept unhealed, and the import says so"},
};

const char* IcPartialReason(const std::string& model) {
  for (const IcPartialImport& partial : kIcPartialImports)
    if (model == partial.model) return partial.reason;
  return nullptr;
}

const char* IcReasonFor(const std::string& model, IcCounts& counts) {
  for (const IcCountChange& change : kIcCountChanges)
    if (model == change.model) {
      counts = change.counts;
      return change.reason;
    }
  return nullptr;
}

IcCounts IcCountsOf(const ShapeFacts& f) {
  return {f.solids, f.shells, f.faces, f.edges, f.vertices};
}
IcCounts IcCountsOf(const NativeFacts& f) {
  return {f.solids, f.shells, f.faces, f.edges, f.vertices};
}

// The format a model comes back in: .brep stays .brep, STEP and IGES come back as STEP.
std::string IcBackFile(const std::string& model) {
  return zilkmil::testing::EndsWith(model, ".brep") ? "back.brep" : "back.step";
}

// The other format a model goes out in: STEP for a .brep source, .brep for STEP and IGES.
std::string IcOtherBackFile(const std::string& model) {
  return zilkmil::testing::EndsWith(model, ".brep") ? "other.step" : "other.brep";
}

// How far an import may raise the largest vertex or edge tolerance of a model, in the part file
// and in what comes back of it.
constexpr double kIcToleranceGrowth = 10.0;

// The outputs a tolerance is measured in.
enum IcOutput { kIcPartFile = 1, kIcBack = 2, kIcOther = 4 };

// Models whose part file or outputs hold a vertex or edge tolerance more than ten times the
// largest of the source, in which outputs, and why. For those the check is turned round: the
// growth must still be there, so that a mended model leaves the table.
struct IcToleranceGap {
  const char* model;
  int outputs;
  const char* reason;
};
const IcToleranceGap kIcToleranceGaps[] = {
    {"occ/face1.brep", kIcOther,
     "its STEP reads back with 2.8e-6 mm against the source's 2e-7 mm (the part file and the .brep "
     "back keep the source's)"},
    {"occ/fuse.brep", kIcPartFile | kIcBack | kIcOther,
     "the closed shell outside a solid comes in as a solid with 9.2e-7 m tolerances (9.2e-4 mm "
     "against 1e-7 mm), its faces sewn with the sewing's series, which starts at 1e-6 m; its STEP "
     "reads back with 1.2e-4 mm"},
    {"occ/MODERN_MVCooker_1_opened.brep", kIcOther,
     "its STEP reads back with a tolerance of 1.4e-5 mm against the source's 1e-7 mm (the part "
     "file "
     "and the .brep back keep it)"},
    {"occ/MODERN_Refrigerator_1_opened.brep", kIcOther,
     "its STEP reads back with a tolerance of 2.8e-5 mm against the source's 1e-7 mm (the part "
     "file and the .brep back keep it)"},
    {"iges/hammer.iges", kIcOther,
     "its loose faces are sewn into one solid within 3.7 mm; the .brep written of it holds an edge "
     "of 4.1 mm, 11 times the source's 0.37 mm (the part file and the STEP back stay within 3.7)"},
    {"step/linkrods.step", kIcBack,
     "its STEP back reads with 4.6e-3 mm against the source's 4.1e-4 mm, 11 times; the part file "
     "and the .brep back stay within ten times"},
};

// The tolerance check of one output, turned round for a listed one.
void IcExpectTolerance(const std::string& model, IcOutput output, const std::string& what,
                       double got, double source) {
  for (const IcToleranceGap& gap : kIcToleranceGaps) {
    if (model != gap.model || (gap.outputs & output) == 0) continue;
    EXPECT_GT(got, kIcToleranceGrowth * source)
        << what << " tolerance " << got << " mm is within ten times the source's " << source
        << " now: take it off the tolerance gaps (" << gap.reason << ")";
    return;
  }
  EXPECT_LE(got, kIcToleranceGrowth * source)
      << what << " tolerance " << got << " mm against the source's " << source;
}

// What the second output is checked for: its validity by BRepCheck_Analyzer and its largest
// vertex or edge tolerance (its counts and amount are the first output's concern).
struct IcOutputFacts {
  bool valid = false;
  double held = 0.0;
};

IcOutputFacts IcOutputFactsOf(const TopoDS_Shape& shape) {
  IcOutputFacts facts;
  if (shape.IsNull()) return facts;
  facts.valid = BRepCheck_Analyzer(shape).IsValid();
  for (TopExp_Explorer ex(shape, TopAbs_VERTEX); ex.More(); ex.Next())
    facts.held = std::max(facts.held, BRep_Tool::Tolerance(TopoDS::Vertex(ex.Current())));
  for (TopExp_Explorer ex(shape, TopAbs_EDGE); ex.More(); ex.Next())
    facts.held = std::max(facts.held, BRep_Tool::Tolerance(TopoDS::Edge(ex.Current())));
  return facts;
}

bool IcNear(double got, double want) {
  return std::abs(got - want) <= 1e-6 * std::abs(want);
}

const char* IcAmountWord(int dimension) {
  return dimension == 3 ? "volume" : dimension == 2 ? "area" : "length";
}

class ImportCorpus : public ZilkmilSession, public ::testing::WithParamInterface<std::string> {
 protected:
  zilkmil::testing::TempFolder folder_;
};

// The checks of one model, in the order a user would meet its faults: `path` is the model's file,
// `source` what Open CASCADE reads of it, `facts` what it says of that. `import_exit` gets the
// import's exit code, judged against the partial imports by the caller (outside a known gap's
// catching: a partial import that becomes whole must fail the case whatever else the gap catches).
void IcImportAndBack(const std::string& model, const std::string& path, const ShapeFacts& facts,
                     const zilkmil::testing::TempFolder& folder, int& import_exit) {
  const zilktest::EngineAllocations engine;

  // Into the part file.
  const std::string native = folder.File("model.x_t");
  const translate_command::TcRun made = translate_command::TcCommand(path + " " + native);
  import_exit = made.exit;
  ASSERT_TRUE(made.exit == 0 || made.exit == 5)
      << "import: exit " << made.exit << ": " << made.err << made.out;
  const NativeFacts read = import_corpus::ReadNative(native, facts.dimension);
  ASSERT_TRUE(read.read) << "the kernel cannot read the part file " << native;
  IcCounts want = IcCountsOf(facts);
  const char* why = IcReasonFor(model, want);
  EXPECT_EQ(IcCountsOf(read).Text(), want.Text())
      << "part file counts (solids/shells/faces/edges/vertices) against "
      << (why ? why : "the source's");
  EXPECT_TRUE(IcNear(read.Amount(facts.dimension), facts.amount))
      << "part file " << IcAmountWord(facts.dimension) << " " << read.Amount(facts.dimension)
      << " mm against the source's " << facts.amount;
  IcExpectTolerance(model, kIcPartFile, "part file", read.tolerance, facts.held);
  const int unhealed = import_corpus::UnhealedBodies(made.out);
  if (static_cast<int>(read.faulty.size()) > unhealed) {
    std::string faulty;
    for (const std::string& body : read.faulty) faulty += "\n  " + body;
    ADD_FAILURE() << "kernel check: " << read.faulty.size() << " bodies at fault, " << unhealed
                  << " reported unhealed:" << faulty << "\nsummary:\n"
                  << made.out;
  }

  // And back.
  const std::string back_path = folder.File(IcBackFile(model));
  const translate_command::TcRun back_run = translate_command::TcCommand(native + " " + back_path);
  ASSERT_EQ(back_run.exit, 0) << "back: " << back_run.err;
  const TopoDS_Shape back = zilkmil::testing::ReadModel(back_path);
  ASSERT_FALSE(back.IsNull()) << "Open CASCADE cannot read what came back";
  const ShapeFacts back_facts = zilktest::ShapeFactsOf(back, facts.dimension);
  want = IcCountsOf(facts);
  why = IcReasonFor(model, want);
  EXPECT_EQ(IcCountsOf(back_facts).Text(), want.Text())
      << "back counts (solids/shells/faces/edges/vertices) against "
      << (why ? why : "the source's");
  EXPECT_TRUE(IcNear(back_facts.amount, facts.amount))
      << "back " << IcAmountWord(facts.dimension) << " " << back_facts.amount
      << " mm against the source's " << facts.amount;
  EXPECT_TRUE(back_facts.valid || !facts.valid)
      << "back invalid by BRepCheck_Analyzer where the source is valid";
  IcExpectTolerance(model, kIcBack, "back", back_facts.held, facts.held);
  // The other format the part file goes out in: valid wherever the source is, its tolerances
  // within the same bound. (The analyzer's face check finds a wire it cannot orient, so a .brep
  // back of a valid STEP source is checked for that too.)
  const std::string other_path = folder.File(IcOtherBackFile(model));
  const translate_command::TcRun other_run =
      translate_command::TcCommand(native + " " + other_path);
  ASSERT_EQ(other_run.exit, 0) << "back as " << IcOtherBackFile(model) << ": " << other_run.err;
  const IcOutputFacts other = IcOutputFactsOf(zilkmil::testing::ReadModel(other_path));
  EXPECT_TRUE(other.valid || !facts.valid)
      << IcOtherBackFile(model) << " invalid by BRepCheck_Analyzer where the source is valid";
  IcExpectTolerance(model, kIcOther, IcOtherBackFile(model), other.held, facts.held);
  // An invalid source is repaired (it comes back valid) or its bodies are reported unhealed.
  EXPECT_TRUE(facts.valid || back_facts.valid || unhealed > 0)
      << "the source is invalid, it comes back invalid, and the import reported no body "
         "unhealed:\n"
      << made.out;

  // Names and colours, as the XCAF readers find them.
  if (zilkmil::testing::EndsWith(model, ".brep")) return;
  const Handle(TDocStd_Document) source_document = zilktest::ReadXcaf(path);
  ASSERT_FALSE(source_document.IsNull());
  const std::vector<zilktest::XcafMark> marks = zilktest::MarksOf(source_document);
  zilktest::CloseXcaf(source_document);
  if (marks.empty()) return;
  const Handle(TDocStd_Document) back_document = zilktest::ReadXcaf(back_path);
  ASSERT_FALSE(back_document.IsNull());
  const std::vector<zilktest::XcafMark> found = zilktest::MarksOf(back_document);
  zilktest::CloseXcaf(back_document);
  for (const std::string& missing : zilktest::MissingMarks(marks, found, true))
    ADD_FAILURE() << "attribute lost: " << missing;
}

TEST_P(ImportCorpus, ComesBackAsTheSourceModel) {
  const std::string& model = GetParam();
  const std::string path = zilkmil::testing::SampleRoot() + "/" + model;
  ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing";
  const TopoDS_Shape source = zilkmil::testing::ReadModel(path);
  ASSERT_FALSE(source.IsNull()) << "Open CASCADE cannot read " << path;
  const ShapeFacts facts = zilktest::ShapeFactsOf(source);
  int import_exit = -1;
  zilktest::RunWithKnownGap(zilktest::FindKnownGap(kImportGaps, model),
                            [&] { IcImportAndBack(model, path, facts, folder_, import_exit); });
  if (zilkmil::testing::EndsWith(model, ".brep")) {
    const zilkmil::testing::TempFolder route;
    kernel_route::ExpectTranslated(model,
                                   kernel_route::Translate(model, path, source, facts, route));
  }
  if (const char* partial = IcPartialReason(model)) {
    EXPECT_EQ(import_exit, 5)
        << "the import is no longer partial: take it off the partial imports (" << partial << ")";
  } else {
    EXPECT_EQ(import_exit, 0) << "the import is partial";
  }
}

// The sweep names every model of the data folder, and its tables only models it names.
TEST(ImportCorpusList, NamesEveryModelOfTheDataFolder) {
  EXPECT_EQ(zilkmil::testing::ModelList(), zilkmil::testing::SampleModelsOnDisk());
  const auto listed = [](const std::string& model) {
    const std::vector<std::string>& all = zilkmil::testing::ModelList();
    return std::find(all.begin(), all.end(), model) != all.end();
  };
  for (const IcCountChange& change : kIcCountChanges)
    EXPECT_TRUE(listed(change.model)) << change.model;
  for (const zilktest::KnownGap& gap : kImportGaps) EXPECT_TRUE(listed(gap.name)) << gap.name;
  for (const IcToleranceGap& gap : kIcToleranceGaps) EXPECT_TRUE(listed(gap.model)) << gap.model;
  for (const IcPartialImport& partial : kIcPartialImports)
    EXPECT_TRUE(listed(partial.model)) << partial.model;
  for (const kernel_route::EngineStepReference& reference : kernel_route::kEngineStepReferences)
    EXPECT_TRUE(listed(reference.model) && zilkmil::testing::EndsWith(reference.model, ".brep"))
        << reference.model << ": the route's .brep models are this sweep's";
}

// Five groups: with the .brep models' kernel route in the same cases, four would leave one group
// with terrain, Bottom and bearing together, twice another's work.
constexpr int kIcGroups = 5;
INSTANTIATE_TEST_SUITE_P(ImportA, ImportCorpus,
                         ::testing::ValuesIn(zilkmil::testing::ModelGroup(0, kIcGroups)),
                         zilkmil::testing::ModelCaseName);
INSTANTIATE_TEST_SUITE_P(ImportB, ImportCorpus,
                         ::testing::ValuesIn(zilkmil::testing::ModelGroup(1, kIcGroups)),
                         zilkmil::testing::ModelCaseName);
INSTANTIATE_TEST_SUITE_P(ImportC, ImportCorpus,
                         ::testing::ValuesIn(zilkmil::testing::ModelGroup(2, kIcGroups)),
                         zilkmil::testing::ModelCaseName);
INSTANTIATE_TEST_SUITE_P(ImportD, ImportCorpus,
                         ::testing::ValuesIn(zilkmil::testing::ModelGroup(3, kIcGroups)),
                         zilkmil::testing::ModelCaseName);
INSTANTIATE_TEST_SUITE_P(ImportE, ImportCorpus,
                         ::testing::ValuesIn(zilkmil::testing::ModelGroup(4, kIcGroups)),
                         zilkmil::testing::ModelCaseName);

}  // namespace
