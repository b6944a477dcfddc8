// What a whole translation answers when its steps answer partial success or nothing to import:
// the target is saved all the same, and no such answer hides a step that failed. With several
// representations, one that had nothing to import does not turn the others' work into nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "box_source_exporter.h"
#include "dravo/zilk_brep_importer.h"
#include "dravo/zilk_converter.h"
#include "dravo/zilk_export_representation.h"
#include "dravo/zilk_import_representation.h"
#include "dravo/zilk_translation.h"
#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_file.h"
#include "zilkbase/zilk_task_event.h"
#include "zilktest/brep_target_document.h"

namespace {

// The answers of the target's steps.
struct Script {
  ZILPResult import;
  ZILPResult postProcess;
  ZILPResult save;
};

class ScriptedImporter : public ZILKDefaultBRepImporter {
 public:
  ScriptedImporter(ZILKDocument* document, ZILPResult answer)
      : ZILKDefaultBRepImporter(document), answer_(answer) {}
  ZILPResult DoImport(ZILKBRepExporter*) override { return answer_; }

 private:
  ZILPResult answer_;
};

// A target that imports B-reps with the scripted answer and writes its file on a save that
// succeeds (a failing save writes nothing).
class ScriptedTarget : public zilktest::BRepTargetDocument {
 public:
  explicit ScriptedTarget(const Script& script)
      : BRepTargetDocument("SCRIPTED", false, true), script_(script) {}
  ZILPResult DoPostProcess() override { return script_.postProcess; }
  ZILPResult DoSave() override {
    if (script_.save.IsFailure()) return script_.save;
    ZILKFilePath path;
    if (GetFileHandle()->GetFilePath(path).IsFailure()) return zilk_result::kFileError;
    std::ofstream(path.GetPath().ToUTF8()) << "saved\n";
    return zilk_result::kSuccess;
  }

 protected:
  ZILKImportRepresentation* MakeBRepImporter() override {
    return new ScriptedImporter(this, script_.import);
  }

 private:
  Script script_;
};

TEST(TranslationResultsTest, QualifiedAnswersNeverHideAFailedStep) {
  using namespace zilk_result;
  struct Case {
    const char* what;
    Script script;
    uint32_t run;
    bool saved;
  };
  const Case cases[] = {
      {"partial import, then a failed save",
       {kPartialSuccess, kSuccess, kFileError},
       kFileError,
       false},
      {"partial import alone", {kPartialSuccess, kSuccess, kSuccess}, kPartialSuccess, true},
      {"nothing to import, then success",
       {kNothingToImport, kSuccess, kSuccess},
       kNothingToImport,
       true},
      {"partial import, then a partial post-process",
       {kPartialSuccess, kPartialSuccess, kSuccess},
       kPartialSuccess,
       true},
      {"failed import, then a partial post-process",
       {kFailure, kPartialSuccess, kSuccess},
       kFailure,
       true},
      {"nothing to import, then a failed post-process",
       {kNothingToImport, kInvalidValue, kSuccess},
       kInvalidValue,
       true},
      {"nothing to import, then a partial post-process",
       {kNothingToImport, kPartialSuccess, kSuccess},
       kPartialSuccess,
       true},
      {"every step succeeds", {kSuccess, kSuccess, kSuccess}, kSuccess, true},
  };
  const std::filesystem::path dir =
      std::filesystem::path(::testing::TempDir()) / "translation_results";
  std::filesystem::create_directories(dir);
  for (const Case& c : cases) {
    const std::filesystem::path file = dir / "target.out";
    std::filesystem::remove(file);
    ZILKDocumentHandle source(new box_source::BoxSourceDocument());
    ZILKDocumentHandle target(new ScriptedTarget(c.script));
    ASSERT_TRUE(
        target->SetFileHandle(ZILKFileHandle(new ZILKFile(ZILKFilePath(file.string().c_str()))))
            .IsSuccess());
    // The translation's own end event carries what the run answers.
    std::vector<ZILPResult> ends;
    ZILPResult run;
    {
      const ZILKEventSubscription subscription(
          ZILKEventBus::GetEventBus(), [&ends](const ZILKEvent& event) {
            if (const auto* end = dynamic_cast<const ZILKEndTranslationTaskEvent*>(&event)) {
              ends.push_back(end->GetResult());
            }
          });
      ZILKConverter converter;
      run = ZILKTranslation::Run(&converter, source, target);
    }
    EXPECT_EQ(run.Code(), c.run) << c.what;
    EXPECT_EQ(std::filesystem::exists(file), c.saved) << c.what;
    ASSERT_EQ(ends.size(), 1u) << c.what;
    EXPECT_EQ(ends[0].Code(), c.run) << c.what;
  }
  std::filesystem::remove_all(dir);
}

// Documents of two representation types ("BRep" and "Assembly"), the target's imports answering
// as scripted per type; a type the target is given no answer for it does not offer.
class TypedExporter : public ZILKExportRepresentation {
 public:
  TypedExporter(ZILKDocument* document, const ZILKRepType& type)
      : ZILKExportRepresentation(document), type_(type) {}
  const ZILKRepType& GetType() const override { return type_; }

