// The assembly exporter of a source document: the tree of a native assembly file walked as the
// toolkit walks it (root components, definitions, names, the twelve placement values, definition
// documents), the wrappers of the free-parts option, their deletion with the exporter, recorded
// scales and the answers for identifiers that name nothing.
#include "representation/exchange/zilkgenericassemblyexporter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "dravo/zilk_converter.h"
#include "gk/zilkaffine3d.h"
#include "gk/zilkmorph3d.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/tag_walk.h"
#include "tplgy/tags/ps_assemblytag.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/zilkgenericassemblycomponentdefinition.h"
#include "tplgy/topology_fixture.h"
#include "util/attributes/ps_attribtransfer.h"
#include "util/ps_morph.h"
#include "util/ps_optiondoc.h"
#include "xgeneric/xgeneric_entrypoints.h"
#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_file.h"
#include "zilkbase/zilk_message_event.h"
#include "zilkbase/zilk_option.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkbase/zilk_options.h"
#include "zilkmil/zilkmil_partitions.h"
#include "zilkmil/zilkmil_topology.h"
#include "zilkmil_testing/test_hooks.h"
#include "zilktest/file_test_support.h"

namespace {

using Exporter = ZILKGenericAssemblyExporter;

// ---- Kernel helpers ------------------------------------------------------------------------

ZILKMorph3D AexRotationZ(double angle, double x, double y, double z) {
  // The nine numbers are laid out in rows of three. A quarter turn gives {0, -1, 0, 1, 0, 0, 0, 0,
  // 1} only up to rounding, since cos(M_PI / 2) is about 6e-17 and not exactly zero, so checks
  // against such a placement need a tolerance.
  const double c = std::cos(angle), s = std::sin(angle);
  const double m[9] = {c, -s, 0, s, c, 0, 0, 0, 1};
  return ZILKMorph3D(ZILKAffine3D(m), ZILKPoint3D(x, y, z));
}

// Turns about the x axis, so the first row and column stay those of the identity. MotorA uses it
// to get a placement whose linear part differs in other elements than the z rotations do.
ZILKMorph3D AexRotationX(double angle, double x, double y, double z) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double m[9] = {1, 0, 0, 0, c, -s, 0, s, c};
  return ZILKMorph3D(ZILKAffine3D(m), ZILKPoint3D(x, y, z));
}

// The helpers that return a value use EXPECT, because the ASSERT macros of the test library need a
// function returning void. After a failure they go on and hand back the initial value, here 0.
int AexEmptyAssembly() {
  int assembly = 0;
  EXPECT_EQ(ZILKMILCreateEmptyAssembly(&assembly), zilkmil::kResultOk);
  return assembly;
}

// Places the part in the assembly (with a kernel transform unless the morph is the identity) and
// names the instance when a name is given.
int AexPlace(int assembly, int part, const ZILKMorph3D& morph, const char* name = nullptr) {
  ZILKMILInstanceDef definition;
  definition.assembly = assembly;
  definition.part = part;
  // An identity morph leaves the transform field as the definition was constructed, and
  // AexKernelValues reads a transform of 0 back as the identity. Fill(…, 2) gives both kinds: its
  // first assembly places its box without a transform, its second with one that shifts x by 20.
  if (!morph.isIdentity()) {
    const ZILKMILMorphDef matrix = Ps_Morph(morph);
    EXPECT_EQ(ZILKMILCreateTransform(&matrix, &definition.transform), zilkmil::kResultOk);
  }
  int instance = 0;
  EXPECT_EQ(ZILKMILInstanceCreate(&definition, &instance), zilkmil::kResultOk);
  if (name != nullptr) {
    EXPECT_TRUE(Ps_AttribTransfer::SetAttName(instance, ZILKString(name)));
  }
  return instance;
}

// Serves the kernel queries that answer a count and an array for one entity: assemblies,
// transforms, instances, faces and edges. The tags are copied into a vector, so the result does
// not depend on the local kernel array. An entity without such items gives an empty vector.
std::vector<int> AexTags(ZILKMILResult (*query)(int, int*, int**), int entity) {
  Ps_KernelArray<int> tags;
  EXPECT_EQ(query(entity, tags.count(), tags.out()), zilkmil::kResultOk);
  return std::vector<int>(tags.Data(), tags.Data() + tags.Count());
}

// What the current partition holds of assembly structure: its assemblies, its transforms, and
// the instances of each assembly.
struct AexStructure {
  std::vector<int> assemblies;
  std::vector<int> transforms;
  std::map<int, std::vector<int>> instances;

  // Compares tags, not just amounts, and in the order the kernel lists them. A wrapper deleted and
  // made again under another tag would therefore count as a change, as would one instance too many
  // in an assembly that was there before.
  bool operator==(const AexStructure& other) const {
    return assemblies == other.assemblies && transforms == other.transforms &&
           instances == other.instances;
  }
};

// Takes a snapshot of the current partition. The tests take one before the exporter builds its
// wrappers and compare it with another taken after the exporter is gone, so anything left over, or
// anything deleted too much, shows up.
AexStructure AexPartitionStructure() {
  int partition = 0;
  EXPECT_EQ(ZILKMILSessionGetCurrentPartition(&partition), zilkmil::kResultOk);
  AexStructure structure;
  structure.assemblies = AexTags(ZILKMILPartitionAskAssemblies, partition);
  structure.transforms = AexTags(ZILKMILPartitionAskTransfs, partition);
  for (int assembly : structure.assemblies) {
    structure.instances[assembly] = AexTags(ZILKMILAssemblyGetInstances, assembly);
  }
  return structure;
}

// Answers false both for a tag the kernel says is dead and for a call that fails, so the caller
// needs no separate handling for tags that were already deleted.
bool AexIsEntity(int tag) {
  ZILKMILLogical alive = 0;
  return ZILKMILIsEntity(tag, &alive) == zilkmil::kResultOk && alive != 0;
}

// Asks for the volume alone; the null pointers stand in the places of the results not wanted. The
// sample box gives 1000, which is 10 x 10 x 10.
double AexVolume(int body) {
  ZILKMILTplgyMassPropsOpt options;
  double volume = 0.0;
  EXPECT_EQ(
      ZILKMILGetMassProps(1, &body, 1.0, &options, &volume, nullptr, nullptr, nullptr, nullptr, 0),
      zilkmil::kResultOk);
  return volume;
}

struct AexCounts {
  size_t faces = 0;
  size_t edges = 0;
};

AexCounts AexCountsOf(int body) {
  return AexCounts{AexTags(ZILKMILBodyGetFaces, body).size(),
                   AexTags(ZILKMILBodyGetEdges, body).size()};
}

// The entity pointer of an identifier carries a kernel tag as a number and is not an address to
// follow. Ps_TagPointer makes such a pointer and Ps_TagValue reads the number back, so a tag of 77
// comes back as 77.
int AexTag(const ZILKIdentifier& identifier) {
  return Ps_TagValue(identifier.GetEntity());
}

