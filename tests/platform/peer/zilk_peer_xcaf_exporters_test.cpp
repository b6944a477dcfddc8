// The peer's attribute and assembly exporters over XCAF documents made in code, written to STEP
// and read back: the names, colours and layers put on bodies and faces are answered on the same
// shapes, and the assembly tree comes back with its names and placements.
#include <gtest/gtest.h>

#include <STEPCAFControl_Reader.hxx>
#include <TDF_LabelSequence.hxx>
#include <cmath>

#include "peer_xcaf_fixture.h"
#include "xcaf/peer_xcaf_model.h"
#include "zilkpeer/zilk_peer_assembly_exporter.h"
#include "zilkpeer/zilk_peer_attribute_exporter.h"
#include "zilkpeer/zilk_peer_document.h"

namespace {

using namespace peer_xcaf;

// Takes documents through a STEP file and compares what the two exporters answer with the values
// recorded when the documents were built. A round trip writes and closes the made document, reads
// the file into a new one, builds a model on it and gives that to an exporter. Attribute checks
// turn a shape into an identifier through the resolver; assembly checks go from an instance to its
// definition and on to the components of that definition. The document read stays open until the
// checks are done. When reading fails, the new document is closed and a null handle is returned,
// which callers must test first.
Handle(TDocStd_Document) PxReadStep(const std::string& path) {
  STEPCAFControl_Controller::Init();
  // Asks for the names of subshapes such as faces as well. It follows Init because a parameter has
  // to be registered before a value can be set on it.
  Interface_Static::SetIVal("read.stepcaf.subshapes.name", 1);
  Handle(TDocStd_Document) document = NewDocument();
  STEPCAFControl_Reader reader;
  reader.SetNameMode(true);
  reader.SetColorMode(true);
  reader.SetLayerMode(true);
  // ReadFile parses the file and Transfer fills the document, so a failed read skips the transfer.
  // Either failure closes the new document before its handle is dropped.
  if (reader.ReadFile(path.c_str()) != IFSelect_RetDone || !reader.Transfer(document)) {
    Close(document);
    document.Nullify();
  }
  return document;
}

// Identifiers of the shapes of a test: their numbers from 1 in an indexed map.
class PxResolver : public ZILKPeerShapeResolver {
 public:
  // The identifier carries the map index as a pointer value that is never dereferenced. The first
  // shape gets 1 and the next new one 2; adding a shape already in the map gives its old number
  // again, so the same shape keeps one identifier.
  ZILKIdentifier Add(const TopoDS_Shape& shape) {
    const int index = shapes_.Add(shape);
    return ZILKIdentifier(reinterpret_cast<const void*>(static_cast<uintptr_t>(index)), "", nullptr,
                          "");
  }
  // Turns the number back into a shape and leaves the output alone when it refuses. The range is
  // checked on the unsigned value before the cast to int, so a huge number cannot wrap round to a
  // valid index.
  bool ShapeOf(const ZILKIdentifier& entity, TopoDS_Shape& shape) const override {
    const uintptr_t index = entity.GetEntityValue();
    if (index == 0 || index > static_cast<uintptr_t>(shapes_.Extent())) return false;
    shape = shapes_(static_cast<int>(index));
    return true;
  }

