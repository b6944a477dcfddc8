// xgeneric-translate: the translation command (see translate_command.h and its usage text).
#include <unistd.h>

#include <cstdio>

#include "engine_output.h"
#include "printer_lines.h"
#include "translate_command.h"

// The standard output carries the command's results only. The engines the command drives print
// some of their messages straight to the standard output or error: while the command runs,
// whatever is written there is held aside and shown on the error output with the progress (a
// refusal's one line goes alone), and the results go to the standard output kept aside.
int main(int argc, char** argv) {
  std::fflush(stdout);
  const int results = ::dup(STDOUT_FILENO);
  std::FILE* out = results >= 0 ? ::fdopen(results, "w") : nullptr;
  if (out == nullptr) return RunTranslateCommand(argc, argv, stdout, stderr);
  int exit = kExitFailed;
  {
    // The engines' output is held aside and shown with the progress; the toolkit's printers say
    // their lines without the source positions they carry.
    HeldEngineOutput held;
    const PrinterLines printers;
    if (held.Active()) {
      exit = RunTranslateCommand(argc, argv, out, held.ErrorOutput(), &held);
      held.Settle(held.ErrorOutput());
    } else if (::dup2(STDERR_FILENO, STDOUT_FILENO) >= 0) {
      exit = RunTranslateCommand(argc, argv, out, stderr);
    } else {
      std::fclose(out);
      return RunTranslateCommand(argc, argv, stdout, stderr);
    }
  }
  std::fflush(stdout);
  return std::fclose(out) == 0 ? exit : kExitFailed;
}
