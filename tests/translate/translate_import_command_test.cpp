// The import direction of the translation command as a user meets it: a STEP, IGES or .brep file
// made into a native part file. Each bad input gives one line, a non-zero exit and no output (an
// existing OUT left byte for byte); the sample models come through with their counts, their
// volume or area in metres, every body passing the kernel check, and back to STEP as they came;
// user options reach the import's routes; an assembly with a free part beside it keeps its tree
// through STEP, native and STEP again.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <Interface_Static.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <TCollection_AsciiString.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDataStd_Name.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <cmath>
#include <filesystem>
#include <gp_Trsf.hxx>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../platform/peer/peer_step_fixtures.h"
#include "../platform/peer/peer_xcaf_fixture.h"
#include "gk/gk_option.h"
#include "gk/gk_optiondoc.h"
#include "translate_command.h"
#include "translate_command_runs.h"
#include "xgeneric/xgeneric_entrypoints.h"
#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_task_event.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/engine_allocations.h"
#include "zilktest/file_test_support.h"
#include "zilktest/kernel_script.h"
#include "zilktest/model_checks.h"
#include "zilktest/sample_models.h"
#include "zilktest/shape_facts.h"

namespace {

namespace fs = std::filesystem;

using translate_command::TcCommand;
using translate_command::TcCount;
using translate_command::TcExpectRefused;
using translate_command::TcInProcess;
using translate_command::TcLines;
using translate_command::TcNames;
using translate_command::TcRefusal;
using translate_command::TcRun;

const std::string kIcData = std::string(ZILKTEST_OCCT_DATA_DIR) + "/..";
const std::string kIcUsersBytes = "the user's own model, not to be lost\n";

std::string IcDataFile(const char* name) {
  return kIcData + "/" + name;
}

// The source as Open CASCADE reads it, in millimetres (STEP and IGES converted by the readers,
// a .brep as it is).
TopoDS_Shape IcReadSource(const std::string& path) {
  const TopoDS_Shape shape = zilkmil::testing::ReadModel(path);
  EXPECT_FALSE(shape.IsNull()) << path;
  return shape;
}

double IcVolumeOf(const TopoDS_Shape& shape) {
  return zilktest::ShapeAmount(shape, 3);
}

double IcAreaOf(const TopoDS_Shape& shape) {
  return zilktest::ShapeAmount(shape, 2);
}

int IcCountOf(const TopoDS_Shape& shape, TopAbs_ShapeEnum kind) {
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes(shape, kind, map);
  return map.Extent();
}

// A source file's faces and its volume or area as Open CASCADE reads it, measured once in the
// process: several sample cases import the same file with other options.
struct IcSourceMeasures {
  int faces = 0;
  double amount = 0.0;  // volume (dimension 3) or area (2), in millimetres
};

IcSourceMeasures IcMeasureSource(const std::string& path, int dimension) {
  static std::map<std::pair<std::string, int>, IcSourceMeasures> measured;
  const auto key = std::make_pair(path, dimension);
  if (const auto found = measured.find(key); found != measured.end()) return found->second;
  const TopoDS_Shape source = IcReadSource(path);
  IcSourceMeasures measures;
  measures.faces = IcCountOf(source, TopAbs_FACE);
  measures.amount = dimension == 3 ? IcVolumeOf(source) : IcAreaOf(source);
  if (!source.IsNull()) measured.emplace(key, measures);
  return measures;
}

// What a native file holds as the kernel reads it in this process.
struct IcNativeBodies {
  int solids = 0, sheets = 0, wires = 0, faces = 0;
  double volume = 0.0, area = 0.0;
  std::vector<std::string> faults;  // bodies the kernel check finds faults in
};

IcNativeBodies IcReadNative(const std::string& path) {
  IcNativeBodies read;
  EXPECT_EQ(ConnectorStartup(), 0);
  const int format = fs::path(path).extension() == ".x_b" ? 1 : 0;
  for (int body : zilkmil::testing::ReadParts(path, format)) {
    int type = -1;
    EXPECT_EQ(ZILKMILBodyGetType(body, &type), zilkmil::kResultOk);
    read.faces += static_cast<int>(zilkmil::testing::ListOf(ZILKMILBodyGetFaces, body).size());
    if (type == zilkmil::kBodyTypeSolid) {
      ++read.solids;
      read.volume += zilkmil::testing::Amount(body);
    } else if (type == zilkmil::kBodyTypeSheet) {
      ++read.sheets;
      read.area += zilkmil::testing::Amount(body);
    } else if (type == zilkmil::kBodyTypeWire) {
      ++read.wires;
    }
    const int faults = zilkmil::testing::FaultCount(body);
    if (faults != 0) read.faults.push_back(std::to_string(body) + ": " + std::to_string(faults));
  }
  EXPECT_EQ(ConnectorShutdown(), 0);
  return read;
}

// ---- Bad inputs

TEST(ImportCommand, RefusesBadInputWithOneLineItsExitCodeAndNoOutput) {
  zilkmil::testing::TempFolder folder;
  zilkmil::testing::WriteBytes(folder.File("notes.step"), "not a STEP file at all\n");
  zilkmil::testing::WriteBytes(folder.File("empty.igs"), "");
  zilkmil::testing::WriteBytes(folder.File("bytes.brep"), std::string("\x01\x02\x03\xff", 4));
  peer_step::WritePointOnly(folder.File("point.step"));
  const std::string screw = IcDataFile("step/screw.step");
  const TcRefusal cases[] = {
      {"missing file", folder.File("missing.step") + " " + folder.File("a.x_t"), kExitInput,
       "cannot read"},
      {"text file named .step", folder.File("notes.step") + " " + folder.File("b.x_t"), kExitInput,
       "is not a STEP file the peer connector can read"},
      {"empty IGES", folder.File("empty.igs") + " " + folder.File("c.x_b"), kExitInput,
       "is not an IGES file the peer connector can read"},
      {"bytes named .brep", folder.File("bytes.brep") + " " + folder.File("d.x_t"), kExitInput,
       "is not a .brep model the peer connector can read"},
      {"a STEP file with a point and no shape",
       folder.File("point.step") + " " + folder.File("p.x_t"), kExitFailed,
       "failed: it holds no shape: 1 point (0x2); no file was written"},
      {"unknown extension", screw + " " + folder.File("e.obj"), kExitUsage,
       "unknown part file extension"},
      {"unwritable output", screw + " " + folder.File("no/such/folder/f.x_t"), kExitOutput,
       "cannot write"},
      {"option without '='", "-o ClassVIAsTrimStitch " + screw + " " + folder.File("g.x_t"),
       kExitUsage, "has no '='"},
      {"option without a name", "-o =true " + screw + " " + folder.File("h.x_t"), kExitUsage,
       "has no name"},
      {"option without a value", "-o Healing= " + screw + " " + folder.File("i.x_t"), kExitUsage,
       "has no value"},
      {"option flag last", screw + " " + folder.File("j.x_t") + " -o", kExitUsage,
       "-o needs Name=Value"},
  };
  for (const TcRefusal& c : cases) TcExpectRefused(c, folder.File(""));
}

// A failed import leaves an existing OUT byte for byte and nothing beside it, though the
// translation saves its target whatever the import's result: a source that cannot be read, and
// one whose bodies are all turned away (nothing to import).
TEST(ImportCommand, AFailedImportLeavesAnExistingOutputByteForByte) {
  zilkmil::testing::TempFolder folder;
  const std::string out = folder.File("kept.x_t");
  zilkmil::testing::WriteBytes(out, kIcUsersBytes);
  zilkmil::testing::WriteBytes(folder.File("notes.stp"), "ISO-10303-21;\nbroken\n");
  const TcRefusal cases[] = {
      {"a source that cannot be read", folder.File("notes.stp") + " " + out, kExitInput,
       "is not a STEP file"},
      {"no body asked for",
       "-o TranslateSolidBodies=false -o TranslateSheetBodies=false " +
           IcDataFile("step/screw.step") + " " + out,
       kExitFailed, "is left as it was"},
  };
  for (const TcRefusal& c : cases) {
    const std::set<std::string> before = TcNames(folder.File(""));
    const TcRun run = TcCommand(c.arguments);
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run.exit, c.exit) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_EQ(zilkmil::testing::ReadBytes(out), kIcUsersBytes);
    EXPECT_EQ(TcNames(folder.File("")), before);
  }
}

