// The pre-processing of a source document before export: the pass the format options choose,
// what each pass lists afterwards (pieces of general bodies, flattened and placed copies of
// assemblies, prepared part bodies under the assembly), the surfaces it converts, the split pass
// with its options, face numbering, point bodies left out, and the caches filled at the end.
#include "tplgy/document/ps_documenttag_preprocess.h"

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepTools.hxx>
#include <gp_Circ.hxx>
#include <map>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "dravo/zilk_converter.h"
#include "dravo/zilk_document.h"
#include "gk/gk_option.h"
#include "gk/gk_optiondoc.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/tag_walk.h"
#include "tplgy/tags/ps_bodycache.h"
#include "tplgy/testbodycreator.h"
#include "tplgy/testsolids.h"
#include "tplgy/topology_fixture.h"
#include "util/attributes/ps_attfaceid.h"
#include "util/attributes/ps_attunboundplane.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkbase/zilk_value.h"
#include "zilkmil/zilkmil_assemblies.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_partitions.h"
#include "zilkmil/zilkmil_topology.h"
#include "zilkmil_testing/test_hooks.h"

namespace {

namespace kr = zilk_result;
constexpr uint32_t kPreNothing = 2;

using PrePass = ZILPResult (*)(Ps_DocumentTag*);

std::vector<int> PreListed(const Ps_DocumentTag& document) {
  std::vector<int> tags;
  for (Ps_BodyTag* body : document.GetSolids()) tags.push_back(Ps_TagValue(body));
  return tags;
}

std::vector<int> PreListedAssemblies(const Ps_DocumentTag& document) {
  std::vector<int> tags;
  for (Ps_AssemblyTag* assembly : document.GetAssemblies()) tags.push_back(Ps_TagValue(assembly));
  return tags;
}

// Faces of the body by surface class.
std::map<int, int> PreSurfaceClasses(int body) {
  std::map<int, int> classes;
  for (int face : testbody::List(ZILKMILBodyGetFaces, body)) {
    int surface = 0;
    int surfaceClass = 0;
    EXPECT_EQ(ZILKMILFaceGetSurface(face, &surface), zilkmil::kResultOk);
    EXPECT_EQ(ZILKMILEntityGetClass(surface, &surfaceClass), zilkmil::kResultOk);
    ++classes[surfaceClass];
  }
  return classes;
}

bool PreAllBSpline(int body) {
  const std::map<int, int> classes = PreSurfaceClasses(body);
  return classes.size() == 1 && classes.begin()->first == zilkmil::kClassBSplineSurface;
}

int PreBSplineFaces(int body) {
  const std::map<int, int> classes = PreSurfaceClasses(body);
  const auto found = classes.find(zilkmil::kClassBSplineSurface);
  return found == classes.end() ? 0 : found->second;
}

ZILKMILBox PreBox(int body) {
  ZILKMILBox box;
  EXPECT_EQ(ZILKMILBounds(body, &box), zilkmil::kResultOk);
  return box;
}

int PreTranslation(double x, double y, double z) {
  ZILKMILMorphDef def;
  def.matrix[0][3] = x;
  def.matrix[1][3] = y;
  def.matrix[2][3] = z;
  int transform = 0;
  EXPECT_EQ(ZILKMILCreateTransform(&def, &transform), zilkmil::kResultOk);
  return transform;
}

int PrePlace(int assembly, int part, int transform) {
  ZILKMILInstanceDef def;
  def.assembly = assembly;
  def.part = part;
  def.transform = transform;
  int instance = 0;
  EXPECT_EQ(ZILKMILInstanceCreate(&def, &instance), zilkmil::kResultOk);
  return instance;
}

// A wire body of one closed circular edge (a ring edge).
int PreRingWire() {
  const std::string path = testsolid::ScratchPath("ring", ".brep");
  if (!BRepTools::Write(BRepBuilderAPI_MakeEdge(gp_Circ(gp::XOY(), 3.0)).Edge(), path.c_str()))
    return 0;
  int body = 0;
  const ZILKMILResult read = zilkmil::ImportBrepFile(path.c_str(), &body);
  std::remove(path.c_str());
  return read == zilkmil::kResultOk ? body : 0;
}

// The passes that flatten an assembly kept as a tree.
struct PreFlatteningPass {
  const char* what;
  PrePass pass;
};
const PreFlatteningPass kPreFlatteningPasses[] = {
    {"XCatia", PreProcessBodiesXCatia},
    {"XCatiaV5", PreProcessBodiesXCatiaV5},
    {"XVda", PreProcessBodiesXVda},
};

class PreProcess : public TopologySession {
 protected:
  void SetUp() override {
    TopologySession::SetUp();
    document_ = ZILKDocumentHandle(new Ps_DocumentTag(true, false));
  }
  void TearDown() override {
    static_cast<void>(document_->SetTranslationContext(nullptr));
    document_ = ZILKDocumentHandle();
    Ps_DocumentTag::ClearCaches();
    TopologySession::TearDown();
  }