// ---- Walk helpers: the toolkit's questions, each asserted to succeed --------------------------

ZILKIdentifier AexRoot(Exporter& exporter, int index) {
  // A root component is an instance, not a definition: callers pass the result to AexDefinition to
  // get at what it places. If the question fails, the returned identifier is whatever the call
  // left in a default one.
  ZILKIdentifier root;
  EXPECT_TRUE(exporter.GetComponent(index, root).IsSuccess()) << index;
  return root;
}

// Besides the answer itself, this checks on each step of a walk that the definition names this
// very exporter as its representation and carries the component definition type, as the toolkit
// would see it.
ZILKIdentifier AexDefinition(Exporter& exporter, const ZILKIdentifier& instance) {
  ZILKIdentifier definition;
  EXPECT_TRUE(exporter.GetDefinition(instance, definition).IsSuccess());
  EXPECT_EQ(&exporter, definition.GetRepresentation());
  EXPECT_STREQ(definition.GetType(), ZILKAssemblyExporter::ZILKAssemblyTypeComponentDefinition);
  return definition;
}

std::vector<ZILKIdentifier> AexComponents(Exporter& exporter, const ZILKIdentifier& definition) {
  // Starting at -1 means that a failing count question which writes nothing gives no loop turn and
  // an empty list, so the caller's size check fails too.
  int count = -1;
  EXPECT_TRUE(exporter.GetComponentsCount(definition, count).IsSuccess());
  std::vector<ZILKIdentifier> components;
  for (int i = 0; i < count; ++i) {
    ZILKIdentifier component;
    EXPECT_TRUE(exporter.GetComponent(definition, i, component).IsSuccess());
    EXPECT_EQ(&exporter, component.GetRepresentation());
    components.push_back(component);
  }
  return components;
}

std::string AexInstanceName(Exporter& exporter, const ZILKIdentifier& instance) {
  ZILKString name;
  EXPECT_TRUE(exporter.GetInstanceName(instance, name).IsSuccess());
  return name.ToUTF8();
}

std::string AexDefinitionName(Exporter& exporter, const ZILKIdentifier& definition) {
  ZILKString name;
  EXPECT_TRUE(exporter.GetDefinitionName(definition, name).IsSuccess());
  return name.ToUTF8();
}

bool AexIsAssembly(Exporter& exporter, const ZILKIdentifier& definition) {
  bool assembly = false;
  EXPECT_TRUE(exporter.IsAssemblyDefinition(definition, assembly).IsSuccess());
  return assembly;
}

struct AexPlacement {
  double values[12] = {};
  double scale = 0.0;
};

// The twelve values start at zero and so does the scale, which makes an answer that was not
// written differ from both the identity and the expected scale of 1.
AexPlacement AexTransform(Exporter& exporter, const ZILKIdentifier& instance) {
  AexPlacement placement;
  EXPECT_TRUE(exporter.GetTransform(instance, placement.values, placement.scale).IsSuccess());
  return placement;
}

