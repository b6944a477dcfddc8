// xgeneric-translate IN OUT for a STEP, IGES or .brep IN and a part file OUT (.x_t, .x_b): the
// model imported through the peer connector (the source) into the connector's document (the
// target), bodies and assemblies. The target writes into a temporary file beside OUT, which takes
// OUT's place only when the import succeeded or was partial; a failed import leaves OUT as it was.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "command_context.h"
#include "command_files.h"
#include "command_words.h"
#include "dravo/zilk_converter.h"
#include "dravo/zilk_document_factory.h"
#include "dravo/zilk_translation.h"
#include "import_report.h"
#include "imported_contents.h"
#include "interrupt_cleanup.h"
#include "progress.h"
#include "session_options.h"
#include "translate_command.h"
#include "user_options.h"
#include "xgeneric/xgeneric_entrypoints.h"
#include "zilkbase/zilk_file.h"
#include "zilkbase/zilk_file_replacement.h"
#include "zilkbase/zilk_unit.h"
#include "zilkpeer/zilk_peer_document.h"

namespace fs = std::filesystem;

namespace {

ZILKFileHandle FileOf(const std::string& path) {
  return ZILKFileHandle(new ZILKFile(ZILKFilePath(path.c_str())));
}

const char* FormatWords(const char* kind) {
  if (std::string(kind) == ZILKPeerDocument::kStep) return "a STEP file";
  if (std::string(kind) == ZILKPeerDocument::kIges) return "an IGES file";
  return "a .brep model";
}

// The user options for the converter: the import's own first, the user's after them.
bool AddOptions(ZILKConverter& converter, const std::vector<UserOption>& user) {
  std::vector<UserOption> all = ImportDefaultOptions();
  all.insert(all.end(), user.begin(), user.end());
  for (const UserOption& option : all) {
    if (converter.AddUserOption(ZILKString(option.name.c_str()), option.value).IsFailure()) {
      return false;
    }
  }
  return true;
}

}  // namespace

int ImportPartFile(const fs::path& in, const fs::path& out, const std::vector<UserOption>& user,
                   const CommandStreams& io) {
  const char* kind = ImportKindOf(in);
  const int mode = PartFileModeOf(out);
  const int checked = CheckJobFiles(in, out, mode >= 0, "part file extension", ".x_t or .x_b", io);
  if (checked != kExitDone) return checked;
  const bool existed = fs::exists(out);
  const auto began = std::chrono::steady_clock::now();
  ConnectorSession session;
  if (!session.Started()) return io.Fail(kExitFailed, "the connector did not start");
  if (ZILKPeerDocument::Register().IsFailure() ||
      !ZILKDocumentFactory::GetInstance().IsRegistered("GENERIC")) {
    return io.Fail(kExitFailed, "the documents did not register");
  }
  // The connector's options are known once it runs.
  std::vector<UserOption> given = user;
  std::string refused;
  if (!CheckUserOptions(given, true, refused)) return io.Fail(kExitUsage, refused);
  // Everything the job sets on the connector is set back when it ends.
  JobOptions options;
  if (!options.UseSourceFormat(kind) || !options.UseSaveMode(mode)) {
    return io.Fail(kExitFailed, "the connector's options for the import could not be set");
  }

  ZILKDocumentHandle source(new ZILKPeerDocument(true, false, kind));
  const ZILPResult loaded = source->SetFileHandle(FileOf(in.string())).IsFailure()
                                ? ZILPResult(zilk_result::kNullArgument)
                                : source->DoLoad();
  if (loaded.IsFailure()) {
    // A file read whole that holds nothing to import, or more than the reader takes, is no
    // unreadable file: the line says what it holds.
    const auto* peer = static_cast<ZILKPeerDocument*>(source.Get());
    const std::string& why = peer->GetLoadFailure();
    if (LoadRefusesContent(loaded) && !why.empty()) {
      return io.Fail(kExitFailed, "the import of " + in.string() + " failed: " + why + " (" +
                                      CodeText(loaded) + "); " + LeftAsItWas(out, existed));
    }
    // A file cut short or damaged is named so: its kind alone would not say why it is refused.
    const std::string damaged = peer->GetLoadDamage().empty() ? "" : ": " + why;
    return io.Fail(kExitInput, in.string() + " is not " + FormatWords(kind) +
                                   " the peer connector can read" + damaged);
  }
  ImportReport report;
  report.in = in.string();
  report.out = out.string();
  report.sourceFaces = static_cast<ZILKPeerDocument*>(source.Get())->GetNumberOfSourceFaces();
  report.sourceDamage = static_cast<ZILKPeerDocument*>(source.Get())->GetLoadDamage();

  // An interruption takes the temporary file with it.
  InterruptCleanup cleanup;
  ZILKFileReplacement replacement(out.string());
  if (!replacement.IsOpen()) return io.Fail(kExitOutput, "cannot write " + out.string());
  cleanup.Watch(replacement.GetTemporaryPath());
  ZILPResult result;
  int warnings = 0, unhealed = 0;
  std::string failedStep;
  ZILPResult failedResult;
  {
    ZILKDocument* made = nullptr;
    if (CreateTargetDocument(&made) != 0 || made == nullptr) {
      return io.Fail(kExitFailed, "the connector made no target document");
    }
    ZILKDocumentHandle target(made);
    // The part file's lengths are metres: the import scales the source's unit into them.
    if (target->SetUnit(ZILKUnitMeter).IsFailure() ||
        target->SetFileHandle(FileOf(replacement.GetTemporaryPath())).IsFailure()) {
      return io.Fail(kExitFailed, "the target document took no file");
    }
    ZILKConverter converter;
    if (!AddOptions(converter, given)) {
      return io.Fail(kExitUsage, "the import did not take the options given");
    }
    converter.SetSourceKept(false);
    const TranslateProgress progress(io.err, began, io.held);
    result = ZILKTranslation::Run(&converter, source, target);
    warnings = progress.Warnings();
    unhealed = progress.Unhealed();
    failedStep = progress.FailedStep();
    failedResult = progress.FailedResult();
  }
  source = ZILKDocumentHandle();
  const bool partial = result.Code() == zilk_result::kPartialSuccess;
  if (result.IsFailure() && !partial) {
    const ZILPResult why = failedStep.empty() ? result : failedResult;
    std::string reason = ReasonInWords(failedStep, why);
    if (result.Code() == zilk_result::kNothingToImport)
      reason = "the source holds nothing to import";
    return io.Fail(kExitFailed, "the import into " + out.string() + " failed in " +
                                    StepInWords(failedStep) + ": " + reason + " (" + CodeText(why) +
                                    "); " + LeftAsItWas(out, existed));
  }
  // What was written is read back: the summary says what the file holds.
  if (!ReadBackContents(replacement.GetTemporaryPath(), mode, report.contents)) {
    return io.Fail(kExitFailed, "the part file written for " + out.string() +
                                    " cannot be read back; " + LeftAsItWas(out, existed));
  }
  if (replacement.Commit().IsFailure()) {
    return io.Fail(kExitOutput, "cannot put " + out.string() + " in place");
  }
  report.warnings = warnings;
  report.unhealed = unhealed;
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::fprintf(io.out, "%s\n", report.SummaryLine().c_str());
  if (!partial && !report.Partial()) return kExitDone;
  return io.Fail(kExitPartial, report.LostWords());
}
