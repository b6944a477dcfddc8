// The command's arguments, its usage text and the choice of its job.
#include "translate_command.h"

#include <cstring>
#include <filesystem>

#include "command_context.h"
#include "zilkpeer/zilk_peer_messages.h"

namespace {

constexpr const char* kUsage =
    "usage: xgeneric-translate IN OUT\n"
    "         translates the part file IN into OUT: a STEP file (.step, .stp) or a .brep file\n"
    "       xgeneric-translate --from-brep IN.brep OUT\n"
    "         makes the part file OUT (.x_t text, .x_b binary) of a .brep model, its\n"
    "         millimetres scaled to metres\n"
    "       xgeneric-translate --help\n"
    "OUT is written beside itself and takes its place only when the whole job succeeded: on a\n"
    "failure an existing OUT is left as it was. The summary goes to the output; progress,\n"
    "warnings and failures to the error output.\n"
    "exit codes: 0 OUT written\n"
    "            1 the job failed (OUT left as it was)\n"
    "            2 wrong command line: arguments, OUT's extension, IN and OUT one file\n"
    "            3 IN cannot be read or is no file of the kind the job reads\n"
    "            4 OUT cannot be written (no such folder, a folder that takes no new file)\n";

}  // namespace

int RunTranslateCommand(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, out);
    return kExitDone;
  }
  // The engine's own messages would land in the summary's stream.
  ZILKPeerSendEngineMessagesToErrorOutput();
  const CommandStreams io{out, err};
  if (argc == 4 && std::strcmp(argv[1], "--from-brep") == 0) {
    return MakePartFile(argv[2], argv[3], io);
  }
  if (argc == 3 && argv[1][0] != '-') return TranslatePartFile(argv[1], argv[2], io);
  std::fputs(kUsage, err);
  return kExitUsage;
}
