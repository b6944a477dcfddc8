// A whole translation through the framework: the box source document into a target document
// whose B-rep importer reads the box the way a connector's importer does, with options, document
// factories, public documents and the import routes.
#include "dravo/zilk_translation.h"

#include <gtest/gtest.h>

#include <vector>

#include "box_source_exporter.h"
#include "dravo/gk_importmachine.h"
#include "dravo/zilk_brep_importer.h"
#include "dravo/zilk_converter.h"
#include "dravo/zilk_document_factory.h"
#include "dravo/zilk_document_utils.h"
#include "dravo/zilp_converter.h"
#include "gk/gk_optiondoc.h"
#include "zilkbase/zilk_option_name.h"
#include "zilktest/brep_target_document.h"
#include "zilktest/brep_walk.h"

namespace {

// What the target's importer saw.
struct Record {
  int imports = 0;
  int postProcesses = 0;
  brep_walk::Walk walk;
  bool bodyRed = false;
  // What the importer read from its own "SewBody" option during DoImport, after the user options
  // had been processed.
  bool sewOption = false;
  ZILPResult exporterPreProcessed = zilk_result::kNotImplemented;
};

// Writes what it sees into a Record it does not own. The tests read that Record once the run is
// over, so it must outlive the importer.
class RecordingImporter : public ZILKDefaultBRepImporter {
 public:
  RecordingImporter(ZILKDocument* document, Record* record)
      : ZILKDefaultBRepImporter(document), record_(record) {}
  // The user option "SewSheetBodies" becomes the internal option "SewBody".
  ZILPResult ProcessUserOptions() override {
    ZILKOption* option = nullptr;
    ZILKValue value;
    // The option may be missing or hold no value; then "SewBody" is not set at all. Neither case
    // is an error, so the method still answers success and the import goes on.
    if (GetUserOption("SewSheetBodies", option).IsSuccess() && option &&
        option->GetValue(value).IsSuccess()) {
      (void)SetOption("SewBody", value);
    }
    return zilk_result::kSuccess;
  }
  ZILPResult DoImport(ZILKBRepExporter* exporter) override {
    ++record_->imports;
    // Reads the whole body structure through the exporter. The result of the walk is also what
    // DoImport returns, so a broken walk fails the translation.
    record_->walk = brep_walk::WalkExporter(*exporter);
    ZILKAttributeExporter* attributes = nullptr;
    ZILKIdentifier body;
    double rgba[4] = {};
    // The && chain stops at the first failure, so the attribute exporter and the body are used
    // only once they have been obtained. Red is judged by the first component alone, which must be
    // exactly 1.0.
    record_->bodyRed = exporter->GetAttributeExporter(attributes).IsSuccess() &&
                       exporter->GetBodyAt(0, body).IsSuccess() &&
                       attributes->GetColor(body, rgba).IsSuccess() && rgba[0] == 1.0;
    ZILKOption* sew = nullptr;
    bool value = false;
    // True needs all three: the option exists, its value reads as a bool, and that bool is true. A
    // missing option and a false one both give false.
    record_->sewOption =
        GetOption("SewBody", sew).IsSuccess() && sew->GetValue(value).IsSuccess() && value;
    return record_->walk.result;
  }
  ZILPResult DoPostProcess() override {
    ++record_->postProcesses;
    return zilk_result::kSuccess;
  }

 private:
  Record* record_;
};

// Where importers made by RecordingDocument write. The document factory has a fixed signature with
// no room for a Record, so it is passed through this global, which must be set before an import
// starts.
Record* gRecord = nullptr;

class RecordingDocument : public zilktest::BRepTargetDocument {
 public:
  RecordingDocument(bool source, bool target) : BRepTargetDocument("RECORD", source, target) {}
  // The translation leaves the document as it found it.
  ZILPResult SetConverterDefaults(ZILKConverter* converter) override {
    // Uses the user-facing name, the one ProcessUserOptions looks up, so this default takes the
    // same path to "SewBody" as a value given by the user.
    return converter->SetOption("SewSheetBodies", ZILKValue(false));
  }