 private:
  TopTools_IndexedMapOfShape shapes_;
};

// Asks the exporter everything about one entity and compares with what was put on it.
void PxExpect(ZILKPeerAttributeExporter& exporter, const ZILKIdentifier& entity,
              const Expected& expected) {
  ZILKString name;
  const ZILPResult named = exporter.GetName(entity, name);
  // An empty expected name means that the entity has none, and the exporter must then fail rather
  // than succeed with empty text.
  if (expected.name.empty()) {
    EXPECT_TRUE(named.IsFailure()) << Utf8(name);
  } else {
    ASSERT_TRUE(named.IsSuccess());
    EXPECT_EQ(Utf8(name), expected.name);
  }
  // Colour components lie between 0 and 1, so an output left at -1 by a call that reports success
  // would fail the comparison below.
  double rgba[4] = {-1, -1, -1, -1};
  const ZILPResult coloured = exporter.GetColor(entity, rgba);
  // A negative first component in the expected values marks an entity without a colour.
  if (expected.rgb[0] < 0) {
    EXPECT_TRUE(coloured.IsFailure());
  } else {
    ASSERT_TRUE(coloured.IsSuccess());
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(rgba[i], expected.rgb[i], 1e-6) << i;
    EXPECT_NEAR(rgba[3], 1.0, 1e-6);
  }
  // The starting value -5 shows below that a failed GetLayer does not write its output.
  int layer = -5;
  const ZILPResult layered = exporter.GetLayer(entity, layer);
  if (expected.layer.empty()) {
    EXPECT_TRUE(layered.IsFailure());
    EXPECT_EQ(layer, -5);
    return;
  }
  ASSERT_TRUE(layered.IsSuccess());
  // A layer name can be asked by the layer's number or directly by the entity, and both ways must
  // agree.
  ZILKString layerName, byEntity;
  ASSERT_TRUE(exporter.GetLayerName(layer, layerName).IsSuccess());
  ASSERT_TRUE(exporter.GetLayerName(entity, byEntity).IsSuccess());
  EXPECT_EQ(Utf8(layerName), expected.layer);
  EXPECT_EQ(Utf8(byEntity), expected.layer);
  // Starts as true, so the false expected below must have been written by the call.
  bool current = true;
  ASSERT_TRUE(exporter.GetLayerState(entity, current).IsSuccess());
  EXPECT_FALSE(current);
}

// Bodies are matched by position, which relies on the file keeping their order. Faces are matched
// by a key computed from each face, so their order within a body does not matter.
TEST(PeerXcafExporters, AttributesOfBodiesAndFacesComeBackFromStep) {
  const StepAllocations allocations;
  Folder folder;
  AttributeCase made = MakeAttributeCase();
  const std::string path = folder.File("attributes.step");
  ASSERT_TRUE(WriteStep(made.document, path));
  // The original is closed before the file is read, so the answers below come from the file.
  Close(made.document);

  const Handle(TDocStd_Document) read = PxReadStep(path);
  ASSERT_FALSE(read.IsNull());
  const auto model = ZILKPeerXcafModel::Make(read);
  PxResolver resolver;
  // The exporter gets the resolver's address and sees the shapes added to it later, so the
  // resolver is declared first and outlives it.
  ZILKPeerAttributeExporter exporter(model, &resolver);

  TDF_LabelSequence free;
  XCAFDoc_DocumentTool::ShapeTool(read->Main())->GetFreeShapes(free);
  ASSERT_EQ(free.Length(), static_cast<int>(made.bodies.size()));
  for (int b = 0; b < free.Length(); ++b) {
    SCOPED_TRACE(made.bodies[b].expected.name);
    // Label sequences count from 1 while the bodies count from 0: b = 0 takes free.Value(1).
    const TopoDS_Shape body = XCAFDoc_ShapeTool::GetShape(free.Value(b + 1));
    PxExpect(exporter, resolver.Add(body), made.bodies[b].expected);
    TopTools_IndexedMapOfShape faces;
    // The indexed map holds a face once even if it is met several times, so its extent can be
    // compared with the number of faces recorded.
    TopExp::MapShapes(body, TopAbs_FACE, faces);
    ASSERT_EQ(faces.Extent(), static_cast<int>(made.bodies[b].faces.size()));
    for (int f = 1; f <= faces.Extent(); ++f) {
      const FaceKey key = KeyOf(faces(f));
      // Stays null when no recorded face has this key, which stops the test below instead of
      // passing unnoticed.
      const Expected* expected = nullptr;
      for (const auto& face : made.bodies[b].faces) {
        if (SameKey(face.first, key)) expected = &face.second;
      }
      ASSERT_NE(expected, nullptr) << "face " << f;
      SCOPED_TRACE(f);
      PxExpect(exporter, resolver.Add(faces(f)), *expected);
    }
  }
  // The two layers named by text and the one named by a number: "7" keeps its number.
  ZILKString seven;
  ASSERT_TRUE(exporter.GetLayerName(7, seven).IsSuccess());
  EXPECT_EQ(Utf8(seven), "7");
  EXPECT_EQ(model->attributes.Layers().size(), 3u);
  Close(read);
}

// Entities the source does not know, and layers it does not have, answer "not available" and
// leave the outputs as they were.
TEST(PeerXcafExporters, UnknownEntitiesAndLayersAreNotAvailable) {
  PxResolver resolver;
  const auto empty = ZILKPeerXcafModel::Make(Handle(TDocStd_Document)());
  // The first exporter has a model made from a null document, the second neither model nor
  // resolver. Both must give the same answers.
  ZILKPeerAttributeExporter exporters[] = {{empty, &resolver}, {nullptr, nullptr}};
  for (ZILKPeerAttributeExporter& exporter : exporters) {
    const ZILKIdentifier unknown(reinterpret_cast<const void*>(uintptr_t{42}), "", nullptr, "");
    for (const ZILKIdentifier& entity : {unknown, ZILKIdentifier()}) {
      // These starting values are compared after the calls to prove that failures write nothing.
      ZILKString name("kept");
      double rgba[4] = {2, 2, 2, 2};
      int layer = -3;
      bool current = true;
      EXPECT_EQ(exporter.GetName(entity, name).Code(), zilk_result::kNullArgument);
      EXPECT_EQ(exporter.GetColor(entity, rgba).Code(), zilk_result::kNullArgument);
      EXPECT_EQ(exporter.GetLayer(entity, layer).Code(), zilk_result::kNullArgument);
      EXPECT_TRUE(exporter.GetLayerName(entity, name).IsFailure());
      EXPECT_TRUE(exporter.GetLayerColor(entity, rgba).IsFailure());
      EXPECT_TRUE(exporter.GetLayerState(entity, current).IsFailure());
      EXPECT_TRUE(exporter.GetLayerName(1, name).IsFailure());
      EXPECT_EQ(Utf8(name), "kept");
      EXPECT_EQ(rgba[0], 2);
      EXPECT_EQ(layer, -3);
      EXPECT_TRUE(current);
    }
  }
}

// One instance as the exporter answers it: its name, its placement (within 1e-9) and the name
// of what it places.
void PxExpectInstance(ZILKPeerAssemblyExporter& exporter, const ZILKIdentifier& instance,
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
      // The first nine values hold the rotation column by column, while gp_Trsf counts rows and
      // columns from 1. For column 1 and row 2, values[5] is compared with Value(3, 2).
      EXPECT_NEAR(values[3 * column + row], expected.trsf.Value(row + 1, column + 1), 1e-9)
          << row << " " << column;
    }
  }
  for (int i = 0; i < 3; ++i) {
    // The translation follows the rotation, in values 9 to 11.
    EXPECT_NEAR(values[9 + i], expected.trsf.TranslationPart().Coord(i + 1), 1e-9) << i;
  }
  // The definition is also handed back to the caller, which uses it to go one level down the tree.
  ASSERT_TRUE(exporter.GetDefinition(instance, definition).IsSuccess());
  ZILKString placed;
  ASSERT_TRUE(exporter.GetDefinitionName(definition, placed).IsSuccess());
  EXPECT_EQ(Utf8(placed), definitionName);
}

