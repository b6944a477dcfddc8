// Models whose export once came out smaller, invalid or not at all, made native and translated by
// the connector into the peer's .brep and STEP documents, then read back and judged by Open
// CASCADE: a body with solids, free edges and a point; disconnected edges; B-spline faces loose in
// a compound with tolerant edges; a part whose torus and cone edges once grew their tolerance;
// periodic solids split or cut (by Open CASCADE and by the kernel), in seeded sweeps; edges the
// kernel made tolerant (by hand, or by healing a damaged sample model) that once went out at the
// engine's precision. The native files keep the source's numbers (a part file in metres holding
// millimetre values): the export is judged here, not the kernel's transform.
#include <gtest/gtest.h>

#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <IGESControl_Reader.hxx>
#include <STEPControl_Reader.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <gp_Pln.hxx>
#include <random>
#include <sstream>
#include <string>

#include "ProtectedInterfaces/ps_tag.h"
#include "dravo/zilk_converter.h"
#include "dravo/zilk_translation.h"
#include "tplgy/tags/ps_bodytag.h"
#include "xgeneric/xgeneric_entrypoints.h"
#include "zilkbase/zilk_error.h"
#include "zilkbase/zilk_file.h"
#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_message_event.h"
#include "zilkmil/zilkmil.h"
#include "zilkmil/zilkmil_brep.h"
#include "zilkpeer/zilk_peer_document.h"
#include "zilktest/body_pieces.h"
#include "zilktest/damaged_models.h"
#include "zilktest/engine_allocations.h"
#include "zilktest/engine_step_round_trip.h"
#include "zilktest/file_test_support.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/kernel_script.h"
#include "zilktest/model_checks.h"

namespace {

// The part file holds millimetre values in metres; both peer documents come back in millimetres.
constexpr double kEfScale = 1000.0;

struct EfMeasures {
  int solids = 0, faces = 0, edges = 0, vertices = 0;
  int emptyWires = 0;
  double volume = 0.0, area = 0.0;
  double largestTolerance = 0.0;  // of vertices and edges
  // The amounts the volume and area tolerances are taken of: the source's own.
  double volumeScale = 0.0, areaScale = 0.0;
  bool valid = false;
};

EfMeasures EfMeasure(const TopoDS_Shape& shape) {
  EfMeasures m;
  TopTools_IndexedMapOfShape solids, faces, edges, vertices, wires;
  TopExp::MapShapes(shape, TopAbs_SOLID, solids);
  TopExp::MapShapes(shape, TopAbs_FACE, faces);
  TopExp::MapShapes(shape, TopAbs_EDGE, edges);
  TopExp::MapShapes(shape, TopAbs_VERTEX, vertices);
  TopExp::MapShapes(shape, TopAbs_WIRE, wires);
  m.solids = solids.Extent(), m.faces = faces.Extent(), m.edges = edges.Extent();
  m.vertices = vertices.Extent();
  for (int i = 1; i <= wires.Extent(); ++i) {
    if (!TopoDS_Iterator(wires(i)).More()) ++m.emptyWires;
  }
  for (int i = 1; i <= edges.Extent(); ++i) {
    m.largestTolerance = std::max(m.largestTolerance, BRep_Tool::Tolerance(TopoDS::Edge(edges(i))));
  }
  for (int i = 1; i <= vertices.Extent(); ++i) {
    m.largestTolerance =
        std::max(m.largestTolerance, BRep_Tool::Tolerance(TopoDS::Vertex(vertices(i))));
  }
  GProp_GProps volume, area;
  BRepGProp::VolumeProperties(shape, volume);
  BRepGProp::SurfaceProperties(shape, area);
  m.volume = volume.Mass(), m.area = area.Mass();
  m.volumeScale = std::fabs(m.volume), m.areaScale = m.area;
  m.valid = BRepCheck_Analyzer(shape).IsValid();
  return m;
}

TopoDS_Shape EfReadBRep(const std::string& path) {
  TopoDS_Shape shape;
  BRep_Builder builder;
  return BRepTools::Read(shape, path.c_str(), builder) ? shape : TopoDS_Shape();
}

TopoDS_Shape EfReadStep(const std::string& path) {
  const zilktest::EngineAllocations engine;
  STEPControl_Reader reader;
  if (reader.ReadFile(path.c_str()) != IFSelect_RetDone || reader.TransferRoots() == 0) {
    return TopoDS_Shape();
  }
  return reader.OneShape();
}

TopoDS_Shape EfReadIges(const std::string& path) {
  const zilktest::EngineAllocations engine;
  IGESControl_Reader reader;
  if (reader.ReadFile(path.c_str()) != IFSelect_RetDone || reader.TransferRoots() == 0) {
    return TopoDS_Shape();
  }
  return reader.OneShape();
}

// A box, a cylinder, two lone edges, a two-edge polyline and a point in one compound: a body with
// solids, free edges (some connected, some not) and a lone vertex.
TopoDS_Shape EfSolidsWithFreeEdges() {
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  builder.Add(compound, BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 10, 10, 10).Shape());
  builder.Add(compound,
              BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(30, 0, 0), gp_Dir(0, 0, 1)), 4, 9).Shape());
  builder.Add(compound, BRepBuilderAPI_MakeEdge(gp_Pnt(0, 20, 0), gp_Pnt(10, 20, 0)).Edge());
  builder.Add(compound, BRepBuilderAPI_MakeEdge(gp_Pnt(0, 30, 0), gp_Pnt(10, 30, 5)).Edge());
  builder.Add(
      compound,
      BRepBuilderAPI_MakePolygon(gp_Pnt(0, 40, 0), gp_Pnt(10, 40, 0), gp_Pnt(10, 50, 0)).Wire());
  builder.Add(compound, BRepBuilderAPI_MakeVertex(gp_Pnt(5, 60, 5)).Vertex());
  return compound;
}

