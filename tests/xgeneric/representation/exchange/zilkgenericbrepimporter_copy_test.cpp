// The B-rep importer's copy route: native part files made of sample models, read by a GENERIC
// source document and translated into a GENERIC target, come over as copies of their kernel
// bodies (same faces, same volumes), saved and read back alike; and a copy is brought into the
// target's unit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "brep_importer_fixture.h"
#include "dravo/zilk_converter.h"
#include "dravo/zilk_import_representation.h"
#include "dravo/zilk_translation.h"
#include "tplgy/document/ps_documenttag.h"
#include "util/ps_optiondoc.h"
#include "xgeneric/zilkgenericpostprocessutils.h"
#include "zilkbase/zilk_file.h"
#include "zilkbase/zilk_reference_handle.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/file_test_support.h"
#include "zilktest/model_checks.h"

namespace {

using BRepImportCopy = BRepExporterSession;
// The sample models' suite: slow under the sanitizers, so it runs in the plain test preset only.
using CopyRouteSampleModels = BRepExporterSession;

const std::string kModels = "/usr/share/opencascade/data/occ/";

// What the copy must keep of a body.
struct BodyFacts {
  int faces = 0;
  double volume = 0.0;
  size_t faults = 0;  // the kernel check's, faces against faces left out
};

BodyFacts FactsOf(int body) {
  return {zilkmil::testing::CountOf(ZILKMILBodyGetFaces, body), zilkmil::testing::Amount(body),
          zilkmil::testing::CheckFaults(body)};
}

std::vector<BodyFacts> FactsOf(const Ps_DocumentTag& document) {
  std::vector<BodyFacts> facts;
  for (int i = 0; i < document.GetNumberOfSolids(); ++i)
    facts.push_back(FactsOf(Ps_TagValue(document.GetSolidAt(i))));
  return facts;
}

void ExpectAlike(const std::vector<BodyFacts>& got, const std::vector<BodyFacts>& want,
                 double scale = 1.0) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].faces, want[i].faces) << i;
    EXPECT_EQ(got[i].faults, want[i].faults) << i;
    const double volume = want[i].volume * scale * scale * scale;
    EXPECT_NEAR(got[i].volume, volume, 1e-9 * std::max(1.0, std::abs(volume))) << i;
  }
}

// The model read as the command's --from-brep makes a part file of it: millimetres scaled to the
// part file's metres.
int ModelInMetres(const std::string& name) {
  int body = 0;
  EXPECT_EQ(zilkmil::ImportBrepFile((kModels + name).c_str(), &body), zilkmil::kResultOk) << name;
  if (body == 0) return 0;
  ZILKMILMorphDef millimetresToMetres;
  for (int i = 0; i < 3; ++i) millimetresToMetres.matrix[i][i] = 1e-3;
  int transform = 0;
  EXPECT_EQ(ZILKMILCreateTransform(&millimetresToMetres, &transform), zilkmil::kResultOk);
  EXPECT_EQ(ZILKMILBodyTransform(body, transform, 1e-8), zilkmil::kResultOk) << name;
  EXPECT_EQ(ZILKMILDeleteEntity(1, &transform), zilkmil::kResultOk);
  return body;
}

ZILKDocumentHandle PartFileDocument(bool source, const std::string& path) {
  ZILKDocumentHandle document(new Ps_DocumentTag(source, !source));
  EXPECT_TRUE(document->SetFileHandle(ZILKFileHandle(new ZILKFile(ZILKFilePath(path.c_str()))))
                  .IsSuccess());
  return document;
}

TEST_F(CopyRouteSampleModels, NativeFilesComeOverAsCopiesOfTheirBodies) {
  zilkmil::testing::TempFolder folder;
  for (const char* model : {"Bottom.brep", "Motor-c.brep"}) {
    SCOPED_TRACE(model);
    const int body = ModelInMetres(model);
    ASSERT_NE(body, 0);
    const std::vector<BodyFacts> expected = {FactsOf(body)};
    ZILKDocumentHandle source = LoadedDocument({body});
    ASSERT_EQ(Tag(source)->GetNumberOfSolids(), 1);
    ExpectAlike(FactsOf(*Tag(source)), expected);

    const std::string out = folder.File(std::string("copy_") + std::to_string(model[0]));
    ZILKDocumentHandle target = PartFileDocument(false, out);
    ZILKConverter converter;
    brep_import::ImportEvents events;
    const ZILPResult result = ZILKTranslation::Run(&converter, source, target);
    EXPECT_GE(events.Finished("CopyData"), 1);
    EXPECT_EQ(events.Finished("CopyData"), static_cast<int>(expected.size()));
    // The copy warns of nothing; a fault the source body carries already (Motor-c's faces
    // against faces) is told once after the healing, which cannot mend it, and makes the
    // translation partial.
    const bool sourceValid = ZILKGenericPostprocessUtils::IsBodyValid(body);
    EXPECT_EQ(result.Code(), sourceValid ? zilk_result::kSuccess : zilk_result::kPartialSuccess);
    ASSERT_EQ(events.warnings.size(), sourceValid ? 0u : 1u);
    if (!sourceValid) {
      EXPECT_EQ(events.warnings[0].rfind("Body 1 of the document", 0), 0u) << events.warnings[0];
      EXPECT_NE(events.warnings[0].find("is not valid after the repairs"), std::string::npos);
    }
    ExpectAlike(FactsOf(*Tag(target)), expected);
    for (int i = 0; i < Tag(target)->GetNumberOfSolids(); ++i) {
      EXPECT_NE(Tag(target)->GetSolidAt(i), Tag(source)->GetSolidAt(i)) << "a copy, not the body";
    }

    // Saved and read back alike.
    ZILKDocumentHandle reread = PartFileDocument(true, out);
    ASSERT_TRUE(reread->DoLoadHeader().IsSuccess());
    ASSERT_TRUE(reread->DoLoad().IsSuccess());
    ExpectAlike(FactsOf(*Tag(reread)), expected);
  }
}