// A face the kernel will not give its surface (the third the import attaches) stays in the part
// file without one: the summary counts it among the faces not translated and the import is
// partial, with healing as without, though the import said so only in its messages and the face
// count of the file is the source's.
TEST(ImportCommand, AFaceLeftWithoutItsSurfaceIsNotTranslatedAndTheImportPartial) {
  struct Case {
    const char* what;
    std::vector<std::string> options;
    bool checksClean;  // every body check finds nothing: the import itself answers success
  };
  const Case cases[] = {
      {"healed", {}, false},
      {"healing off", {"-o", "Healing=false"}, false},
      {"no check finds the face", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zilkmil::testing::TempFolder folder;
    const std::string out = folder.File("screw.x_t");
    zilktest::KernelScript script;
    const ZILKEventSubscription fault(ZILKEventBus::GetEventBus(), [&](const ZILKEvent& event) {
      const auto* start = dynamic_cast<const ZILKStartTaskEvent*>(&event);
      if (start == nullptr || !(start->GetTaskIdentifier() == ZILKString("BRep"))) return;
      script.AnswerAfter("ZILKMILFacesAttachSurfaces", 2, zilkmil::kResultFailure);
      if (c.checksClean) script.Report("ZILKMILCheckBody", {}, 1000);
    });
    std::vector<std::string> arguments = c.options;
    arguments.push_back(IcDataFile("step/screw.step"));
    arguments.push_back(out);
    const TcRun run = TcInProcess(arguments);
    EXPECT_EQ(run.exit, kExitPartial) << run.err;
    EXPECT_NE(run.out.find("1 face not translated"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("is partial: 1 face of 10 not translated (1 left without a surface)"),
              std::string::npos)
        << run.err;
    // The part file holds the source's ten faces, one of them without a surface.
    ASSERT_EQ(ConnectorStartup(), 0);
    int faces = 0, bare = 0;
    for (int body : zilkmil::testing::ReadParts(out, 0)) {
      for (int face : zilkmil::testing::ListOf(ZILKMILBodyGetFaces, body)) {
        int surface = -1;
        EXPECT_EQ(ZILKMILFaceGetSurface(face, &surface), zilkmil::kResultOk);
        ++faces;
        bare += surface == 0;
      }
    }
    EXPECT_EQ(ConnectorShutdown(), 0);
    EXPECT_EQ(faces, 10);
    EXPECT_EQ(bare, 1);
  }
}

TEST(ImportCommand, HelpNamesTheImportTheOptionsAndThePartialExit) {
  const TcRun help = TcCommand("--help");
  EXPECT_EQ(help.exit, kExitDone);
  for (const char* part : {"[-o Name=Value]... IN OUT", "IGES (.iges, .igs)", "TranslateAttributes",
                           "5 the import was partial", "kernel's own reader"}) {
    EXPECT_NE(help.out.find(part), std::string::npos) << part << "\n" << help.out;
  }
}

// ---- The connector's options of a job

bool IcOptionOn(const wchar_t* name) {
  const Gk_Option* option = Gk_OptionDoc::fetchOption(name);
  bool on = false;
  EXPECT_NE(option, nullptr);
  if (option != nullptr) {
    EXPECT_TRUE(option->GetValue(on).IsSuccess());
  }
  return on;
}

// While the bodies are post-processed, the source format's post-processing is on and so are the
// transfers of attributes and layers (unless the user's -o turns one off); after the job every
// option is back as it was, the user's too.
TEST(ImportCommand, AJobTurnsOnItsOptionsAndSetsThemBackAfterwards) {
  const wchar_t* kStep = L"/XGeneric/HealBodyPostProcess|XStep";
  const wchar_t* kIges = L"/XGeneric/HealBodyPostProcess|XIges";
  const wchar_t* kAttributes = L"/XGeneric/TransferAttribute";
  const wchar_t* kLayers = L"/XGeneric/TransferLayer";
  // The session stays started over the jobs, so that their options are those read after them.
  ASSERT_EQ(ConnectorStartup(), 0);
  struct Case {
    const char* what;
    std::vector<std::string> options;
    bool layers;
  };
  const Case cases[] = {
      {"defaults", {}, true},
      {"layers turned off", {"-o", "TranslateLayersAndFilters=false"}, false},
  };
  zilkmil::testing::TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const wchar_t* name : {kStep, kIges, kAttributes, kLayers}) EXPECT_FALSE(IcOptionOn(name));
    bool seen = false, step = false, iges = true, attributes = false, layers = !c.layers;
    const ZILKEventSubscription during(ZILKEventBus::GetEventBus(), [&](const ZILKEvent& event) {
      const auto* start = dynamic_cast<const ZILKStartTaskEvent*>(&event);
      if (start == nullptr || !(start->GetTaskIdentifier() == ZILKString("PostProcess"))) return;
      seen = true;
      step = IcOptionOn(kStep);
      iges = IcOptionOn(kIges);
      attributes = IcOptionOn(kAttributes);
      layers = IcOptionOn(kLayers);
    });
    std::vector<std::string> arguments = c.options;
    arguments.push_back(IcDataFile("step/screw.step"));
    arguments.push_back(folder.File("screw.x_t"));
    const TcRun run = TcInProcess(arguments);
    ASSERT_EQ(run.exit, kExitDone) << run.err;
    ASSERT_TRUE(seen);
    EXPECT_TRUE(step);
    EXPECT_FALSE(iges);
    EXPECT_TRUE(attributes);
    EXPECT_EQ(layers, c.layers);
    for (const wchar_t* name : {kStep, kIges, kAttributes, kLayers}) EXPECT_FALSE(IcOptionOn(name));
  }
  EXPECT_EQ(ConnectorShutdown(), 0);
}

