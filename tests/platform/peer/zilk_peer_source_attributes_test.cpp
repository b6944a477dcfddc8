// Names, colours, layers and assemblies of STEP files read by the peer document: answered by its
// attribute exporter on the B-rep exporter's own identifiers, carried through a translation from
// a peer source to a peer STEP target, and an assembly's tree, placements and part documents.
#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <cmath>
#include <memory>
#include <vector>

#include "dravo/zilk_brep_exporter.h"
#include "dravo/zilk_converter.h"
#include "dravo/zilk_translation.h"
#include "peer_shapes.h"
#include "peer_xcaf_fixture.h"
#include "source/peer_source_model.h"
#include "zilkbase/zilk_file.h"
#include "zilkpeer/zilk_peer_assembly_exporter.h"
#include "zilkpeer/zilk_peer_document.h"

namespace {

using namespace peer_xcaf;

// Opens the STEP file at path as a peer source and loads it. The || chain skips the load when the
// file is refused, and either failure empties the handle, so callers test IsValid() rather than a
// result code. The constructor flags true, false go with reading here; the translation targets
// below pass false, true.
ZILKDocumentHandle PsaLoad(const std::string& path) {
  ZILKDocumentHandle document(new ZILKPeerDocument(true, false, ZILKPeerDocument::kStep));
  if (document->SetFileHandle(ZILKFileHandle(new ZILKFile(ZILKFilePath(path.c_str()))))
          .IsFailure() ||
      document->DoLoad().IsFailure()) {
    document.Reset();
  }
  return document;
}

// Asks the document for an export representation and hands it back twice: as the owning handle
// returned and as the plain pointer typed. The caller has to keep the returned handle while it
// uses typed. typed is null when the request fails and also when the object is of another class,
// so one null check covers both.
template <class Exporter>
ZILKHandle<ZILKExportRepresentation> PsaExporter(ZILKDocument& document, const char* type,
                                                 Exporter*& typed) {
  ZILKExportRepresentation* made = nullptr;
  const ZILPResult result = document.GetVantorExportRep(ZILKRepType(type), made);
  ZILKHandle<ZILKExportRepresentation> held(made);
  typed = result.IsSuccess() ? dynamic_cast<Exporter*>(made) : nullptr;
  return held;
}

// The shape behind a face identifier of the document's B-rep exporter.
TopoDS_Shape PsaFaceShape(ZILKDocument& document, const ZILKIdentifier& face) {
  // The cast is unchecked: document has to be a ZILKPeerDocument, as those made by PsaLoad and the
  // part documents are.
  const ZILKPeerSourceModel& model = static_cast<ZILKPeerDocument&>(document).SourceModel();
  int index = 0;
  // The lookup is by entity value and by kind, so an identifier of something other than a face
  // yields a null shape, which PsaExpectAttributeCase asserts against.
  if (!model.Find(face.GetEntityValue(), ZILKPeerSourceKind::kFace, index)) return {};
  return model.Faces()[index].face;
}

// The faces of a body, through its lumps' volumes and its sheet shells.
std::vector<ZILKIdentifier> PsaFaces(ZILKBRepExporter& brep, const ZILKIdentifier& body) {
  // Shells are collected first, those of the lumps before those held directly by the body, and one
  // loop then turns them into faces. Nothing is deduplicated, so a face reached through two shells
  // would be listed twice. Queries that fail are skipped without a report; the loss shows up in
  // the callers, which compare the number of faces.
  std::vector<ZILKIdentifier> shells, faces;
  int lumps = 0, count = 0;
  if (brep.GetNumberOfLumpsFromBody(body, lumps).IsFailure()) lumps = 0;
  for (int l = 0; l < lumps; ++l) {
    ZILKIdentifier lump, volume, shell;
    // Only volume 0 of a lump is read. The three calls depend on one another, so the first failure
    // drops the whole lump.
    if (brep.GetLumpFromBodyAt(body, l, lump).IsFailure() ||
        brep.GetVolumeFromLumpAt(lump, 0, volume).IsFailure() ||
        brep.GetNumberOfShellsFromVolume(volume, count).IsFailure()) {
      continue;
    }
    for (int s = 0; s < count; ++s) {
      if (brep.GetShellFromVolumeAt(volume, s, shell).IsSuccess()) shells.push_back(shell);
    }
  }
  // count is reused for the sheet shells; resetting it on failure keeps the last volume's shell
  // count from driving this loop.
  if (brep.GetNumberOfShellsFromBody(body, count).IsFailure()) count = 0;
  for (int s = 0; s < count; ++s) {
    ZILKIdentifier shell;
    if (brep.GetShellFromBodyAt(body, s, shell).IsSuccess()) shells.push_back(shell);
  }
  for (const ZILKIdentifier& shell : shells) {
    if (brep.GetNumberOfFacesFromShell(shell, count).IsFailure()) continue;
    for (int f = 0; f < count; ++f) {
      ZILKIdentifier face;
      if (brep.GetFaceFromShellAt(shell, f, face).IsSuccess()) faces.push_back(face);
    }
  }
  return faces;
}

// Asks the attribute exporter about one entity and compares with what was put on it.
void PsaExpect(ZILKAttributeExporter& exporter, const ZILKIdentifier& entity,
               const Expected& expected) {
  ZILKString name;
  const ZILPResult named = exporter.GetName(entity, name);
  // An empty expected name demands that GetName fail; a success with an empty string would not
  // pass.
  if (expected.name.empty()) {
    EXPECT_TRUE(named.IsFailure()) << Utf8(name);
  } else if (named.IsSuccess()) {
    EXPECT_EQ(Utf8(name), expected.name);
  } else {
    ADD_FAILURE() << "no name, expected " << expected.name;
  }
  double rgba[4] = {-1, -1, -1, -1};
  const ZILPResult coloured = exporter.GetColor(entity, rgba);
  // A negative rgb[0] in the expectation means no colour, and then the query itself has to fail.
  EXPECT_EQ(coloured.IsSuccess(), expected.rgb[0] >= 0);
  // Components are compared only when both sides have a colour; a disagreement about having one is
  // already reported above. The fourth value, rgba[3], is not compared.
  if (coloured.IsSuccess() && expected.rgb[0] >= 0) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(rgba[i], expected.rgb[i], 1e-6) << i;
  }
  int layer = -1;
  const ZILPResult layered = exporter.GetLayer(entity, layer);
  EXPECT_EQ(layered.IsSuccess(), !expected.layer.empty());
  // Layers are answered in two steps, entity to number and number to name, and the second is asked
  // through this derived interface. A failed ASSERT here leaves PsaExpect only; the caller carries
  // on with its next entity.
  auto* named2 = dynamic_cast<ZILKKTRAttributeExporter*>(&exporter);
  ASSERT_NE(named2, nullptr);
  ZILKString layerName;
  if (layered.IsSuccess() && named2->GetLayerName(layer, layerName).IsSuccess()) {
    EXPECT_EQ(Utf8(layerName), expected.layer);
  } else if (!expected.layer.empty()) {
    ADD_FAILURE() << "no layer, expected " << expected.layer;
  }
}