// The shell cut by the plane (through `at`, normal `normal`) into its faces.
TopoDS_Shape EfSplit(const TopoDS_Shape& shape, const gp_Pnt& at, const gp_Dir& normal) {
  BRepAlgoAPI_Splitter splitter;
  TopTools_ListOfShape arguments, tools;
  arguments.Append(shape);
  tools.Append(BRepBuilderAPI_MakeFace(gp_Pln(at, normal), -100, 100, -100, 100).Face());
  splitter.SetArguments(arguments);
  splitter.SetTools(tools);
  splitter.Build();
  return splitter.IsDone() ? splitter.Shape() : TopoDS_Shape();
}

// The solid with its faces cut by the plane, still one solid: the pieces sewn back together.
TopoDS_Shape EfSplitFaces(const TopoDS_Shape& solid, const gp_Pnt& at, const gp_Dir& normal) {
  TopExp_Explorer shells(solid, TopAbs_SHELL);
  if (!shells.More()) return TopoDS_Shape();
  BRepBuilderAPI_Sewing sewing(1e-6);
  for (TopExp_Explorer faces(EfSplit(shells.Current(), at, normal), TopAbs_FACE); faces.More();
       faces.Next()) {
    sewing.Add(faces.Current());
  }
  sewing.Perform();
  TopExp_Explorer sewn(sewing.SewedShape(), TopAbs_SHELL);
  if (!sewn.More()) return TopoDS_Shape();
  TopoDS_Solid made = BRepBuilderAPI_MakeSolid(TopoDS::Shell(sewn.Current())).Solid();
  BRepLib::OrientClosedSolid(made);
  return made;
}

std::string EfData(const char* relative) {
  // The sample folder of the brep models; the STEP and IGES samples sit beside it.
  return std::string(ZILKTEST_OCCT_DATA_DIR) + "/" + relative;
}

struct EfCase {
  const char* name;
  std::function<TopoDS_Shape()> source;
  // Volume and area within this fraction of the source's.
  double measureTolerance;
};