 protected:
  ZILKImportRepresentation* MakeBRepImporter() override {
    // Reads gRecord when the importer is made, not when the document is. The importer keeps the
    // pointer, so changing gRecord later does not redirect it.
    return new RecordingImporter(this, gRecord);
  }
};

// Registered under "RECORD". The new document goes to the caller, and the two flags say whether it
// acts as source, target or both.
ZILPResult CreateRecording(bool source, bool target, ZILKDocument*& document) {
  document = new RecordingDocument(source, target);
  return zilk_result::kSuccess;
}

class TranslationTest : public ::testing::Test {
 protected:
  // Runs once for the suite because the document factory, the type names and the option registry
  // are shared by the whole process. Mapping "RECORD" to "XRecord" is what connects the importer's
  // "SewBody" to the key "/XRecord/SewBody".
  static void SetUpTestSuite() {
    ASSERT_TRUE(ZILKDocumentFactory::GetInstance().Register("RECORD", CreateRecording).IsSuccess());
    ASSERT_TRUE(ZILKDocumentUtils::RegisterXType("RECORD", "XRecord").IsSuccess());
    sewBody_ = Gk_OptionDoc::addOption(L"/XRecord/SewBody", false);
  }
  void SetUp() override {
    gRecord = &record;
    ASSERT_NE(sewBody_, nullptr);
    // The registered option outlives each test and translations write to it. Without the reset, a
    // true left by one test would show up in the next.
    sewBody_->ResetToDefault();
  }
  // The fixture's record dies with the test, so the global must not go on pointing to it.
  void TearDown() override { gRecord = nullptr; }