// Every body and face of a loaded attribute case, through the B-rep exporter's identifiers.
void PsaExpectAttributeCase(ZILKDocument& document, const AttributeCase& made) {
  ZILKBRepExporter* brep = nullptr;
  const auto held = PsaExporter(document, zilk_rep_type::kBRep, brep);
  ASSERT_NE(brep, nullptr);
  ZILKAttributeExporter* attributes = nullptr;
  ASSERT_TRUE(brep->GetAttributeExporter(attributes).IsSuccess());
  ASSERT_NE(attributes, nullptr);
  int bodies = 0;
  ASSERT_TRUE(brep->GetNumberOfBodies(bodies).IsSuccess());
  // Equal counts are asserted before the loop because bodies are paired by position: body b of the
  // exporter is checked against made.bodies[b], so both have to come in the same order.
  ASSERT_EQ(bodies, static_cast<int>(made.bodies.size()));
  for (int b = 0; b < bodies; ++b) {
    SCOPED_TRACE(made.bodies[b].expected.name);
    ZILKIdentifier body;
    ASSERT_TRUE(brep->GetBodyAt(b, body).IsSuccess());
    PsaExpect(*attributes, body, made.bodies[b].expected);
    const std::vector<ZILKIdentifier> faces = PsaFaces(*brep, body);
    ASSERT_EQ(faces.size(), made.bodies[b].faces.size());
    for (const ZILKIdentifier& face : faces) {
      const TopoDS_Shape shape = PsaFaceShape(document, face);
      ASSERT_FALSE(shape.IsNull());
      // Faces, unlike bodies, are paired by a key computed from their shape, so their order does
      // not matter. The search has no break and the last match wins, which means the keys within
      // one body have to be distinct.
      const FaceKey key = KeyOf(shape);
      const Expected* expected = nullptr;
      for (const auto& candidate : made.bodies[b].faces) {
        if (SameKey(candidate.first, key)) expected = &candidate.second;
      }
      ASSERT_NE(expected, nullptr);
      PsaExpect(*attributes, face, *expected);
    }
  }
}

