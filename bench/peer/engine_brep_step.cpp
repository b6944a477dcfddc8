// engine-brep-step: Open CASCADE alone, for whole-process comparisons with xgeneric-translate.
//   engine-brep-step IN.brep OUT.step          the .brep model written as STEP as the peer writes
//   it engine-brep-step --copies N IN.brep OUT.brep  N copies of the model side by side, as one
//   .brep
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine_step.h"
#include "occt/occt_bench_models.h"

namespace {

bool ReadBrep(const char* path, TopoDS_Shape* shape) {
  BRep_Builder builder;
  return BRepTools::Read(*shape, path, builder) && !shape->IsNull();
}

int Usage() {
  std::fputs(
      "usage: engine-brep-step IN.brep OUT.step\n"
      "       engine-brep-step --copies N IN.brep OUT.brep\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  TopoDS_Shape shape;
  if (argc == 5 && std::strcmp(argv[1], "--copies") == 0) {
    const int copies = std::atoi(argv[2]);
    if (copies < 1) return Usage();
    if (!ReadBrep(argv[3], &shape)) {
      std::fprintf(stderr, "engine-brep-step: cannot read %s\n", argv[3]);
      return 3;
    }
    if (!BRepTools::Write(zilkmil::occt::bench::Copies(shape, copies), argv[4])) {
      std::fprintf(stderr, "engine-brep-step: cannot write %s\n", argv[4]);
      return 4;
    }
    return 0;
  }
  if (argc != 3 || argv[1][0] == '-') return Usage();
  if (!ReadBrep(argv[1], &shape)) {
    std::fprintf(stderr, "engine-brep-step: cannot read %s\n", argv[1]);
    return 3;
  }
  if (!zilk::bench::EngineWriteStep(shape, argv[2])) {
    std::fprintf(stderr, "engine-brep-step: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