  Record record;
  static Gk_Option* sewBody_;
};
Gk_Option* TranslationTest::sewBody_ = nullptr;

TEST_F(TranslationTest, BoxReachesTheTargetImporterWhole) {
  ZILKDocumentHandle source(new box_source::BoxSourceDocument(2, 3, 4));
  ZILKDocumentHandle target(new RecordingDocument(false, true));
  ZILKConverter converter;
  ASSERT_TRUE(ZILKTranslation::Run(&converter, source, target).IsSuccess());
  EXPECT_EQ(record.imports, 1);
  EXPECT_EQ(record.postProcesses, 1);
  EXPECT_TRUE(record.walk.result.IsSuccess());
  // The walk lists shared entities once. Six faces with four coedges each make 24 coedges, but two
  // of them meet on every edge, which leaves 12 edges; the corners likewise come down to 8.
  EXPECT_EQ(record.walk.faces.size(), 6u);
  EXPECT_EQ(record.walk.edges.size(), 12u);
  EXPECT_EQ(record.walk.vertices.size(), 8u);
  EXPECT_TRUE(record.bodyRed);
  // The documents do not keep a context that may die after the run.
  EXPECT_EQ(source->GetTranslationContext(), nullptr);
  EXPECT_EQ(target->GetTranslationContext(), nullptr);
}

TEST_F(TranslationTest, UserOptionsOverrideDefaultsAndReachTheRegistry) {
  struct Case {
    bool give;
    bool value;
    bool expected;
  };
  // Without a user value the target document's converter default (false) is what the importer
  // reads; a user value wins; either way it lands in "/XRecord/SewBody".
  for (const Case& c : {Case{false, false, false}, Case{true, true, true}}) {
    // A new record for each case, so the second cannot pass on what the first one wrote. The
    // importer picks it up through gRecord, not through the fixture's member.
    Record fresh;
    gRecord = &fresh;
    // The first case expects false and the second true, and both write the same registered option,
    // so each starts from its default.
    sewBody_->ResetToDefault();
    ZILKDocumentHandle source(new box_source::BoxSourceDocument());
    ZILKDocumentHandle target(new RecordingDocument(false, true));
    ZILKConverter converter;
    if (c.give) {
      ASSERT_TRUE(converter.AddUserOption("SewSheetBodies", c.value).IsSuccess());
    }
    ASSERT_TRUE(ZILKTranslation::Run(&converter, source, target).IsSuccess());
    EXPECT_EQ(fresh.sewOption, c.expected);
    // Starts as the opposite of what is expected. With expected true it begins false, so a
    // GetValue that succeeded without writing would fail the comparison below.
    bool registered = !c.expected;
    ASSERT_TRUE(sewBody_->GetValue(registered).IsSuccess());
    EXPECT_EQ(registered, c.expected);
  }
}

TEST_F(TranslationTest, NothingMovesWhenTheTargetImportsNothingOffered) {
  // Asking for "Assembly" only: the box does not export it, so no importer is made.
  ZILKDocumentHandle source(new box_source::BoxSourceDocument());
  ZILKDocumentHandle target(new RecordingDocument(false, true));
  ZILKConverter converter;
  ZILKRepTypes types;
  ASSERT_TRUE(types.Add(ZILKRepType(zilk_rep_type::kAssembly)).IsSuccess());
  ASSERT_TRUE(converter.SetRepresentations(types).IsSuccess());
  // Nothing in common between source and target is not an error: the run succeeds and DoImport is
  // never called.
  EXPECT_TRUE(ZILKTranslation::Run(&converter, source, target).IsSuccess());
  EXPECT_EQ(record.imports, 0);
  EXPECT_EQ(ZILKTranslation::Run(nullptr, source, target).Code(), zilk_result::kNullArgument);
}

TEST_F(TranslationTest, PublicDocumentsGetTheirDocumentsFromTheFactory) {
  ZILPConverter converter;  // its own context
  ZILPDocument source(ZILKDocumentHandle(new box_source::BoxSourceDocument()));
  ZILPDocument target;
  // Holds only the kind of document wanted, not a document. Convert has the factory registered for
  // "RECORD" make it, so the importer again writes to the fixture's record through gRecord.
  target.SetData(new ZILPDocumentImpl("RECORD", nullptr, "ZILKEntities"));
  ZILPOptions options;
  // The option travels from the public list into the converter, then through ProcessUserOptions to
  // "SewBody", where record.sewOption shows that it arrived.
  ASSERT_TRUE(options.Add("SewSheetBodies", true).IsSuccess());
  ASSERT_TRUE(converter.AppendOptions(options).IsSuccess());
  ASSERT_TRUE(converter.Convert(source, target).IsSuccess());
  EXPECT_EQ(record.imports, 1);
  EXPECT_TRUE(record.sewOption);
  ZILKDocumentHandle made;
  // Detaching passes the document made by Convert to the caller's handle. The public document no
  // longer has it, so a second call answers kNotFound.
  ASSERT_TRUE(target.DetachDocument(made).IsSuccess());
  ZILKString type;
  ASSERT_TRUE(made->GetType(type).IsSuccess());
  EXPECT_EQ(type, ZILKString("RECORD"));
  // The factory was asked for a document in the target role; the source flag alone would not do
  // here.
  EXPECT_TRUE(made->IsTargetDocument());
  EXPECT_EQ(target.DetachDocument(made).Code(), zilk_result::kNotFound);  // handed out once

  // A kind nobody registered cannot be made.
  ZILPDocument unknown;
  unknown.SetData(new ZILPDocumentImpl("NOSUCHKIND", nullptr, ""));
  // The two failures are kept apart: a kind is named but has no factory (kNotFound), or the public
  // document holds no data to make anything from (kInvalidValue).
  EXPECT_EQ(converter.Convert(source, unknown).Code(), zilk_result::kNotFound);
  ZILPDocument empty;
  EXPECT_EQ(converter.Convert(source, empty).Code(), zilk_result::kInvalidValue);
}

TEST_F(TranslationTest, ImportersRefuseExportersOfAnotherKind) {
  // Calls Import directly, without a translation. The target is declared before the importer and
  // the exporter that point to it, so it is destroyed after them.
  RecordingDocument target(false, true);
  RecordingImporter importer(&target, &record);
  EXPECT_EQ(importer.Import(nullptr).Code(), zilk_result::kNullArgument);
  // Offers a mesh, while the importer reads B-reps. The mismatch is found from GetType() before
  // DoImport runs, which is why no import is counted.
  class OtherExporter : public ZILKExportRepresentation {
   public:
    using ZILKExportRepresentation::ZILKExportRepresentation;
    const ZILKRepType& GetType() const override {
      static const ZILKRepType type(zilk_rep_type::kMesh);
      return type;
    }
  } other(&target);
  EXPECT_EQ(importer.Import(&other).Code(), zilk_result::kUnsupportedRepType);
  EXPECT_EQ(record.imports, 0);
}

TEST(CoedgeVerticesTest, FollowTheCoedgeOrientation) {
  box_source::BoxSourceDocument document;
  box_source::BoxSourceExporter exporter(&document, 1, 1, 1);
  // Around every loop, each coedge ends where the next one starts.
  for (int face = 0; face < box_source::kFaces; ++face) {
    for (int k = 0; k < 4; ++k) {
      // Coedges are numbered four to a face, so coedge k of a face is 4 * face + k. The % 4 closes
      // the loop: on face 2, coedge 11 (k = 3) is followed by coedge 8 and not by 12, which
      // belongs to face 3.
      const ZILKIdentifier c(box_source::Entity(box_source::kCoedge + 4 * face + k), "", nullptr,
                             "");
      const ZILKIdentifier next(box_source::Entity(box_source::kCoedge + 4 * face + (k + 1) % 4),
                                "", nullptr, "");
      ZILKIdentifier end, start;
      ASSERT_TRUE(ZILKDefaultBRepImporter::GetCoedgeEndVertex(&exporter, c, end).IsSuccess());
      ASSERT_TRUE(
          ZILKDefaultBRepImporter::GetCoedgeStartVertex(&exporter, next, start).IsSuccess());
      EXPECT_EQ(end, start) << "face " << face << " coedge " << k;
      // Turns the vertex entity back into its index among the 8 corners. The vertex shared by
      // coedges k and k + 1 is entry (k + 1) % 4 of the face's vertex table; for k = 3 that is
      // entry 0, where the loop began.
      EXPECT_EQ(box_source::IndexOf(start, box_source::kVertex, 8),
                box_source::kFaceVertices[face][(k + 1) % 4]);
    }
  }
  ZILKIdentifier v;
  EXPECT_EQ(ZILKDefaultBRepImporter::GetCoedgeStartVertex(nullptr, ZILKIdentifier(), v).Code(),
            zilk_result::kNullArgument);
}

TEST(ImportMachineTest, RoutesFollowTheirOptions) {
  // Options are shared by the whole process, so this test uses a system name of its own, "XRoute".
  // A route's key may be general, or narrowed to one source by a "/XOrvo" or "|XStep" ending.
  ASSERT_NE(Gk_OptionDoc::addOption(L"/XRoute/Import/Mode/Solid/Tplgy", true), nullptr);
  ASSERT_NE(Gk_OptionDoc::addOption(L"/XRoute/Import/Mode/Solid/Wire", true), nullptr);
  ASSERT_NE(Gk_OptionDoc::addOption(L"/XRoute/Import/Mode/Solid/Wire/XOrvo", false), nullptr);
  ASSERT_NE(Gk_OptionDoc::addOption(L"/XRoute/Import/Mode/Solid/Trim|XStep", true), nullptr);
  ASSERT_NE(Gk_OptionDoc::addOption(L"/XRoute/Import/Mode/Point", 1), nullptr);  // not a flag
  struct Case {
    // The route queries share one signature, so a row can name the function to call. The arguments
    // are the target first, then the source.
    bool (*query)(const char*, const char*);
    const char* target;
    const char* source;
    bool open;
  };
  // A route is closed unless an option opens it. "Trim" is registered only for "XStep", so "XUg"
  // finds nothing and gets false. "Point" holds the number 1, which does not count as true. Null
  // names also answer false.
  const Case cases[] = {
      {Gk_ImportMachine::filterForTplgy, "XRoute", "XUg", true},
      {Gk_ImportMachine::filterForTplgy, "XOther", "XUg", false},  // nothing registered
      {Gk_ImportMachine::filterForTplgy, nullptr, "XUg", false},
      {Gk_ImportMachine::filterForWire, "XRoute", "XUg", true},
      {Gk_ImportMachine::filterForWire, "XRoute", "XOrvo", false},  // per-source form wins
      {Gk_ImportMachine::filterForTrim, "XRoute", "XStep", true},
      {Gk_ImportMachine::filterForTrim, "XRoute", "XUg", false},
      {Gk_ImportMachine::filterForPoint, "XRoute", "XUg", false},
      {Gk_ImportMachine::adapterForTplgyToTrim, "XRoute", nullptr, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.query(c.target, c.source), c.open)
        << (c.target ? c.target : "(null)") << " <- " << (c.source ? c.source : "(null)");
  }
}

TEST(ImportMachineTest, TheSharedPerSourceOptionNameIsTheOneTheMachineReads) {
  // The option name constant of the per-source wire route, registered as such, decides the route
  // for that source and no other.
  ASSERT_NE(Gk_OptionDoc::addOption(L"/XGeneric/Import/Mode/Solid/Wire", true), nullptr);
  // Registers the general route as open and the one for "XOrvo" as closed. If the constant were
  // spelled differently from the key the machine builds, "XOrvo" would fall back to the general
  // option and the first check would fail.
  ASSERT_NE(Gk_OptionDoc::addOption(ZILKOptionName::XGeneric_Import_Mode_Solid_Wire_XOrvo, false),
            nullptr);
  EXPECT_FALSE(Gk_ImportMachine::filterForWire("XGeneric", "XOrvo"));
  EXPECT_TRUE(Gk_ImportMachine::filterForWire("XGeneric", "XStep"));
}

TEST(ImportMachineTest, EntityCallbacksReachTheirObserver) {
  std::vector<std::pair<const void*, uintptr_t>> faces, others;
  // Observers are set per kind, and the one under a null kind gets what has no observer of its
  // own. "Face" has one, so its call must not reach the second lambda, which accepts "TrimBody"
  // only.
  Gk_ImportMachine::setEntityObserver(
      "Face", [&](const std::string&, const void* s, uintptr_t t) { faces.emplace_back(s, t); });
  Gk_ImportMachine::setEntityObserver(nullptr,
                                      [&](const std::string& kind, const void* s, uintptr_t t) {
                                        EXPECT_EQ(kind, "TrimBody");
                                        others.emplace_back(s, t);
                                      });
  int source = 0;
  Gk_ImportMachine::fetchCallbackForEntity("Face", "XGeneric", "XUg", false)
      .setEntityCallback(&source, 42);
  Gk_ImportMachine::fetchCallbackForEntity("TrimBody", "XGeneric", "XUg", false)
      .setEntityCallback(&source, 7);
  // Both lambdas hold references to local vectors, and the observers are kept by the machine
  // beyond this test. They must be removed before the vectors go out of scope.
  Gk_ImportMachine::setEntityObserver("Face", nullptr);
  Gk_ImportMachine::setEntityObserver(nullptr, nullptr);
  // With no observer left the callback comes back empty. Calling it does nothing, so the caller
  // need not test it first; faces still has one entry afterwards.
  const Gk_EntityCallback none = Gk_ImportMachine::fetchCallbackForEntity("Face", "", "", false);
  EXPECT_TRUE(none.isEmpty());
  none.setEntityCallback(&source, 1);  // ignored
  ASSERT_EQ(faces.size(), 1u);
  EXPECT_EQ(faces[0].first, &source);
  EXPECT_EQ(faces[0].second, 42u);
  ASSERT_EQ(others.size(), 1u);
  EXPECT_EQ(others[0].second, 7u);
}

TEST(DocumentUtilsTest, SystemNames) {
  struct Case {
    const char* type;
    const char* xType;
  };
  const Case cases[] = {{"GENERIC", "XGeneric"},
                        {"UG", "XUg"},
                        {"SOLIDWORKS", "XSolidworks"},
                        {"STEP", "XStep"},
                        {"NOSUCH", nullptr}};
  for (const Case& c : cases) {
    const char* x = ZILKDocumentUtils::GetXType(ZILKString(c.type));
    // A null name in the table means that the type is unknown. It gets its own branch because
    // EXPECT_STREQ is meant for strings that exist.
    if (c.xType == nullptr) {
      EXPECT_EQ(x, nullptr) << c.type;
    } else {
      ASSERT_NE(x, nullptr) << c.type;
      EXPECT_STREQ(x, c.xType);
    }
  }
  // GetXType has overloads for a name and for a document; the cast picks the document one, which
  // answers null for a null document.
  EXPECT_EQ(ZILKDocumentUtils::GetXType(static_cast<ZILKDocument*>(nullptr)), nullptr);
  // A type keeps its first X name: another name is refused, while the same name again succeeds.
  // That lets several tests register "RECORD" as "XRecord" in any order.
  EXPECT_EQ(ZILKDocumentUtils::RegisterXType("GENERIC", "XOther").Code(),
            zilk_result::kInvalidValue);
  EXPECT_TRUE(ZILKDocumentUtils::RegisterXType("GENERIC", "XGeneric").IsSuccess());
}

}  // namespace

