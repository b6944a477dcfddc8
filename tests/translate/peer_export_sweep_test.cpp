// The seeded sweep of body-changing kernel calls (zilktest/sound_sweep.h: splits and imprints of
// spheres, tori, cones and cylinders near their seams, poles and apexes, sheets of their surfaces,
// booleans of pairs) with every body the kernel holds sound translated into the peer's .brep and
// STEP files and read back by Open CASCADE: each file is valid with the kernel's volume (solids) or
// area (sheets) to a millionth, or the translation fails naming the body and the face it could
// not write.
#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <STEPControl_Reader.hxx>
#include <TopExp_Explorer.hxx>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "dravo/zilk_converter.h"
#include "dravo/zilk_translation.h"
#include "translate_command_runs.h"
#include "xgeneric/xgeneric_entrypoints.h"
#include "zilkbase/zilk_error.h"
#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_file.h"
#include "zilkbase/zilk_message_event.h"
#include "zilkmil/zilkmil.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_brep.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_topology.h"
#include "zilkpeer/zilk_peer_document.h"
#include "zilktest/engine_allocations.h"
#include "zilktest/engine_step_round_trip.h"
#include "zilktest/file_test_support.h"
#include "zilktest/model_checks.h"
#include "zilktest/sound_sweep.h"
#include "zilktest/sweep_length.h"