// The twelve values the kernel transform of the instance stands for: the linear part column by
// column, then the translation; the identity without a transform.
std::vector<double> AexKernelValues(int instance) {
  // Reads the kernel directly instead of asking the exporter, so that the exporter's answer can be
  // compared with an independent source.
  ZILKMILInstanceDef data;
  EXPECT_EQ(ZILKMILInstanceGetData(instance, &data), zilkmil::kResultOk);
  if (data.transform == 0) return {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  ZILKMILMorphDef matrix;
  EXPECT_EQ(ZILKMILTransformGetData(data.transform, &matrix), zilkmil::kResultOk);
  std::vector<double> values;
  for (int column = 0; column < 3; ++column) {
    // The row index runs fastest: matrix[1][0] becomes value 1, matrix[0][1] becomes value 3, and
    // the translation, held in column 3 of the matrix, fills values 9 to 11.
    for (int row = 0; row < 3; ++row) values.push_back(matrix.matrix[row][column]);
  }
  for (int row = 0; row < 3; ++row) values.push_back(matrix.matrix[row][3]);
  return values;
}

// Lays a morph out in the same order as AexKernelValues, so the two lists can be compared with the
// exporter's values index by index. The order of the loops has to stay the same in both functions.
std::vector<double> AexMorphValues(const ZILKMorph3D& morph) {
  std::vector<double> values;
  for (int column = 0; column < 3; ++column) {
    for (int row = 0; row < 3; ++row) values.push_back(morph.affine().GetElement(row, column));
  }
  for (int k = 0; k < 3; ++k) values.push_back(morph.translation()[k]);
  return values;
}

void AexExpectValues(const AexPlacement& got, const std::vector<double>& want, double tolerance) {
  // Guards the loop below against reading past a shorter list. A failure here leaves only this
  // helper; the calling test goes on.
  ASSERT_EQ(want.size(), 12u);
  // A tolerance of 0.0 asks for exact equality. Callers use it where values should be handed on
  // untouched, and 1e-12 where they went through a conversion or a file.
  for (int k = 0; k < 12; ++k) EXPECT_NEAR(got.values[k], want[k], tolerance) << "value " << k;
}

// The cast is unchecked, so the handle must hold a Ps_DocumentTag. The handle keeps its hold on
// the document; the pointer returned is valid only as long as some handle does.
Ps_DocumentTag* AexDoc(const ZILKDocumentHandle& handle) {
  return static_cast<Ps_DocumentTag*>(handle.Get());
}

// ---- The native assembly file, written once for the suite -----------------------------------

// Bottom placed twice in "Gearbox", which also places "DriveUnit", a sub-assembly placing
// Motor-c twice. The placements as they were written, and the face and edge counts of the two
// bodies (measuring their volumes would double the run time of the suite).
struct AexGearbox {
  // Holds the temporary folder for as long as the tests of the suite need the file in it; the
  // suite's tear-down resets it.
  std::unique_ptr<zilkmil::testing::TempFolder> folder;
  std::string path;
  std::map<std::string, ZILKMorph3D> placements;  // by instance name
  AexCounts bottom;
  AexCounts motor;
};

// A static inside the function gives the static suite set-up and the separate test objects the
// same record, and it is constructed on the first call.
AexGearbox& AexGearboxFile() {
  static AexGearbox file;
  return file;
}

class AssemblyExporterFile : public TopologySession {
 protected:
  // The sample models are large: they are read once and written as one native assembly file,
  // which each test loads as the toolkit would.
  static void SetUpTestSuite() {
    AexGearbox& file = AexGearboxFile();
    if (!file.path.empty()) return;
    // The suite set-up runs before the SetUp of any test, so no test session is up yet. It starts
    // the connector itself and shuts it down at the end, which leaves each test to start its own.
    ASSERT_EQ(ConnectorStartup(), 0);
    const int bottom = Import(tag_walk::OcctSample("Bottom.brep"));
    const int motor = Import(tag_walk::OcctSample("Motor-c.brep"));
    ASSERT_NE(bottom, 0);
    ASSERT_NE(motor, 0);
    // The counts are taken from the bodies before they are written. ExpectPartDefinition later
    // compares them with the bodies that came back from the file.
    file.bottom = AexCountsOf(bottom);
    file.motor = AexCountsOf(motor);
    ASSERT_GT(file.bottom.faces, 0u);
    ASSERT_GT(file.motor.faces, 0u);
    // The part after the semicolon is there to be dropped: the exporter is expected to answer
    // "Bottom" for this body. "Motor" has no such part and must come back unchanged.
    ASSERT_TRUE(Ps_AttribTransfer::SetAttName(bottom, ZILKString("Bottom;3")));
    ASSERT_TRUE(Ps_AttribTransfer::SetAttName(motor, ZILKString("Motor")));
    ASSERT_TRUE(Ps_AttribTransfer::SetAttStoragePath(bottom, ZILKString("parts/bottom.x_t")));

    // The keys are also the names given to the instances, and ExpectInstance finds the written
    // placement by the name the exporter answers. Names must therefore stay unique over both
    // assemblies. The placements mix turns about z and x with pure translations, so swapped rows
    // and columns or a lost translation would be noticed.
    file.placements["BottomLeft"] = AexRotationZ(M_PI / 2, 150, -20, 0);
    file.placements["BottomRight"] = AexRotationZ(0.0, -150, 0, 5);
    file.placements["MotorA"] = AexRotationX(0.3, 0, 40, 12);
    file.placements["MotorB"] = AexRotationZ(-0.8, 10, -40, 12);
    file.placements["Drive"] = AexRotationZ(0.0, 0, 0, 80);

    // The structure is built from the inside out, since an instance needs the tag of an existing
    // part: first the sub-assembly with its two motors, then the assembly that places it.
    const int drive = AexEmptyAssembly();
    ASSERT_TRUE(Ps_AttribTransfer::SetAttName(drive, ZILKString("DriveUnit")));
    AexPlace(drive, motor, file.placements["MotorA"], "MotorA");
    AexPlace(drive, motor, file.placements["MotorB"], "MotorB");
    const int gearbox = AexEmptyAssembly();
    ASSERT_TRUE(Ps_AttribTransfer::SetAttName(gearbox, ZILKString("Gearbox")));
    AexPlace(gearbox, bottom, file.placements["BottomLeft"], "BottomLeft");
    AexPlace(gearbox, bottom, file.placements["BottomRight"], "BottomRight");
    AexPlace(gearbox, drive, file.placements["Drive"], "Drive");

    file.folder = std::make_unique<zilkmil::testing::TempFolder>();
    file.path = file.folder->File("gearbox");
    ASSERT_TRUE(Ps_OptionDoc::SaveMode->SetValue(0).IsSuccess());
    {
      // The inner block releases the document before the loop below shuts the connector down, so
      // the document does not outlive the session its entities belong to.
      ZILKDocumentHandle target(new Ps_DocumentTag(false, true));
      ASSERT_TRUE(
          target->SetFileHandle(ZILKFileHandle(new ZILKFile(ZILKFilePath(file.path.c_str()))))
              .IsSuccess());
      // Only the outer assembly is added. The sub-assembly and the two bodies are reached through
      // its instances, which is why the loaded document lists one assembly and no solids.
      ASSERT_TRUE(AexDoc(target)->AddEntity(gearbox));
      ASSERT_TRUE(target->DoSave().IsSuccess());
    }
    while (Ps_System::Instance.GetStartCount() > 0) (void)ConnectorShutdown();
  }
  static void TearDownTestSuite() { AexGearboxFile().folder.reset(); }

  void SetUp() override {
    // The base class comes first, because loading the document needs a running session. TearDown
    // goes the other way round.
    TopologySession::SetUp();
    // A failed assertion in the suite set-up does not by itself say in each test what went wrong;
    // the empty path does, and the test stops here instead of trying to load a file without a
    // name.
    ASSERT_FALSE(AexGearboxFile().path.empty()) << "the native file was not written";
    source_ = ZILKDocumentHandle(new Ps_DocumentTag(true, false));
    ASSERT_TRUE(source_
                    ->SetFileHandle(
                        ZILKFileHandle(new ZILKFile(ZILKFilePath(AexGearboxFile().path.c_str()))))
                    .IsSuccess());
    ASSERT_TRUE(source_->DoLoadHeader().IsSuccess());
    ASSERT_TRUE(source_->DoLoad().IsSuccess());
    ASSERT_EQ(Source()->GetNumberOfAssemblies(), 1) << "the file holds one assembly part";
    ASSERT_EQ(Source()->GetNumberOfSolids(), 0);
  }
  void TearDown() override {
    // Assigning an empty handle lets go of the document while the session is still up. Left to the
    // destructor of the fixture, that would happen only after the base class had ended the
    // session.
    source_ = ZILKDocumentHandle();
    TopologySession::TearDown();
  }

  Ps_DocumentTag* Source() const { return AexDoc(source_); }
  int Gearbox() const { return Ps_TagValue(Source()->GetAssemblyAt(0)); }

  // Checks a part definition: not an assembly, its name, and a definition document that lists
  // exactly that body in the source's unit, with the body's faces and edges.
  void ExpectPartDefinition(Exporter& exporter, const ZILKIdentifier& definition, const char* name,
                            const AexCounts& counts) {
    EXPECT_FALSE(AexIsAssembly(exporter, definition));
    EXPECT_EQ(AexDefinitionName(exporter, definition), name);
    // A fresh, empty document for each check, so that the single solid found below can only come
    // from this definition.
    ZILKDocumentHandle part(new Ps_DocumentTag(true, false));
    ASSERT_TRUE(exporter.LoadDefinitionDocument(definition, part).IsSuccess());
    ASSERT_EQ(AexDoc(part)->GetNumberOfSolids(), 1);
    EXPECT_EQ(AexDoc(part)->GetNumberOfAssemblies(), 0);
    const int body = Ps_TagValue(AexDoc(part)->GetSolidAt(0));
    // Equal tags mean the definition document refers to the very body the definition names, not to
    // a copy of it.
    EXPECT_EQ(body, AexTag(definition));
    const AexCounts listed = AexCountsOf(body);
    EXPECT_EQ(listed.faces, counts.faces);
    EXPECT_EQ(listed.edges, counts.edges);
    EXPECT_FALSE(part->GetNativeDocumentCaptive()) << "the definition document must not own it";
    // Both units start as unset, and both questions are asserted to succeed before they are
    // compared, so two unanswered questions cannot pass as equal units.
    ZILKUnit sourceUnit = ZILKUnitUnset, partUnit = ZILKUnitUnset;
    ASSERT_TRUE(Source()->GetUnit(sourceUnit).IsSuccess());
    ASSERT_TRUE(part->GetUnit(partUnit).IsSuccess());
    EXPECT_EQ(partUnit, sourceUnit);
  }

  // Checks an instance: its name and its twelve values, equal to the kernel transform and to the
  // placement written to the file, and a scale of 1.
  void ExpectInstance(Exporter& exporter, const ZILKIdentifier& instance) {
    const std::string name = AexInstanceName(exporter, instance);
    SCOPED_TRACE(name);
    // The name decides which written placement is expected. An unknown name ends the check here,
    // before the iterator is used.
    const auto written = AexGearboxFile().placements.find(name);
    ASSERT_NE(written, AexGearboxFile().placements.end()) << "an instance of an unknown name";
    const AexPlacement placement = AexTransform(exporter, instance);
    // Two comparisons for two steps: the exporter must hand on the kernel's numbers exactly, while
    // the kernel's numbers may differ from the morph written earlier by rounding, hence the small
    // tolerance on the second.
    AexExpectValues(placement, AexKernelValues(AexTag(instance)), 0.0);
    AexExpectValues(placement, AexMorphValues(written->second), 1e-12);
    EXPECT_EQ(placement.scale, 1.0);
  }

  ZILKDocumentHandle source_;
};

TEST_F(AssemblyExporterFile, TheLoadedTreeComesOutWithItsDefinitionsNamesAndPlacements) {
  Exporter exporter(Source());
  // Pre-processing builds the wrappers that the root questions answer from, so it comes before the
  // first question about components.
  ASSERT_TRUE(exporter.DoPreProcess().IsSuccess());

  int roots = -1;
  ASSERT_TRUE(exporter.GetComponentsCount(roots).IsSuccess());
  ASSERT_EQ(roots, 1) << "the one document assembly, in a wrapper of its own";
  const ZILKIdentifier root = AexRoot(exporter, 0);
  EXPECT_EQ(AexInstanceName(exporter, root), "Gearbox") << "the wrapper instance takes its name";
  AexExpectValues(AexTransform(exporter, root), AexMorphValues(ZILKMorph3D()), 0.0);

  // From here the walk alternates: an instance leads to its definition, and an assembly definition
  // leads to its components, which are instances again. The root instance places the document's
  // own assembly, so the tag must be that assembly's and not the wrapper's.
  const ZILKIdentifier gearbox = AexDefinition(exporter, root);
  EXPECT_EQ(AexTag(gearbox), Gearbox());
  EXPECT_TRUE(AexIsAssembly(exporter, gearbox));
  EXPECT_EQ(AexDefinitionName(exporter, gearbox), "Gearbox");

  const std::vector<ZILKIdentifier> top = AexComponents(exporter, gearbox);
  ASSERT_EQ(top.size(), 3u);
  std::vector<std::string> names;
  for (const ZILKIdentifier& instance : top) names.push_back(AexInstanceName(exporter, instance));
  // The order is checked as well as the names, because the lines below take top[0] and top[1] as
  // the Bottom instances and top[2] as the sub-assembly.
  EXPECT_EQ(names, (std::vector<std::string>{"BottomLeft", "BottomRight", "Drive"}));
  for (const ZILKIdentifier& instance : top) ExpectInstance(exporter, instance);

  // Both Bottom instances place the one body; its name loses the version.
  const ZILKIdentifier bottom = AexDefinition(exporter, top[0]);
  EXPECT_EQ(AexTag(AexDefinition(exporter, top[1])), AexTag(bottom));
  ExpectPartDefinition(exporter, bottom, "Bottom", AexGearboxFile().bottom);
  ZILKString path;
  ASSERT_TRUE(exporter.GetStoragePath(bottom, path).IsSuccess());
  EXPECT_EQ(path.ToUTF8(), "parts/bottom.x_t");

  const ZILKIdentifier drive = AexDefinition(exporter, top[2]);
  EXPECT_TRUE(AexIsAssembly(exporter, drive));
  EXPECT_EQ(AexDefinitionName(exporter, drive), "DriveUnit");
  const std::vector<ZILKIdentifier> motors = AexComponents(exporter, drive);
  ASSERT_EQ(motors.size(), 2u);
  EXPECT_EQ(AexInstanceName(exporter, motors[0]), "MotorA");
  EXPECT_EQ(AexInstanceName(exporter, motors[1]), "MotorB");
  for (const ZILKIdentifier& instance : motors) ExpectInstance(exporter, instance);
  const ZILKIdentifier motor = AexDefinition(exporter, motors[0]);
  EXPECT_EQ(AexTag(AexDefinition(exporter, motors[1])), AexTag(motor));
  ExpectPartDefinition(exporter, motor, "Motor", AexGearboxFile().motor);

  // The walk of the toolkit base over this exporter finds the two distinct parts.
  int unique = 0;
  // Four instances place bodies in this tree, two of Bottom and two of Motor, but instances that
  // share a definition count once.
  ASSERT_TRUE(exporter.GetUniquePartsCount(unique).IsSuccess());
  EXPECT_EQ(unique, 2);

  // A sub-assembly's definition document lists the assembly itself.
  ZILKDocumentHandle sub(new Ps_DocumentTag(true, false));
  ASSERT_TRUE(exporter.LoadDefinitionDocument(drive, sub).IsSuccess());
  EXPECT_EQ(AexDoc(sub)->GetNumberOfSolids(), 0);
  ASSERT_EQ(AexDoc(sub)->GetNumberOfAssemblies(), 1);
  EXPECT_EQ(Ps_TagValue(AexDoc(sub)->GetAssemblyAt(0)), AexTag(drive));
}

TEST_F(AssemblyExporterFile, FreePartsGoUnderATopNodeAndTheWrappersGoWithTheExporter) {
  const int box = Import(tag_walk::KernelSample("box10.brep"));
  ASSERT_NE(box, 0);
  ASSERT_TRUE(Source()->AddBody(Ps_TagPointer<Ps_BodyTag>(box)));
  ASSERT_TRUE(Ps_OptionDoc::AddTopNodeForFreeParts->SetValue(true).IsSuccess());
  // The snapshot comes after the free box was added and before the exporter exists, so the only
  // difference to the later ones is what the exporter makes and deletes.
  const AexStructure before = AexPartitionStructure();
  // Declared outside the block, so the tags can still be looked up once the exporter has gone.
  std::vector<int> made;
  {
    Exporter exporter(Source());
    ASSERT_TRUE(exporter.DoPreProcess().IsSuccess());
    int roots = -1;
    ASSERT_TRUE(exporter.GetComponentsCount(roots).IsSuccess());
    ASSERT_EQ(roots, 1);
    // With the top node there is a single root: the root instance places the top node, which in
    // turn places the group of free parts first and the document assembly after it.
    const ZILKIdentifier top = AexDefinition(exporter, AexRoot(exporter, 0));
    EXPECT_TRUE(AexIsAssembly(exporter, top));
    const std::vector<ZILKIdentifier> under = AexComponents(exporter, top);
    ASSERT_EQ(under.size(), 2u) << "the free-parts group and the document assembly";

    EXPECT_EQ(AexInstanceName(exporter, under[0]), "ZILKFreeParts");
    AexExpectValues(AexTransform(exporter, under[0]), AexMorphValues(ZILKMorph3D()), 0.0);
    const ZILKIdentifier group = AexDefinition(exporter, under[0]);
    EXPECT_EQ(AexDefinitionName(exporter, group), "FreeParts");
    // In the kernel the group is an assembly, and its components can be listed as below. The mark
    // on it makes the exporter present it as a part, which is why the two checks here go together.
    EXPECT_TRUE(ZILKGenericAssemblyComponentDefinition::IsPartDefinitionTag(AexTag(group)));
    EXPECT_FALSE(AexIsAssembly(exporter, group)) << "a group of free parts is shown as a part";
    const std::vector<ZILKIdentifier> free = AexComponents(exporter, group);
    ASSERT_EQ(free.size(), 1u);
    EXPECT_EQ(AexTag(AexDefinition(exporter, free[0])), box);
    const AexPlacement identity = AexTransform(exporter, free[0]);
    AexExpectValues(identity, AexMorphValues(ZILKMorph3D()), 0.0);
    EXPECT_EQ(identity.scale, 1.0);

    // The group's definition document gets the free bodies, not the group.
    ZILKDocumentHandle parts(new Ps_DocumentTag(true, false));
    ASSERT_TRUE(exporter.LoadDefinitionDocument(group, parts).IsSuccess());
    ASSERT_EQ(AexDoc(parts)->GetNumberOfSolids(), 1);
    EXPECT_EQ(Ps_TagValue(AexDoc(parts)->GetSolidAt(0)), box);
    EXPECT_EQ(AexDoc(parts)->GetNumberOfAssemblies(), 0);

    EXPECT_EQ(AexInstanceName(exporter, under[1]), "Gearbox");
    EXPECT_EQ(AexTag(AexDefinition(exporter, under[1])), Gearbox());

    // R, T and F with their instances and transforms are in the session, outside the lists.
    made.assign(exporter.GetMadeEntities().begin(), exporter.GetMadeEntities().end());
    EXPECT_EQ(AexPartitionStructure().assemblies.size(), before.assemblies.size() + 3);
    EXPECT_EQ(Source()->GetNumberOfAssemblies(), 1);
    EXPECT_EQ(Source()->GetNumberOfSolids(), 1);
  }
  EXPECT_TRUE(AexPartitionStructure() == before)
      << "the partition's assemblies, instances and transforms are as before the wrappers";
  for (int tag : made) EXPECT_FALSE(AexIsEntity(tag)) << tag;
  // The wrappers only place the box and the document assembly, so deleting the wrappers must leave
  // both alive, and the box with its volume unchanged.
  EXPECT_TRUE(AexIsEntity(box));
  EXPECT_TRUE(AexIsEntity(Gearbox()));
  EXPECT_NEAR(AexVolume(box), 1000.0, 1e-9);
}

// ---- Documents made in the kernel, of small boxes ---------------------------------------------

class AssemblyExporterBoxes : public TopologySession {
 protected:
  void SetUp() override {
    TopologySession::SetUp();
    doc_ = ZILKDocumentHandle(new Ps_DocumentTag(true, false));
  }
  void TearDown() override {
    doc_ = ZILKDocumentHandle();
    TopologySession::TearDown();
  }

  // Imports the sample anew on each call, so each free solid and each assembly of a document gets
  // a body of its own.
  int Box() {
    const int box = Import(tag_walk::KernelSample("box10.brep"));
    EXPECT_NE(box, 0);
    return box;
  }

  // A document of free boxes and of assemblies each placing one box, every assembly named.
  void Fill(int solids, int assemblies) {
    // The assertions return from Fill only, not from the test that called it. The document is then
    // short of entities, and the test's own counts show it.
    for (int i = 0; i < solids; ++i) ASSERT_TRUE(Doc()->AddEntity(Box()));
    for (int i = 0; i < assemblies; ++i) {
      const int assembly = AexEmptyAssembly();
      const std::string name = "Assembly" + std::to_string(i);
      ASSERT_TRUE(Ps_AttribTransfer::SetAttName(assembly, ZILKString(name.c_str())));
      AexPlace(assembly, Box(), AexRotationZ(0.0, 20.0 * i, 0, 0));
      ASSERT_TRUE(Doc()->AddEntity(assembly));
    }
  }

  Ps_DocumentTag* Doc() const { return AexDoc(doc_); }

  ZILKDocumentHandle doc_;
};

// Which root components the option and the document's content give.
TEST_F(AssemblyExporterBoxes, RootComponentsFollowTheOptionAndTheDocument) {
  const struct {
    const char* name;
    bool option;
    int solids;
    int assemblies;
    int roots;  // 0: no root component at all
    bool topNode;
  } cases[] = {
      {"free parts under a top node", true, 3, 1, 1, true},
      {"option off: free solids not reached", false, 3, 1, 1, false},
      {"option on without solids: a wrapper per assembly", true, 0, 2, 2, false},
      {"option off: a wrapper per assembly", false, 2, 3, 3, false},
      {"only free solids, option on", true, 2, 0, 1, true},
      {"only free solids, option off", false, 2, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row works on its own document, and the option is set again each time, since its value
    // would otherwise carry over from the row before.
    doc_ = ZILKDocumentHandle(new Ps_DocumentTag(true, false));
    Fill(c.solids, c.assemblies);
    ASSERT_TRUE(Ps_OptionDoc::AddTopNodeForFreeParts->SetValue(c.option).IsSuccess());
    // Taken anew for each row and after Fill, so the boxes and assemblies of this row count as
    // present beforehand.
    const AexStructure before = AexPartitionStructure();
    {
      Exporter exporter(Doc());
      ASSERT_TRUE(exporter.DoPreProcess().IsSuccess());
      // A value no count can have, to tell a question that leaves the variable alone from one that
      // writes 0 and then fails.
      int roots = -7;
      if (c.roots == 0) {
        EXPECT_EQ(exporter.GetComponentsCount(roots).Code(), zilk_result::kFailure);
        EXPECT_EQ(roots, -7) << "the count is not written";
        continue;
      }
      ASSERT_TRUE(exporter.GetComponentsCount(roots).IsSuccess());
      ASSERT_EQ(roots, c.roots);
      if (c.topNode) {
        const std::vector<ZILKIdentifier> under =
            AexComponents(exporter, AexDefinition(exporter, AexRoot(exporter, 0)));
        // The group always takes the first place under the top node and the document's assemblies
        // follow in their order. The first row gives 1 + 1 = 2 components, the row with only free
        // solids gives 1 + 0 = 1.
        ASSERT_EQ(static_cast<int>(under.size()), 1 + c.assemblies);
        const ZILKIdentifier group = AexDefinition(exporter, under[0]);
        EXPECT_EQ(static_cast<int>(AexComponents(exporter, group).size()), c.solids);
        for (int i = 0; i < c.assemblies; ++i) {
          EXPECT_EQ(AexTag(AexDefinition(exporter, under[1 + i])),
                    Ps_TagValue(Doc()->GetAssemblyAt(i)));
        }
      } else {
        // Without a top node, root i wraps assembly i of the document, so as many roots as
        // assemblies are expected. The wrapper instance answers the assembly's name, such as
        // "Assembly1" for the second.
        for (int i = 0; i < c.roots; ++i) {
          const ZILKIdentifier root = AexRoot(exporter, i);
          EXPECT_EQ(AexTag(AexDefinition(exporter, root)), Ps_TagValue(Doc()->GetAssemblyAt(i)));
          EXPECT_EQ(AexInstanceName(exporter, root), "Assembly" + std::to_string(i));
        }
      }
      ZILKIdentifier outside;
      // Valid indices run from 0 to one below the count, so these two are the nearest ones outside
      // on either side.
      EXPECT_EQ(exporter.GetComponent(c.roots, outside).Code(), zilk_result::kFailure);
      EXPECT_EQ(exporter.GetComponent(-1, outside).Code(), zilk_result::kFailure);
      EXPECT_FALSE(outside.IsValid());
    }
    EXPECT_TRUE(AexPartitionStructure() == before);
  }
}

TEST_F(AssemblyExporterBoxes, ASecondPreProcessChangesNothing) {
  Fill(2, 1);
  ASSERT_TRUE(Ps_OptionDoc::AddTopNodeForFreeParts->SetValue(true).IsSuccess());
  Exporter exporter(Doc());
  ASSERT_TRUE(exporter.DoPreProcess().IsSuccess());
  // The comparison goes by tags. A second pass that added wrappers, or that deleted the first ones
  // and built them again under new tags, would both be seen.
  const AexStructure first = AexPartitionStructure();
  const ZILKIdentifier root = AexRoot(exporter, 0);
  ASSERT_TRUE(exporter.DoPreProcess().IsSuccess());
  EXPECT_TRUE(AexPartitionStructure() == first);
  int roots = 0;
  ASSERT_TRUE(exporter.GetComponentsCount(roots).IsSuccess());
  EXPECT_EQ(roots, 1);
  EXPECT_EQ(AexTag(AexRoot(exporter, 0)), AexTag(root));
}

// The kernel deletes all of a list or nothing: a wrapper that went before the exporter must not
// keep the others alive.
TEST_F(AssemblyExporterBoxes, WrappersGoneAlreadyDoNotKeepTheOthersAlive) {
  Fill(1, 2);
  ASSERT_TRUE(Ps_OptionDoc::AddTopNodeForFreeParts->SetValue(true).IsSuccess());
  const AexStructure before = AexPartitionStructure();
  std::vector<int> made;
  {
    Exporter exporter(Doc());
    ASSERT_TRUE(exporter.DoPreProcess().IsSuccess());
    made.assign(exporter.GetMadeEntities().begin(), exporter.GetMadeEntities().end());
    // The outermost wrapper R, the assembly of the root instance.
    ZILKMILInstanceDef data;
    // The root instance lies in the outermost wrapper, so its data gives the tag of an entity that
    // the exporter does not show as a component.
    ASSERT_EQ(ZILKMILInstanceGetData(AexTag(AexRoot(exporter, 0)), &data), zilkmil::kResultOk);
    // Deletes the wrapper behind the exporter's back. The list of made entities then holds at
    // least one dead tag when the exporter is destroyed, and the checks after the block require
    // the remaining ones to be gone as well.
    ASSERT_EQ(ZILKMILDeleteEntity(1, &data.assembly), zilkmil::kResultOk);
  }
  EXPECT_TRUE(AexPartitionStructure() == before);
  for (int tag : made) EXPECT_FALSE(AexIsEntity(tag)) << tag;
  // Each document assembly was filled with one box instance. It must still have that one, since
  // only the wrappers may be cleaned up.
  for (Ps_AssemblyTag* assembly : Doc()->GetAssemblies()) {
    EXPECT_EQ(AexTags(ZILKMILAssemblyGetInstances, Ps_TagValue(assembly)).size(), 1u);
  }
}

// A kernel call that fails on the way leaves the root list without the piece it could not make,
// the pre-processing still answers 0, and whatever was made before the failure (a transform whose
// instance was refused) goes with the exporter all the same.
TEST_F(AssemblyExporterBoxes, KernelRefusalsLeaveOutTheirPieceAndNothingBehind) {
  const struct {
    const char* function;
    int calls;
    bool option;
    int roots;
    int topComponents;  // under the top node, when the option builds one
  } cases[] = {
      {"ZILKMILCreateEmptyAssembly", 1, false, 1, 0},
      {"ZILKMILCreateTransform", 1, false, 1, 0},
      {"ZILKMILInstanceCreate", 1, false, 1, 0},
      {"ZILKMILInstanceCreate", 2, false, 0, 0},
      // The two free boxes go in the group, the group in the top node: the third refusal leaves
      // the group out of the top node, which keeps the two assemblies.
      {"ZILKMILInstanceCreate", 3, true, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.function) + " x" + std::to_string(c.calls));
    doc_ = ZILKDocumentHandle(new Ps_DocumentTag(true, false));
    // Fill uses the same kernel functions that are refused below, so it has to finish before the
    // refusal is set. Otherwise the document itself would lack pieces.
    Fill(2, 2);
    ASSERT_TRUE(Ps_OptionDoc::AddTopNodeForFreeParts->SetValue(c.option).IsSuccess());
    const AexStructure before = AexPartitionStructure();
    {
      Exporter exporter(Doc());
      // The last argument says how many calls are refused, counted from here. With two document
      // assemblies and the option off, one refused instance costs one wrapper and leaves one root;
      // two refused instances leave none.
      zilkmil::test::InjectResult(c.function, zilkmil::kResultBadArgument, c.calls);
      EXPECT_TRUE(exporter.DoPreProcess().IsSuccess());
      // Cleared before the questions and before the exporter is destroyed, so the refusals touch
      // the pre-processing alone.
      zilkmil::test::ClearInjections();
      int roots = 0;
      if (c.roots == 0) {
        EXPECT_EQ(exporter.GetComponentsCount(roots).Code(), zilk_result::kFailure);
      } else {
        ASSERT_TRUE(exporter.GetComponentsCount(roots).IsSuccess());
        EXPECT_EQ(roots, c.roots);
        // The surviving roots must each lead to a live entity: a piece that failed may be missing
        // from the list, but must not stand in it as a dead tag.
        for (int i = 0; i < roots; ++i) {
          const ZILKIdentifier definition = AexDefinition(exporter, AexRoot(exporter, i));
          EXPECT_TRUE(AexIsEntity(AexTag(definition)));
        }
      }
      if (c.option) {
        const ZILKIdentifier top = AexDefinition(exporter, AexRoot(exporter, 0));
        EXPECT_EQ(static_cast<int>(AexComponents(exporter, top).size()), c.topComponents);
      }
    }
    EXPECT_TRUE(AexPartitionStructure() == before);
    for (Ps_AssemblyTag* assembly : Doc()->GetAssemblies()) {
      EXPECT_TRUE(AexIsEntity(Ps_TagValue(assembly)));
    }
  }
}

// Names and marks the kernel refuses leave the structure as it is and are said, never lost in
// silence.
TEST_F(AssemblyExporterBoxes, LabelsTheKernelRefusesAreReported) {
  doc_ = ZILKDocumentHandle(new Ps_DocumentTag(true, false));
  Fill(2, 2);
  ASSERT_TRUE(Ps_OptionDoc::AddTopNodeForFreeParts->SetValue(true).IsSuccess());
  std::vector<std::string> warnings;
  // The handler keeps the text of warnings and passes over other events. It writes to the vector
  // by reference, so the vector is declared before the subscription and outlives it.
  ZILKEventSubscription subscription(ZILKEventBus::GetEventBus(), [&](const ZILKEvent& event) {
    if (const auto* warning = dynamic_cast<const ZILKWarningEvent*>(&event))
      warnings.push_back(warning->GetText().ToUTF8());
  });
  Exporter exporter(Doc());
  // Both ways of setting a text attribute are refused, with a count far above the few labels two
  // boxes and two assemblies need. The refusals start after Fill, whose own assembly names must
  // succeed.
  zilkmil::test::InjectResult("ZILKMILAttribSetString", zilkmil::kResultFailure, 1000);
  zilkmil::test::InjectResult("ZILKMILAttribSetUniCodeString", zilkmil::kResultFailure, 1000);
  EXPECT_TRUE(exporter.DoPreProcess().IsSuccess());
  zilkmil::test::ClearInjections();
  int roots = 0;
  ASSERT_TRUE(exporter.GetComponentsCount(roots).IsSuccess());
  EXPECT_EQ(roots, 1);
  const ZILKIdentifier top = AexDefinition(exporter, AexRoot(exporter, 0));
  EXPECT_EQ(AexComponents(exporter, top).size(), 3u);  // the group and the two assemblies
  // Looks for the owner's description anywhere in a warning, so the wording around it may change
  // without breaking the test.
  auto said = [&warnings](const char* owner) {
    for (const std::string& text : warnings)
      if (text.find(owner) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(said("the free parts' group")) << warnings.size();
  EXPECT_TRUE(said("the free parts' group instance"));
  EXPECT_TRUE(said("a sub-assembly's instance"));
}

// An instance placed with a scale the kernel transform cannot carry answers that scale; others 1.
TEST_F(AssemblyExporterBoxes, TheTransformAnswersTheScaleRecordedOnTheInstance) {
  const int box = Box();
  ASSERT_TRUE(Ps_AttribTransfer::SetAttName(box, ZILKString("Box")));
  Ps_DocumentTag part(true, false);
  ASSERT_TRUE(part.AddBody(Ps_TagPointer<Ps_BodyTag>(box)));
  const struct {
    double factor;
    double scale;
  } cases[] = {{1.0, 1.0}, {2.0, 2.0}, {0.25, 0.25}};
  // The rotation and translation are the same in the three placements; only the factor differs.
  // That separates what belongs in the twelve values from what belongs in the scale.
  const ZILKMorph3D rigid = AexRotationZ(0.6, 3, -4, 5);
  for (const auto& c : cases) {
    ZILKMorph3D placement = rigid;
    placement.setScale(c.factor);
    ASSERT_EQ(Doc()
                  ->AddAssemblyComponent(&part, ZILKAssemblyComponentTransform(placement), nullptr,
                                         ZILKString("Placed"), 1.0)
                  .Count(),
              1);
  }
  Exporter exporter(Doc());
  ASSERT_TRUE(exporter.DoPreProcess().IsSuccess());
  const std::vector<ZILKIdentifier> placed =
      AexComponents(exporter, AexDefinition(exporter, AexRoot(exporter, 0)));
  // The three calls put their instances in one assembly, in the order of the table, so cases[i]
  // can be compared with placed[i].
  ASSERT_EQ(placed.size(), std::size(cases));
  for (size_t i = 0; i < placed.size(); ++i) {
    SCOPED_TRACE(cases[i].factor);
    const AexPlacement got = AexTransform(exporter, placed[i]);
    EXPECT_EQ(got.scale, cases[i].scale);
    AexExpectValues(got, AexKernelValues(AexTag(placed[i])), 0.0);
    // The values must be those of the placement without its factor. For a factor of 2 the first
    // value stays cos(0.6), about 0.825, and not 1.651; the 2 appears only in the scale.
    AexExpectValues(got, AexMorphValues(rigid), 1e-12);
  }
}

// Every question on an identifier that names nothing fails and writes nothing.
TEST_F(AssemblyExporterBoxes, IdentifiersNamingNothingFailAndWriteNothing) {
  Fill(0, 1);
  Exporter exporter(Doc());
  ASSERT_TRUE(exporter.DoPreProcess().IsSuccess());
  const ZILKIdentifier none;
  const ZILKString untouched("untouched");
  // An identifier with recognisable contents, used as the starting value of the output. The number
  // 77 is only compared, so it need not be the tag of an existing entity.
  const ZILKIdentifier sentinel(Ps_TagPointer<void>(77), "kept", nullptr, "Kept");
  // The calls share one signature with an output of each kind. Each row uses what its question
  // needs and ignores the rest, so the same checks below can cover the outputs of every row.
  const struct {
    const char* name;
    std::function<ZILPResult(ZILKString&, ZILKIdentifier&, int&, bool&, double*, double&)> call;
  } cases[] = {
      {"GetComponentsCount", [&](ZILKString&, ZILKIdentifier&, int& n, bool&, double*,
                                 double&) { return exporter.GetComponentsCount(none, n); }},
      {"GetComponent", [&](ZILKString&, ZILKIdentifier& id, int&, bool&, double*,
                           double&) { return exporter.GetComponent(none, 0, id); }},
      {"GetInstanceId", [&](ZILKString& s, ZILKIdentifier&, int&, bool&, double*,
                            double&) { return exporter.GetInstanceId(none, s); }},
      {"GetInstanceName", [&](ZILKString& s, ZILKIdentifier&, int&, bool&, double*,
                              double&) { return exporter.GetInstanceName(none, s); }},
      {"GetTransform", [&](ZILKString&, ZILKIdentifier&, int&, bool&, double* values,
                           double& scale) { return exporter.GetTransform(none, values, scale); }},
      {"GetDefinition", [&](ZILKString&, ZILKIdentifier& id, int&, bool&, double*,
                            double&) { return exporter.GetDefinition(none, id); }},
      {"GetDefinitionName", [&](ZILKString& s, ZILKIdentifier&, int&, bool&, double*,
                                double&) { return exporter.GetDefinitionName(none, s); }},
      {"GetStoragePath", [&](ZILKString& s, ZILKIdentifier&, int&, bool&, double*,
                             double&) { return exporter.GetStoragePath(none, s); }},
      {"IsAssemblyDefinition", [&](ZILKString&, ZILKIdentifier&, int&, bool& b, double*,
                                   double&) { return exporter.IsAssemblyDefinition(none, b); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The outputs are set up again for each row, to values that a default answer would not
    // produce: the flag starts as true, so that writing false would be noticed, and the numbers
    // are negative.
    ZILKString text = untouched;
    ZILKIdentifier id = sentinel;
    int count = -3;
    bool flag = true;
    double values[12];
    for (double& v : values) v = -9.0;
    double scale = -9.0;
    EXPECT_EQ(c.call(text, id, count, flag, values, scale).Code(), zilk_result::kFailure);
    EXPECT_EQ(text, untouched);
    EXPECT_EQ(AexTag(id), 77);
    EXPECT_STREQ(id.GetType(), "kept");
    EXPECT_EQ(count, -3);
    EXPECT_TRUE(flag);
    for (double v : values) EXPECT_EQ(v, -9.0);
    EXPECT_EQ(scale, -9.0);
  }

  // An instance carries no identifier: the caller's text stays as it was.
  ZILKString id = untouched;
  // A real instance succeeds where the empty identifier failed, yet the text is left alone, so
  // callers cannot tell from the text that there was no identifier.
  EXPECT_TRUE(exporter.GetInstanceId(AexRoot(exporter, 0), id).IsSuccess());
  EXPECT_EQ(id, untouched);
}

TEST_F(AssemblyExporterBoxes, DefinitionDocumentsNeedADefinitionAndADocumentOfTheConnector) {
  Fill(0, 1);
  Exporter exporter(Doc());
  ASSERT_TRUE(exporter.DoPreProcess().IsSuccess());
  const ZILKIdentifier assembly = AexDefinition(exporter, AexRoot(exporter, 0));
  // The box is reached by walking two levels down, root to assembly to its only component, so the
  // identifier is one the exporter made itself.
  const ZILKIdentifier box = AexDefinition(exporter, AexComponents(exporter, assembly).front());

  // The call holds its own reference and lets it go on every path.
  ZILKDocumentHandle target(new Ps_DocumentTag(true, false));
  // The same target is used again further down. The check there for exactly one solid also shows
  // that this failed call left nothing in it.
  EXPECT_EQ(exporter.LoadDefinitionDocument(ZILKIdentifier(), target).Code(),
            zilk_result::kFailure);
  EXPECT_EQ(AexDoc(target)->GetNumberOfSolids(), 0);
  EXPECT_EQ(exporter.LoadDefinitionDocument(box, ZILKDocumentHandle()).Code(),
            zilk_result::kFailure);

  // A document of another kind is refused, not read as the connector's.
  class AexOtherDocument : public ZILKDocument {
   public:
    // The document answers a type of its own. A handle can hold any kind of document, so the
    // exporter has to find out the kind before it treats one as a Ps_DocumentTag.
    ZILPResult GetType(ZILKString& type) override {
      type = ZILKString("OTHER");
      return ZILPResult();
    }
  };
  ZILKDocumentHandle other(new AexOtherDocument());
  EXPECT_EQ(exporter.LoadDefinitionDocument(box, other).Code(), zilk_result::kFailure);

  // The document's unit goes with the definition.
  ASSERT_TRUE(Doc()->SetUnit(ZILKUnitInch).IsSuccess());
  ASSERT_TRUE(exporter.LoadDefinitionDocument(box, target).IsSuccess());
  ZILKUnit unit = ZILKUnitUnset;
  ASSERT_TRUE(target->GetUnit(unit).IsSuccess());
  EXPECT_EQ(unit, ZILKUnitInch);
  ASSERT_EQ(AexDoc(target)->GetNumberOfSolids(), 1);
  EXPECT_EQ(Ps_TagValue(AexDoc(target)->GetSolidAt(0)), AexTag(box));
}

TEST_F(AssemblyExporterBoxes, OptionsOfTheTranslation) {
  ZILKOptions required;
  Exporter exporter(Doc());
  ASSERT_TRUE(exporter.GetRequiredOptions(required).IsSuccess());
  ZILKOption* factor = nullptr;
  ASSERT_TRUE(
      required.GetOption(ZILKString(ZILKOptionName::DefaultUnitFactor), factor).IsSuccess());
  double value = 0.0;
  ASSERT_TRUE(factor->GetValue(value).IsSuccess());
  EXPECT_EQ(value, 1000.0);

  ZILKAttributeExporter* attributes = nullptr;
  ASSERT_TRUE(exporter.GetAttributeExporter(attributes).IsSuccess());
  EXPECT_NE(attributes, nullptr);
  EXPECT_STREQ(exporter.GetType().GetName(), "Assembly");

  // The user's "AddTopNodeForFreeParts" reaches the connector option; a value that is not a
  // boolean, or no user option, leaves it alone.
  ZILKConverter converter;
  ASSERT_TRUE(Doc()->SetTranslationContext(&converter).IsSuccess());
  // The order of the rows matters, because the converter is shared and keeps what it was given.
  // The row without a user option has to come first; its value is not used.
  const struct {
    const char* name;
    bool given;
    ZILKValue value;
    bool expected;
  } cases[] = {
      {"no user option", false, ZILKValue(true), false},
      {"on", true, ZILKValue(true), true},
      {"a text", true, ZILKValue(ZILKString("yes")), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each row from off, so the "on" row proves that the value arrived and the text row
    // proves that the option was left alone, not that it kept an earlier value.
    ASSERT_TRUE(Ps_OptionDoc::AddTopNodeForFreeParts->SetValue(false).IsSuccess());
    if (c.given) {
      ASSERT_TRUE(
          converter.AddUserOption(ZILKString("AddTopNodeForFreeParts"), c.value).IsSuccess());
    }
    Exporter fresh(Doc());
    EXPECT_TRUE(fresh.ProcessUserOptions().IsSuccess());
    // Starts as the opposite of what is expected, so an answer that is not written fails the
    // comparison.
    bool on = !c.expected;
    ASSERT_TRUE(Ps_OptionDoc::AddTopNodeForFreeParts->GetValue(on).IsSuccess());
    EXPECT_EQ(on, c.expected);
  }
  // The converter is a local of this test, while the document lives until TearDown. The context is
  // taken away here so that the document does not keep a pointer to a destroyed converter.
  ASSERT_TRUE(Doc()->SetTranslationContext(nullptr).IsSuccess());
}

}  // namespace
