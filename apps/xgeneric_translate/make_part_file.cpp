// xgeneric-translate --from-brep IN.brep OUT: a native part file made of a .brep model, its
// millimetres scaled to the part file's metres, for trying the translation on sample models.
#include <filesystem>
#include <string>

#include "command_context.h"
#include "command_files.h"
#include "interrupt_cleanup.h"
#include "translate_command.h"
#include "zilkbase/zilk_file_replacement.h"
#include "zilkmil/zilkmil.h"
#include "zilkmil/zilkmil_brep.h"

namespace fs = std::filesystem;

namespace {

std::string KernelSays(ZILKMILResult result) {
  return " (kernel result " + std::to_string(result) + ")";
}

}  // namespace

int MakePartFile(const fs::path& in, const fs::path& out, const CommandStreams& io) {
  const int mode = PartFileModeOf(out);
  const int checked = CheckJobFiles(in, out, mode >= 0, "part file extension", ".x_t or .x_b", io);
  if (checked != kExitDone) return checked;
  const bool existed = fs::exists(out);
  ConnectorSession session;
  if (!session.Started()) return io.Fail(kExitFailed, "the connector did not start");

  int body = 0, transform = 0;
  ZILKMILResult result = zilkmil::ImportBrepFile(in.string().c_str(), &body);
  if (result != zilkmil::kResultOk) {
    return io.Fail(kExitInput,
                   in.string() + " is not a .brep model the kernel can read" + KernelSays(result));
  }
  ZILKMILMorphDef millimetresToMetres;
  for (int i = 0; i < 3; ++i) millimetresToMetres.matrix[i][i] = 1e-3;
  if ((result = ZILKMILCreateTransform(&millimetresToMetres, &transform)) != zilkmil::kResultOk ||
      (result = ZILKMILBodyTransform(body, transform, 1e-8)) != zilkmil::kResultOk) {
    return io.Fail(kExitFailed, "cannot scale " + in.string() + " from millimetres to metres" +
                                    KernelSays(result));
  }
  // Written beside OUT and put in its place only whole: a failed save leaves OUT as it was.
  // An interruption takes the temporary file with it.
  InterruptCleanup cleanup;
  ZILKFileReplacement replacement(out.string());
  if (!replacement.IsOpen()) return io.Fail(kExitOutput, "cannot write " + out.string());
  cleanup.Watch(replacement.GetTemporaryPath());
  ZILKMILFileSaveOpt options;
  options.mode = mode;
  const std::u16string temporary = fs::path(replacement.GetTemporaryPath()).u16string();
  if ((result = ZILKMILSave(1, &body, temporary.c_str(), &options)) != zilkmil::kResultOk) {
    return io.Fail(kExitFailed, "cannot save the part file " + out.string() + KernelSays(result) +
                                    "; " + LeftAsItWas(out, existed));
  }
  if (replacement.Commit().IsFailure()) {
    return io.Fail(kExitOutput, "cannot put " + out.string() + " in place");
  }
  std::fprintf(io.out, "xgeneric-translate: %s made of %s (metres)\n", out.string().c_str(),
               in.string().c_str());
  return kExitDone;
}