namespace {

// The part file is in metres; the peer's documents come back in millimetres.
constexpr double kEsScale = 1000.0;
constexpr double kEsAmountTolerance = 1e-6;

// What a translation of one body into one peer file came to.
struct EsOutcome {
  bool written = false;
  std::vector<std::string> errors;  // the error lines fired while it ran
};

// The volume of a shape holding solids, else its area.
double EsAmount(const TopoDS_Shape& shape) {
  GProp_GProps props;
  if (TopExp_Explorer(shape, TopAbs_SOLID).More()) {
    BRepGProp::VolumeProperties(shape, props, 1e-9);
  } else {
    BRepGProp::SurfaceProperties(shape, props, 1e-9);
  }
  return props.Mass();
}

// The bodies of the current partition.
std::vector<int> EsPartitionBodies() {
  int partition = 0, n = 0;
  int* bodies = nullptr;
  std::vector<int> out;
  if (ZILKMILSessionGetCurrentPartition(&partition) != zilkmil::kResultOk ||
      ZILKMILPartitionAskBodies(partition, &n, &bodies) != zilkmil::kResultOk)
    return out;
  out.assign(bodies, bodies + n);
  EXPECT_EQ(ZILKMILMemoryRelease(bodies), zilkmil::kResultOk);
  return out;
}

TopoDS_Shape EsRead(const std::string& path, bool brep) {
  TopoDS_Shape shape;
  if (brep) {
    BRep_Builder builder;
    return BRepTools::Read(shape, path.c_str(), builder) ? shape : TopoDS_Shape();
  }
  // The engine's STEP controller is registered on a process's first read and never freed.
  const zilktest::EngineAllocations engine;
  STEPControl_Reader reader;
  if (reader.ReadFile(path.c_str()) != IFSelect_RetDone || reader.TransferRoots() == 0) {
    return TopoDS_Shape();
  }
  return reader.OneShape();
}

class PeerExportSweep : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(ConnectorStartup(), 0);
    ASSERT_TRUE(ZILKPeerDocument::Register().IsSuccess());
  }
  static void TearDownTestSuite() { ConnectorShutdown(); }

  // The native part file translated into a peer document of the kind at `out`. The bodies the
  // source document loads stay in the session after it: they are deleted once it is done, so
  // that the sweep's partition holds its own bodies only (the sweep compares the whole partition
  // before and after each refused call, and a partition grown by every export made that
  // comparison the sweep's largest cost).
  EsOutcome Translate(const std::string& native, const char* kind, const std::string& out) {
    const std::vector<int> before = EsPartitionBodies();
    EsOutcome outcome = TranslateLoaded(native, kind, out);
    std::vector<int> loaded;
    for (int body : EsPartitionBodies())
      if (std::find(before.begin(), before.end(), body) == before.end()) loaded.push_back(body);
    if (!loaded.empty()) {
      EXPECT_EQ(ZILKMILDeleteEntity(static_cast<int>(loaded.size()), loaded.data()),
                zilkmil::kResultOk);
    }
    return outcome;
  }

  EsOutcome TranslateLoaded(const std::string& native, const char* kind, const std::string& out) {
    EsOutcome outcome;
    ZILKDocument* made = nullptr;
    EXPECT_EQ(CreateSourceDocument(&made), 0);
    if (made == nullptr) return outcome;
    ZILKDocumentHandle source(made);
    const auto file = [](const std::string& path) {
      return ZILKFileHandle(new ZILKFile(ZILKFilePath(path.c_str())));
    };
    EXPECT_TRUE(source->SetFileHandle(file(native)).IsSuccess());
    EXPECT_TRUE(source->DoLoadHeader().IsSuccess());
    EXPECT_TRUE(source->DoLoad().IsSuccess());
    ZILKDocumentHandle target(new ZILKPeerDocument(false, true, kind));
    EXPECT_TRUE(target->SetFileHandle(file(out)).IsSuccess());
    const ZILKEventSubscription listener(ZILKEventBus::GetEventBus(), [&](const ZILKEvent& event) {
      if (const auto* error = dynamic_cast<const ZILKErrorEvent*>(&event)) {
        outcome.errors.push_back(error->GetError().GetMessage().ToUTF8());
      }
    });
    ZILKConverter converter;
    outcome.written = ZILKTranslation::Run(&converter, source, target).IsSuccess();
    return outcome;
  }

  // What is wrong with the export of the kernel body to both files; empty when each file is
  // valid with the kernel's amount or the translation failed naming the face it could not write.
  std::string JudgeExport(int body, bool& refused) {
    const double amount = zilkmil::testing::Amount(body);
    int type = 0;
    if (ZILKMILBodyGetType(body, &type) != zilkmil::kResultOk) return " no type;";
    const bool solid = type == zilkmil::kBodyTypeSolid;
    const double expected = amount * (solid ? kEsScale * kEsScale * kEsScale : kEsScale * kEsScale);
    const std::string native = folder_.File("body.x_t");
    const std::u16string wide(native.begin(), native.end());
    ZILKMILFileSaveOpt options;
    if (ZILKMILSave(1, &body, wide.c_str(), &options) != zilkmil::kResultOk) return " no save;";
    std::string wrong;
    TopoDS_Shape written;  // the .brep read back: the yardstick of the engine's own STEP trip
    for (const char* kind : {ZILKPeerDocument::kBRep, ZILKPeerDocument::kStep}) {
      const bool brep = std::string(kind) == ZILKPeerDocument::kBRep;
      const std::string out = folder_.File(std::string("body.") + kind);
      const EsOutcome outcome = Translate(native, kind, out);
      if (!outcome.written) {
        refused = true;
        bool named = false;
        for (const std::string& line : outcome.errors) {
          const bool naming = line.find("Cannot write body 1 of 1: face ") != std::string::npos;
          if (naming) std::printf("refused (%s): %s\n", kind, line.c_str());
          named |= naming;
        }
        if (!named) {
          wrong += std::string(" ") + kind + " refused without naming a face:";
          for (const std::string& line : outcome.errors) wrong += " [" + line + "]";
          wrong += ";";
        }
        continue;
      }
      const TopoDS_Shape back = EsRead(out, brep);
      if (back.IsNull()) {
        wrong += std::string(" ") + kind + " not read;";
        continue;
      }
      if (brep) written = back;
      const bool valid = BRepCheck_Analyzer(back).IsValid();
      const double got = EsAmount(back);
      const bool kept = std::fabs(got - expected) <= kEsAmountTolerance * std::fabs(expected);
      if (valid && kept) continue;
      if (!brep && !written.IsNull()) {
        // The engine's STEP reader loses what it loses whoever wrote the file: a file that reads
        // back as the engine's own STEP of the valid .brep does is all a STEP file can hold.
        const TopoDS_Shape engine =
            zilktest::EngineStepRoundTrip(written, folder_.File("engine.step"));
        if (!engine.IsNull() && BRepCheck_Analyzer(engine).IsValid() == valid &&
            std::fabs(EsAmount(engine) - got) <= kEsAmountTolerance * std::fabs(expected)) {
          continue;
        }
      }
      char line[200];
      std::snprintf(line, sizeof line, " %s%s amount %.12g of %.12g;", kind,
                    valid ? "" : " not valid,", got, expected);
      wrong += line;
    }
    return wrong;
  }

  zilkmil::testing::TempFolder folder_;
};