class PeerExportFaultsBase {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(ConnectorStartup(), 0);
    ASSERT_TRUE(ZILKPeerDocument::Register().IsSuccess());
  }
  static void TearDownTestSuite() { ConnectorShutdown(); }

  // The shape as a one-body native part file, its numbers kept.
  std::string MakeNative(const TopoDS_Shape& shape) {
    const std::string brep = folder_.File("source.brep");
    EXPECT_TRUE(BRepTools::Write(shape, brep.c_str()));
    int body = 0;
    EXPECT_EQ(zilkmil::ImportBrepFile(brep.c_str(), &body), zilkmil::kResultOk);
    const std::string native = folder_.File("source.x_t");
    const std::u16string wide(native.begin(), native.end());
    ZILKMILFileSaveOpt options;
    EXPECT_EQ(ZILKMILSave(1, &body, wide.c_str(), &options), zilkmil::kResultOk);
    return native;
  }

  // The kernel body as a one-body native part file.
  std::string SaveNative(int body) {
    const std::string native = folder_.File("kernel.x_t");
    const std::u16string wide(native.begin(), native.end());
    ZILKMILFileSaveOpt options;
    EXPECT_EQ(ZILKMILSave(1, &body, wide.c_str(), &options), zilkmil::kResultOk);
    return native;
  }

  // The shape read into the kernel as a new body; 0 when it cannot be.
  int KernelBody(const TopoDS_Shape& shape) {
    const std::string brep = folder_.File("kernel.brep");
    int body = 0;
    if (!BRepTools::Write(shape, brep.c_str()) ||
        zilkmil::ImportBrepFile(brep.c_str(), &body) != zilkmil::kResultOk) {
      return 0;
    }
    return body;
  }

  // The native file translated into a peer document of the kind at `out`: true on success.
  bool Translate(const std::string& native, const char* kind, const std::string& out) {
    ZILKDocument* made = nullptr;
    EXPECT_EQ(CreateSourceDocument(&made), 0);
    if (made == nullptr) return false;
    ZILKDocumentHandle source(made);
    ZILKConverter converter;
    const auto file = [](const std::string& path) {
      return ZILKFileHandle(new ZILKFile(ZILKFilePath(path.c_str())));
    };
    EXPECT_TRUE(source->SetFileHandle(file(native)).IsSuccess());
    EXPECT_TRUE(source->DoLoadHeader().IsSuccess());
    EXPECT_TRUE(source->DoLoad().IsSuccess());
    ZILKDocumentHandle target(new ZILKPeerDocument(false, true, kind));
    EXPECT_TRUE(target->SetFileHandle(file(out)).IsSuccess());
    return ZILKTranslation::Run(&converter, source, target).IsSuccess();
  }

  // What a STEP file of the source gives back at best: the source's measures, or those of the
  // engine's own STEP round trip where that differs (its reader loses the inside of a sphere
  // whose faces were cut off its poles, whoever wrote the file).
  EfMeasures StepYardstick(const TopoDS_Shape& source, double measureTolerance) {
    return StepYardstick(source, EfMeasure(source), measureTolerance);
  }

  // The same, the source's own measures given.
  EfMeasures StepYardstick(const TopoDS_Shape& source, const EfMeasures& own,
                           double measureTolerance) {
    const zilktest::EngineAllocations allocations;
    const TopoDS_Shape engine = zilktest::EngineStepRoundTrip(source, folder_.File("engine.step"));
    if (engine.IsNull()) return own;
    EfMeasures trip = EfMeasure(engine);
    if (std::fabs(trip.volume - own.volume) <= measureTolerance * std::fabs(own.volume) &&
        std::fabs(trip.area - own.area) <= measureTolerance * own.area) {
      return own;
    }
    trip.largestTolerance = own.largestTolerance;
    trip.volumeScale = own.volumeScale, trip.areaScale = own.areaScale;
    trip.edges = std::min(trip.edges, own.edges);
    return trip;
  }

  zilkmil::testing::TempFolder folder_;
};

class PeerExportFaults : public ::testing::TestWithParam<EfCase>, protected PeerExportFaultsBase {
 protected:
  static void SetUpTestSuite() { PeerExportFaultsBase::SetUpTestSuite(); }
  static void TearDownTestSuite() { PeerExportFaultsBase::TearDownTestSuite(); }

  // The case's source and its measures, made and measured once in the process: the .brep and the
  // STEP test of a case start from the same shape (a sample model read, or one built).
  struct Source {
    TopoDS_Shape shape;
    EfMeasures measures;
  };
  static const Source& CaseSource() {
    static std::map<std::string, Source> made;
    const EfCase& c = GetParam();
    const auto found = made.find(c.name);
    if (found != made.end()) return found->second;
    Source source;
    source.shape = c.source();
    if (!source.shape.IsNull()) source.measures = EfMeasure(source.shape);
    return made.emplace(c.name, source).first->second;
  }
};

class PeerExportFaultsSweep : public ::testing::Test, protected PeerExportFaultsBase {
 protected:
  static void SetUpTestSuite() { PeerExportFaultsBase::SetUpTestSuite(); }
  static void TearDownTestSuite() { PeerExportFaultsBase::TearDownTestSuite(); }
};