// Walks from Top to Sub and Plate, then from Sub to its two bolts. Placements are asked of
// instances and components of definitions, so each step goes through GetDefinition.
TEST(PeerXcafExporters, AssemblyTreeComesBackFromStep) {
  const StepAllocations allocations;
  Folder folder;
  AssemblyCase made = MakeAssemblyCase();
  const std::string path = folder.File("assembly.step");
  ASSERT_TRUE(WriteStep(made.document, path));
  Close(made.document);

  const Handle(TDocStd_Document) read = PxReadStep(path);
  ASSERT_FALSE(read.IsNull());
  // The handle owns the document and the exporter is given a plain pointer to it, so the handle is
  // declared first and goes away last.
  ZILKDocumentHandle document(new ZILKPeerDocument(true, false, ZILKPeerDocument::kStep));
  ZILKPeerAssemblyExporter exporter(static_cast<ZILKPeerDocument*>(document.Get()),
                                    ZILKPeerXcafModel::Make(read));

  // One root, the free assembly, placed as it stands; the loose part is no component.
  int roots = 0;
  ASSERT_TRUE(exporter.GetComponentsCount(roots).IsSuccess());
  ASSERT_EQ(roots, 1);
  ZILKIdentifier root, top;
  ASSERT_TRUE(exporter.GetComponent(0, root).IsSuccess());
  // A default gp_Trsf is the identity. The root instance and the definition it places are both
  // named Top.
  Placement identity{"Top", gp_Trsf()};
  PxExpectInstance(exporter, root, identity, "Top", top);
  bool assembly = false;
  ASSERT_TRUE(exporter.IsAssemblyDefinition(top, assembly).IsSuccess());
  EXPECT_TRUE(assembly);

  int count = 0;
  ASSERT_TRUE(exporter.GetComponentsCount(top, count).IsSuccess());
  ASSERT_EQ(count, 2);
  ZILKIdentifier subInstance, plateInstance, sub, plate;
  ASSERT_TRUE(exporter.GetComponent(top, 0, subInstance).IsSuccess());
  ASSERT_TRUE(exporter.GetComponent(top, 1, plateInstance).IsSuccess());
  PxExpectInstance(exporter, subInstance, made.sub, "Sub", sub);
  PxExpectInstance(exporter, plateInstance, made.plate, "Plate", plate);
  ASSERT_TRUE(exporter.IsAssemblyDefinition(sub, assembly).IsSuccess());
  EXPECT_TRUE(assembly);
  // The flag is still true from the sub-assembly, so a false answer here was really written.
  ASSERT_TRUE(exporter.IsAssemblyDefinition(plate, assembly).IsSuccess());
  EXPECT_FALSE(assembly);
  // A part is a valid definition with no components: the call succeeds and replaces the earlier 2
  // with 0.
  ASSERT_TRUE(exporter.GetComponentsCount(plate, count).IsSuccess());
  EXPECT_EQ(count, 0);

  // The bolt placed twice is one definition.
  ASSERT_TRUE(exporter.GetComponentsCount(sub, count).IsSuccess());
  ASSERT_EQ(count, 2);
  ZILKIdentifier bolt1, bolt2, boltA, boltB;
  ASSERT_TRUE(exporter.GetComponent(sub, 0, bolt1).IsSuccess());
  ASSERT_TRUE(exporter.GetComponent(sub, 1, bolt2).IsSuccess());
  PxExpectInstance(exporter, bolt1, made.bolt1, "Bolt", boltA);
  PxExpectInstance(exporter, bolt2, made.bolt2, "Bolt", boltB);
  EXPECT_EQ(boltA, boltB);
  // Sharing a definition does not merge the placements, which stay two separate instances.
  EXPECT_NE(bolt1, bolt2);
  int parts = 0;
  ASSERT_TRUE(exporter.GetUniquePartsCount(parts).IsSuccess());
  // Plate and Bolt make 2: the second placement of the bolt and the assemblies themselves do not
  // count.
  EXPECT_EQ(parts, 2);

  // Identifiers of the wrong kind or outside the tables are refused.
  ZILKIdentifier none;
  // Component indices start at 0, so with two components 2 is the first one out of range.
  EXPECT_TRUE(exporter.GetComponent(top, 2, none).IsFailure());
  EXPECT_FALSE(none.IsValid());
  EXPECT_TRUE(exporter.GetComponent(1, none).IsFailure());
  // A bolt instance is refused where a definition is needed, and below the definition of Top is
  // refused where an instance is needed.
  EXPECT_TRUE(exporter.GetComponentsCount(bolt1, count).IsFailure());
  EXPECT_TRUE(exporter.IsAssemblyDefinition(bolt1, assembly).IsFailure());
  EXPECT_TRUE(exporter.GetDefinition(top, none).IsFailure());
  double values[12];
  double scale = 0;
  EXPECT_TRUE(exporter.GetTransform(ZILKIdentifier(), values, scale).IsFailure());
  Close(read);
}

}  // namespace
