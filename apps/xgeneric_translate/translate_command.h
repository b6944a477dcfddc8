// The translation command: its arguments, its exit codes and its two jobs. The program's main
// only hands its arguments over; tests run the command in their own process.
#pragma once

#include <cstdio>

// The command's exit codes (listed in the usage text and the README).
enum TranslateExit : int {
  kExitDone = 0,     // OUT was written
  kExitFailed = 1,   // the translation failed; OUT is as it was and nothing partial is left
  kExitUsage = 2,    // the command line is wrong: arguments, OUT's extension, IN and OUT one file
  kExitInput = 3,    // IN cannot be read, or is no file of the kind the job reads
  kExitOutput = 4,   // OUT cannot be written: no such folder, a folder that takes no new file
  kExitPartial = 5,  // an import was partial: OUT was written, what was lost is named
};

class HeldEngineOutput;

// Runs the command on its arguments (argv[0] is the program), the results on `out` and the
// progress, warnings and failures on `err`; answers the exit code. The engines' output, when
// `held` holds it aside, is shown with the progress and dropped with a refusal.
int RunTranslateCommand(int argc, const char* const* argv, std::FILE* out, std::FILE* err,
                        HeldEngineOutput* held = nullptr);