constexpr double kEsPi = 3.14159265358979323846;

// The engine's shape as a kernel body; 0 when it cannot be read in.
int EsKernelBody(const TopoDS_Shape& shape, const std::string& path) {
  int body = 0;
  if (!BRepTools::Write(shape, path.c_str()) ||
      zilkmil::ImportBrepFile(path.c_str(), &body) != zilkmil::kResultOk) {
    return 0;
  }
  return body;
}

// The body's face whose U span is one whole period (a cylinder's, sphere's or torus's side), with
// its span; 0 when there is none.
int EsWholeTurnFace(int body, ZILKMILSpan& span) {
  int n = 0;
  int* faces = nullptr;
  if (ZILKMILBodyGetFaces(body, &n, &faces) != zilkmil::kResultOk) return 0;
  int found = 0;
  for (int i = 0; i < n && found == 0; ++i) {
    if (ZILKMILFaceGetSpan(faces[i], &span) == zilkmil::kResultOk &&
        std::fabs(span.u_high - span.u_low - 2.0 * kEsPi) < 1e-9) {
      found = faces[i];
    }
  }
  EXPECT_EQ(ZILKMILMemoryRelease(faces), zilkmil::kResultOk);
  return found;
}

// The face split across U (at u) or V (at v).
bool EsSplit(int face, double at, bool acrossU) {
  int nEdges = 0, nFaces = 0;
  int *edges = nullptr, *pieces = nullptr;
  const bool split = ZILKMILFaceSplitAtParam(face, at, acrossU ? 0 : 1, nullptr, &nEdges, &edges,
                                             &nFaces, &pieces) == zilkmil::kResultOk;
  for (int* list : {edges, pieces}) {
    if (list != nullptr) {
      EXPECT_EQ(ZILKMILMemoryRelease(list), zilkmil::kResultOk);
    }
  }
  return split;
}

// The face's surface's iso line at u (or v) imprinted on it across its span.
bool EsImprint(int face, const ZILKMILSpan& span, double at, bool atU) {
  int surface = 0, iso = 0;
  if (ZILKMILFaceGetSurface(face, &surface) != zilkmil::kResultOk) return false;
  if ((atU ? ZILKMILSurfaceUIsoparamCurve(surface, at, &iso)
           : ZILKMILSurfaceVIsoparamCurve(surface, at, &iso)) != zilkmil::kResultOk) {
    return false;
  }
  int nFaces = 0, nEdges = 0;
  int *faces = nullptr, *edges = nullptr;
  const ZILKMILDomain across =
      atU ? ZILKMILDomain{span.v_low, span.v_high} : ZILKMILDomain{span.u_low, span.u_high};
  const bool imprinted = ZILKMILFaceImprintCurve(face, iso, across, &nFaces, &faces, &nEdges,
                                                 &edges) == zilkmil::kResultOk;
  for (int* list : {faces, edges}) {
    if (list != nullptr) {
      EXPECT_EQ(ZILKMILMemoryRelease(list), zilkmil::kResultOk);
    }
  }
  return imprinted;
}

// A kernel sheet of the surface over the span; 0 when the kernel makes none.
int EsSheet(int surface, const ZILKMILSpan& span) {
  int sheet = 0;
  return ZILKMILSurfaceMakeSheetBody(surface, span, &sheet) == zilkmil::kResultOk ? sheet : 0;
}

