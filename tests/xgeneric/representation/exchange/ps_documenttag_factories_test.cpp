// The document's representation factories: the exporters a source document hands out by type, the
// representations loaded by name from the toolkit's registry with their results passed on, the
// importers not built yet refused without an object, and the types a side does not offer. Then a
// whole translation of a loaded source document through the factory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "brep_exporter_fixture.h"
#include "brep_exporter_shapes.h"
#include "dravo/zilk_assembly_importer.h"
#include "dravo/zilk_brep_importer.h"
#include "dravo/zilk_converter.h"
#include "dravo/zilk_export_representation.h"
#include "dravo/zilk_import_representation.h"
#include "dravo/zilk_rep_type.h"
#include "dravo/zilk_representation.h"
#include "dravo/zilk_translation.h"
#include "gk/zilkaffine3d.h"
#include "gk/zilkmorph3d.h"
#include "gk/zilkpoint3d.h"
#include "representation/exchange/zilkgenericassemblyexporter.h"
#include "representation/exchange/zilkgenericassemblyimporter.h"
#include "representation/exchange/zilkgenericbrepexporter.h"
#include "representation/exchange/zilkgenericbrepimporter.h"
#include "representation/exchange/zilkgenericdocfeatureexporter.h"
#include "representation/exchange/zilkgenericdocfeatureimporter.h"
#include "tplgy/document/ps_documenttag.h"
#include "util/attributes/ps_attribtransfer.h"
#include "util/ps_morph.h"
#include "zilkbase/zilk_file.h"
#include "zilkbase/zilk_reference_handle.h"
#include "zilkbase/zilk_value.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/brep_walk.h"
#include "zilktest/file_test_support.h"

namespace {

// Stand-ins for the representations of the toolkit's sibling libraries: they answer their type
// and remember the document they were made for.
class FacLoadedExporter : public ZILKExportRepresentation {
 public:
  explicit FacLoadedExporter(ZILKDocument* document) : ZILKExportRepresentation(document) {}
  // The caller gets a reference, so the type must outlive the call. This class has one fixed type,
  // and a function-local static can hold it for all objects.
  const ZILKRepType& GetType() const override {
    static const ZILKRepType type(zilk_rep_type::kHeader);
    return type;
  }
};

class FacLoadedImporter : public ZILKImportRepresentation {
 public:
  // The type comes from the factory, so one class stands in for both the manufacturing and the PMI
  // importer. It is kept as a member because GetType returns a reference to it.
  FacLoadedImporter(ZILKDocument* document, const char* type)
      : ZILKImportRepresentation(document), type_(type) {}
  const ZILKRepType& GetType() const override { return type_; }
  // The exporter is ignored and success reported: the tests ask who made the object and never run
  // a translation through it.
  ZILPResult Import(ZILKExportRepresentation*) override { return zilk_result::kSuccess; }

