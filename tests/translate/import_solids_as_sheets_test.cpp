// `-o TranslateSolidAsSheets=true` takes every solid in as sheets, whatever the source: a .brep
// model, a STEP part, a part an assembly places, an IGES solid. Each face of the source becomes a
// sheet of its own that passes the kernel check, and no solid is left: the STEP and IGES
// post-processing sews the bodies of a source into solids where it can, and must not sew the
// sheets asked for back into the solid they came from.
#include <gtest/gtest.h>

#include <BRepPrimAPI_MakeCylinder.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Writer.hxx>
#include <Interface_Static.hxx>
#include <TDF_LabelSequence.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <cmath>
#include <string>

#include "../platform/peer/peer_xcaf_fixture.h"
#include "import_corpus_support.h"
#include "translate_command_runs.h"
#include "zilktest/engine_allocations.h"
#include "zilktest/file_test_support.h"
#include "zilktest/sample_models.h"
#include "zilktest/session_fixture.h"
#include "zilktest/shape_facts.h"
#include "zilktest/xcaf_marks.h"

namespace {

using translate_command::TcCommand;
using translate_command::TcRun;

// The faces and their area of what a source defines, each part once however often it is placed:
// the .brep shape, or the parts (shapes that are no assembly) of a STEP or IGES file as the XCAF
// reader finds them.
struct SaDefined {
  int faces = 0;
  double area = 0.0;
};

void SaAdd(const TopoDS_Shape& shape, SaDefined& defined) {
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes(shape, TopAbs_FACE, faces);
  defined.faces += faces.Extent();
  defined.area += zilktest::ShapeAmount(shape, 2);
}

SaDefined SaDefinedBy(const std::string& path) {
  SaDefined defined;
  if (zilkmil::testing::EndsWith(path, ".brep")) {
    SaAdd(zilkmil::testing::ReadModel(path), defined);
    return defined;
  }
  const zilktest::EngineAllocations reading;
  const Handle(TDocStd_Document) document = zilktest::ReadXcaf(path);
  EXPECT_FALSE(document.IsNull()) << path;
  if (document.IsNull()) return defined;
  const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(document->Main());
  TDF_LabelSequence labels;
  shapes->GetShapes(labels);
  for (int i = 1; i <= labels.Length(); ++i)
    if (!XCAFDoc_ShapeTool::IsAssembly(labels.Value(i)))
      SaAdd(XCAFDoc_ShapeTool::GetShape(labels.Value(i)), defined);
  zilktest::CloseXcaf(document);
  return defined;
}

// A cylinder written as an IGES solid (a manifold solid B-rep object, the writer's B-rep mode).
bool SaWriteIgesSolid(const std::string& path) {
  IGESControl_Controller::Init();
  Interface_Static::SetIVal("write.iges.brep.mode", 1);
  IGESControl_Writer writer("MM", 1);
  const bool added = writer.AddShape(BRepPrimAPI_MakeCylinder(5.0, 20.0).Shape());
  writer.ComputeModel();
  const bool written = added && writer.Write(path.c_str());
  Interface_Static::SetIVal("write.iges.brep.mode", 0);
  return written;
}

class SolidsAsSheets : public ZilkmilSession {
 protected:
  zilkmil::testing::TempFolder folder_;
};

TEST_F(SolidsAsSheets, EverySourceComesInAsOneSheetPerFaceWithItsArea) {
  const std::string data = zilkmil::testing::SampleRoot();
  const std::string assembly = folder_.File("assembly.step"), iges = folder_.File("cylinder.igs");
  {
    const zilktest::EngineAllocations reading;
    const peer_xcaf::StepAllocations writing;
    const peer_xcaf::AssemblyCase made = peer_xcaf::MakeAssemblyCase();
    ASSERT_TRUE(peer_xcaf::WriteStep(made.document, assembly));
    peer_xcaf::Close(made.document);
    ASSERT_TRUE(SaWriteIgesSolid(iges));
  }
  const struct {
    const char* what;
    std::string path;
  } cases[] = {
      {"a .brep solid", data + "/occ/solid.brep"},
      {"a STEP part", data + "/step/screw.step"},
      {"the parts of a STEP assembly and a free solid beside it", assembly},
      {"an IGES solid", iges},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SaDefined source = SaDefinedBy(c.path);
    ASSERT_GT(source.faces, 0);
    const std::string native = folder_.File("sheets.x_b");
    const TcRun run = TcCommand("-o TranslateSolidAsSheets=true " + c.path + " " + native);
    ASSERT_EQ(run.exit, kExitDone) << run.err;
    const import_corpus::NativeFacts read = import_corpus::ReadNative(native, 2);
    ASSERT_TRUE(read.read);
    EXPECT_EQ(read.solidBodies, 0) << run.out;
    EXPECT_EQ(read.sheetBodies, source.faces) << run.out;
    EXPECT_EQ(read.faces, source.faces);
    EXPECT_NEAR(read.area, source.area, 1e-6 * source.area);
    for (const std::string& body : read.faulty) ADD_FAILURE() << "kernel check: " << body;
  }
}

}  // namespace