// The copies go to the document at once, not through the created-body list; they are brought
// from the kernel's metres into the target's unit, except for a unitless or metre target.
TEST_F(BRepImportCopy, CopiesAreAddedAtOnceInTheTargetsUnit) {
  const int body = brep_shapes::Box(0.1, 0.2, 0.3);
  ASSERT_NE(body, 0);
  const std::vector<BodyFacts> expected = {FactsOf(body)};
  ZILKDocumentHandle source = ListedDocument({body});
  const struct {
    ZILKUnit unit;
    double scale;
  } cases[] = {
      {ZILKUnitUnset, 1.0},      {ZILKUnitUnitless, 1.0},      {ZILKUnitMeter, 1.0},
      {ZILKUnitMillimeter, 1e3}, {ZILKUnitInch, 1.0 / 0.0254},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.unit));
    Ps_DocumentTag target(false, true);
    if (c.unit != ZILKUnitUnset) {
      ASSERT_TRUE(target.SetUnit(c.unit).IsSuccess());
    }
    ZILKImportRepresentation* made = nullptr;
    ASSERT_TRUE(target.GetVantorImportRep(ZILKRepType(zilk_rep_type::kBRep), made).IsSuccess());
    ZILKHandle<ZILKImportRepresentation> importer(made);
    ZILKExportRepresentation* exported = nullptr;
    ASSERT_TRUE(
        source->GetVantorExportRep(ZILKRepType(zilk_rep_type::kBRep), exported).IsSuccess());
    ZILKHandle<ZILKExportRepresentation> exporter(exported);
    brep_import::ImportEvents events;
    EXPECT_EQ(importer->Import(exported).Code(), zilk_result::kSuccess);

    auto* brep = static_cast<ZILKGenericBRepImporter*>(made);
    EXPECT_EQ(brep->GetNumberOfCreatedBodies(), 0);
    ExpectAlike(FactsOf(target), expected, c.scale);
    const std::vector<brep_import::Stage> started = events.Started();
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0].name, "Body");
    EXPECT_EQ(started[1].name, "CopyData");
    EXPECT_EQ(started[1].count, 2);
    EXPECT_DOUBLE_EQ(started[1].weight, 1.0);
    EXPECT_EQ(events.entities, (std::vector<std::string>{"CopyData 1", "CopyData 2", "Body 1"}));
    EXPECT_EQ(Tag(source)->GetNumberOfSolids(), 1) << "the source keeps its body";
    EXPECT_EQ(FactsOf(body).volume, expected[0].volume) << "the source body is not scaled";
  }
}

// Which bodies go over as copies: documents of one kind, and the bodies with lumps or shells of
// the systems whose bodies are kernel bodies already.
TEST_F(BRepImportCopy, TheCopyTestByKindsAndContents) {
  ZILKDocumentHandle document(new brep_import::ShapeDocument());
  brep_import::ShapeExporter exporter(
      document.Get(), {{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 3, 0, 0}});
  const struct {
    const char* target;
    const char* source;
    bool copied[4];  // solid, sheet, wire, faces only
  } cases[] = {
      {"XGeneric", "XGeneric", {true, true, true, true}},
      {"XStep", "XStep", {true, true, true, true}},
      {"XGeneric", "XUg", {true, true, false, false}},
      {"XGeneric", "XSolidworks", {true, true, false, false}},
      {"XGeneric", "XStep", {false, false, false, false}},
      {"XUg", "XSolidworks", {false, false, false, false}},
      {"XSolidworks", "XGeneric", {false, false, false, false}},
      {nullptr, "XUg", {false, false, false, false}},
      {"XGeneric", nullptr, {false, false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.target ? c.target : "null") + " <- " +
                 (c.source ? c.source : "null"));
    for (int i = 0; i < 4; ++i) {
      ZILKIdentifier body;
      ASSERT_TRUE(exporter.GetBodyAt(i, body).IsSuccess());
      EXPECT_EQ(ZILKGenericBRepImporter::CanCopyBody(&exporter, body, c.target, c.source),
                c.copied[i])
          << i;
    }
  }
  ZILKIdentifier body;
  ASSERT_TRUE(exporter.GetBodyAt(0, body).IsSuccess());
  EXPECT_FALSE(ZILKGenericBRepImporter::CanCopyBody(nullptr, body, "XGeneric", "XGeneric"));
}

}  // namespace