 private:
  ZILKRepType type_;
};

// The object is made with new and leaves through the out pointer; the factory keeps no hold on it,
// so whoever receives it must release it.
ZILPResult FacMakeHeader(ZILKDocument* document, ZILKRepresentation*& representation) {
  representation = new FacLoadedExporter(document);
  return zilk_result::kSuccess;
}
ZILPResult FacMakeManufacturing(ZILKDocument* document, ZILKRepresentation*& representation) {
  representation = new FacLoadedImporter(document, zilk_rep_type::kManufacturing);
  return zilk_result::kSuccess;
}
ZILPResult FacMakePMI(ZILKDocument* document, ZILKRepresentation*& representation) {
  representation = new FacLoadedImporter(document, zilk_rep_type::kPMI);
  return zilk_result::kSuccess;
}
// A sibling library whose factory fails with a code of its own.
ZILPResult FacRefuse(ZILKDocument*, ZILKRepresentation*& representation) {
  // Null is written before failing, so the caller's pointer does not keep an old value. The code
  // differs from kNotFound and kUnsupportedRepType, which lets the test tell a passed-on answer
  // from one the document chose itself.
  representation = nullptr;
  return zilk_result::kInvalidValue;
}

// The pair of names under which a factory is registered. The same pair is needed again to take it
// out.
struct FacRegistration {
  const char* className;
  const char* factoryName;
};
constexpr FacRegistration kFacHeader = {"ZILKDefaultHeaderExporter",
                                        "ZILKCreateDefaultHeaderExporter"};
constexpr FacRegistration kFacManufacturing = {"ZILKGenericManufacturingImporter",
                                               "ZILKCreateGenericManufacturingImporter"};
constexpr FacRegistration kFacPMI = {"ZILKGenericPMIImporter", "ZILKCreateGenericPMIImporter"};

// Registers a factory for the scope of a test.
class FacRegistered {
 public:
  // The checks are EXPECT because gtest's fatal assertions cannot be used in a constructor or
  // destructor. A refused registration is therefore reported, and the test goes on.
  FacRegistered(const FacRegistration& names, ZILKRepresentation::Factory factory) : names_(names) {
    EXPECT_TRUE(ZILKRepresentation::RegisterFactory(names.className, names.factoryName, factory)
                    .IsSuccess());
  }
  ~FacRegistered() {
    EXPECT_TRUE(
        ZILKRepresentation::UnregisterFactory(names_.className, names_.factoryName).IsSuccess());
  }
  // A copy would unregister the same names a second time in its own destructor.
  FacRegistered(const FacRegistered&) = delete;
  FacRegistered& operator=(const FacRegistered&) = delete;