// ---- Sample models

// The part file's unit is metres: the screw's volume read back by the kernel is Open CASCADE's
// volume of the STEP in cubic millimetres times 1e-9. A target without its unit would hold the
// millimetre numbers as metres (a factor 1e9 on the volume).
TEST(ImportCommand, PartFileLengthsAreMetres) {
  const zilktest::EngineAllocations engine;
  zilkmil::testing::TempFolder folder;
  const std::string step = IcDataFile("step/screw.step"), native = folder.File("screw.x_b");
  const TcRun run = TcCommand(step + " " + native);
  ASSERT_EQ(run.exit, kExitDone) << run.err;
  const double millimetres = IcVolumeOf(IcReadSource(step));
  ASSERT_GT(millimetres, 0.0);
  const IcNativeBodies read = IcReadNative(native);
  EXPECT_EQ(read.solids, 1);
  EXPECT_NEAR(read.volume, millimetres * 1e-9, 1e-6 * millimetres * 1e-9);
}

struct IcSample {
  const char* name;
  const char* file;      // under the sample data folder
  const char* options;   // the user's -o, if any
  const char* out;       // the part file's name
  int solids, sheets;    // bodies expected in the part file
  bool wires;            // wire bodies expected, and no face
  const char* summary;   // a part of the summary line
  bool viaStep = false;  // the file is first written as STEP by Open CASCADE's writer
};

