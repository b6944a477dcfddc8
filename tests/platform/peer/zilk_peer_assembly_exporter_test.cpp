// The peer's assembly exporter over an assembly made in code (a part placed twice under a
// sub-assembly, a part beside it, a loose part outside), written to STEP and read by the peer
// document: the same tree, names and placements, and a document of each part that exports the
// part whole with its attributes.
#include "zilkpeer/zilk_peer_assembly_exporter.h"

#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <cmath>
#include <vector>

#include "dravo/zilk_converter.h"
#include "dravo/zilk_translation.h"
#include "peer_shapes.h"
#include "peer_source_probe.h"

namespace {

using namespace peer_xcaf;

// One instance as the exporter answers it: its name, its placement (within 1e-9) and the name
// of what it places.
void PasExpectInstance(ZILKPeerAssemblyExporter& exporter, const ZILKIdentifier& instance,
                       const Placement& expected, const char* definitionName,
                       ZILKIdentifier& definition) {
  SCOPED_TRACE(expected.name);
  ZILKString name;
  ASSERT_TRUE(exporter.GetInstanceName(instance, name).IsSuccess());
  EXPECT_EQ(Utf8(name), expected.name);
  ZILKString id;
  ASSERT_TRUE(exporter.GetInstanceId(instance, id).IsSuccess());
  EXPECT_FALSE(Utf8(id).empty());
  double values[12];
  double scale = 0;
  ASSERT_TRUE(exporter.GetTransform(instance, values, scale).IsSuccess());
  EXPECT_EQ(scale, 1.0);
  for (int column = 0; column < 3; ++column) {
    for (int row = 0; row < 3; ++row) {
      EXPECT_NEAR(values[3 * column + row], expected.trsf.Value(row + 1, column + 1), 1e-9)
          << row << " " << column;
    }
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(values[9 + i], expected.trsf.TranslationPart().Coord(i + 1), 1e-9) << i;
  }
  ASSERT_TRUE(exporter.GetDefinition(instance, definition).IsSuccess());
  ZILKString placed;
  ASSERT_TRUE(exporter.GetDefinitionName(definition, placed).IsSuccess());
  EXPECT_EQ(Utf8(placed), definitionName);
}

double PasVolume(const TopoDS_Shape& shape) {
  GProp_GProps props;
  BRepGProp::VolumeProperties(shape, props, 1e-9);
  return props.Mass();
}

// A part definition's document: exported whole (its faces) and translated to a peer target with
// the part's volume; its named face keeps its name.
void PasExpectPart(ZILKPeerAssemblyExporter& exporter, const ZILKIdentifier& definition,
                   const TopoDS_Shape& original, const Expected& body, const char* faceName,
                   const FaceKey& namedFace) {
  ZILKDocumentHandle part;
  ASSERT_TRUE(exporter.CreateDefinitionEmptyDocument(definition, nullptr, part).IsSuccess());
  ASSERT_TRUE(part.IsValid());
  ASSERT_TRUE(exporter.LoadDefinitionDocument(definition, part).IsSuccess());
  // Filled once only.
  EXPECT_TRUE(exporter.LoadDefinitionDocument(definition, part).IsFailure());
  ZILKUnit unit = ZILKUnitUnset;
  ASSERT_TRUE(part->GetUnit(unit).IsSuccess());
  EXPECT_EQ(unit, ZILKUnitMillimeter);

  ZILKBRepExporter* brep = nullptr;
  const auto held = ExporterOf(*part, zilk_rep_type::kBRep, brep);
  ASSERT_NE(brep, nullptr);
  ZILKAttributeExporter* attributes = nullptr;
  ASSERT_TRUE(brep->GetAttributeExporter(attributes).IsSuccess());
  int bodies = 0;
  ASSERT_TRUE(brep->GetNumberOfBodies(bodies).IsSuccess());
  ASSERT_EQ(bodies, 1);
  ZILKIdentifier bodyId;
  ASSERT_TRUE(brep->GetBodyAt(0, bodyId).IsSuccess());
  ExpectAttributes(*attributes, bodyId, body);
  const std::vector<ZILKIdentifier> faces = FacesOf(*brep, bodyId);
  TopTools_IndexedMapOfShape originalFaces;
  TopExp::MapShapes(original, TopAbs_FACE, originalFaces);
  EXPECT_EQ(static_cast<int>(faces.size()), originalFaces.Extent());
  int named = 0;
  for (const ZILKIdentifier& face : faces) {
    ZILKString name;
    if (attributes->GetName(face, name).IsFailure()) continue;
    ++named;
    EXPECT_EQ(Utf8(name), faceName);
    EXPECT_TRUE(SameKey(KeyOf(FaceShapeOf(*part, face)), namedFace));
  }
  EXPECT_EQ(named, faceName[0] != '\0' ? 1 : 0);

  // The part's solid comes through a translation to the peer's target whole.
  ZILKDocumentHandle target(new ZILKPeerDocument(false, true, ZILKPeerDocument::kBRep));
  ZILKConverter converter;
  ASSERT_TRUE(ZILKTranslation::Run(&converter, part, target).IsSuccess());
  const ZILKPeerShapes& shapes = static_cast<ZILKPeerDocument*>(target.Get())->Shapes();
  ASSERT_EQ(shapes.bodies.size(), 1u);
  const double volume = PasVolume(original);
  EXPECT_NEAR(PasVolume(shapes.bodies[0]), volume, 1e-6 * volume);
  EXPECT_TRUE(BRepCheck_Analyzer(shapes.bodies[0]).IsValid());
  EXPECT_TRUE(exporter.ReleaseDefinitionDocument(part).IsSuccess());
}

TEST(PeerAssemblyExporter, TreeAndPartDocumentsComeFromTheLoadedFile) {
  const StepAllocations allocations;
  ASSERT_TRUE(ZILKPeerDocument::Register().IsSuccess());
  Folder folder;
  const AssemblyCase made = MakeAssemblyCase();
  const std::string path = folder.File("assembly.step");
  ASSERT_TRUE(WriteStep(made.document, path));
  Close(made.document);
  const ZILKDocumentHandle source = LoadStep(path);
  ASSERT_TRUE(source.IsValid());

  // The document offers its assembly beside its one loose body.
  ZILKRepTypes offered;
  ASSERT_TRUE(source->GetSupportedExportRepTypes(offered).IsSuccess());
  EXPECT_TRUE(offered.Contains(ZILKRepType(zilk_rep_type::kAssembly)));
  ZILKPeerAssemblyExporter* exporter = nullptr;
  const auto held = ExporterOf(*source, zilk_rep_type::kAssembly, exporter);
  ASSERT_NE(exporter, nullptr);

  // One root, the free assembly, placed as it stands; the loose part is no component.
  int roots = 0;
  ASSERT_TRUE(exporter->GetComponentsCount(roots).IsSuccess());
  ASSERT_EQ(roots, 1);
  ZILKIdentifier root, top;
  ASSERT_TRUE(exporter->GetComponent(0, root).IsSuccess());
  Placement identity{"Top", gp_Trsf()};
  PasExpectInstance(*exporter, root, identity, "Top", top);
  bool assembly = false;
  ASSERT_TRUE(exporter->IsAssemblyDefinition(top, assembly).IsSuccess());
  EXPECT_TRUE(assembly);

  int count = 0;
  ASSERT_TRUE(exporter->GetComponentsCount(top, count).IsSuccess());
  ASSERT_EQ(count, 2);
  ZILKIdentifier subInstance, plateInstance, sub, plate;
  ASSERT_TRUE(exporter->GetComponent(top, 0, subInstance).IsSuccess());
  ASSERT_TRUE(exporter->GetComponent(top, 1, plateInstance).IsSuccess());
  PasExpectInstance(*exporter, subInstance, made.sub, "Sub", sub);
  PasExpectInstance(*exporter, plateInstance, made.plate, "Plate", plate);
  ASSERT_TRUE(exporter->IsAssemblyDefinition(sub, assembly).IsSuccess());
  EXPECT_TRUE(assembly);
  ASSERT_TRUE(exporter->IsAssemblyDefinition(plate, assembly).IsSuccess());
  EXPECT_FALSE(assembly);
  ASSERT_TRUE(exporter->GetComponentsCount(plate, count).IsSuccess());
  EXPECT_EQ(count, 0);

  // The bolt placed twice is one definition.
  ASSERT_TRUE(exporter->GetComponentsCount(sub, count).IsSuccess());
  ASSERT_EQ(count, 2);
  ZILKIdentifier bolt1, bolt2, bolt, boltB;
  ASSERT_TRUE(exporter->GetComponent(sub, 0, bolt1).IsSuccess());
  ASSERT_TRUE(exporter->GetComponent(sub, 1, bolt2).IsSuccess());
  PasExpectInstance(*exporter, bolt1, made.bolt1, "Bolt", bolt);
  PasExpectInstance(*exporter, bolt2, made.bolt2, "Bolt", boltB);
  EXPECT_EQ(bolt, boltB);
  EXPECT_NE(bolt1, bolt2);
  int parts = 0;
  ASSERT_TRUE(exporter->GetUniquePartsCount(parts).IsSuccess());
  EXPECT_EQ(parts, 2);

  // Identifiers of the wrong kind or outside the tables are refused.
  ZILKIdentifier none;
  EXPECT_TRUE(exporter->GetComponent(top, 2, none).IsFailure());
  EXPECT_FALSE(none.IsValid());
  EXPECT_TRUE(exporter->GetComponent(1, none).IsFailure());
  EXPECT_TRUE(exporter->GetComponentsCount(bolt1, count).IsFailure());
  EXPECT_TRUE(exporter->IsAssemblyDefinition(bolt1, assembly).IsFailure());
  EXPECT_TRUE(exporter->GetDefinition(top, none).IsFailure());
  double values[12];
  double scale = 0;
  EXPECT_TRUE(exporter->GetTransform(ZILKIdentifier(), values, scale).IsFailure());

  // An assembly has no document of its own to load; a handle without peer document is refused.
  ZILKDocumentHandle noDocument;
  EXPECT_TRUE(exporter->CreateDefinitionEmptyDocument(root, nullptr, noDocument).IsFailure());
  EXPECT_FALSE(noDocument.IsValid());
  ZILKDocumentHandle part;
  ASSERT_TRUE(exporter->CreateDefinitionEmptyDocument(sub, nullptr, part).IsSuccess());
  EXPECT_TRUE(exporter->LoadDefinitionDocument(sub, part).IsFailure());
  EXPECT_EQ(exporter->LoadDefinitionDocument(bolt, ZILKDocumentHandle()).Code(),
            zilk_result::kNullArgument);

  Expected plateBody;
  plateBody.name = "Plate";
  plateBody.rgb[0] = 0.25;
  plateBody.rgb[1] = 0.5;
  plateBody.rgb[2] = 0.75;
  plateBody.layer = "Sheet";
  PasExpectPart(*exporter, plate, made.plateShape, plateBody, "", FaceKey());
  Expected boltBody;
  boltBody.name = "Bolt";
  PasExpectPart(*exporter, bolt, made.boltShape, boltBody, "Head", made.headKey);

  // The loose part is the document's one body.
  ZILKBRepExporter* brep = nullptr;
  const auto brepHeld = ExporterOf(*source, zilk_rep_type::kBRep, brep);
  ASSERT_NE(brep, nullptr);
  int bodies = 0;
  ASSERT_TRUE(brep->GetNumberOfBodies(bodies).IsSuccess());
  EXPECT_EQ(bodies, 1);
}

}  // namespace