 private:
  ZILKRepType type_;
};

class AnsweringImporter : public ZILKImportRepresentation {
 public:
  AnsweringImporter(ZILKDocument* document, const ZILKRepType& type, ZILPResult answer)
      : ZILKImportRepresentation(document), type_(type), answer_(answer) {}
  const ZILKRepType& GetType() const override { return type_; }
  ZILPResult Import(ZILKExportRepresentation*) override { return answer_; }

 private:
  ZILKRepType type_;
  ZILPResult answer_;
};

class TwoTypeSource : public ZILKDocument {
 public:
  TwoTypeSource() : ZILKDocument(true, false) {}
  ZILPResult GetType(ZILKString& type) override {
    type = "TWOTYPES";
    return zilk_result::kSuccess;
  }
  ZILPResult GetVantorExportRep(const ZILKRepType& type,
                                ZILKExportRepresentation*& exporter) override {
    exporter = new TypedExporter(this, type);
    return zilk_result::kSuccess;
  }
};

class TwoTypeTarget : public ZILKDocument {
 public:
  // An answer per type: the B-rep import's, then the assembly import's; zero for a type the
  // target does not offer.
  TwoTypeTarget(ZILPResult brep, ZILPResult assembly, bool offersAssembly)
      : ZILKDocument(false, true),
        brep_(brep),
        assembly_(assembly),
        offersAssembly_(offersAssembly) {}
  ZILPResult GetType(ZILKString& type) override {
    type = "TWOTYPES";
    return zilk_result::kSuccess;
  }
  ZILPResult GetVantorImportRep(const ZILKRepType& type,
                                ZILKImportRepresentation*& importer) override {
    importer = nullptr;
    if (type == ZILKRepType(zilk_rep_type::kBRep)) {
      importer = new AnsweringImporter(this, type, brep_);
    } else if (type == ZILKRepType(zilk_rep_type::kAssembly) && offersAssembly_) {
      importer = new AnsweringImporter(this, type, assembly_);
    }
    return importer != nullptr ? zilk_result::kSuccess : zilk_result::kUnsupportedRepType;
  }

 private:
  ZILPResult brep_, assembly_;
  bool offersAssembly_;
};

TEST(TranslationResultsTest, RepresentationsTogetherAnswerWhatAnyMadeUnlessOneFailed) {
  using namespace zilk_result;
  struct Case {
    uint32_t brep, assembly;
    bool offersAssembly;
    uint32_t run;
  };
  const Case cases[] = {
      // Nothing in one representation, something in the other: the file came in.
      {kNothingToImport, kSuccess, true, kSuccess},
      {kSuccess, kNothingToImport, true, kSuccess},
      {kNothingToImport, kNothingToImport, true, kNothingToImport},
      {kSuccess, kSuccess, true, kSuccess},
      // A loss or a failure in any representation stays, whatever the other answered.
      {kNothingToImport, kPartialSuccess, true, kPartialSuccess},
      {kPartialSuccess, kNothingToImport, true, kPartialSuccess},
      {kSuccess, kPartialSuccess, true, kPartialSuccess},
      {kPartialSuccess, kSuccess, true, kPartialSuccess},
      {kNothingToImport, kFailure, true, kFailure},
      {kFailure, kNothingToImport, true, kFailure},
      {kSuccess, kInvalidValue, true, kInvalidValue},
      {kInvalidValue, kSuccess, true, kInvalidValue},
      {kPartialSuccess, kFailure, true, kFailure},
      {kFailure, kPartialSuccess, true, kFailure},
      // Of two failures the first is told.
      {kInvalidValue, kFailure, true, kInvalidValue},
      // A type the target does not offer makes nothing and adds nothing.
      {kNothingToImport, kSuccess, false, kNothingToImport},
      {kSuccess, kFailure, false, kSuccess},
  };
  ZILKRepTypes types;
  ASSERT_TRUE(types.Add(ZILKRepType(zilk_rep_type::kBRep)).IsSuccess());
  ASSERT_TRUE(types.Add(ZILKRepType(zilk_rep_type::kAssembly)).IsSuccess());
  for (const Case& c : cases) {
    ZILKDocumentHandle source(new TwoTypeSource());
    ZILKDocumentHandle target(new TwoTypeTarget(c.brep, c.assembly, c.offersAssembly));
    ZILKConverter converter;
    ASSERT_TRUE(converter.SetRepresentations(types).IsSuccess());
    EXPECT_EQ(ZILKTranslation::Run(&converter, source, target).Code(), c.run)
        << "B-rep " << c.brep << ", assembly " << c.assembly
        << (c.offersAssembly ? "" : " (not offered)");
  }
}

}  // namespace
