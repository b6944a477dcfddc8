// The document base: what a connector's document overrides and what it inherits (roles, unit,
// file, header, options, the once-only pre-process, the factories' refusals).
#include "dravo/zilk_document.h"

#include <gtest/gtest.h>

#include "dravo/zilk_converter.h"
#include "dravo/zilk_export_representation.h"
#include "dravo/zilk_import_representation.h"
#include "zilkbase/zilk_file.h"

namespace {

// A document shaped like a connector's: it overrides the operations a connector overrides, with
// the same signatures, and counts what the base calls.
class ShapedDocument : public ZILKDocument {
 public:
  using ZILKDocument::DoLoad;  // the form with a file stays visible beside the override
  using ZILKDocument::ZILKDocument;
  ZILPResult GetType(ZILKString& type) override {
    type = "SHAPED";
    return zilk_result::kSuccess;
  }
  ZILPResult GetCADSystemKernelAndToolkitInfo(ZILKString& info) override {
    info = "Kernel 1.0";
    return zilk_result::kSuccess;
  }
  // Like the other overrides that just call the base, this one lets the compiler check the
  // signature through override while the tests still see the base's own answer.
  ZILPResult Finalize() override { return ZILKDocument::Finalize(); }
  ZILPResult GetNativeDocument(void*& data, const ZILKString& type) override {
    return ZILKDocument::GetNativeDocument(data, type);
  }
  ZILPResult SetNativeDocument(void* data, const ZILKString& type) override {
    return ZILKDocument::SetNativeDocument(data, type);
  }
  // Adds to the caller's list without clearing it. The base's preferred types are drawn from this
  // answer.
  ZILPResult GetSupportedExportRepTypes(ZILKRepTypes& types) override {
    return types.Add(ZILKRepType(zilk_rep_type::kBRep));
  }
  ZILPResult GetSupportedImportRepTypes(const ZILKRepTypes& requested,
                                        ZILKRepTypes& types) override {
    return ZILKDocument::GetSupportedImportRepTypes(requested, types);
  }
  ZILPResult GetVantorExportRep(const ZILKRepType& type,
                                ZILKExportRepresentation*& exporter) override {
    return ZILKDocument::GetVantorExportRep(type, exporter);
  }
  ZILPResult GetVantorImportRep(const ZILKRepType& type,
                                ZILKImportRepresentation*& importer) override {
    return ZILKDocument::GetVantorImportRep(type, importer);
  }
  // Counted separately from DoLoad, so the test can see that loading with a file reaches both
  // steps once.
  ZILPResult DoLoadHeader() override {
    ++headerLoads;
    return zilk_result::kSuccess;
  }
  // Hides the base's form that takes a file unless that form is brought in by the using
  // declaration above.
  ZILPResult DoLoad() override {
    ++loads;
    return zilk_result::kSuccess;
  }
  // Returns an unusual code so that a kept answer can be told from a plain success made up on the
  // second call.
  ZILPResult DoPreProcess() override {
    ++preProcesses;
    return 2;  // "nothing to work on" is still an answer, and it is kept
  }
  ZILPResult DoPostProcess() override { return ZILKDocument::DoPostProcess(); }
  ZILPResult DoSave() override { return ZILKDocument::DoSave(); }
  ZILPResult SetTranslationContext(ZILKConverter* converter) override {
    return ZILKDocument::SetTranslationContext(converter);
  }
  // The default is not a substitute for a missing unit: GetUnit on a new document still reports
  // that none is found.
  ZILPResult GetDefaultUnit(ZILKUnit& unit) override {
    unit = ZILKUnitMeter;
    return zilk_result::kSuccess;
  }
  ZILPResult UpdateFileHeader() override { return ZILKDocument::UpdateFileHeader(); }
  // Checks for null before the converter is used, then sets its option on the converter and not on
  // this document.
  ZILPResult SetConverterDefaults(ZILKConverter* converter) override {
    if (converter == nullptr) return zilk_result::kFailure;
    return converter->SetOption("ReadProcessor", ZILKValue("SHAPED"));
  }
  ZILPResult GetRequiredOptions(ZILKOptions& options) override {
    return options.AddOption("WriteTolInMm", 1e-5);
  }
  // Public so that the tests can read them directly.
  int headerLoads = 0, loads = 0, preProcesses = 0;
};

TEST(DocumentTest, RolesAndTheBaseAnswers) {
  // The two flags are the source and target roles; the default constructor leaves both off, giving
  // a document with neither.
  ShapedDocument source(true, false), target(false, true), temporary;
  EXPECT_TRUE(source.IsSourceDocument());
  EXPECT_FALSE(source.IsTargetDocument());
  EXPECT_TRUE(target.IsTargetDocument());
  EXPECT_FALSE(temporary.IsSourceDocument() || temporary.IsTargetDocument());
  EXPECT_FALSE(source.GetNativeDocumentCaptive());
  source.SetNativeDocumentCaptive(true);
  EXPECT_TRUE(source.GetNativeDocumentCaptive());

  // A non-null start value shows that a refused request clears the pointer. It is compared but
  // never dereferenced.
  ZILKExportRepresentation* exporter = reinterpret_cast<ZILKExportRepresentation*>(0x1);
  EXPECT_EQ(source.GetVantorExportRep(ZILKRepType("BRep"), exporter).Code(),
            zilk_result::kUnsupportedRepType);
  EXPECT_EQ(exporter, nullptr);
  // Any valid address will do as a start value; the refusal must replace it with null.
  void* data = &source;
  EXPECT_EQ(source.GetNativeDocument(data, "ZILKEntities").Code(),
            zilk_result::kUnsupportedRepType);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(source.DoSave().Code(), zilk_result::kNotImplemented);  // saving is each kind's own
  ZILKRepTypes preferred;
  ASSERT_TRUE(source.GetPreferredExportRepTypes(preferred).IsSuccess());
  EXPECT_TRUE(preferred.Contains(ZILKRepType("BRep")));  // the supported ones by default
}

TEST(DocumentTest, PreProcessRunsOnceAndKeepsItsAnswer) {
  ShapedDocument document(true, false);
  // The first call runs DoPreProcess and the second must repeat the stored code without running
  // it, which is why the counter stays at 1 after two calls.
  EXPECT_EQ(document.PreProcess().Code(), 2u);
  EXPECT_EQ(document.PreProcess().Code(), 2u);
  EXPECT_EQ(document.preProcesses, 1);
}

TEST(DocumentTest, UnitIsUnsetUntilGiven) {
  ShapedDocument document(false, true);
  // Starts at a real unit to show that a failed query overwrites it with the unset value.
  ZILKUnit unit = ZILKUnitInch;
  EXPECT_EQ(document.GetUnit(unit).Code(), zilk_result::kNotFound);
  EXPECT_EQ(unit, ZILKUnitUnset);
  EXPECT_TRUE(document.SetUnit(ZILKUnitMillimeter).IsSuccess());
  EXPECT_TRUE(document.GetUnit(unit).IsSuccess());
  EXPECT_EQ(unit, ZILKUnitMillimeter);
  // One code above the range and one below it, so both ends of the check are covered.
  EXPECT_EQ(document.SetUnit(static_cast<ZILKUnit>(99)).Code(), zilk_result::kInvalidValue);
  EXPECT_EQ(document.SetUnit(static_cast<ZILKUnit>(-1)).Code(), zilk_result::kInvalidValue);
  EXPECT_TRUE(document.GetUnit(unit).IsSuccess());
  EXPECT_EQ(unit, ZILKUnitMillimeter);  // a refused code changes nothing
}

TEST(DocumentTest, LoadingWithAFileReadsHeaderThenContent) {
  ShapedDocument document(true, false);
  // An empty handle must be refused before either loading step runs, as the counters on the next
  // line confirm.
  EXPECT_EQ(document.DoLoad(ZILKFileHandle()).Code(), zilk_result::kNullArgument);
  EXPECT_EQ(document.headerLoads + document.loads, 0);
  // The test creates no such file; the two overrides merely count their calls. The path is there
  // to be read back from the handle the document keeps.
  const ZILKFileHandle file(new ZILKFile(ZILKFilePath(ZILKString("/tmp/part.x_t"))));
  EXPECT_TRUE(document.DoLoad(file).IsSuccess());
  EXPECT_EQ(document.headerLoads, 1);
  EXPECT_EQ(document.loads, 1);
  ZILKFilePath path;
  ASSERT_TRUE(document.GetFileHandle()->GetFilePath(path).IsSuccess());
  EXPECT_EQ(path.GetPath(), ZILKString("/tmp/part.x_t"));
}

TEST(DocumentTest, HeaderAndOptionsAreMadeOnRequestAndCopied) {
  ShapedDocument document(true, false);
  ZILKFileHeader* header = nullptr;
  ZILKOptions* options = nullptr;
  // Asking does not create anything: until the Initialize calls are made, both getters report that
  // nothing is found.
  EXPECT_EQ(document.GetFileHeader(header).Code(), zilk_result::kNotFound);
  EXPECT_EQ(document.GetOptions(options).Code(), zilk_result::kNotFound);
  ASSERT_TRUE(document.InitializeFileHeader().IsSuccess());
  ASSERT_TRUE(document.InitializeOptions().IsSuccess());
  ASSERT_TRUE(document.GetFileHeader(header).IsSuccess());
  ASSERT_TRUE(document.GetOptions(options).IsSuccess());
  // The getters hand out the document's own objects, so what is written through these pointers
  // becomes part of the document and must reach the copy made below.
  ASSERT_TRUE(header->SetText(ZILKFileHeader::VERSION, "7 1 20").IsSuccess());
  ASSERT_TRUE(options->AddOption("TranslateHiddenEntities", true).IsSuccess());

  // A copy owns its own header and options with the same entries.
  ShapedDocument copy(document);
  ZILKFileHeader* copied = nullptr;
  ZILKOption* option = nullptr;
  ASSERT_TRUE(copy.GetFileHeader(copied).IsSuccess());
  // Equal contents alone would also hold for a shared header; different addresses show that the
  // copy has one of its own.
  EXPECT_NE(copied, header);
  ZILKString version;
  ASSERT_TRUE(copied->GetText(ZILKFileHeader::VERSION, version).IsSuccess());
  EXPECT_EQ(version, ZILKString("7 1 20"));
  EXPECT_TRUE(copy.GetOption("TranslateHiddenEntities", option).IsSuccess());
  EXPECT_TRUE(copy.IsSourceDocument());
}

TEST(DocumentTest, HandlesKeepDocumentsAliveAndDeleteThem) {
  // Static because a local class cannot use the enclosing function's automatic variables.
  static int alive = 0;
  class Counted : public ShapedDocument {
   public:
    Counted() { ++alive; }
    // The handle knows the object as a ZILKDocument, so the count drops only if deletion goes
    // through a virtual destructor.
    ~Counted() override { --alive; }
  };
  {
    ZILKDocumentHandle first(new Counted());
    {
      // Copying a handle adds a reference to the same document and makes no second document, so
      // the count is 2 while alive stays at 1.
      ZILKDocumentHandle second = first;
      EXPECT_EQ(first->GetReferenceCount(), 2);
    }
    // The inner handle is gone and the outer one still holds the document; only when that ends too
    // does the count fall to 0.
    EXPECT_EQ(alive, 1);
  }
  EXPECT_EQ(alive, 0);
}

}  // namespace
