// engine-import: Open CASCADE alone importing a file, the engine's side of the whole-process
// comparison import_ratio.sh makes with xgeneric-translate.
//   engine-import IN OUT.brep   IN (STEP, IGES or .brep) read, its shape fixed, written as .brep
#include "engine_import.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3 || argv[1][0] == '-') {
    std::fputs("usage: engine-import IN.step|IN.iges|IN.brep OUT.brep\n", stderr);
    return 2;
  }
  if (zilk::bench::EngineFormatOf(argv[1]) == zilk::bench::EngineFormat::kUnknown) {
    std::fprintf(stderr, "engine-import: %s is no STEP, IGES or .brep file\n", argv[1]);
    return 2;
  }
  if (!zilk::bench::EngineImportToBrep(argv[1], argv[2])) {
    std::fprintf(stderr, "engine-import: %s was not read, fixed and written\n", argv[1]);
    return 1;
  }
  return 0;
}