TEST(PeerSourceAttributes, StepAttributesAreAnsweredOnTheExportersEntities) {
  // Declared first, so it is destroyed last, after the folder, the case and the source document.
  const StepAllocations allocations;
  Folder folder;
  const AttributeCase made = MakeAttributeCase();
  const std::string path = folder.File("attributes.step");
  ASSERT_TRUE(WriteStep(made.document, path));
  // The written document is closed before the file is read, so the answers checked below come from
  // the file; made still supplies the expected values.
  Close(made.document);
  const ZILKDocumentHandle source = PsaLoad(path);
  ASSERT_TRUE(source.IsValid());
  PsaExpectAttributeCase(*source, made);
}

// A translation from the peer source to a peer STEP target writes them again: read back by the
// peer, the same entities answer the same attributes.
TEST(PeerSourceAttributes, StepAttributesComeBackFromAPeerToPeerTranslation) {
  const StepAllocations allocations;
  ASSERT_TRUE(ZILKPeerDocument::Register().IsSuccess());
  Folder folder;
  const AttributeCase made = MakeAttributeCase();
  const std::string path = folder.File("attributes.step");
  const std::string again = folder.File("again.step");
  ASSERT_TRUE(WriteStep(made.document, path));
  Close(made.document);
  const ZILKDocumentHandle source = PsaLoad(path);
  ASSERT_TRUE(source.IsValid());
  // A target takes the flags the other way round from PsaLoad, and its file is set before the
  // translation runs.
  ZILKDocumentHandle target(new ZILKPeerDocument(false, true, ZILKPeerDocument::kStep));
  ASSERT_TRUE(
      target->SetFileHandle(ZILKFileHandle(new ZILKFile(ZILKFilePath(again.c_str())))).IsSuccess());
  ZILKConverter converter;
  ASSERT_TRUE(ZILKTranslation::Run(&converter, source, target).IsSuccess());
  // A fresh document reads the written file, so the comparison sees what reached the disk and not
  // what the target still holds in memory.
  const ZILKDocumentHandle back = PsaLoad(again);
  ASSERT_TRUE(back.IsValid());
  PsaExpectAttributeCase(*back, made);
}

// One instance as the exporter answers it: its name, its placement (within 1e-9) and the name
// of what it places.
void PsaExpectInstance(ZILKPeerAssemblyExporter& exporter, const ZILKIdentifier& instance,
                       const Placement& expected, const char* definitionName,
                       ZILKIdentifier& definition) {
  // definition is filled near the end, after the name, id and placement checks; if an earlier
  // ASSERT fails it stays as the caller passed it.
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
  // The scale is compared exactly, so any scaling has to be absent and not merely small.
  EXPECT_EQ(scale, 1.0);
  for (int column = 0; column < 3; ++column) {
    for (int row = 0; row < 3; ++row) {
      // values holds the rotation column by column, while gp_Trsf counts from 1. For column 1 and
      // row 2, values[5] is compared with Value(3, 2).
      EXPECT_NEAR(values[3 * column + row], expected.trsf.Value(row + 1, column + 1), 1e-9)
          << row << " " << column;
    }
  }
  for (int i = 0; i < 3; ++i) {
    // The translation follows the nine rotation values, in values[9] to values[11].
    EXPECT_NEAR(values[9 + i], expected.trsf.TranslationPart().Coord(i + 1), 1e-9) << i;
  }
  ASSERT_TRUE(exporter.GetDefinition(instance, definition).IsSuccess());
  ZILKString placed;
  ASSERT_TRUE(exporter.GetDefinitionName(definition, placed).IsSuccess());
  EXPECT_EQ(Utf8(placed), definitionName);
}

// Volume of a shape as the mass at unit density; 1e-9 is the relative error asked of the
// integration.
double PsaVolume(const TopoDS_Shape& shape) {
  GProp_GProps props;
  BRepGProp::VolumeProperties(shape, props, 1e-9);
  return props.Mass();
}