void EfExpectSame(const EfMeasures& back, const EfMeasures& source, double measureTolerance) {
  EXPECT_TRUE(back.valid);
  EXPECT_EQ(back.emptyWires, 0);
  EXPECT_EQ(back.solids, source.solids);
  EXPECT_EQ(back.faces, source.faces);
  const double volume = source.volume * kEfScale * kEfScale * kEfScale;
  const double area = source.area * kEfScale * kEfScale;
  const double cube = kEfScale * kEfScale * kEfScale, square = kEfScale * kEfScale;
  EXPECT_NEAR(back.volume, volume, measureTolerance * source.volumeScale * cube + 1e-9);
  EXPECT_NEAR(back.area, area, measureTolerance * source.areaScale * square + 1e-9);
  // Tolerances as the source had them, give or take what 2D curves on tolerant edges need.
  EXPECT_LE(back.largestTolerance, 10.0 * kEfScale * source.largestTolerance);
}

TEST_P(PeerExportFaults, BRepHoldsEveryEntityValidWithTheSourcesMeasures) {
  const Source& source = CaseSource();
  const TopoDS_Shape& original = source.shape;
  ASSERT_FALSE(original.IsNull());
  const std::string out = folder_.File("out.brep");
  ASSERT_TRUE(Translate(MakeNative(original), ZILKPeerDocument::kBRep, out));
  const TopoDS_Shape back = EfReadBRep(out);
  ASSERT_FALSE(back.IsNull());
  const EfMeasures& theirs = source.measures;
  const EfMeasures ours = EfMeasure(back);
  EfExpectSame(ours, theirs, GetParam().measureTolerance);
  EXPECT_EQ(ours.edges, theirs.edges);
  EXPECT_EQ(ours.vertices, theirs.vertices);
}

TEST_P(PeerExportFaults, StepHoldsEveryEntityValidWithTheSourcesMeasures) {
  const zilktest::EngineAllocations step_allocations;
  const Source& source = CaseSource();
  const TopoDS_Shape& original = source.shape;
  ASSERT_FALSE(original.IsNull());
  const std::string out = folder_.File("out.step");
  ASSERT_TRUE(Translate(MakeNative(original), ZILKPeerDocument::kStep, out));
  const TopoDS_Shape back = EfReadStep(out);
  ASSERT_FALSE(back.IsNull());
  const EfMeasures theirs =
      StepYardstick(original, source.measures, GetParam().measureTolerance);
  const EfMeasures ours = EfMeasure(back);
  EfExpectSame(ours, theirs, GetParam().measureTolerance);
  // STEP gives faces loose in a compound edges of their own; the free edges are all there.
  EXPECT_GE(ours.edges, theirs.edges);
}

std::string EfName(const ::testing::TestParamInfo<EfCase>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, PeerExportFaults,
    ::testing::Values(
        // Free edges of a body with solids once went out as empty wires.
        EfCase{"SolidsWithFreeEdges", EfSolidsWithFreeEdges, 1e-6},
        // Split periodic bodies: one face's loop once ran the wrong way and the halves cancelled.
        EfCase{"SphereFacesSplitAlongAMeridian",
               [] {
                 return EfSplitFaces(BRepPrimAPI_MakeSphere(gp_Pnt(1, 2, 3), 10).Shape(),
                                     gp_Pnt(1, 2, 3), gp_Dir(0, 1, 0));
               },
               1e-6},
        EfCase{"ConeFacesSplitThroughItsApex",
               [] {
                 return EfSplitFaces(BRepPrimAPI_MakeCone(8, 0, 12).Shape(), gp_Pnt(0, 0, 0),
                                     gp_Dir(1, 0, 0));
               },
               1e-6}),
    EfName);

INSTANTIATE_TEST_SUITE_P(
    Samples, PeerExportFaults,
    ::testing::Values(
        // Disconnected edges once went out packed into one (invalid) wire, and the points beside
        // them not at all.
        EfCase{"Asahi", [] { return EfReadBRep(EfData("asahi.brep")); }, 1e-6},
        // Tolerant edges off their B-spline faces once had no 2D curve: the export failed. The
        // engine's STEP reader rebuilds the faces' boundaries from edges up to 2.5 mm loose
        // (three times the source's 0.83 mm, grown to cover the 2D curves): 4e-5 of the volume.
        EfCase{"Hammer", [] { return EfReadBRep(EfData("hammer.brep")); }, 5e-5},
        EfCase{"IgesHammer", [] { return EfReadIges(EfData("../iges/hammer.iges")); }, 2e-5},
        // Circles on a torus once got a 2D curve half a turn away: 17 mm tolerances on a 20 mm
        // part.
        EfCase{"Screw", [] { return EfReadStep(EfData("../step/screw.step")); }, 1e-6}),
    EfName);