  Ps_DocumentTag& Doc() { return *static_cast<Ps_DocumentTag*>(document_.Get()); }

  static void Set(Gk_Option* option, bool value) {
    ASSERT_NE(option, nullptr);
    ASSERT_TRUE(option->SetValue(value).IsSuccess());
  }
  static void Set(const wchar_t* name, bool value) { Set(Gk_OptionDoc::fetchOption(name), value); }

  int Box() { return Import(tag_walk::KernelSample("box10.brep")); }
  int Cylinder() { return Import(tag_walk::KernelSample("cylinder_r3_h20.brep")); }

  // A box with a sheet of another box's face joined into its exterior: one general body.
  int GeneralBody() {
    const int box = Box();
    const int donor = Box();
    int sheet = 0;
    const int face = List(ZILKMILBodyGetFaces, donor)[2];
    EXPECT_EQ(ZILKMILFaceMakeSheetBody(1, &face, &sheet), zilkmil::kResultOk);
    EXPECT_EQ(ZILKMILRegionCombineBodies(List(ZILKMILBodyGetLumps, box)[0], sheet),
              zilkmil::kResultOk);
    EXPECT_EQ(testbody::BodyType(box), zilkmil::kBodyTypeGeneral);
    return box;
  }

  // An assembly placing the part three times: where it is, moved by 100 in x, by 200 in y.
  // A document holding only an assembly of three placements of a new box (the box in part).
  int PlacedPartInDocument(int& part) {
    EXPECT_TRUE(Doc().ClearAssembliesAndBodies());
    part = Box();
    const int assembly = ThreePlacements(part);
    EXPECT_TRUE(Doc().AddEntity(assembly));
    return assembly;
  }
  int ThreePlacements(int part) {
    int assembly = 0;
    EXPECT_EQ(ZILKMILCreateEmptyAssembly(&assembly), zilkmil::kResultOk);
    PrePlace(assembly, part, 0);
    PrePlace(assembly, part, PreTranslation(100.0, 0.0, 0.0));
    PrePlace(assembly, part, PreTranslation(0.0, 200.0, 0.0));
    return assembly;
  }

  std::vector<int> PartitionBodies() const { return List(ZILKMILPartitionAskBodies, partition_); }
  std::vector<int> PartitionAssemblies() const {
    return List(ZILKMILPartitionAskAssemblies, partition_);
  }