namespace {

// Links are kept per source entity and build up over calls. Two declarations for the same face
// give both results, in the order they were declared.
TEST(ImporterLinksTest, WhatBecameOfASourceEntity) {
  RecordingDocument target(false, true);
  Record record;
  RecordingImporter importer(&target, &record);
  int face = 0, other = 0, made1 = 0, made2 = 0;
  ZILKIdentifiers targets;
  targets.Add(ZILKIdentifier(&made1, "ZILKBRepTypeFace", nullptr, "Ps_FaceTag"));
  targets.Add(ZILKIdentifier());  // names nothing: skipped
  ASSERT_TRUE(importer.DeclareLinks(ZILKIdentifier(&face, "", nullptr, ""), targets).IsSuccess());
  // Emptying the list for reuse does not touch links already declared: made1 is still found below.
  targets.Clear();
  targets.Add(ZILKIdentifier(&made2, "ZILKBRepTypeFace", nullptr, "Ps_FaceTag"));
  ASSERT_TRUE(importer.DeclareLinks(ZILKIdentifier(&face, "", nullptr, ""), targets).IsSuccess());
  // An invalid target is skipped, but an invalid source refuses the whole call, since there is
  // nothing to file the links under.
  EXPECT_EQ(importer.DeclareLinks(ZILKIdentifier(), targets).Code(), zilk_result::kInvalidValue);

  ZILKIdentifiers found;
  ASSERT_TRUE(
      importer.GetEntitiesCreatedFrom(ZILKIdentifier(&face, "", nullptr, ""), found).IsSuccess());
  // Three targets were passed in over the two calls, but the invalid one was dropped, leaving
  // made1 and made2.
  ASSERT_EQ(found.Count(), 2);
  EXPECT_EQ(found.At(0).GetEntity(), &made1);
  EXPECT_EQ(found.At(1).GetEntity(), &made2);
  // An entity that was never declared is told apart by kNotFound rather than by success with an
  // empty list.
  EXPECT_EQ(importer.GetEntitiesCreatedFrom(ZILKIdentifier(&other, "", nullptr, ""), found).Code(),
            zilk_result::kNotFound);
}

TEST(ImporterSummaryTest, ItemsInOrder) {
  RecordingDocument target(false, true);
  Record record;
  RecordingImporter importer(&target, &record);
  ZILKDefaultImporterSummary* summary = nullptr;
  // An importer starts without a summary; it has to be created by InitializeZILKImporterSummary
  // first.
  EXPECT_EQ(importer.GetSummary(summary).Code(), zilk_result::kNotFound);
  ASSERT_TRUE(importer.InitializeZILKImporterSummary().IsSuccess());
  ASSERT_TRUE(importer.GetSummary(summary).IsSuccess());
  for (const wchar_t* text : {L"Mixed Bodies", L"Solid Bodies", L"Sheet Bodies"}) {
    ASSERT_TRUE(summary->AddItem(text, 2).IsSuccess());
  }
  // The cast gives the null a type, so the call is sure to mean the wide-string AddItem. The
  // refused item is not added: the count at the end is still 3.
  EXPECT_EQ(summary->AddItem(static_cast<const wchar_t*>(nullptr), 1).Code(),
            zilk_result::kNullArgument);
  ZILKString text;
  int count = 0;
  // Items are numbered from zero in the order they were added, so 1 is the second, "Solid Bodies".
  // With three items, index 3 is already past the end and fails.
  ASSERT_TRUE(summary->GetItem(1, text, count).IsSuccess());
  EXPECT_EQ(text, ZILKString(L"Solid Bodies"));
  EXPECT_EQ(summary->GetItem(3, text, count).Code(), zilk_result::kFailure);
  ZILKDefaultImporterSummary* again = nullptr;
  ASSERT_TRUE(importer.InitializeZILKImporterSummary().IsSuccess());  // keeps the first summary
  ASSERT_TRUE(importer.GetSummary(again).IsSuccess());
  // The same object, still with its three items: initializing again neither replaces nor empties
  // the summary, so pointers obtained earlier stay good.
  EXPECT_EQ(again, summary);
  EXPECT_EQ(again->GetNumberOfItems(), 3);
}

}  // namespace