// The periodic solids of the sweeps, each about the z axis: a sphere, a torus, a cone to its apex,
// a cut cone and a cylinder.
const std::function<TopoDS_Shape()> kEfPeriodicSolids[] = {
    [] { return BRepPrimAPI_MakeSphere(gp_Pnt(0, 0, 0), 10).Shape(); },
    [] { return BRepPrimAPI_MakeTorus(12, 4).Shape(); },
    [] { return BRepPrimAPI_MakeCone(8, 0, 12).Shape(); },
    [] { return BRepPrimAPI_MakeCone(8, 3, 12).Shape(); },
    [] { return BRepPrimAPI_MakeCylinder(6, 10).Shape(); },
};
const char* const kEfKinds[] = {ZILKPeerDocument::kBRep, ZILKPeerDocument::kStep};

// A seeded sweep of periodic solids (spheres, tori, cones, cylinders) with their faces cut by
// planes through or near their axes, each kept one solid: every one goes out valid with its
// volume, to .brep and to STEP.
TEST_F(PeerExportFaultsSweep, SplitPeriodicSolidsGoOutValidWithTheirVolume) {
  const zilktest::EngineAllocations step_allocations;
  std::mt19937 random(20261216);
  std::uniform_real_distribution<double> offset(-2.0, 2.0), turn(-1.0, 1.0);
  int tried = 0;
  for (int round = 0; round < 3; ++round) {
    for (const auto& solid : kEfPeriodicSolids) {
      // A plane nearly through the axis (the z axis of every solid here), turned a little.
      const gp_Pnt at(offset(random), offset(random), 5.0 + offset(random));
      const gp_Dir normal(1.0, 0.3 * turn(random), 0.2 * turn(random) * round);
      const TopoDS_Shape source = EfSplitFaces(solid(), at, normal);
      if (source.IsNull() || !BRepCheck_Analyzer(source).IsValid()) continue;
      ++tried;
      const EfMeasures theirs = EfMeasure(source);
      const std::string native = MakeNative(source);
      for (const char* kind : kEfKinds) {
        SCOPED_TRACE(std::string(kind) + " of case " + std::to_string(tried));
        const std::string out = folder_.File(std::string("out.") + kind);
        ASSERT_TRUE(Translate(native, kind, out));
        const bool brep = std::string(kind) == ZILKPeerDocument::kBRep;
        const TopoDS_Shape back = brep ? EfReadBRep(out) : EfReadStep(out);
        ASSERT_FALSE(back.IsNull());
        EfExpectSame(EfMeasure(back), brep ? theirs : StepYardstick(source, 1e-6), 1e-6);
      }
    }
  }
  EXPECT_GE(tried, 12);
}

// A body the peer cannot make fails the translation with one line that names it and says why;
// nothing of it is written in silence.
TEST_F(PeerExportFaultsSweep, ABodyThatCannotBeMadeFailsWithOneLineNamingIt) {
  const std::string native = MakeNative(EfSolidsWithFreeEdges());
  ZILKDocument* made = nullptr;
  ASSERT_EQ(CreateSourceDocument(&made), 0);
  ZILKDocumentHandle source(made);
  const auto file = [](const std::string& path) {
    return ZILKFileHandle(new ZILKFile(ZILKFilePath(path.c_str())));
  };
  ASSERT_TRUE(source->SetFileHandle(file(native)).IsSuccess());
  ASSERT_TRUE(source->DoLoadHeader().IsSuccess());
  ASSERT_TRUE(source->DoLoad().IsSuccess());
  ZILKDocumentHandle target(new ZILKPeerDocument(false, true, ZILKPeerDocument::kBRep));
  ASSERT_TRUE(target->SetFileHandle(file(folder_.File("out.brep"))).IsSuccess());
  std::vector<std::string> errors;
  {
    const ZILKEventSubscription listener(ZILKEventBus::GetEventBus(), [&](const ZILKEvent& event) {
      if (const auto* error = dynamic_cast<const ZILKErrorEvent*>(&event)) {
        errors.push_back(error->GetError().GetMessage().ToUTF8());
      }
    });
    // The kernel cannot say where the body's points are.
    zilktest::KernelScript script;
    script.Answer("ZILKMILVertexGetPoint", zilkmil::kResultFailure, 1000000);
    ZILKConverter converter;
    EXPECT_TRUE(ZILKTranslation::Run(&converter, source, target).IsFailure());
  }
  EXPECT_EQ(static_cast<ZILKPeerDocument*>(target.Get())->GetNumberOfBodies(), 0);
  // Not a smaller file: none.
  EXPECT_FALSE(std::filesystem::exists(folder_.File("out.brep")));
  int naming = 0;
  for (const std::string& line : errors) {
    if (line.find("Cannot write body 1 of 1: the position of a vertex cannot be read") !=
        std::string::npos) {
      ++naming;
    }
  }
  EXPECT_EQ(naming, 1) << ::testing::PrintToString(errors);
}