// (bearing.iges, whose import is still partial, is imported once per run by the import corpus
// test, which lists it among its partial imports.) The routes the options choose take the screw:
// what they make of Bottom's 323 faces and 721 edges (its solid sewn from one sheet per face, its
// edges clubbed into one wire body) is the trim and wire route sweeps' whole-model cases; here the
// options are the user's, given on the command line.
const IcSample kIcSamples[] = {
    {"Screw", "step/screw.step", "", "screw.x_b", 1, 0, false, "1 Solid Body, 10 faces"},
    {"Bottom", "occ/Bottom.brep", "", "bottom.x_b", 1, 0, false, "1 Solid Body, 323 faces"},
    // One sheet per face, sewn back into the solid.
    {"ScrewTrimStitch", "step/screw.step", "-o ClassVIAsTrimStitch=true", "screw.x_t", 1, 0,
     false, "1 Solid Body, 10 faces"},
    {"ScrewWires", "step/screw.step", "-o TranslateSolidAsWires=true", "wires.x_b", 0, 0, true,
     "0 faces not translated"},
    // Open CASCADE's STEP reader gives two of Bottom's rims periodic B-spline surfaces, and puts
    // an edge without a curve where a side of one face leaves a gap in the parameter plane that
    // is none in space.
    {"BottomStep", "occ/Bottom.brep", "", "bottom.x_b", 1, 0, false, "1 Solid Body, 323 faces",
     true},
};

