// The command's arguments, its usage text and the choice of its job.
#include "translate_command.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "command_context.h"
#include "command_files.h"
#include "user_options.h"
#include "zilkpeer/zilk_peer_messages.h"

namespace {

// Sorts the command line into one of the jobs and answers with that job's exit code. Help and the
// --from-brep form are recognised first, by their exact argument count; everything else is split
// into -o options and file names, and the kind of IN then chooses between import and translation.
// Whatever fits none of these forms ends with the usage text on the error stream and kExitUsage.
// The options are only parsed here and handed on to the job.
constexpr const char* kUsage =
    "usage: xgeneric-translate [-o Name=Value]... IN OUT\n"
    "         IN a STEP (.step, .stp), IGES (.iges, .igs) or .brep file, OUT a part file\n"
    "         (.x_t text, .x_b binary): imports IN's bodies and assemblies into OUT\n"
    "         IN a part file, OUT a STEP file (.step, .stp) or a .brep file: translates IN\n"
    "         into OUT\n"
    "         -o Name=Value hands a user option to the translation (true, false, a number or\n"
    "         a text); an import passes TranslateAttributes=true and\n"
    "         TranslateLayersAndFilters=true unless told otherwise; a name the job takes\n"
    "         no option by, or a value of another kind than the option's, is refused\n"
    "       xgeneric-translate --from-brep IN.brep OUT\n"
    "         makes the part file OUT of a .brep model through the kernel's own reader, no\n"
    "         importer on the way, its millimetres scaled to metres\n"
    "       xgeneric-translate --help\n"
    "OUT is written beside itself and takes its place only when the job succeeded (or an\n"
    "import was partial): on a failure an existing OUT is left as it was. The summary goes to\n"
    "the output; progress, warnings and failures to the error output.\n"
    "exit codes: 0 OUT written\n"
    "            1 the job failed (OUT left as it was)\n"
    "            2 wrong command line: arguments, an -o, OUT's extension, IN and OUT one file\n"
    "            3 IN cannot be read or is no file of the kind the job reads\n"
    "            4 OUT cannot be written (no such folder, a folder that takes no new file)\n"
    "            5 the import was partial: OUT written, what was lost named\n";

}  // namespace

int RunTranslateCommand(int argc, const char* const* argv, std::FILE* out, std::FILE* err,
                        HeldEngineOutput* held) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, out);
    return kExitDone;
  }
  // The engine's own messages would land in the summary's stream.
  ZILKPeerSendEngineMessagesToErrorOutput();
  const CommandStreams io{out, err, held};
  // With any other number of arguments --from-brep falls through to the loop, where its leading
  // dash leads to the usage text; so it takes no -o either.
  if (argc == 4 && std::strcmp(argv[1], "--from-brep") == 0) {
    return MakePartFile(argv[2], argv[3], io);
  }
  std::vector<UserOption> options;
  std::vector<const char*> files;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-o") == 0) {
      if (i + 1 == argc) return io.Fail(kExitUsage, "-o needs Name=Value");
      UserOption option;
      std::string why;
      // The increment steps over the value, so that Name=Value is not taken for a file name on the
      // next round.
      if (!ParseUserOption(argv[++i], option, why)) return io.Fail(kExitUsage, why);
      options.push_back(option);
    } else if (argv[i][0] == '-') {
      // An unknown dash argument empties the list, which makes the test for two files below fail
      // even when both names were already read.
      files.clear();
      break;
    } else {
      files.push_back(argv[i]);
    }
  }
  // Each option took two arguments and each file one: "-o A=1 in.step out.x_t" has argc 5, and 2
  // files + 2 * 1 option = 4 = argc - 1.
  if (files.size() == 2 && static_cast<int>(files.size() + 2 * options.size()) == argc - 1) {
    // Only IN decides the job. OUT's extension is not looked at here; TranslatePartFile, for one,
    // refuses an OUT it has no target kind for.
    if (ImportKindOf(files[0]) != nullptr) return ImportPartFile(files[0], files[1], options, io);
    return TranslatePartFile(files[0], files[1], options, io);
  }
  std::fputs(kUsage, err);
  return kExitUsage;
}