// Every face of the body split by the kernel at the fraction of its u span (a sphere's along a
// meridian, a cone's through its apex); false when no face was split.
bool EfKernelSplit(int body, double fraction) {
  int n = 0;
  int* faces = nullptr;
  if (ZILKMILBodyGetFaces(body, &n, &faces) != zilkmil::kResultOk) return false;
  const std::vector<int> all(faces, faces + n);
  EXPECT_EQ(ZILKMILMemoryRelease(faces), zilkmil::kResultOk);
  bool split = false;
  for (int face : all) {
    ZILKMILSpan span;
    if (ZILKMILFaceGetSpan(face, &span) != zilkmil::kResultOk) continue;
    int nEdges = 0, nFaces = 0;
    int *edges = nullptr, *pieces = nullptr;
    const double u = span.u_low + fraction * (span.u_high - span.u_low);
    split |= ZILKMILFaceSplitAtParam(face, u, 0, nullptr, &nEdges, &edges, &nFaces, &pieces) ==
             zilkmil::kResultOk;
    for (int* list : {edges, pieces}) {
      if (list != nullptr) {
        EXPECT_EQ(ZILKMILArrayDelete(list), zilkmil::kResultOk);
      }
    }
  }
  return split;
}

// Kernel-made splits and booleans of periodic solids, seeded: every body the kernel holds valid
// goes out valid with the kernel's volume, to .brep and to STEP. The booleans' edges run along
// the kernel's intersection curves, which once had no B-spline form to hand out.
TEST_F(PeerExportFaultsSweep, KernelSplitsAndBooleansOfPeriodicSolidsGoOutValid) {
  const zilktest::EngineAllocations step_allocations;
  std::mt19937 random(5710);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  int tried = 0, booleans = 0;
  for (int round = 0; round < 3; ++round) {
    for (const auto& solid : kEfPeriodicSolids) {
      for (const bool boolean : {false, true}) {
        const int body = KernelBody(solid());
        ASSERT_NE(body, 0);
        bool made = false;
        if (!boolean) {
          made = EfKernelSplit(body, round == 0 ? 0.5 : 0.2 + 0.6 * unit(random));
        } else {
          // A box through the solid's side, turned a little about the axis.
          const gp_Pnt corner(2.0 + 4.0 * unit(random), -20.0 + 10.0 * unit(random),
                              2.0 + 5.0 * unit(random));
          BRepPrimAPI_MakeBox box(gp_Ax2(corner, gp_Dir(0, 0, 1), gp_Dir(1, unit(random), 0)), 30,
                                  30, 30);
          int tool = KernelBody(box.Shape());
          ZILKMILBodyBooleanOpt options;
          options.function = kBooleanSubtract;
          ZILKMILBooleanResult result;
          made = ZILKMILBodyDoBoolean2(body, 1, &tool, &options, nullptr, &result) ==
                     zilkmil::kResultOk &&
                 result.n_bodies == 1 && result.bodies[0] == body;
          EXPECT_EQ(ZILKMILBooleanMemoryFree(&result), zilkmil::kResultOk);
        }
        // What the kernel refuses or holds invalid is not the export's to write.
        if (!made || zilkmil::testing::FaultCount(body) != 0) continue;
        ++tried;
        booleans += boolean ? 1 : 0;
        const double volume = zilkmil::testing::Amount(body) * kEfScale * kEfScale * kEfScale;
        const std::string native = SaveNative(body);
        TopoDS_Shape written;  // the .brep read back, the STEP's yardstick
        for (const char* kind : kEfKinds) {
          SCOPED_TRACE(std::string(kind) + (boolean ? " of boolean " : " of split ") +
                       std::to_string(tried));
          const std::string out = folder_.File(std::string("kernel.") + kind);
          ASSERT_TRUE(Translate(native, kind, out));
          const bool brep = std::string(kind) == ZILKPeerDocument::kBRep;
          const TopoDS_Shape back = brep ? EfReadBRep(out) : EfReadStep(out);
          ASSERT_FALSE(back.IsNull());
          const EfMeasures ours = EfMeasure(back);
          EXPECT_TRUE(ours.valid);
          // The STEP's volume is the kernel's, or that of the engine's own STEP round trip of
          // the .brep where its reader gives less (a torus face notched across both its seams).
          double expected = volume;
          if (brep) {
            written = back;
          } else if (!written.IsNull()) {
            expected = StepYardstick(written, 1e-5).volume;
          }
          EXPECT_NEAR(ours.volume, expected, 1e-5 * volume);
        }
      }
    }
  }
  EXPECT_GE(tried, 20);
  EXPECT_GE(booleans, 8);
}