class ImportCommandSampleModels : public ::testing::TestWithParam<IcSample> {};

TEST_P(ImportCommandSampleModels, ComeThroughWithTheirCountsAmountsAndBackToStep) {
  const IcSample& c = GetParam();
  zilkmil::testing::TempFolder sources;
  std::string in = IcDataFile(c.file);
  if (c.viaStep) {
    const std::string step = sources.File("source.step");
    STEPControl_Writer writer;
    ASSERT_EQ(writer.Transfer(IcReadSource(in), STEPControl_AsIs), IFSelect_RetDone);
    ASSERT_EQ(writer.Write(step.c_str()), IFSelect_RetDone);
    in = step;
  }
  const zilktest::EngineAllocations engine;
  zilkmil::testing::TempFolder folder;
  const std::string native = folder.File(c.out);
  const TcRun run = TcCommand(std::string(c.options) + " " + in + " " + native);
  ASSERT_EQ(run.exit, kExitDone) << run.err;
  EXPECT_EQ(TcLines(run.out), 1) << run.out;
  EXPECT_NE(run.out.find(c.summary), std::string::npos) << run.out;
  EXPECT_EQ(TcNames(folder.File("")), std::set<std::string>{c.out});

  const IcNativeBodies read = IcReadNative(native);
  EXPECT_TRUE(read.faults.empty()) << "bodies with kernel check faults: " << read.faults.size()
                                   << ", first " << (read.faults.empty() ? "" : read.faults[0]);
  EXPECT_EQ(read.solids, c.solids);
  EXPECT_EQ(read.sheets, c.sheets);
  if (c.wires) {
    EXPECT_GT(read.wires, 0);
    EXPECT_EQ(read.faces, 0);
    return;
  }
  // Volume for solids, area for sheets, from millimetres to metres. The source is integrated
  // once: on the large models each integration is seconds.
  const bool solids = read.solids > 0;
  const IcSourceMeasures source = IcMeasureSource(in, solids ? 3 : 2);
  EXPECT_EQ(read.faces, source.faces);
  const double amount = source.amount;
  if (solids) {
    const double volume = amount * 1e-9;
    EXPECT_NEAR(read.volume, volume, 1e-6 * volume);
  } else {
    const double area = amount * 1e-6;
    EXPECT_NEAR(read.area, area, 1e-6 * area);
  }

  // Back to STEP: the same faces, volume or area, and what Open CASCADE reads passes its check.
  const std::string back = folder.File("back.step");
  const TcRun again = TcCommand(native + " " + back);
  ASSERT_EQ(again.exit, kExitDone) << again.err;
  const TopoDS_Shape returned = IcReadSource(back);
  EXPECT_EQ(IcCountOf(returned, TopAbs_FACE), source.faces);
  EXPECT_TRUE(BRepCheck_Analyzer(returned).IsValid());
  // The way back through the STEP writer and reader moves the screw's volume by 4.5e-6 of it:
  // the comparison with the source is to 1e-5 there (the part file itself is held to 1e-6).
  EXPECT_NEAR(solids ? IcVolumeOf(returned) : IcAreaOf(returned), amount, 1e-5 * amount);
}

std::string IcName(const ::testing::TestParamInfo<IcSample>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Samples, ImportCommandSampleModels, ::testing::ValuesIn(kIcSamples),
                         IcName);

// ---- Where a body sits

// Bottom written as STEP by Open CASCADE's writer, moved away from the origin or in inches, comes
// in as it does at the origin: exit 0, one solid of the source's faces, its volume, no body left
// unhealed and none with faults. The two rims lie on B-spline surfaces closed without being
// periodic, whose seams the kernel's converter projects; where the projection lands depended on
// the rounding of the coordinates, and a seam side past the surface's end left a rim invalid
// (fault 18) at some places. The file in inches holds the millimetre numbers (the engine's writer
// labels them inches): a model 25.4 times Bottom's size. Each import takes seconds, so the places
// are three of those that failed (10 m along x and 400 m along y did, as did 100 m along y; 100
// and 400 m along z did not); the origin is the sample models' case above. What each file must
// come in as is Bottom's faces and volume, measured once: a move keeps them, and the file in
// inches holds Bottom 25.4 times over in each direction.
struct IcPlacement {
  const char* what;
  double x, y, z;    // millimetres
  const char* unit;  // the file's
  double scale;      // of the model Open CASCADE reads from the file, against Bottom
};