// A part definition's document: exported whole (its faces) and translated to a peer target with
// the part's volume; its named face keeps its name.
void PsaExpectPart(ZILKPeerAssemblyExporter& exporter, const ZILKIdentifier& definition,
                   const TopoDS_Shape& original, const Expected& body, const char* faceName,
                   const FaceKey& namedFace) {
  // The part document goes through a fixed order: created empty, filled from the definition,
  // queried and translated, then released. The release comes last because the translation still
  // reads from it.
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
  const auto held = PsaExporter(*part, zilk_rep_type::kBRep, brep);
  ASSERT_NE(brep, nullptr);
  ZILKAttributeExporter* attributes = nullptr;
  ASSERT_TRUE(brep->GetAttributeExporter(attributes).IsSuccess());
  int bodies = 0;
  ASSERT_TRUE(brep->GetNumberOfBodies(bodies).IsSuccess());
  ASSERT_EQ(bodies, 1);
  ZILKIdentifier bodyId;
  ASSERT_TRUE(brep->GetBodyAt(0, bodyId).IsSuccess());
  PsaExpect(*attributes, bodyId, body);
  const std::vector<ZILKIdentifier> faces = PsaFaces(*brep, bodyId);
  TopTools_IndexedMapOfShape originalFaces;
  TopExp::MapShapes(original, TopAbs_FACE, originalFaces);
  // The map keeps a face shared within the original once, so the exporter has to list it once too.
  EXPECT_EQ(static_cast<int>(faces.size()), originalFaces.Extent());
  int named = 0;
  for (const ZILKIdentifier& face : faces) {
    ZILKString name;
    if (attributes->GetName(face, name).IsFailure()) continue;
    ++named;
    EXPECT_EQ(Utf8(name), faceName);
    EXPECT_TRUE(SameKey(KeyOf(PsaFaceShape(*part, face)), namedFace));
  }
  // With an empty faceName no face may carry a name, and namedFace is then irrelevant; otherwise
  // exactly one face has to.
  EXPECT_EQ(named, faceName[0] != '\0' ? 1 : 0);

  // The part's solid comes through a translation to the peer's target whole.
  ZILKDocumentHandle target(new ZILKPeerDocument(false, true, ZILKPeerDocument::kBRep));
  ZILKConverter converter;
  ASSERT_TRUE(ZILKTranslation::Run(&converter, part, target).IsSuccess());
  // This target was given no file, so the result is taken from the shapes it holds in memory.
  const ZILKPeerShapes& shapes = static_cast<ZILKPeerDocument*>(target.Get())->Shapes();
  ASSERT_EQ(shapes.bodies.size(), 1u);
  const double volume = PsaVolume(original);
  // The tolerance scales with the part: a volume of 1000 may differ by 0.001.
  EXPECT_NEAR(PsaVolume(shapes.bodies[0]), volume, 1e-6 * volume);
  EXPECT_TRUE(BRepCheck_Analyzer(shapes.bodies[0]).IsValid());
  EXPECT_TRUE(exporter.ReleaseDefinitionDocument(part).IsSuccess());
}