// The tolerances of the shape's edges or vertices, largest first.
std::vector<double> EfTolerances(const TopoDS_Shape& shape, TopAbs_ShapeEnum kind) {
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes(shape, kind, map);
  std::vector<double> tolerances;
  for (int i = 1; i <= map.Extent(); ++i) {
    tolerances.push_back(kind == TopAbs_EDGE ? BRep_Tool::Tolerance(TopoDS::Edge(map(i)))
                                             : BRep_Tool::Tolerance(TopoDS::Vertex(map(i))));
  }
  std::sort(tolerances.rbegin(), tolerances.rend());
  return tolerances;
}

// The kernel's tolerances of the entities (in the part file's lengths), largest first.
std::vector<double> EfKernelTolerances(const std::vector<int>& entities, double (*tolerance)(int)) {
  std::vector<double> tolerances;
  for (int entity : entities) tolerances.push_back(tolerance(entity));
  std::sort(tolerances.rbegin(), tolerances.rend());
  return tolerances;
}

// Every kernel tolerance kept by the entity made of it: as many of each, and the n-th largest
// exported at least the n-th largest of the kernel's, in the document's lengths (the peer may
// raise a tolerance, never lower one).
void EfExpectTolerancesKept(const std::vector<double>& exported, const std::vector<double>& kernel,
                            const char* what) {
  ASSERT_EQ(exported.size(), kernel.size()) << what;
  int lowered = 0;
  std::ostringstream largest;
  for (std::size_t i = 0; i < kernel.size(); ++i) {
    const double kept = kernel[i] * kEfScale;
    if (exported[i] >= kept * (1.0 - 1e-9)) continue;
    if (lowered++ == 0) largest << kept << " went out as " << exported[i];
  }
  EXPECT_EQ(lowered, 0) << what << " tolerances lowered; the largest: " << largest.str();
}

// The first edge of the body between two faces made tolerant by the kernel (its vertices with
// it); 0 when there is none or the kernel refused.
int EfMakeEdgeTolerant(int body, double tolerance) {
  for (int edge : zilktest::EdgesOfBody(body)) {
    std::vector<int> faces = zilktest::PiecesQuery(&ZILKMILEdgeGetFaces, edge);
    std::sort(faces.begin(), faces.end());
    if (std::unique(faces.begin(), faces.end()) - faces.begin() != 2) continue;
    int n = 0;
    int* changed = nullptr;
    const ZILKMILResult set = ZILKMILEdgeSetTolerance(edge, tolerance, &n, &changed);
    if (changed != nullptr) {
      EXPECT_EQ(ZILKMILMemoryRelease(changed), zilkmil::kResultOk);
    }
    return set == zilkmil::kResultOk ? edge : 0;
  }
  return 0;
}