 private:
  // Copying the pair copies two pointers, which stay valid because the names are string literals.
  FacRegistration names_;
};

using DocumentFactories = BRepExporterSession;

// What a factory answered for one type: its code and the object, held so that it is released.
// The out pointer starts at a mark that no factory may leave there.
struct FacAnswer {
  uint32_t code = 0;
  // True when the factory returned without writing its out pointer. The object is then left empty,
  // since the mark is not something to release.
  bool outLeftUnset = false;
  ZILKHandle<ZILKRepresentation> object;
};

// The mark is not null, so a factory that writes null can be told from one that writes nothing. It
// is only compared, never dereferenced.
ZILKRepresentation* const kFacMark = reinterpret_cast<ZILKRepresentation*>(uintptr_t{8});

// Calls the export or the import factory through a member pointer, so both directions are checked
// in the same way. The typed pointer is converted to the common base when it goes into the
// answer's handle.
template <class Representation>
FacAnswer FacAsk(ZILPResult (Ps_DocumentTag::*factory)(const ZILKRepType&, Representation*&),
                 Ps_DocumentTag& document, const char* type) {
  Representation* made = reinterpret_cast<Representation*>(kFacMark);
  FacAnswer answer;
  answer.code = (document.*factory)(ZILKRepType(type), made).Code();
  answer.outLeftUnset = made == reinterpret_cast<Representation*>(kFacMark);
  // The mark must not go into the handle, which would treat address 8 as an object. A null that
  // the factory wrote may go in, and the tests then see an invalid handle.
  if (!answer.outLeftUnset) answer.object = ZILKHandle<ZILKRepresentation>(made);
  return answer;
}

FacAnswer FacExport(Ps_DocumentTag& document, const char* type) {
  return FacAsk<ZILKExportRepresentation>(&Ps_DocumentTag::GetVantorExportRep, document, type);
}

FacAnswer FacImport(Ps_DocumentTag& document, const char* type) {
  return FacAsk<ZILKImportRepresentation>(&Ps_DocumentTag::GetVantorImportRep, document, type);
}

TEST_F(DocumentFactories, SourceDocumentHandsOutItsExporters) {
  ZILKDocumentHandle handle = ListedDocument({brep_shapes::Box(1.0, 2.0, 3.0)});
  Ps_DocumentTag& document = *Tag(handle);
  const FacRegistered header(kFacHeader, &FacMakeHeader);

  const struct {
    const char* type;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    bool (*isExpected)(ZILKRepresentation*);  // the class made
  } cases[] = {
      {"BRep",
       [](ZILKRepresentation* r) { return dynamic_cast<ZILKGenericBRepExporter*>(r) != nullptr; }},
      {"Assembly",
       [](ZILKRepresentation* r) {
         return dynamic_cast<ZILKGenericAssemblyExporter*>(r) != nullptr;
       }},
      {"DocumentFeature",
       [](ZILKRepresentation* r) {
         // This exporter holds its source document in a second place, and both must name the same
         // document.
         auto* made = dynamic_cast<ZILKGenericDocFeatureExporter*>(r);
         return made != nullptr && made->GetSourceDocument() == r->GetDocument();
       }},
      // The registry's object, as the sibling library made it.
      {"Header",
       [](ZILKRepresentation* r) { return dynamic_cast<FacLoadedExporter*>(r) != nullptr; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const FacAnswer answer = FacExport(document, c.type);
    EXPECT_EQ(answer.code, zilk_result::kSuccess);
    // Fatal, because the lines after it dereference the object. SCOPED_TRACE names the type in the
    // message.
    ASSERT_TRUE(answer.object.IsValid());
    EXPECT_TRUE(answer.object->IsExporter());
    EXPECT_STREQ(answer.object->GetType().GetName(), c.type);
    EXPECT_TRUE(c.isExpected(answer.object.Get()));
    EXPECT_EQ(answer.object->GetDocument(), &document);
  }

  // The B-rep exporter made by the factory reads the document's body.
  ZILKExportRepresentation* made = nullptr;
  // Asked through the typed factory this time, as FacAnswer keeps just the base class. The
  // static_cast below rests on the loop above, which checked the class made for BRep with
  // dynamic_cast.
  ASSERT_TRUE(document.GetVantorExportRep(ZILKRepType("BRep"), made).IsSuccess());
  // The handle takes over the new exporter and releases it at the end of the test; the raw pointer
  // is good for as long as the handle lives.
  ZILKHandle<ZILKExportRepresentation> brep(made);
  int bodies = 0;
  ASSERT_TRUE(static_cast<ZILKGenericBRepExporter*>(made)->GetNumberOfBodies(bodies).IsSuccess());
  EXPECT_EQ(bodies, 1);
}

TEST_F(DocumentFactories, TargetDocumentLoadsItsImportersByName) {
  Ps_DocumentTag document(false, true);
  const FacRegistered manufacturing(kFacManufacturing, &FacMakeManufacturing);
  const FacRegistered pmi(kFacPMI, &FacMakePMI);
  for (const char* type : {"Manufacturing", "PMI"}) {
    SCOPED_TRACE(type);
    // The answer lives inside the loop, so its importer is released before the next type is asked
    // for and before the document and the registrations go.
    const FacAnswer answer = FacImport(document, type);
    EXPECT_EQ(answer.code, zilk_result::kSuccess);
    ASSERT_TRUE(answer.object.IsValid());
    EXPECT_FALSE(answer.object->IsExporter());
    EXPECT_STREQ(answer.object->GetType().GetName(), type);
    EXPECT_EQ(answer.object->GetDocument(), &document);
  }
}

// The B-rep and assembly importers are the connector's own, made for the document that asked.
TEST_F(DocumentFactories, TargetDocumentBuildsItsBRepAndAssemblyImporters) {
  Ps_DocumentTag document(false, true);
  for (const char* type : {"BRep", "Assembly"}) {
    SCOPED_TRACE(type);
    const FacAnswer answer = FacImport(document, type);
    EXPECT_EQ(answer.code, zilk_result::kSuccess);
    ASSERT_TRUE(answer.object.IsValid());
    const bool connectors =
        std::string(type) == "BRep"
            ? dynamic_cast<ZILKGenericBRepImporter*>(answer.object.Get()) != nullptr
            : dynamic_cast<ZILKGenericAssemblyImporter*>(answer.object.Get()) != nullptr;
    EXPECT_TRUE(connectors);
    EXPECT_FALSE(answer.object->IsExporter());
    EXPECT_STREQ(answer.object->GetType().GetName(), type);
    EXPECT_EQ(answer.object->GetDocument(), &document);
  }
}

// Without a sibling library, and with one that fails or makes the wrong direction, the registry's
// answer is passed on and no object comes out.
TEST_F(DocumentFactories, RegistryFailuresArePassedOnWithoutAnObject) {
  Ps_DocumentTag source(true, false);
  Ps_DocumentTag target(false, true);
  // A null registration means that nothing is registered for the row. The last two rows cross the
  // directions: an importer under the header's names and an exporter under the manufacturing
  // names, each refused with kUnsupportedRepType although its factory succeeds.
  const struct {
    const char* type;
    bool exporter;
    const FacRegistration* registration;
    ZILKRepresentation::Factory factory;
    uint32_t code;
  } cases[] = {
      {"Header", true, nullptr, nullptr, zilk_result::kNotFound},
      {"Manufacturing", false, nullptr, nullptr, zilk_result::kNotFound},
      {"PMI", false, nullptr, nullptr, zilk_result::kNotFound},
      {"Header", true, &kFacHeader, &FacRefuse, zilk_result::kInvalidValue},
      {"PMI", false, &kFacPMI, &FacRefuse, zilk_result::kInvalidValue},
      // An importer registered under the header's names is not handed out as an exporter.
      {"Header", true, &kFacHeader, &FacMakePMI, zilk_result::kUnsupportedRepType},
      {"Manufacturing", false, &kFacManufacturing, &FacMakeHeader,
       zilk_result::kUnsupportedRepType},
  };
  for (const auto& c : cases) {
    // The code is part of the trace because the types repeat: Header stands in three rows with
    // three different codes.
    SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.code));
    // Held by a pointer because some rows register nothing. It ends with its row, which lets the
    // fourth and the sixth row both register the header's names. Being declared before the answer,
    // it also outlives the answer's object.
    std::unique_ptr<FacRegistered> registered;
    if (c.registration != nullptr)
      registered = std::make_unique<FacRegistered>(*c.registration, c.factory);
    const FacAnswer answer = c.exporter ? FacExport(source, c.type) : FacImport(target, c.type);
    EXPECT_EQ(answer.code, c.code);
    // Even on failure the out pointer must have been written, and the next check shows that it was
    // written with null.
    EXPECT_FALSE(answer.outLeftUnset);
    EXPECT_FALSE(answer.object.IsValid());
  }
}

// The document-feature importer is the connector's own, made for the document.
TEST_F(DocumentFactories, TargetDocumentMakesItsDocumentFeatureImporter) {
  Ps_DocumentTag document(false, true);
  const FacAnswer answer = FacImport(document, "DocumentFeature");
  EXPECT_EQ(answer.code, zilk_result::kSuccess);
  ASSERT_TRUE(answer.object.IsValid());
  EXPECT_FALSE(answer.object->IsExporter());
  EXPECT_STREQ(answer.object->GetType().GetName(), "DocumentFeature");
  EXPECT_NE(dynamic_cast<ZILKGenericDocFeatureImporter*>(answer.object.Get()), nullptr);
  EXPECT_EQ(answer.object->GetDocument(), &document);
}

// Types a side does not offer answer 0x1000004, with nothing, even when a sibling library offers
// that type under the other side's names.
TEST_F(DocumentFactories, TypesNotOfferedGiveNoObject) {
  // The document is both source and target, so a refusal comes from the type asked for and not
  // from a side the document lacks.
  Ps_DocumentTag document(true, true);
  const FacRegistered header(kFacHeader, &FacMakeHeader);
  const FacRegistered manufacturing(kFacManufacturing, &FacMakeManufacturing);
  const FacRegistered pmi(kFacPMI, &FacMakePMI);
  const struct {
    const char* type;
    bool exporter;
    uint32_t code;
  } cases[] = {
      {"Manufacturing", true, zilk_result::kUnsupportedRepType},
      {"PMI", true, zilk_result::kUnsupportedRepType},
      {"Header", false, zilk_result::kUnsupportedRepType},
      {"Visualization", true, zilk_result::kUnsupportedRepType},
      {"Visualization", false, zilk_result::kUnsupportedRepType},
      {"Mesh", true, zilk_result::kUnsupportedRepType},
      {"Geometry", false, zilk_result::kUnsupportedRepType},
      {"brep", true, zilk_result::kUnsupportedRepType},  // names compared exactly
      {"", true, zilk_result::kUnsupportedRepType},
      {"", false, zilk_result::kUnsupportedRepType},
  };
  for (const auto& c : cases) {
    // The direction is part of the trace because Visualization is asked for on both sides.
    SCOPED_TRACE(std::string(c.exporter ? "export " : "import ") + c.type);
    const FacAnswer answer = c.exporter ? FacExport(document, c.type) : FacImport(document, c.type);
    EXPECT_EQ(answer.code, c.code);
    EXPECT_FALSE(answer.outLeftUnset);
    EXPECT_FALSE(answer.object.IsValid());
  }
}

// ---- A translation of a loaded source document ------------------------------------------------

struct FacWalkRecord {
  // Counts the calls of DoImport, so the test can tell a translation that ran once from one that
  // succeeded without reaching the importer.
  int imports = 0;
  brep_walk::Walk walk;
};
// The translation makes the importer through the document's factory, which passes nothing but the
// document, so the record is reached through this global. It points at a local of the test and
// must be set before the run and cleared after it.
FacWalkRecord* gFacRecord = nullptr;

// The receiving side reads the source's B-rep exporter the way a connector's importer does.
class FacWalkingImporter : public ZILKDefaultBRepImporter {
 public:
  explicit FacWalkingImporter(ZILKDocument* document) : ZILKDefaultBRepImporter(document) {}
  ZILPResult DoImport(ZILKBRepExporter* exporter) override {
    // Counted before the walk, so an import whose walk fails is still seen.
    ++gFacRecord->imports;
    gFacRecord->walk = brep_walk::WalkExporter(*exporter);
    // The walk's result becomes the importer's, so a failed walk is reported to the translation as
    // well as kept in the record.
    return gFacRecord->walk.result;
  }
};

// A target that takes B-rep and nothing else, and hands out the walking importer for it.
class FacWalkingDocument : public ZILKDocument {
 public:
  FacWalkingDocument() : ZILKDocument(false, true) {}
  ZILPResult GetType(ZILKString& type) override {
    type = "FACWALK";
    return zilk_result::kSuccess;
  }
  ZILPResult GetSupportedImportRepTypes(const ZILKRepTypes& requested,
                                        ZILKRepTypes& types) override {
    const ZILKRepType brep(zilk_rep_type::kBRep);
    // B-rep is added only when it was requested; otherwise the list stays as it came and the
    // answer is still success. The explicit ZILPResult gives both branches the same type.
    return requested.Contains(brep) ? types.Add(brep) : ZILPResult(zilk_result::kSuccess);
  }
  ZILPResult GetVantorImportRep(const ZILKRepType& type,
                                ZILKImportRepresentation*& importer) override {
    // Cleared first, so that a refused type leaves null, the same rule the tests above check on
    // Ps_DocumentTag.
    importer = nullptr;
    if (type != ZILKRepType(zilk_rep_type::kBRep)) return zilk_result::kUnsupportedRepType;
    importer = new FacWalkingImporter(this);
    return zilk_result::kSuccess;
  }
};

// The framework's order for a file-bound source: its context is set before the load, which
// answers the missing unit and sets the context all the same; the load reads the translate options
// from that context and settles the unit, after which the translation runs through the
// document's factory and the receiving side reads the listed bodies whole.
TEST_F(DocumentFactories, TranslationAfterALoadWithItsContextSetFirst) {
  zilkmil::testing::TempFolder folder;
  const std::string path = folder.File("run");
  const int solid = brep_shapes::Box(1.0, 2.0, 3.0);
  const int sheet = brep_shapes::Sheet();
  ASSERT_NE(solid, 0);
  ASSERT_NE(sheet, 0);
  {
    ASSERT_TRUE(Ps_OptionDoc::SaveMode->SetValue(0).IsSuccess());
    // The block ends the saving document before the source below opens the same file.
    ZILKDocumentHandle target(new Ps_DocumentTag(false, true));
    ASSERT_TRUE(target->SetFileHandle(ZILKFileHandle(new ZILKFile(ZILKFilePath(path.c_str()))))
                    .IsSuccess());
    ASSERT_TRUE(Tag(target)->AddEntity(solid));
    ASSERT_TRUE(Tag(target)->AddEntity(sheet));
    ASSERT_TRUE(target->DoSave().IsSuccess());
  }

  // The source holds the address of the converter, as the check of GetTranslationContext below
  // shows. The converter is declared first so that it outlives the source.
  ZILKConverter converter;
  // The file holds a box and a sheet. With this option off the load should bring in the box alone,
  // which is why the walk below expects one body.
  ASSERT_TRUE(converter.AddUserOption("TranslateSheetBodies", ZILKValue(false)).IsSuccess());
  ZILKDocumentHandle source(new Ps_DocumentTag(true, false));
  ASSERT_TRUE(
      source->SetFileHandle(ZILKFileHandle(new ZILKFile(ZILKFilePath(path.c_str())))).IsSuccess());
  EXPECT_EQ(source->SetTranslationContext(&converter).Code(), zilk_result::kFailure);
  EXPECT_EQ(source->GetTranslationContext(), &converter);
  ASSERT_TRUE(source->DoLoadHeader().IsSuccess());
  ASSERT_TRUE(source->DoLoad().IsSuccess());
  ASSERT_EQ(Tag(source)->GetNumberOfSolids(), 1) << "the sheet is left out by the context's option";
  ZILKUnit unit = ZILKUnitUnset;
  ASSERT_TRUE(source->GetUnit(unit).IsSuccess());
  EXPECT_EQ(static_cast<int>(unit), 7);

  FacWalkRecord record;
  // The pointer is set just around the run, because DoImport dereferences it without a check.
  gFacRecord = &record;
  ZILKDocumentHandle target(new FacWalkingDocument());
  EXPECT_TRUE(ZILKTranslation::Run(&converter, source, target).IsSuccess());
  gFacRecord = nullptr;
  EXPECT_EQ(record.imports, 1);
  EXPECT_TRUE(record.walk.result.IsSuccess());
  EXPECT_EQ(record.walk.bodies, 1);
  // The box has 6 faces of 4 edges each, which makes 24 uses of edges. They come down to 12 edges
  // and 8 vertices only if the exporter gives a shared edge or vertex the same identity from every
  // face.
  EXPECT_EQ(record.walk.faces.size(), 6u);
  EXPECT_EQ(record.walk.edges.size(), 12u);
  EXPECT_EQ(record.walk.vertices.size(), 8u);
  // The run takes the context off the source, which until then pointed at the converter.
  EXPECT_EQ(source->GetTranslationContext(), nullptr);
}

// ---- An assembly translation --------------------------------------------------------------------

struct FacPlaced {
  std::string name;
  std::vector<double> values;  // the twelve values the toolkit reads
  double scale = 0.0;
};

struct FacAssemblyRecord {
  int imports = 0;
  // Starts at -1, so a count that was never written differs from a source without roots.
  int roots = -1;
  std::string rootName;
  std::vector<FacPlaced> placed;
};
// Works as gFacRecord does: set to a local record around the run, and required by DoImport.
FacAssemblyRecord* gFacAssembly = nullptr;

// The receiving side walks the tree of the source's assembly exporter.
class FacWalkingAssemblyImporter : public ZILKAssemblyImporter {
 public:
  explicit FacWalkingAssemblyImporter(ZILKDocument* document) : ZILKAssemblyImporter(document) {}
  ZILPResult DoImport(ZILKAssemblyExporter* exporter) override {
    FacAssemblyRecord& r = *gFacAssembly;
    ++r.imports;
    // This overload counts the roots of the document; the one below with a definition counts the
    // components under it. Only root 0 is walked, and the test checks that there is exactly one.
    ZILPResult result = exporter->GetComponentsCount(r.roots);
    ZILKIdentifier root, definition;
    // The results are folded together instead of returning at the first failure, so the record is
    // filled as far as the calls answer and the translation still gets the combined result.
    result &= exporter->GetComponent(0, root);
    ZILKString name;
    result &= exporter->GetInstanceName(root, name);
    r.rootName = name.ToUTF8();
    // The tree alternates: a component is an instance, and the components below it hang from its
    // definition. The step from one to the other is needed before the children can be counted.
    result &= exporter->GetDefinition(root, definition);
    int count = 0;
    result &= exporter->GetComponentsCount(definition, count);
    for (int i = 0; i < count; ++i) {
      ZILKIdentifier instance;
      result &= exporter->GetComponent(definition, i, instance);
      FacPlaced placed;
      ZILKString instanceName;
      result &= exporter->GetInstanceName(instance, instanceName);
      placed.name = instanceName.ToUTF8();
      // The exporter writes through a bare pointer without a length, so the twelve places must
      // exist before the call.
      placed.values.assign(12, 0.0);
      result &= exporter->GetTransform(instance, placed.values.data(), placed.scale);
      r.placed.push_back(placed);
    }
    return result;
  }
};

// A target for assemblies. Unlike FacWalkingDocument it does not override
// GetSupportedImportRepTypes; the test names the assembly type through the converter instead.
class FacAssemblyTarget : public ZILKDocument {
 public:
  FacAssemblyTarget() : ZILKDocument(false, true) {}
  ZILPResult GetType(ZILKString& type) override {
    type = "FACASSEMBLY";
    return zilk_result::kSuccess;
  }
  ZILPResult GetVantorImportRep(const ZILKRepType& type,
                                ZILKImportRepresentation*& importer) override {
    importer = nullptr;
    if (type != ZILKRepType(zilk_rep_type::kAssembly)) return zilk_result::kUnsupportedRepType;
    importer = new FacWalkingAssemblyImporter(this);
    return zilk_result::kSuccess;
  }
};

// The partition's assemblies and transforms, sorted.
std::vector<int> FacPartitionList(ZILKMILResult (*query)(int, int*, int**)) {
  int partition = 0;
  EXPECT_EQ(ZILKMILSessionGetCurrentPartition(&partition), zilkmil::kResultOk);
  Ps_KernelArray<int> tags;
  EXPECT_EQ(query(partition, tags.count(), tags.out()), zilkmil::kResultOk);
  // Copied out because the kernel array goes at the end of this function.
  std::vector<int> list(tags.Data(), tags.Data() + tags.Count());
  // Sorted so that two lists compare equal whenever they hold the same tags, whatever order the
  // kernel gave them in.
  std::sort(list.begin(), list.end());
  return list;
}

// A loaded assembly file goes through the factory's assembly exporter in a translation: the
// receiving side reads the names and placements written, and the wrappers the exporter built
// before the walk are gone once the framework has let the exporter go.
TEST_F(DocumentFactories, AssemblyTranslationThroughTheFactory) {
  // One box serves as the part of both instances, so the two placements differ in name and
  // transform alone.
  const int part = brep_shapes::Box(1.0, 1.0, 1.0);
  int assembly = 0;
  ASSERT_EQ(ZILKMILCreateEmptyAssembly(&assembly), zilkmil::kResultOk);
  ASSERT_TRUE(Ps_AttribTransfer::SetAttName(assembly, ZILKString("Pair")));
  // The second offset has three different values, so swapped axes would show in the comparison at
  // the end.
  const struct {
    const char* name;
    double x, y, z;
  } placements[] = {{"Left", -5.0, 0.0, 0.0}, {"Right", 5.0, 2.0, 1.0}};
  for (const auto& p : placements) {
    ZILKMILInstanceDef definition;
    definition.assembly = assembly;
    definition.part = part;
    // The linear part is the identity and the point is the offset, which gives a pure translation.
    const ZILKMILMorphDef matrix =
        Ps_Morph(ZILKMorph3D(ZILKAffine3D(), ZILKPoint3D(p.x, p.y, p.z)));
    // The transform must exist before the instance is created, as its tag is written into the
    // definition that ZILKMILInstanceCreate reads.
    ASSERT_EQ(ZILKMILCreateTransform(&matrix, &definition.transform), zilkmil::kResultOk);
    int instance = 0;
    ASSERT_EQ(ZILKMILInstanceCreate(&definition, &instance), zilkmil::kResultOk);
    ASSERT_TRUE(Ps_AttribTransfer::SetAttName(instance, ZILKString(p.name)));
  }
  zilkmil::testing::TempFolder folder;
  const std::string path = folder.File("pair");
  {
    ASSERT_TRUE(Ps_OptionDoc::SaveMode->SetValue(0).IsSuccess());
    ZILKDocumentHandle target(new Ps_DocumentTag(false, true));
    ASSERT_TRUE(target->SetFileHandle(ZILKFileHandle(new ZILKFile(ZILKFilePath(path.c_str()))))
                    .IsSuccess());
    // Only the top assembly is added. The instances and their names are read back below, so the
    // save has to bring them along with it.
    ASSERT_TRUE(Tag(target)->AddEntity(assembly));
    ASSERT_TRUE(target->DoSave().IsSuccess());
  }

  ZILKConverter converter;
  ZILKRepTypes types;
  // The converter is told to translate the assembly representation, the one type that
  // FacAssemblyTarget has an importer for.
  ASSERT_TRUE(types.Add(ZILKRepType(zilk_rep_type::kAssembly)).IsSuccess());
  ASSERT_TRUE(converter.SetRepresentations(types).IsSuccess());
  ZILKDocumentHandle source(new Ps_DocumentTag(true, false));
  ASSERT_TRUE(
      source->SetFileHandle(ZILKFileHandle(new ZILKFile(ZILKFilePath(path.c_str())))).IsSuccess());
  // There is no DoLoad here, unlike in the B-rep test: the assembly is already listed after the
  // header load, as the next line checks.
  ASSERT_TRUE(source->DoLoadHeader().IsSuccess());
  ASSERT_EQ(Tag(source)->GetNumberOfAssemblies(), 1);
  // Taken after the header load and just before the run, so entities made by the load belong to
  // the baseline and a difference afterwards comes from the translation.
  const std::vector<int> assembliesBefore = FacPartitionList(ZILKMILPartitionAskAssemblies);
  const std::vector<int> transformsBefore = FacPartitionList(ZILKMILPartitionAskTransfs);

  FacAssemblyRecord record;
  gFacAssembly = &record;
  ZILKDocumentHandle target(new FacAssemblyTarget());
  EXPECT_TRUE(ZILKTranslation::Run(&converter, source, target).IsSuccess());
  gFacAssembly = nullptr;

  EXPECT_EQ(record.imports, 1);
  EXPECT_EQ(record.roots, 1);
  EXPECT_EQ(record.rootName, "Pair");
  // Fatal, because the loop below indexes both entries. The loop also expects the instances in the
  // order they were created, Left before Right.
  ASSERT_EQ(record.placed.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(placements[i].name);
    EXPECT_EQ(record.placed[i].name, placements[i].name);
    // Nine values of the linear part come first, then the translation. For Right the list is 1, 0,
    // 0, 0, 1, 0, 0, 0, 1, 5, 2, 1, with x, y and z at places 9 to 11.
    const std::vector<double> expected = {
        1, 0, 0, 0, 1, 0, 0, 0, 1, placements[i].x, placements[i].y, placements[i].z};
    for (size_t k = 0; k < 12; ++k)
      EXPECT_NEAR(record.placed[i].values[k], expected[k], 1e-12) << k;
    EXPECT_EQ(record.placed[i].scale, 1.0);
  }
  // The lists hold tags, so this also catches an entity that was replaced by another, which equal
  // counts would hide.
  EXPECT_EQ(FacPartitionList(ZILKMILPartitionAskAssemblies), assembliesBefore);
  EXPECT_EQ(FacPartitionList(ZILKMILPartitionAskTransfs), transformsBefore);
}

}  // namespace
