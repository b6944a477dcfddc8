// xgeneric-translate IN OUT: a native part file translated into a STEP file (.step, .stp) or a
// .brep file through the connector (the source) and the peer connector (the target), assemblies
// included. The peer writes into a temporary file beside OUT, which takes OUT's place only when
// the whole translation succeeded.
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
#include "interrupt_cleanup.h"
#include "progress.h"
#include "translate_command.h"
#include "xgeneric/xgeneric_entrypoints.h"
#include "zilkbase/zilk_file.h"
#include "zilkbase/zilk_file_replacement.h"
#include "zilkpeer/zilk_peer_document.h"

namespace fs = std::filesystem;

namespace {

ZILKFileHandle FileOf(const std::string& path) {
  return ZILKFileHandle(new ZILKFile(ZILKFilePath(path.c_str())));
}

// The peer's documents for the target; the connector registers its own kind when it starts.
bool RegisterDocuments() {
  return ZILKPeerDocument::Register().IsSuccess() &&
         ZILKDocumentFactory::GetInstance().IsRegistered("GENERIC");
}

}  // namespace

int TranslatePartFile(const fs::path& in, const fs::path& out, const std::vector<UserOption>& user,
                      const CommandStreams& io) {
  const char* kind = TranslationKindOf(out);
  const int checked =
      CheckJobFiles(in, out, kind != nullptr, "output extension", ".step, .stp or .brep", io);
  if (checked != kExitDone) return checked;
  const bool existed = fs::exists(out);
  const auto began = std::chrono::steady_clock::now();
  ConnectorSession session;
  if (!session.Started()) return io.Fail(kExitFailed, "the connector did not start");
  if (!RegisterDocuments()) return io.Fail(kExitFailed, "the documents did not register");
  // The connector's options are known once it runs.
  std::vector<UserOption> options = user;
  std::string refused;
  if (!CheckUserOptions(options, false, refused)) return io.Fail(kExitUsage, refused);

  ZILKDocument* made = nullptr;
  if (CreateSourceDocument(&made) != 0 || made == nullptr) {
    return io.Fail(kExitFailed, "the connector made no source document");
  }
  ZILKDocumentHandle source(made);
  // The command owns what it reads and drops it after the run (see the converter below).
  source->SetNativeDocumentCaptive(true);
  if (source->SetFileHandle(FileOf(in.string())).IsFailure() ||
      source->DoLoadHeader().IsFailure() || source->DoLoad().IsFailure()) {
    return io.Fail(kExitInput, in.string() + " is not a part file the connector can read");
  }
  // An interruption takes the temporary file with it.
  InterruptCleanup cleanup;
  ZILKFileReplacement replacement(out.string());
  if (!replacement.IsOpen()) return io.Fail(kExitOutput, "cannot write " + out.string());
  cleanup.Watch(replacement.GetTemporaryPath());
  ZILKDocumentHandle target(new ZILKPeerDocument(false, true, kind));
  if (target->SetFileHandle(FileOf(replacement.GetTemporaryPath())).IsFailure()) {
    return io.Fail(kExitFailed, "the target document took no file");
  }
  ZILKConverter converter;
  for (const UserOption& option : options) {
    if (converter.AddUserOption(ZILKString(option.name.c_str()), option.value).IsFailure()) {
      return io.Fail(kExitUsage, "the translation did not take the option " + option.name);
    }
  }
  // Nothing of the source is used after the run: its model goes before the target saves, so
  // that the save does not hold both.
  converter.SetSourceKept(false);
  const TranslateProgress progress(io.err, began, io.held);
  const ZILPResult result = ZILKTranslation::Run(&converter, source, target);
  if (result.IsFailure()) {
    const std::string& step = progress.FailedStep();
    const ZILPResult why = step.empty() ? result : progress.FailedResult();
    return io.Fail(kExitFailed, "the translation into " + out.string() + " failed in " +
                                    StepInWords(step) + ": " + ReasonInWords(step, why) + " (" +
                                    CodeText(why) + "); " + LeftAsItWas(out, existed));
  }
  if (replacement.Commit().IsFailure()) {
    return io.Fail(kExitOutput, "cannot put " + out.string() + " in place");
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  const auto* peer = static_cast<const ZILKPeerDocument*>(target.Get());
  std::fprintf(io.out, "xgeneric-translate: %s -> %s: %s, %s, %.2f s\n", in.string().c_str(),
               out.string().c_str(), ContentsText(peer->GetContents()).c_str(),
               Counted(progress.Warnings(), "warning", "warnings").c_str(), seconds);
  return kExitDone;
}