// A cylinder with a circle edge (between its cap, a plane, and its side) the kernel made tolerant
// by 0.2: the engine's same-parameter pass once set the edge's tolerance to the gap it measured
// between the side's 2D curve and the circle, and the edge went out at the engine's precision.
TEST_F(PeerExportFaultsSweep, AnEdgeTheKernelMadeTolerantKeepsItsTolerance) {
  const int body = KernelBody(BRepPrimAPI_MakeCylinder(4, 9).Shape());
  ASSERT_NE(body, 0);
  const int edge = EfMakeEdgeTolerant(body, 0.2);
  ASSERT_NE(edge, 0);
  EXPECT_EQ(zilkmil::testing::EdgeTolerance(edge), 0.2);
  ASSERT_EQ(zilkmil::testing::FaultCount(body), 0);
  const std::string out = folder_.File("tolerant.brep");
  ASSERT_TRUE(Translate(SaveNative(body), ZILKPeerDocument::kBRep, out));
  const TopoDS_Shape back = EfReadBRep(out);
  ASSERT_FALSE(back.IsNull());
  EXPECT_TRUE(BRepCheck_Analyzer(back).IsValid());
  EfExpectTolerancesKept(
      EfTolerances(back, TopAbs_EDGE),
      EfKernelTolerances(zilktest::EdgesOfBody(body), zilkmil::testing::EdgeTolerance), "edge");
  EfExpectTolerancesKept(
      EfTolerances(back, TopAbs_VERTEX),
      EfKernelTolerances(zilktest::VerticesOfBody(body), zilkmil::testing::VertexTolerance),
      "vertex");
}

class PeerExportHealedModel : public ::testing::TestWithParam<zilktest::DamagedCase>,
                              protected PeerExportFaultsBase {
 protected:
  static void SetUpTestSuite() { PeerExportFaultsBase::SetUpTestSuite(); }
  static void TearDownTestSuite() { PeerExportFaultsBase::TearDownTestSuite(); }
};

// CrankArm damaged on face 6 (a plane) and healed by the kernel, which makes edges of the face
// tolerant (its two circles by over a millimetre for the scaled plane): the body the kernel holds
// valid goes out valid, every edge and vertex at least as tolerant as the kernel holds it. The
// circles once went out at the engine's precision, the plane 1,130 mm off them to the analyzer.
TEST_P(PeerExportHealedModel, GoesOutValidWithTheKernelsTolerances) {
  const TopoDS_Shape damaged = zilktest::Damaged(EfReadBRep(EfData("CrankArm.brep")), GetParam());
  ASSERT_FALSE(damaged.IsNull());
  const int body = KernelBody(damaged);
  ASSERT_NE(body, 0);
  ASSERT_TRUE(Ps_TagPointer<Ps_BodyTag>(body)->DoHealing().IsSuccess());
  ASSERT_EQ(zilkmil::testing::FaultCount(body), 0);
  const std::vector<double> edges =
      EfKernelTolerances(zilktest::EdgesOfBody(body), zilkmil::testing::EdgeTolerance);
  const std::vector<double> vertices =
      EfKernelTolerances(zilktest::VerticesOfBody(body), zilkmil::testing::VertexTolerance);
  ASSERT_FALSE(edges.empty());
  EXPECT_GT(edges.front(), 1e-3) << "the healing made an edge of face 6 tolerant";
  const std::string native = SaveNative(body);

  const std::string brep = folder_.File("healed.brep");
  ASSERT_TRUE(Translate(native, ZILKPeerDocument::kBRep, brep));
  const TopoDS_Shape back = EfReadBRep(brep);
  ASSERT_FALSE(back.IsNull());
  EXPECT_TRUE(BRepCheck_Analyzer(back).IsValid());
  EfExpectTolerancesKept(EfTolerances(back, TopAbs_EDGE), edges, "edge");
  EfExpectTolerancesKept(EfTolerances(back, TopAbs_VERTEX), vertices, "vertex");

  // A STEP file carries no tolerance per edge: the reader's own fixing sets them, and it can
  // leave faces the healing made tolerant invalid (it does on four of the scaled plane's
  // neighbours). The file is judged against the engine's own STEP of the valid .brep shape: valid
  // whenever that is, with the same faces.
  const zilktest::EngineAllocations step_allocations;
  const std::string step = folder_.File("healed.step");
  ASSERT_TRUE(Translate(native, ZILKPeerDocument::kStep, step));
  const TopoDS_Shape read = EfReadStep(step);
  ASSERT_FALSE(read.IsNull());
  const TopoDS_Shape engine = zilktest::EngineStepRoundTrip(back, folder_.File("engine.step"));
  ASSERT_FALSE(engine.IsNull());
  const EfMeasures ours = EfMeasure(read), theirs = EfMeasure(engine);
  EXPECT_TRUE(ours.valid || !theirs.valid);
  EXPECT_EQ(ours.faces, theirs.faces);
}

INSTANTIATE_TEST_SUITE_P(CrankArm, PeerExportHealedModel,
                         ::testing::ValuesIn(zilktest::kCrankArmDamages),
                         [](const ::testing::TestParamInfo<zilktest::DamagedCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