struct EsSliverCase {
  const char* name;
  // Makes the kernel body (files in `folder`); 0 when it cannot.
  std::function<int(const zilkmil::testing::TempFolder& folder)> make;
};

// Faces a sliver of a period beside their seam, or a sliver short of a whole period, as splits and
// imprints near a seam make them: the peer once put a curve of the face at the seam on the wrong
// side of it (its margin for the face's box, a millionth of the period, was wider than the
// sliver), and the face's loop wound the wrong way. Each now goes out valid with the kernel's
// amount.
const EsSliverCase kEsSliverCases[] = {
    {"CylinderSplitASliverFromItsSeam",
     [](const zilkmil::testing::TempFolder& folder) {
       const int body =
           EsKernelBody(BRepPrimAPI_MakeCylinder(3, 10).Shape(), folder.File("cylinder.brep"));
       ZILKMILSpan span;
       const int face = EsWholeTurnFace(body, span);
       return face != 0 && EsSplit(face, span.u_low + 2.7483354179605529e-07, true) ? body : 0;
     }},
    {"SphereSplitASliverFromItsSeam",
     [](const zilkmil::testing::TempFolder& folder) {
       const int body = EsKernelBody(BRepPrimAPI_MakeSphere(5).Shape(), folder.File("sphere.brep"));
       ZILKMILSpan span;
       const int face = EsWholeTurnFace(body, span);
       return face != 0 && EsSplit(face, span.u_low + 2.3495828035179008e-06, true) ? body : 0;
     }},
    {"TorusImprintedASliverBeforeItsSeam",
     [](const zilkmil::testing::TempFolder& folder) {
       const int body =
           EsKernelBody(BRepPrimAPI_MakeTorus(12, 4).Shape(), folder.File("torus.brep"));
       ZILKMILSpan span;
       const int face = EsWholeTurnFace(body, span);
       return face != 0 && EsImprint(face, span, span.v_high - 1.1e-6, false) ? body : 0;
     }},
    {"CylinderSheetImprintedASliverFromItsSeam",
     [](const zilkmil::testing::TempFolder&) {
       ZILKMILCylinderDef def;
       def.radius = 3.0;
       int surface = 0;
       if (ZILKMILCreateCylinder(&def, &surface) != zilkmil::kResultOk) return 0;
       ZILKMILSpan span;
       span.u_high = 2.0 * kEsPi, span.v_high = 10.0;
       const int sheet = EsSheet(surface, span);
       ZILKMILSpan faceSpan;
       const int face = EsWholeTurnFace(sheet, faceSpan);
       return face != 0 && EsImprint(face, faceSpan, faceSpan.u_low + 6.3e-7, true) ? sheet : 0;
     }},
    {"SphereSheetASliverShortOfAWholeTurn",
     [](const zilkmil::testing::TempFolder&) {
       ZILKMILSphereDef def;
       def.radius = 4.0;
       int surface = 0;
       if (ZILKMILCreateSphere(&def, &surface) != zilkmil::kResultOk) return 0;
       ZILKMILSpan span;
       span.u_high = 6.2831849570751306, span.v_low = -kEsPi / 2, span.v_high = 0.57235404333353168;
       return EsSheet(surface, span);
     }},
};

class PeerExportSliver : public PeerExportSweep,
                         public ::testing::WithParamInterface<EsSliverCase> {};

TEST_P(PeerExportSliver, GoesOutValidWithTheKernelsAmount) {
  const zilktest::EngineAllocations engine;
  const int body = GetParam().make(folder_);
  ASSERT_NE(body, 0);
  ASSERT_EQ(zilkmil::testing::FaultCount(body), 0);
  bool refused = false;
  EXPECT_EQ(JudgeExport(body, refused), "");
  EXPECT_FALSE(refused);
}

INSTANTIATE_TEST_SUITE_P(NearSeams, PeerExportSliver, ::testing::ValuesIn(kEsSliverCases),
                         [](const ::testing::TestParamInfo<EsSliverCase>& info) {
                           return std::string(info.param.name);
                         });