TEST(ImportCommandPlacements, ABodyComesInAsAtTheOriginWhereverItSitsAndInInches) {
  const IcPlacement placements[] = {
      {"10 m along x", 1e4, 0, 0, "MM", 1.0},
      {"400 m along y", 0, 4e5, 0, "MM", 1.0},
      {"in inches", 0, 0, 0, "INCH", 25.4},
  };
  const TopoDS_Shape bottom = IcReadSource(IcDataFile("occ/Bottom.brep"));
  ASSERT_FALSE(bottom.IsNull());
  const int faces = IcCountOf(bottom, TopAbs_FACE);
  const double millimetres = IcVolumeOf(bottom);
  for (const IcPlacement& c : placements) {
    SCOPED_TRACE(c.what);
    zilkmil::testing::TempFolder folder;
    const std::string step = folder.File("bottom.step"), native = folder.File("bottom.x_b");
    {
      gp_Trsf move;
      move.SetTranslation(gp_Vec(c.x, c.y, c.z));
      const std::string unit = Interface_Static::CVal("write.step.unit");
      STEPControl_Writer writer;
      Interface_Static::SetCVal("write.step.unit", c.unit);
      const bool written = writer.Transfer(BRepBuilderAPI_Transform(bottom, move, true).Shape(),
                                           STEPControl_AsIs) == IFSelect_RetDone &&
                           writer.Write(step.c_str()) == IFSelect_RetDone;
      Interface_Static::SetCVal("write.step.unit", unit.c_str());
      ASSERT_TRUE(written);
    }
    const TcRun run = TcInProcess({step, native});
    EXPECT_EQ(run.exit, kExitDone) << run.err;
    EXPECT_NE(run.out.find("1 Solid Body, 323 faces"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("0 bodies unhealed, 0 faces not translated"), std::string::npos)
        << run.out;
    const IcNativeBodies read = IcReadNative(native);
    EXPECT_TRUE(read.faults.empty()) << "bodies with kernel check faults: " << read.faults.size()
                                     << ", first " << (read.faults.empty() ? "" : read.faults[0]);
    EXPECT_EQ(read.solids, 1);
    EXPECT_EQ(read.sheets, 0);
    EXPECT_EQ(read.faces, faces);
    const double volume = millimetres * c.scale * c.scale * c.scale * 1e-9;
    EXPECT_NEAR(read.volume, volume, 1e-6 * volume);
  }
}

// ---- Assemblies

// The names of a STEP file's tree as Open CASCADE's XCAF reader finds them: each free shape with
// its components' names under it, and the free shapes that are no assembly.
struct IcTree {
  std::set<std::string> assemblies;  // "Top: Plate-1, Sub-1"
  int freeParts = 0;
  int placedSolids = 0;
};

std::string IcLabelName(const TDF_Label& label) {
  Handle(TDataStd_Name) name;
  if (!label.FindAttribute(TDataStd_Name::GetID(), name)) return "";
  return TCollection_AsciiString(name->Get()).ToCString();
}

IcTree IcReadTree(const std::string& path) {
  IcTree tree;
  Handle(TDocStd_Document) document = peer_xcaf::NewDocument();
  STEPCAFControl_Reader reader;
  reader.SetNameMode(true);
  EXPECT_EQ(reader.ReadFile(path.c_str()), IFSelect_RetDone);
  EXPECT_TRUE(reader.Transfer(document));
  const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(document->Main());
  TDF_LabelSequence free;
  shapes->GetFreeShapes(free);
  for (const TDF_Label& label : free) {
    if (!XCAFDoc_ShapeTool::IsAssembly(label)) {
      ++tree.freeParts;
      continue;
    }
    std::set<std::string> names;
    TDF_LabelSequence components;
    XCAFDoc_ShapeTool::GetComponents(label, components);
    for (const TDF_Label& component : components) names.insert(IcLabelName(component));
    std::string line = IcLabelName(label) + ":";
    for (const std::string& name : names) line += " " + name;
    tree.assemblies.insert(line);
    tree.placedSolids += IcCountOf(XCAFDoc_ShapeTool::GetShape(label), TopAbs_SOLID);
  }
  peer_xcaf::Close(document);
  return tree;
}

// An XCAF assembly made in code, "Top" placing "Sub" (two bolts) and a plate, with a free sphere
// beside it: STEP to native to STEP keeps the tree, its names and the free part; the summary of
// the import counts the assemblies and instances.
TEST(ImportCommand, AnAssemblyWithAFreePartKeepsItsTreeThroughNativeAndBack) {
  const zilktest::EngineAllocations reading;
  const peer_xcaf::StepAllocations writing;
  zilkmil::testing::TempFolder folder;
  const std::string step = folder.File("assembly.step"), native = folder.File("assembly.x_b"),
                    back = folder.File("back.step");
  {
    const peer_xcaf::AssemblyCase made = peer_xcaf::MakeAssemblyCase();
    ASSERT_TRUE(peer_xcaf::WriteStep(made.document, step));
    peer_xcaf::Close(made.document);
  }
  const IcTree source = IcReadTree(step);
  ASSERT_EQ(source.assemblies.size(), 1u);
  ASSERT_EQ(source.freeParts, 1);

  const TcRun in = TcCommand(step + " " + native);
  ASSERT_EQ(in.exit, kExitDone) << in.err;
  EXPECT_NE(in.out.find("2 assemblies, 4 instances"), std::string::npos) << in.out;
  const TcRun out = TcCommand(native + " " + back);
  ASSERT_EQ(out.exit, kExitDone) << out.err;

  const IcTree returned = IcReadTree(back);
  EXPECT_EQ(returned.assemblies, source.assemblies);
  EXPECT_EQ(returned.freeParts, source.freeParts);
  EXPECT_EQ(returned.placedSolids, source.placedSolids);
}

// ---- Files that trip the engine's reader

// A part with semantic PMI and coloured faces whose representation holds an item the engine does
// not read (its naming of sub-shapes ends the process on such a file) imports: one solid that
// passes the kernel check, with the source's volume in metres.
TEST(ImportCommand, APmiPartWithAnItemTheEngineDoesNotReadImportsItsSolid) {
  const peer_xcaf::StepAllocations writing;
  zilkmil::testing::TempFolder folder;
  const std::string step = folder.File("bracket.step"), native = folder.File("bracket.x_t");
  ASSERT_TRUE(peer_step::WritePmiPart(step));
  ASSERT_TRUE(peer_step::AddUnreadItem(step));
  const TcRun run = TcCommand(step + " " + native);
  ASSERT_EQ(run.exit, kExitDone) << run.err;
  const IcNativeBodies read = IcReadNative(native);
  EXPECT_EQ(read.solids, 1);
  EXPECT_EQ(read.faces, 6);
  EXPECT_TRUE(read.faults.empty());
  EXPECT_NEAR(read.volume, peer_step::kPmiVolume * 1e-9, 1e-6 * peer_step::kPmiVolume * 1e-9);
}

// A chain of assemblies 10,000 levels deep imports, each level an assembly placing the one
// below; one deeper than the reader takes is refused in one line before its transfer. (Some
// twenty seconds, three times that under the sanitizers, whose test run leaves it out.)
TEST(DeepAssemblyImport, AChainImportsOrIsRefusedInOneLine) {
  const peer_xcaf::StepAllocations writing;
  const struct {
    int levels;
    int exit;
    std::string says;
  } cases[] = {
      {10000, kExitDone, "10000 assemblies, 10000 instances"},
      {20001, kExitFailed,
       "its assemblies nest 20001 levels deep; STEP files are read with at most 20000 (0x100000b)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.levels);
    zilkmil::testing::TempFolder folder;
    const std::string step = folder.File("chain.step"), native = folder.File("chain.x_b");
    ASSERT_TRUE(peer_step::WriteChain(step, c.levels));
    const TcRun run = TcCommand(step + " " + native);
    EXPECT_EQ(run.exit, c.exit) << run.err;
    const std::string& said = c.exit == kExitDone ? run.out : run.err;
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    if (c.exit != kExitDone) {
      EXPECT_EQ(TcCount(run.err, "xgeneric-translate:"), 1) << run.err;
      EXPECT_FALSE(fs::exists(native));
    }
  }
}

// An assembly deeper than the STEP writer holds fails its export with that reason; one level
// less is written.
TEST(ImportCommand, AnAssemblyDeeperThanTheStepWriterHoldsFailsItsExportWithThatReason) {
  const peer_xcaf::StepAllocations writing;
  const struct {
    int levels;
    int exit;
    const char* says;
  } cases[] = {
      {256, kExitDone, "256 assemblies, 256 instances"},
      {257, kExitFailed,
       "failed in the writing of the file: the STEP writer holds at most 256 assembly levels "
       "(0x100000b); no file was written"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.levels);
    zilkmil::testing::TempFolder folder;
    const std::string step = folder.File("chain.step"), native = folder.File("chain.x_b"),
                      back = folder.File("back.step");
    ASSERT_TRUE(peer_step::WriteChain(step, c.levels));
    const TcRun in = TcCommand(step + " " + native);
    ASSERT_EQ(in.exit, kExitDone) << in.err;
    const TcRun out = TcCommand(native + " " + back);
    EXPECT_EQ(out.exit, c.exit) << out.err;
    const std::string& said = c.exit == kExitDone ? out.out : out.err;
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    EXPECT_EQ(fs::exists(back), c.exit == kExitDone);
  }
}

// A body the kernel check still rejects once the repairs are done makes the import partial, and
// is named, however the file is structured: a free body, or a part of an assembly (whose nested
// conversion of the part knows nothing of the file around it). The check is made to reject the
// chosen body where the translation judges what it leaves, at the start of its post-process.
TEST(ImportCommand, ABodyLeftWithFaultsMakesTheImportPartialAndIsNamed) {
  zilkmil::testing::TempFolder folder;
  const std::string assembly = folder.File("assembly.step");
  {
    const peer_xcaf::StepAllocations writing;
    const peer_xcaf::AssemblyCase made = peer_xcaf::MakeAssemblyCase();
    ASSERT_TRUE(peer_xcaf::WriteStep(made.document, assembly));
    peer_xcaf::Close(made.document);
  }
  ZILKMILCheckError fault;
  fault.code = zilkmil::kFaultEdgeNotOnSurface;
  struct Case {
    const char* what;
    std::string in;
    int passed;                      // bodies judged clean before the rejected one
    std::vector<std::string> names;  // one of them names the rejected body
  };
  const Case cases[] = {
      {"a single body", IcDataFile("step/screw.step"), 0, {"Body 1 of the document"}},
      // The free sphere is judged first, then each part of the assembly once.
      {"a part of an assembly", assembly, 1, {"\"Bolt", "\"Plate"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string out = folder.File("judged.x_t");
    zilktest::KernelScript script;
    int depth = 0;  // of the translations: the parts' nested ones run inside the file's own
    const ZILKEventSubscription judge(ZILKEventBus::GetEventBus(), [&](const ZILKEvent& event) {
      if (dynamic_cast<const ZILKStartTranslationTaskEvent*>(&event) != nullptr) ++depth;
      if (dynamic_cast<const ZILKEndTranslationTaskEvent*>(&event) != nullptr) --depth;
      const auto* start = dynamic_cast<const ZILKStartTaskEvent*>(&event);
      if (depth != 1 || start == nullptr ||
          !(start->GetTaskIdentifier() == ZILKString("PostProcess")))
        return;
      std::vector<std::vector<ZILKMILCheckError>> series(static_cast<size_t>(c.passed));
      series.push_back({fault});
      script.ReportInTurn("ZILKMILCheckBody", series);
    });
    const TcRun run = TcInProcess({c.in, out});
    EXPECT_EQ(run.exit, kExitPartial) << run.err;
    EXPECT_NE(run.out.find("1 body unhealed"), std::string::npos) << run.out;
    EXPECT_EQ(TcCount(run.err, "is not valid after the repairs"), 1) << run.err;
    const size_t named = run.err.find(" is not valid after the repairs");
    ASSERT_NE(named, std::string::npos);
    const std::string line = run.err.substr(run.err.rfind('\n', named) + 1, named);
    bool found = false;
    for (const std::string& name : c.names) found = found || line.find(name) != std::string::npos;
    EXPECT_TRUE(found) << line;
    EXPECT_NE(run.err.find("is partial: 1 body left unhealed"), std::string::npos) << run.err;
    EXPECT_TRUE(std::filesystem::exists(out));
  }
}

}  // namespace