TEST(PeerSourceAttributes, AssemblyTreeAndPartDocumentsComeFromTheLoadedFile) {
  const StepAllocations allocations;
  ASSERT_TRUE(ZILKPeerDocument::Register().IsSuccess());
  Folder folder;
  const AssemblyCase made = MakeAssemblyCase();
  const std::string path = folder.File("assembly.step");
  ASSERT_TRUE(WriteStep(made.document, path));
  Close(made.document);
  const ZILKDocumentHandle source = PsaLoad(path);
  ASSERT_TRUE(source.IsValid());

  // The document offers its assembly beside its one loose body.
  ZILKRepTypes offered;
  ASSERT_TRUE(source->GetSupportedExportRepTypes(offered).IsSuccess());
  EXPECT_TRUE(offered.Contains(ZILKRepType(zilk_rep_type::kAssembly)));
  ZILKPeerAssemblyExporter* exporter = nullptr;
  const auto held = PsaExporter(*source, zilk_rep_type::kAssembly, exporter);
  ASSERT_NE(exporter, nullptr);

  // One root, the free assembly, placed as it stands; the loose part is no component.
  int roots = 0;
  ASSERT_TRUE(exporter->GetComponentsCount(roots).IsSuccess());
  ASSERT_EQ(roots, 1);
  ZILKIdentifier root, top;
  ASSERT_TRUE(exporter->GetComponent(0, root).IsSuccess());
  // A default gp_Trsf is the identity, so the root has to sit unmoved.
  Placement identity{"Top", gp_Trsf()};
  PsaExpectInstance(*exporter, root, identity, "Top", top);
  bool assembly = false;
  ASSERT_TRUE(exporter->IsAssemblyDefinition(top, assembly).IsSuccess());
  EXPECT_TRUE(assembly);

  int count = 0;
  // The overloads with an identifier take a definition, hence top and not the instance root.
  ASSERT_TRUE(exporter->GetComponentsCount(top, count).IsSuccess());
  ASSERT_EQ(count, 2);
  ZILKIdentifier subInstance, plateInstance, sub, plate;
  ASSERT_TRUE(exporter->GetComponent(top, 0, subInstance).IsSuccess());
  ASSERT_TRUE(exporter->GetComponent(top, 1, plateInstance).IsSuccess());
  PsaExpectInstance(*exporter, subInstance, made.sub, "Sub", sub);
  PsaExpectInstance(*exporter, plateInstance, made.plate, "Plate", plate);
  ASSERT_TRUE(exporter->IsAssemblyDefinition(sub, assembly).IsSuccess());
  EXPECT_TRUE(assembly);
  ASSERT_TRUE(exporter->IsAssemblyDefinition(plate, assembly).IsSuccess());
  EXPECT_FALSE(assembly);
  // A part answers successfully with zero components, whereas an instance is refused below.
  ASSERT_TRUE(exporter->GetComponentsCount(plate, count).IsSuccess());
  EXPECT_EQ(count, 0);

  // The bolt placed twice is one definition.
  ASSERT_TRUE(exporter->GetComponentsCount(sub, count).IsSuccess());
  ASSERT_EQ(count, 2);
  ZILKIdentifier bolt1, bolt2, bolt, boltB;
  ASSERT_TRUE(exporter->GetComponent(sub, 0, bolt1).IsSuccess());
  ASSERT_TRUE(exporter->GetComponent(sub, 1, bolt2).IsSuccess());
  PsaExpectInstance(*exporter, bolt1, made.bolt1, "Bolt", bolt);
  PsaExpectInstance(*exporter, bolt2, made.bolt2, "Bolt", boltB);
  // The two instances differ but lead to equal definition identifiers.
  EXPECT_EQ(bolt, boltB);
  EXPECT_NE(bolt1, bolt2);
  int parts = 0;
  ASSERT_TRUE(exporter->GetUniquePartsCount(parts).IsSuccess());
  // The tree places three parts, one plate and two bolts, but a repeated definition counts once.
  EXPECT_EQ(parts, 2);

  // Identifiers of the wrong kind or outside the tables are refused.
  ZILKIdentifier none;
  // top has components 0 and 1, so 2 is the first index past the end; none has to remain invalid.
  EXPECT_TRUE(exporter->GetComponent(top, 2, none).IsFailure());
  EXPECT_FALSE(none.IsValid());
  EXPECT_TRUE(exporter->GetComponent(1, none).IsFailure());
  EXPECT_TRUE(exporter->GetComponentsCount(bolt1, count).IsFailure());
  EXPECT_TRUE(exporter->IsAssemblyDefinition(bolt1, assembly).IsFailure());
  // top is a definition, and this call expects an instance.
  EXPECT_TRUE(exporter->GetDefinition(top, none).IsFailure());
  double values[12];
  double scale = 0;
  EXPECT_TRUE(exporter->GetTransform(ZILKIdentifier(), values, scale).IsFailure());

  // An assembly has no document of its own to load; a handle without peer document is refused.
  ZILKDocumentHandle noDocument;
  EXPECT_TRUE(exporter->CreateDefinitionEmptyDocument(root, nullptr, noDocument).IsFailure());
  EXPECT_FALSE(noDocument.IsValid());
  ZILKDocumentHandle part;
  // Creation succeeds for the definition of an assembly; it is the loading that is refused. root
  // above fails already at creation, being an instance.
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
  PsaExpectPart(*exporter, plate, made.plateShape, plateBody, "", FaceKey());
  Expected boltBody;
  // Only the name is set, so colour and layer are expected as a default Expected has them.
  boltBody.name = "Bolt";
  PsaExpectPart(*exporter, bolt, made.boltShape, boltBody, "Head", made.headKey);

  // The loose part is the document's one body.
  ZILKBRepExporter* brep = nullptr;
  const auto brepHeld = PsaExporter(*source, zilk_rep_type::kBRep, brep);
  ASSERT_NE(brep, nullptr);
  int bodies = 0;
  ASSERT_TRUE(brep->GetNumberOfBodies(bodies).IsSuccess());
  // The parts placed in the assembly do not count as bodies of the source document.
  EXPECT_EQ(bodies, 1);
}

}  // namespace