struct EsKeptCase {
  const char* name;
  const char* file;  // in the kernel's test data
  const char* face;  // how the refusal names the face; null when the body goes out
};

// Bodies of the sweep the kernel holds valid. Unions of a cylinder with a cone to its apex and of
// two tori: a line of a face closed by a seam lay on the seam line, where the face's box (a whole
// period) could not tell its side, and it went to the wrong one (the face's loop broke, the export
// was refused); the chain from the curve before it now places it, and both go out valid. A union
// of tori with a face notched across both its seams the peer still cannot write: the command
// fails (exit 1) with one line naming the body and the face, and writes nothing.
const EsKeptCase kEsKeptCases[] = {
    {"CylinderConeApexUnionGoesOut", "export_cylinder_cone_apex_union.x_t", nullptr},
    {"TorusUnionGoesOut", "export_torus_union_seam_line.x_t", nullptr},
    {"TorusUnionNotchedAcrossBothSeamsIsRefused", "export_torus_union_both_seams.x_t",
     "face 1 of 3 (on its Geom_ToroidalSurface) is not valid to the engine"},
};

class PeerExportKept : public ::testing::TestWithParam<EsKeptCase> {};

TEST_P(PeerExportKept, GoesOutValidOrTheCommandFailsNamingTheFace) {
  const zilkmil::testing::TempFolder folder;
  const std::string native = std::string(ZILKTEST_KERNEL_DATA_DIR) + "/" + GetParam().file;
  for (const char* extension : {"brep", "step"}) {
    SCOPED_TRACE(extension);
    const std::string out = folder.File(std::string("out.") + extension);
    const translate_command::TcRun run = translate_command::TcCommand(native + " " + out);
    if (GetParam().face == nullptr) {
      ASSERT_EQ(run.exit, 0) << run.err;
      const TopoDS_Shape back = EsRead(out, std::string(extension) == "brep");
      ASSERT_FALSE(back.IsNull());
      EXPECT_TRUE(BRepCheck_Analyzer(back).IsValid());
      continue;
    }
    EXPECT_EQ(run.exit, 1) << run.err;
    EXPECT_EQ(translate_command::TcCount(
                  run.err, std::string("Cannot write body 1 of 1: ") + GetParam().face),
              1)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

INSTANTIATE_TEST_SUITE_P(Kept, PeerExportKept, ::testing::ValuesIn(kEsKeptCases),
                         [](const ::testing::TestParamInfo<EsKeptCase>& info) {
                           return std::string(info.param.name);
                         });
TEST_F(PeerExportSweep, EverySoundBodyGoesOutValidOrIsRefusedNamingTheFace) {
  const zilktest::EngineAllocations engine;
  constexpr unsigned kSeed = 20261217;
  std::printf("peer export sweep seed %u\n", kSeed);
  RecordProperty("seed", static_cast<int>(kSeed));
  zilkmil::testing::SoundSweep sweep(kSeed, folder_.File(""));
  int exported = 0, refused = 0;
  std::vector<std::string> wrong;
  sweep.OnSound([&](const std::string& what, int body) {
    bool refusedHere = false;
    const std::string why = JudgeExport(body, refusedHere);
    ++exported;
    refused += refusedHere ? 1 : 0;
    if (refusedHere) std::printf("  after: %s\n", what.c_str());
    if (!why.empty()) wrong.push_back(what + ":" + why);
  });
  const int calls = zilktest::SweepLength(500);
  const zilkmil::testing::SweepReport& report = sweep.Run(std::numeric_limits<int>::max(), calls);
  std::printf("peer export sweep: %d calls, %d successes, %d bodies exported, %d refused\n",
              report.calls, report.successes, exported, refused);
  EXPECT_GE(report.calls, calls);
  EXPECT_GT(exported, calls / 3) << "a sweep that exports nothing proves nothing";
  for (const std::string& w : wrong) ADD_FAILURE() << "seed " << kSeed << ": " << w;
}

}  // namespace
