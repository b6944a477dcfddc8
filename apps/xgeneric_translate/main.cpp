// xgeneric-translate: the translation command (see translate_command.h and its usage text).
#include <unistd.h>

#include <cstdio>

#include "translate_command.h"

// The standard output carries the command's results only. The engines the command drives print
// some of their messages straight to the standard output: while the command runs, whatever is
// written there goes to the error output, and the results to the standard output kept aside.
int main(int argc, char** argv) {
  std::fflush(stdout);
  const int results = ::dup(STDOUT_FILENO);
  std::FILE* out = results >= 0 ? ::fdopen(results, "w") : nullptr;
  if (out == nullptr || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
    if (out != nullptr) std::fclose(out);
    return RunTranslateCommand(argc, argv, stdout, stderr);
  }
  const int exit = RunTranslateCommand(argc, argv, out, stderr);
  std::fflush(stdout);
  return std::fclose(out) == 0 ? exit : kExitFailed;
}