  ZILKDocumentHandle document_;
};

TEST_F(PreProcess, NullDocumentIsRefusedByEveryPass) {
  const PrePass passes[] = {
      PreProcessBodies,       PreProcessBodiesXCatia, PreProcessBodiesXCatiaV5,
      PreProcessBodiesXStep,  PreProcessBodiesXVda,   PreProcessBodiesXIges,
      PreProcessBodiesXIdeas, PreProcessBodiesXOrvo,  PreProcessBodiesDefault};
  for (PrePass pass : passes) EXPECT_EQ(pass(nullptr).Code(), kr::kNullArgument);
  Set(Ps_OptionDoc::PreprocessOrvo, true);
  EXPECT_EQ(PreProcessBodies(nullptr).Code(), kr::kNullArgument);
  ZILKDynamicArray<int> entities;
  EXPECT_EQ(CollectDocumentEntities(nullptr, entities).Code(), kr::kNullArgument);
}

// Every pass on a body and an assembly of one part placed three times; the first format option
// that is on chooses the pass. What tells the passes apart: whether the assembly is replaced by
// placed copies, whether plane faces become B-splines, whether faces are numbered.
TEST_F(PreProcess, FirstFormatOptionInOrderChoosesThePass) {
  struct Case {
    const char* what;
    std::vector<Gk_Option*> formats;
    std::vector<const wchar_t*> extras;  // further options switched on
    size_t bodies;                       // listed afterwards
    size_t assemblies;
    bool converted;  // plane faces of the listed bodies became B-splines
    bool numbered;   // faces carry ids
  };
  const Case cases[] = {
      {"XCatia before XCatiaV5",
       {Ps_OptionDoc::PreprocessCatia, Ps_OptionDoc::PreprocessCatiaV5},
       {},
       4,
       0,
       true,
       false},
      {"XCatiaV5 (flattening) before XStep",
       {Ps_OptionDoc::PreprocessCatiaV5, Ps_OptionDoc::PreprocessStep},
       {ZILKOptionName::XGeneric_Export_Mode_Assem_true_Flatten},
       4,
       0,
       false,
       false},
      {"XCatiaV5 keeping the tree", {Ps_OptionDoc::PreprocessCatiaV5}, {}, 1, 1, false, false},
      {"XStep before XVda",
       {Ps_OptionDoc::PreprocessStep, Ps_OptionDoc::PreprocessVda},
       {},
       1,
       1,
       false,
       false},
      {"XVda before XIges",
       {Ps_OptionDoc::PreprocessVda, Ps_OptionDoc::PreprocessIges},
       {},
       4,
       0,
       true,
       false},
      {"XIges before XIdeas",
       {Ps_OptionDoc::PreprocessIges, Ps_OptionDoc::PreprocessIdeas},
       {},
       1,
       1,
       false,
       false},
      {"XIdeas before XOrvo",
       {Ps_OptionDoc::PreprocessIdeas, Ps_OptionDoc::PreprocessOrvo},
       {L"/XGeneric/AttachFaceId"},
       1,
       1,
       true,
       false},
      {"XOrvo", {Ps_OptionDoc::PreprocessOrvo}, {L"/XGeneric/AttachFaceId"}, 1, 1, false, true},
      {"default without conversion", {}, {}, 1, 1, false, false},
      {"default with conversion",
       {},
       {ZILKOptionName::XGeneric_ConvertToSpline},
       1,
       1,
       true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (Gk_Option* option : Gk_OptionDoc::fetchOptions(L"")) option->ResetToDefault();
    for (Gk_Option* format : c.formats) Set(format, true);
    for (const wchar_t* extra : c.extras) Set(extra, true);
    ASSERT_TRUE(Doc().ClearAssembliesAndBodies());
    const int body = Box();
    const int part = Box();
    const int assembly = ThreePlacements(part);
    ASSERT_TRUE(Doc().AddEntity(body));
    ASSERT_TRUE(Doc().AddEntity(assembly));

    EXPECT_EQ(PreProcessBodies(&Doc()).Code(), kr::kSuccess);
    const std::vector<int> listed = PreListed(Doc());
    EXPECT_EQ(listed.size(), c.bodies);
    EXPECT_EQ(Doc().GetNumberOfAssemblies(), static_cast<int>(c.assemblies));
    if (c.assemblies == 1) {
      EXPECT_EQ(PreListedAssemblies(Doc())[0], assembly);
    }
    for (int listedBody : listed) {
      EXPECT_EQ(PreAllBSpline(listedBody), c.converted) << listedBody;
      const int firstFace = List(ZILKMILBodyGetFaces, listedBody)[0];
      EXPECT_EQ(Ps_AttFaceID::Instance().Get(firstFace, nullptr), c.numbered) << listedBody;
      // The caches are filled for what the document lists at the end.
      EXPECT_NE(ZILKPSBodyCache::Find(listedBody), nullptr) << listedBody;
    }
    // The part placed by the assembly is prepared in place only by the passes that keep the tree
    // and convert (none here but XIdeas); a flattening pass leaves it alone.
    if (c.assemblies == 0) {
      EXPECT_FALSE(PreAllBSpline(part));
    }
  }
}

// The flattening passes list one copy per placement, each where its instance put it, and nothing
// of the temporary flat assembly stays in the session. The tree itself is no longer listed but is
// left as it was.
TEST_F(PreProcess, FlatteningPassesListOnePlacedCopyPerInstance) {
  Set(ZILKOptionName::XGeneric_Export_Mode_Assem_true_Flatten, true);
  for (const PreFlatteningPass& c : kPreFlatteningPasses) {
    SCOPED_TRACE(c.what);
    int part = 0;
    const int assembly = PlacedPartInDocument(part);
    const ZILKMILBox partBox = PreBox(part);
    const std::vector<int> bodiesBefore = PartitionBodies();
    const std::vector<int> assembliesBefore = PartitionAssemblies();

    EXPECT_EQ(c.pass(&Doc()).Code(), kr::kSuccess);
    EXPECT_EQ(Doc().GetNumberOfAssemblies(), 0);
    const std::vector<int> copies = PreListed(Doc());
    ASSERT_EQ(copies.size(), 3u);
    const double offsets[3][2] = {{0.0, 0.0}, {100.0, 0.0}, {0.0, 200.0}};
    for (size_t i = 0; i < copies.size(); ++i) {
      EXPECT_NE(copies[i], part);
      const ZILKMILBox box = PreBox(copies[i]);
      EXPECT_NEAR(box.x_low, partBox.x_low + offsets[i][0], 1e-6) << i;
      EXPECT_NEAR(box.y_low, partBox.y_low + offsets[i][1], 1e-6) << i;
      EXPECT_NEAR(box.z_high, partBox.z_high, 1e-6) << i;
    }
    EXPECT_EQ(PartitionAssemblies(), assembliesBefore) << "the flat assembly is deleted";
    EXPECT_EQ(PartitionBodies().size(), bodiesBefore.size() + 3);
    const ZILKMILBox after = PreBox(part);
    EXPECT_EQ(after.x_low, partBox.x_low);
    EXPECT_EQ(List(ZILKMILAssemblyGetInstances, assembly).size(), 3u);
  }
}

// A copy or a piece whose transform the kernel refuses is dropped and deleted, never listed where
// the part is: the XVda pass transforms the whole copy first, the others each piece of it.
TEST_F(PreProcess, FlatteningPassesDropTheCopyWhoseTransformFails) {
  Set(ZILKOptionName::XGeneric_Export_Mode_Assem_true_Flatten, true);
  for (const PreFlatteningPass& c : kPreFlatteningPasses) {
    SCOPED_TRACE(c.what);
    int part = 0;
    PlacedPartInDocument(part);
    const ZILKMILBox partBox = PreBox(part);
    const size_t bodiesBefore = PartitionBodies().size();
    // The first placement has no transform: the first transform call is the second instance's.
    zilkmil::test::InjectResult("ZILKMILBodyTransform", zilkmil::kResultBadTransform);
    EXPECT_EQ(c.pass(&Doc()).Code(), kr::kSuccess);
    zilkmil::test::ClearInjections();
    const std::vector<int> copies = PreListed(Doc());
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NEAR(PreBox(copies[0]).x_low, partBox.x_low, 1e-6);
    EXPECT_NEAR(PreBox(copies[1]).y_low, partBox.y_low + 200.0, 1e-6);
    EXPECT_EQ(PartitionBodies().size(), bodiesBefore + 2) << "the unplaced copy is deleted";
  }
}

// A general body is listed as its manifold pieces by the passes that cut bodies into pieces, and
// whole by the others.
TEST_F(PreProcess, GeneralBodyIsListedAsItsPieces) {
  struct Case {
    const char* what;
    PrePass pass;
    size_t listed;
  };
  const Case cases[] = {
      {"XCatia", PreProcessBodiesXCatia, 2}, {"XCatiaV5", PreProcessBodiesXCatiaV5, 2},
      {"XStep", PreProcessBodiesXStep, 2},   {"XVda", PreProcessBodiesXVda, 2},
      {"XIges", PreProcessBodiesXIges, 2},   {"XOrvo", PreProcessBodiesXOrvo, 2},
      {"XIdeas", PreProcessBodiesXIdeas, 1}, {"default", PreProcessBodiesDefault, 1},
  };
  Set(ZILKOptionName::XGeneric_ConvertToSpline, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Doc().ClearAssembliesAndBodies());
    const int general = GeneralBody();
    ASSERT_TRUE(Doc().AddEntity(general));
    EXPECT_EQ(c.pass(&Doc()).Code(), kr::kSuccess);
    const std::vector<int> listed = PreListed(Doc());
    ASSERT_EQ(listed.size(), c.listed);
    size_t faces = 0;
    for (int body : listed) {
      faces += List(ZILKMILBodyGetFaces, body).size();
      if (c.listed > 1) {
        EXPECT_NE(testbody::BodyType(body), zilkmil::kBodyTypeGeneral) << body;
      }
    }
    EXPECT_EQ(faces, 7u) << "every face is listed once";
  }
}

// XCatiaV5 leaves a one-face body standing for an unbounded plane as a plane; other planes are
// converted when the analytic-only conversion is off.
TEST_F(PreProcess, XCatiaV5KeepsAnUnboundedPlane) {
  Set(Ps_OptionDoc::UseAnalyticInPStoV5, false);
  const int donor = Box();
  const std::vector<int> faces = List(ZILKMILBodyGetFaces, donor);
  int sheets[2] = {};
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(ZILKMILFaceMakeSheetBody(1, &faces[static_cast<size_t>(i)], &sheets[i]),
              zilkmil::kResultOk);
    ASSERT_TRUE(Doc().AddEntity(sheets[i]));
  }
  ASSERT_TRUE(Ps_AttUnboundPlane::Instance().Set(List(ZILKMILBodyGetFaces, sheets[0])[0]));
  EXPECT_EQ(PreProcessBodiesXCatiaV5(&Doc()).Code(), kr::kSuccess);
  EXPECT_EQ(PreListed(Doc()), (std::vector<int>{sheets[0], sheets[1]}));
  EXPECT_EQ(PreBSplineFaces(sheets[0]), 0) << "the unbounded plane stays a plane";
  EXPECT_TRUE(PreAllBSpline(sheets[1]));