namespace {

TEST(RepresentationOptionsTest, SetOptionReachesTheRegisteredOptionOfTheSystem) {
  // This test does not use the TranslationTest fixture, so it makes the mapping itself. Repeating
  // it with the same name succeeds, whichever test runs first.
  ASSERT_TRUE(ZILKDocumentUtils::RegisterXType("RECORD", "XRecord").IsSuccess());
  Gk_Option* flag = Gk_OptionDoc::addOption(L"/XRecord/OptFlag", false);
  Gk_Option* real = Gk_OptionDoc::addOption(L"/XRecord/OptReal", 1.0);
  Gk_Option* full = Gk_OptionDoc::addOption(L"/Elsewhere/Full", false);
  ASSERT_TRUE(flag && real && full);
  RecordingDocument target(false, true);
  Record record;
  RecordingImporter importer(&target, &record);
  struct Case {
    const char* name;
    ZILKValue value;
    uint32_t result;
  };
  // A short name is looked up under the system, so "OptFlag" becomes "/XRecord/OptFlag", while a
  // name starting with a slash is used as a full key. Whole numbers convert to a flag or a real; a
  // flag or text does not convert to a real.
  const Case cases[] = {
      {"OptFlag", ZILKValue(1), zilk_result::kSuccess},          // a whole number as a flag
      {"OptReal", ZILKValue(1000), zilk_result::kSuccess},       // a whole number as a real
      {"OptReal", ZILKValue(true), zilk_result::kInvalidValue},  // a flag is not a real
      {"OptReal", ZILKValue("text"), zilk_result::kInvalidValue},
      {"/Elsewhere/Full", ZILKValue(true), zilk_result::kSuccess},  // a full key
      {"NotRegistered", ZILKValue(3), zilk_result::kSuccess},       // kept by the importer only
  };
  for (const Case& c : cases) {
    EXPECT_EQ(importer.SetOption(c.name, c.value).Code(), c.result) << c.name;
  }
  bool on = false;
  double value = 0;
  ASSERT_TRUE(flag->GetValue(on).IsSuccess());
  EXPECT_TRUE(on);
  ASSERT_TRUE(real->GetValue(value).IsSuccess());
  // The two refused values came after the 1000, so finding 1000.0 here also shows that a failed
  // SetOption leaves the registered value alone.
  EXPECT_EQ(value, 1000.0);
  ASSERT_TRUE(full->GetValue(on).IsSuccess());
  EXPECT_TRUE(on);
  ZILKOption* kept = nullptr;
  // A name with no registered option is not an error; the importer keeps the value, and its own
  // code can read it back.
  EXPECT_TRUE(importer.GetOption("NotRegistered", kept).IsSuccess());
  EXPECT_EQ(importer.SetOption("", ZILKValue(1)).Code(), zilk_result::kNullArgument);
}

}  // namespace
