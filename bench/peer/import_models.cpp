// import-models: the generated STEP files of the import comparison (import_ratio.sh), written by
// Open CASCADE's XCAF writer with the peer's settings into a folder:
//   bottom.step        the Bottom sample, in millimetres
//   bottom_inch.step   the same in inches
//   bottom31.step      31 copies of Bottom side by side, one shape
//   placed2000.step    an assembly placing one named box part 2,000 times
//   import-models DIR
#include <BRepPrimAPI_MakeBox.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TDataStd_Name.hxx>
#include <cstdio>
#include <string>

#include "engine_step.h"
#include "occt/occt_bench_models.h"

namespace {

bool WriteBottom(const std::string& step, int copies, const char* unit) {
  TopoDS_Shape shape = zilkmil::occt::bench::Sample("Bottom.brep");
  if (shape.IsNull()) return false;
  if (copies > 1) shape = zilkmil::occt::bench::Copies(shape, copies);
  return zilk::bench::EngineWriteStep(shape, step.c_str(), unit);
}

void Name(const TDF_Label& label, const std::string& name) {
  TDataStd_Name::Set(label, TCollection_ExtendedString(name.c_str()));
}

// One box part placed `count` times on a grid, each placement turned a little further, as a
// structure exported by a CAD system lays out a pattern of one part.
bool WritePlacedMany(const std::string& step, int count) {
  STEPCAFControl_Controller::Init();
  Handle(TDocStd_Document) doc;
  XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
  const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
  const TDF_Label assembly = shapes->NewShape();
  Name(assembly, "Grid");
  const TDF_Label part =
      shapes->AddShape(BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 2, 3, 4).Shape(), Standard_False);
  Name(part, "Peg");
  for (int i = 0; i < count; ++i) {
    gp_Trsf placement;
    placement.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(1, 2, 3)), 0.01 * i);
    placement.SetTranslationPart(gp_Vec(5.0 * (i % 50), 5.0 * (i / 50), 0));
    Name(shapes->AddComponent(assembly, part, TopLoc_Location(placement)),
         "Peg-" + std::to_string(i + 1));
  }
  shapes->UpdateAssemblies();
  const bool written = zilk::bench::EngineWriteStepDocument(doc, step.c_str());
  XCAFApp_Application::GetApplication()->Close(doc);
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '-') {
    std::fputs("usage: import-models DIR\n", stderr);
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  const bool made = WriteBottom(dir + "bottom.step", 1, "MM") &&
                    WriteBottom(dir + "bottom_inch.step", 1, "INCH") &&
                    WriteBottom(dir + "bottom31.step", 31, "MM") &&
                    WritePlacedMany(dir + "placed2000.step", 2000);
  if (!made) {
    std::fprintf(stderr, "import-models: the models were not all written into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