  // With the analytic-only conversion (the default) planes stay planes anyway.
  Set(Ps_OptionDoc::UseAnalyticInPStoV5, true);
  const int box = Box();
  ASSERT_TRUE(Doc().ClearAssembliesAndBodies());
  ASSERT_TRUE(Doc().AddEntity(box));
  EXPECT_EQ(PreProcessBodiesXCatiaV5(&Doc()).Code(), kr::kSuccess);
  EXPECT_EQ(PreBSplineFaces(box), 0);
}

// Passes that keep the assembly prepare its part bodies in place.
TEST_F(PreProcess, TreeKeepingPassesPreparePartBodiesInPlace) {
  struct Case {
    const char* what;
    PrePass pass;
    const wchar_t* option;  // switched on first, may be null
    size_t faces;           // of the cylinder part afterwards (3 before, 4 when split)
    bool converted;
  };
  const Case cases[] = {
      {"XCatiaV5", PreProcessBodiesXCatiaV5, nullptr, 4, false},
      {"XIges with native regions", PreProcessBodiesXIges, ZILKOptionName::XGeneric_UseNativeRegion,
       4, false},
      {"XIges", PreProcessBodiesXIges, nullptr, 4, false},
      {"XIdeas", PreProcessBodiesXIdeas, nullptr, 3, true},
      {"XStep", PreProcessBodiesXStep, nullptr, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (Gk_Option* option : Gk_OptionDoc::fetchOptions(L"")) option->ResetToDefault();
    if (c.option != nullptr) Set(c.option, true);
    ASSERT_TRUE(Doc().ClearAssembliesAndBodies());
    const int part = Cylinder();
    int assembly = 0;
    ASSERT_EQ(ZILKMILCreateEmptyAssembly(&assembly), zilkmil::kResultOk);
    PrePlace(assembly, part, PreTranslation(0.0, 0.0, 50.0));
    ASSERT_TRUE(Doc().AddEntity(assembly));
    EXPECT_EQ(c.pass(&Doc()).Code(), kr::kSuccess);
    EXPECT_EQ(PreListedAssemblies(Doc()), std::vector<int>{assembly});
    EXPECT_TRUE(PreListed(Doc()).empty());
    EXPECT_EQ(List(ZILKMILBodyGetFaces, part).size(), c.faces);
    EXPECT_EQ(PreAllBSpline(part), c.converted);
  }
}

// The split pass: periodic faces in two pieces (one with the spline-count option), wires left
// alone, redundant topology removed first with the clean-model option, placed bodies of the
// assemblies too; the document is marked pre-processed.
TEST_F(PreProcess, SplitPassFollowsItsOptions) {
  struct Case {
    const char* what;
    bool splineCount;
    size_t cylinderFaces;
  };
  for (const Case& c : {Case{"two pieces", false, 4}, Case{"spline count", true, 3}}) {
    SCOPED_TRACE(c.what);
    Set(ZILKOptionName::XGeneric_Import_Preprocess_Split_SplineCnt, c.splineCount);
    ASSERT_TRUE(Doc().ClearAssembliesAndBodies());
    const int cylinder = Cylinder();
    const int ring = PreRingWire();
    ASSERT_EQ(testbody::BodyType(ring), zilkmil::kBodyTypeWire);
    const int placed = Cylinder();
    int assembly = 0;
    ASSERT_EQ(ZILKMILCreateEmptyAssembly(&assembly), zilkmil::kResultOk);
    PrePlace(assembly, placed, 0);
    ASSERT_TRUE(Doc().AddEntity(cylinder));
    ASSERT_TRUE(Doc().AddEntity(ring));
    ASSERT_TRUE(Doc().AddEntity(assembly));
    EXPECT_TRUE(Doc().SplitPeriodicFaces());
    EXPECT_TRUE(Doc().IsPreProcessed());
    EXPECT_EQ(List(ZILKMILBodyGetFaces, cylinder).size(), c.cylinderFaces);
    EXPECT_EQ(List(ZILKMILBodyGetFaces, placed).size(), c.cylinderFaces);
    EXPECT_EQ(List(ZILKMILBodyGetEdges, ring).size(), 1u) << "a wire's ring edge is not split";
    EXPECT_EQ(PreListed(Doc()), (std::vector<int>{cylinder, ring}));
  }
}

// A sample model through the passes that neither split nor convert it (the periodic split off):
// the lists, the redundant topology the clean-model option removes, the face ids of XOrvo with the
// counter restarted for every body, and the caches.
TEST_F(PreProcess, SampleModelsThroughTheListingPasses) {
  Set(Ps_OptionDoc::SplitPeriodic, false);
  const int motor = Import(tag_walk::OcctSample("Motor-c.brep"));
  const int bottom = Import(tag_walk::OcctSample("Bottom.brep"));
  ASSERT_NE(motor, 0);
  ASSERT_NE(bottom, 0);
  const size_t motorFaces = List(ZILKMILBodyGetFaces, motor).size();
  const size_t bottomFaces = List(ZILKMILBodyGetFaces, bottom).size();
  int assembly = 0;
  ASSERT_EQ(ZILKMILCreateEmptyAssembly(&assembly), zilkmil::kResultOk);
  PrePlace(assembly, bottom, PreTranslation(0.0, 0.0, 500.0));

  // XStep: every body and the assembly listed again (surfaces are cut to their faces once the
  // trimming utilities are there).
  ASSERT_TRUE(Doc().AddEntity(motor));
  ASSERT_TRUE(Doc().AddEntity(assembly));
  Set(Ps_OptionDoc::PreprocessStep, true);
  EXPECT_EQ(PreProcessBodies(&Doc()).Code(), kr::kSuccess);
  EXPECT_EQ(PreListed(Doc()), std::vector<int>{motor});
  EXPECT_EQ(PreListedAssemblies(Doc()), std::vector<int>{assembly});
  EXPECT_EQ(List(ZILKMILBodyGetFaces, motor).size(), motorFaces);
  EXPECT_NE(ZILKPSBodyCache::Find(motor), nullptr);
  EXPECT_NE(ZILKPSBodyCache::Find(bottom), nullptr) << "placed bodies get caches too";
  Set(Ps_OptionDoc::PreprocessStep, false);
  Ps_DocumentTag::ClearCaches();

  // XIges with the clean-model option: Motor-c has one face that separates nothing.
  Set(ZILKOptionName::XGeneric_Export_Preprocess_CleanModel, true);
  EXPECT_EQ(PreProcessBodiesXIges(&Doc()).Code(), kr::kSuccess);
  EXPECT_TRUE(Doc().IsPreProcessed());
  EXPECT_EQ(PreListed(Doc()), std::vector<int>{motor});
  EXPECT_LT(List(ZILKMILBodyGetFaces, motor).size(), motorFaces);
  Set(ZILKOptionName::XGeneric_Export_Preprocess_CleanModel, false);

  // XOrvo numbers the faces of every body from 0, the placed bodies' too.
  Set(L"/XGeneric/AttachFaceId", true);
  EXPECT_EQ(PreProcessBodiesXOrvo(&Doc()).Code(), kr::kSuccess);
  EXPECT_EQ(PreListed(Doc()), std::vector<int>{motor});
  EXPECT_EQ(PreListedAssemblies(Doc()), std::vector<int>{assembly});
  for (int body : {motor, bottom}) {
    const std::vector<int> faces = List(ZILKMILBodyGetFaces, body);
    int wrong = 0;
    for (size_t i = 0; i < faces.size(); ++i) {
      int id = -1;
      if (!Ps_AttFaceID::Instance().Get(faces[i], &id) || id != static_cast<int>(i)) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << body;
  }
  EXPECT_EQ(List(ZILKMILBodyGetFaces, bottom).size(), bottomFaces);

  // The default pass without conversion leaves everything as it is.
  EXPECT_EQ(PreProcessBodiesDefault(&Doc()).Code(), kr::kSuccess);
  EXPECT_EQ(PreListed(Doc()), std::vector<int>{motor});
  EXPECT_EQ(PreListedAssemblies(Doc()), std::vector<int>{assembly});
}

// Point bodies are left out, and stay in the session, when the translation does not take free
// points; a document of nothing else then has nothing to list.
TEST_F(PreProcess, PointBodiesLeftOutWithoutFreePoints) {
  ZILKMILPointDef def;
  def.position = {1.0, 2.0, 3.0};
  int point = 0;
  ASSERT_EQ(ZILKMILCreatePoint(&def, &point), zilkmil::kResultOk);
  int pointBody = 0;
  ASSERT_EQ(ZILKMILCreatePointMinimumBody(point, &pointBody), zilkmil::kResultOk);
  const int box = Box();

  struct Case {
    const char* what;
    bool option;  // whether the converter has the option
    bool value;
    std::vector<int> listed;
  };
  const Case cases[] = {
      {"no option", false, false, {box, pointBody}},
      {"free points", true, true, {box, pointBody}},
      {"no free points", true, false, {box}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZILKConverter converter;
    if (c.option) {
      ASSERT_TRUE(converter.AddUserOption("TranslateFreePoints", ZILKValue(c.value)).IsSuccess());
    }
    static_cast<void>(Doc().SetTranslationContext(&converter));
    ASSERT_TRUE(Doc().ClearAssembliesAndBodies());
    ASSERT_TRUE(Doc().AddEntity(box));
    ASSERT_TRUE(Doc().AddEntity(pointBody));
    EXPECT_EQ(PreProcessBodiesXStep(&Doc()).Code(), kr::kSuccess);
    EXPECT_EQ(PreListed(Doc()), c.listed);
    static_cast<void>(Doc().SetTranslationContext(nullptr));
  }

  ZILKConverter converter;
  ASSERT_TRUE(converter.AddUserOption("TranslateFreePoints", ZILKValue(false)).IsSuccess());
  static_cast<void>(Doc().SetTranslationContext(&converter));
  for (PrePass pass : {PreProcessBodiesXStep, PreProcessBodiesXOrvo, PreProcessBodiesXCatia}) {
    ASSERT_TRUE(Doc().ClearAssembliesAndBodies());
    ASSERT_TRUE(Doc().AddEntity(pointBody));
    EXPECT_EQ(pass(&Doc()).Code(), kPreNothing);
    EXPECT_TRUE(PreListed(Doc()).empty());
  }
  int pointClass = 0;
  EXPECT_EQ(ZILKMILEntityGetClass(pointBody, &pointClass), zilkmil::kResultOk);
  static_cast<void>(Doc().SetTranslationContext(nullptr));

  // An empty document: nothing to collect.
  ASSERT_TRUE(Doc().ClearAssembliesAndBodies());
  ZILKDynamicArray<int> entities;
  EXPECT_EQ(CollectDocumentEntities(&Doc(), entities).Code(), kPreNothing);
  Set(ZILKOptionName::XGeneric_ConvertToSpline, true);
  EXPECT_EQ(PreProcessBodies(&Doc()).Code(), kPreNothing);
}

}  // namespace
