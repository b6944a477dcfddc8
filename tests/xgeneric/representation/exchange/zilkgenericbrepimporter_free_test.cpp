// The B-rep importer's free geometry: free points, curves and surfaces of a scripted source made
// into point, wire and sheet bodies at the import's unit scale, each passing the kernel check and
// the engine's analyzer; a free cylinder reported and nothing left of it; translation events that
// keep the indices of the entities that made nothing; the session's check switches as they were;
// a point whose coordinates cannot be read skipped with its failure answered; and an entity whose
// body the kernel refuses leaving nothing behind.
#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <TopoDS_Shape.hxx>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "brep_importer_fixture.h"
#include "dravo/gk_importmachine.h"
#include "error_messages.h"
#include "gk/gk_def.h"
#include "gk/gk_errmgr.h"
#include "gk/gk_importcontext.h"
#include "gk/gk_observable.h"
#include "tplgy/document/ps_documenttag.h"
#include "util/attributes/ps_attribtransfer.h"
#include "util/ps_optiondoc.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/heal_damage.h"
#include "zilktest/kernel_script.h"
#include "zilktest/model_checks.h"
#include "zilktest/partition_state.h"
#include "zilktest/scripted_source.h"

namespace {

using zilktest::SourceDescription;
using zilktest::SourceKind;
using zilktest::SourcePoint;
using zilktest::SourceSurface;

using FreeImport = BRepExporterSession;

constexpr double kFreePi = Gk_Def::ZILKPI;

// The importer with its free groups within reach of the tests.
class FreeImporter : public ZILKGenericBRepImporter {
 public:
  using ZILKGenericBRepImporter::ImportFreeCurves;
  using ZILKGenericBRepImporter::ImportFreePoints;
  using ZILKGenericBRepImporter::ImportFreeSurfaces;
  using ZILKGenericBRepImporter::ZILKGenericBRepImporter;
};

// The pairs reported to the entity observers while it lives.
class FreeObserved {
 public:
  FreeObserved() {
    Gk_ImportMachine::setEntityObserver(
        nullptr, [this](const std::string& kind, const void* source, uintptr_t created) {
          pairs.push_back({kind, reinterpret_cast<uintptr_t>(source)});
          bodies.push_back(static_cast<int>(created));
        });
  }
  ~FreeObserved() { Gk_ImportMachine::setEntityObserver(nullptr, {}); }
  std::vector<std::pair<std::string, uintptr_t>> pairs;
  std::vector<int> bodies;
};

struct CheckSwitches {
  ZILKMILLogical selfIntersection;
  ZILKMILLogical continuity;
  static CheckSwitches Now() {
    return {ZILKMILSessionIsSelf_X_CheckEnabled(), ZILKMILSessionIsContinuityCheckEnabled()};
  }
  // The opposite of what the free curves and surfaces work with, so that a switch left as they
  // set it shows.
  static void SetOpposite() {
    ZILKMILSessionSetSelf_X_CheckFlag(1);
    ZILKMILSessionSetContinuityCheckFlag(0);
  }
};

SourceSurface FreeSphere(SourcePoint centre, double radius) {
  SourceSurface s;
  s.kind = ZILKGeometryExporter::ZILKSurfaceSphere;
  s.origin = centre;
  s.axis = {0, 0, 1};
  s.reference = {1, 0, 0};
  s.radius = radius;
  return s;
}

SourceSurface FreeCylinder() {
  SourceSurface s;
  s.kind = ZILKGeometryExporter::ZILKSurfaceCylinder;
  s.origin = {0, 0, 0};
  s.axis = {0, 0, 1};
  s.reference = {1, 0, 0};
  s.radius = 1.0;
  return s;
}

// Two free points, a free line, and the free surfaces plane, cylinder, sphere in that order, so
// that the cylinder leaves a gap between the surfaces' indices.
SourceDescription FreeEverything() {
  SourceDescription d;
  d.freePoints.resize(2);
  d.freePointPositions[0] = {1.0, 2.0, 3.0};
  d.freePointPositions[1] = {-4.0, 5.0, 0.5};
  d.freePoints[1].name = "datum";
  d.freeCurves.resize(1);
  d.freeCurves[0].name = "rail";
  d.freeCurves[0].layer = 7;
  d.layers[7].name = "Rails";
  d.freeSurfaces.resize(3);
  d.freeSurfaceShapes[1] = FreeCylinder();
  d.freeSurfaceShapes[2] = FreeSphere({1.0, 2.0, 3.0}, 2.0);
  return d;
}

std::vector<int> FreeTags(ZILKMILResult (*query)(int, int*, int**), int entity) {
  int n = 0;
  int* tags = nullptr;
  EXPECT_EQ(query(entity, &n, &tags), zilkmil::kResultOk);
  std::vector<int> out(tags, tags + (tags != nullptr ? n : 0));
  if (tags != nullptr) {
    EXPECT_EQ(ZILKMILMemoryRelease(tags), zilkmil::kResultOk);
  }
  return out;
}

int BodyType(int body) {
  int type = -1;
  EXPECT_EQ(ZILKMILBodyGetType(body, &type), zilkmil::kResultOk);
  return type;
}

std::vector<SourcePoint> VertexPositions(int body) {
  std::vector<SourcePoint> out;
  for (int vertex : FreeTags(ZILKMILBodyGetVertices, body)) {
    int point = 0;
    EXPECT_EQ(ZILKMILVertexGetPoint(vertex, &point), zilkmil::kResultOk);
    ZILKMILPointDef def;
    EXPECT_EQ(ZILKMILGetPoint(point, &def), zilkmil::kResultOk);
    out.push_back({def.position.x, def.position.y, def.position.z});
  }
  return out;
}

void ExpectAt(const SourcePoint& got, const SourcePoint& want, double tol) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], tol) << "coordinate " << k;
}

std::string NameOf(int entity) {
  ZILKString name;
  return Ps_AttribTransfer::GetAttName(entity, name) ? name.ToUTF8() : std::string();
}

// The body the kernel check finds clean, and the engine's analyzer valid.
void ExpectSound(int body) {
  EXPECT_EQ(zilkmil::testing::FaultCount(body), 0) << "body " << body;
  const TopoDS_Shape shape = zilktest::KernelBodyShape(body);
  ASSERT_FALSE(shape.IsNull()) << "body " << body;
  EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid()) << "body " << body;
}

TEST_F(FreeImport, FreeGeometryBecomesBodiesAtTheUnitScale) {
  const struct {
    const char* name;
    ZILKUnit target;
    double scale;
  } cases[] = {{"millimetres to millimetres", ZILKUnitMillimeter, 1.0},
               {"millimetres to metres", ZILKUnitMeter, 0.001}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Ps_OptionDoc::TransferAttribute->SetValue(true).IsSuccess());
    ASSERT_TRUE(Ps_OptionDoc::TransferLayer->SetValue(true).IsSuccess());
    const SourceDescription d = FreeEverything();
    ZILKDocumentHandle source(new zilktest::ScriptedSourceDocument(d));
    ASSERT_TRUE(source->SetUnit(ZILKUnitMillimeter).IsSuccess());
    Ps_DocumentTag target(false, true);
    ASSERT_TRUE(target.SetUnit(c.target).IsSuccess());
    zilktest::ScriptedSourceExporter exporter(source.Get(), d);
    FreeImporter importer(&target);
    CheckSwitches::SetOpposite();
    const CheckSwitches before = CheckSwitches::Now();
    const long entitiesBefore = zilktest::EntityCount(partition_);
    brep_import::ImportEvents events;
    ErrorMessages messages;
    FreeObserved observed;

    // The cylinder made nothing; the others did.
    EXPECT_EQ(importer.DoImport(&exporter).Code(), zilk_result::kPartialSuccess);

    const CheckSwitches after = CheckSwitches::Now();
    EXPECT_EQ(after.selfIntersection, before.selfIntersection);
    EXPECT_EQ(after.continuity, before.continuity);

    // Surfaces, curves, points: in the groups' order, the cylinder missing.
    ASSERT_EQ(importer.GetNumberOfCreatedBodies(), 5);
    std::vector<int> bodies;
    for (int i = 0; i < 5; ++i) bodies.push_back(Ps_TagValue(importer.GetCreatedBodyAt(i)));
    ASSERT_EQ(target.GetNumberOfSolids(), 5);
    const int plane = bodies[0], sphere = bodies[1], wire = bodies[2];
    const double s = c.scale;

    // The plane: a square sheet of side s with a corner at the plane's origin (parameter (0, 0)).
    EXPECT_EQ(BodyType(plane), zilkmil::kBodyTypeSheet);
    EXPECT_EQ(FreeTags(ZILKMILBodyGetFaces, plane).size(), 1u);
    EXPECT_NEAR(zilkmil::testing::Amount(plane), s * s, 1e-9 * s * s);
    const std::vector<SourcePoint> corners = VertexPositions(plane);
    ASSERT_EQ(corners.size(), 4u);
    bool origin = false;
    for (const SourcePoint& p : corners) {
      EXPECT_NEAR(p[2], 0.0, 1e-12);
      origin = origin || (std::fabs(p[0]) < 1e-12 && std::fabs(p[1]) < 1e-12);
    }
    EXPECT_TRUE(origin);
    ExpectSound(plane);

    // The sphere whole: its area at the mapped radius.
    EXPECT_EQ(BodyType(sphere), zilkmil::kBodyTypeSheet);
    const double r = 2.0 * s;
    EXPECT_NEAR(zilkmil::testing::Amount(sphere), 4.0 * kFreePi * r * r, 1e-6 * r * r);
    ExpectSound(sphere);

    // The line over its mapped domain: from (0, 0, 0) to (s, 0, 0), named as the source names it.
    EXPECT_EQ(BodyType(wire), zilkmil::kBodyTypeWire);
    const std::vector<SourcePoint> ends = VertexPositions(wire);
    ASSERT_EQ(ends.size(), 2u);
    const bool forward = std::fabs(ends[0][0]) < std::fabs(ends[1][0]);
    ExpectAt(ends[forward ? 0 : 1], {0.0, 0.0, 0.0}, 1e-12);
    ExpectAt(ends[forward ? 1 : 0], {s, 0.0, 0.0}, 1e-12);
    EXPECT_EQ(NameOf(wire), "rail");
    int layer = -1;
    EXPECT_TRUE(Ps_AttribTransfer::GetAttLayer(wire, layer));
    EXPECT_EQ(layer, 7);
    int unlayered = -1;
    EXPECT_FALSE(Ps_AttribTransfer::GetAttLayer(plane, unlayered));
    ExpectSound(wire);

    // The points at their mapped coordinates.
    const SourcePoint points[] = {{1.0, 2.0, 3.0}, {-4.0, 5.0, 0.5}};
    for (int k = 0; k < 2; ++k) {
      const std::vector<SourcePoint> at = VertexPositions(bodies[3 + k]);
      ASSERT_EQ(at.size(), 1u);
      ExpectAt(at[0], {points[k][0] * s, points[k][1] * s, points[k][2] * s}, 1e-12);
      // The kernel check has no answer for a minimum body (it reports an internal error).
      EXPECT_EQ(BodyType(bodies[3 + k]), zilkmil::kBodyTypeMinimum);
    }
    EXPECT_EQ(NameOf(bodies[4]), "datum");

    // Events by the entity's own index among its kind: the cylinder's 2 is missing.
    EXPECT_EQ(events.entities,
              (std::vector<std::string>{"FreeSurface 1", "FreeSurface 3", "FreeCurve 1",
                                        "FreePoint 1", "FreePoint 2"}));
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("Free surface 2"), std::string::npos) << messages.texts[0];
    // Each body reported with the source entity it came of.
    const std::vector<std::pair<std::string, uintptr_t>> pairs = {
        {"Free Surface", zilktest::SourceEntity(SourceKind::kSurface, 0)},
        {"Free Surface", zilktest::SourceEntity(SourceKind::kSurface, 2)},
        {"Free Curve", zilktest::SourceEntity(SourceKind::kCurve, 0)},
        {"Free Point", zilktest::SourceEntity(SourceKind::kPoint, 0)},
        {"Free Point", zilktest::SourceEntity(SourceKind::kPoint, 1)}};
    EXPECT_EQ(observed.pairs, pairs);
    EXPECT_EQ(observed.bodies, bodies);
    // The faces the surfaces became are declared on the importer.
    for (int f : {0, 2}) {
      ZILKIdentifier from;
      ASSERT_TRUE(exporter.GetFreeSurfaceAt(f, from).IsSuccess());
      ZILKIdentifiers made;
      ASSERT_TRUE(importer.GetEntitiesCreatedFrom(from, made).IsSuccess()) << f;
      ASSERT_EQ(made.Count(), 1);
      const int face = Ps_TagValue(made.At(0).GetEntity());
      EXPECT_EQ(FreeTags(ZILKMILBodyGetFaces, f == 0 ? plane : sphere), std::vector<int>{face});
    }

    // Nothing but the five bodies: without them the partition holds what it held before.
    std::vector<int> all = bodies;
    ASSERT_EQ(ZILKMILDeleteEntity(static_cast<int>(all.size()), all.data()), zilkmil::kResultOk);
    EXPECT_EQ(zilktest::EntityCount(partition_), entitiesBefore);
  }
}

// A free cylinder alone: reported, and nothing left of it, with the session's rollback on (the
// partition exactly as it was) and off.
TEST_F(FreeImport, AFreeSurfaceTheKernelCannotBoundLeavesNothing) {
  for (bool rollback : {true, false}) {
    SCOPED_TRACE(rollback ? "rollback on" : "rollback off");
    SourceDescription d;
    d.freeSurfaces.resize(1);
    d.freeSurfaceShapes[0] = FreeCylinder();
    ZILKDocumentHandle source(new zilktest::ScriptedSourceDocument(d));
    Ps_DocumentTag target(false, true);
    zilktest::ScriptedSourceExporter exporter(source.Get(), d);
    FreeImporter importer(&target);
    const zilktest::PartitionState before(partition_);
    zilktest::KernelScript script;
    if (!rollback) zilktest::RollbackOff(script);
    brep_import::ImportEvents events;
    ErrorMessages messages;

    EXPECT_EQ(importer.DoImport(&exporter).Code(), zilk_result::kFailure);

    EXPECT_EQ(importer.GetNumberOfCreatedBodies(), 0);
    if (rollback) {
      EXPECT_TRUE(before.ExactlyAsItWas());
    }
    EXPECT_TRUE(before.NothingLeftBehind()) << before.NewEntities() << " entities left";
    EXPECT_TRUE(events.entities.empty());
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("Free surface 1"), std::string::npos) << messages.texts[0];
    EXPECT_NE(messages.texts[0].find("cannot bound"), std::string::npos) << messages.texts[0];
  }
}

// A point whose coordinates the source cannot give makes no point at some other place, and its
// failure is what the group answers, also when points after it are made.
TEST_F(FreeImport, APointWithoutCoordinatesIsSkippedAndItsFailureAnswered) {
  const struct {
    const char* name;
    std::vector<int> unreadable;
    std::vector<int> made;  // indices of the points made
  } cases[] = {
      {"the first of three", {0}, {1, 2}},
      {"the last of three", {2}, {0, 1}},
      {"all", {0, 1, 2}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SourceDescription d;
    d.freePoints.resize(3);
    for (int k = 0; k < 3; ++k) d.freePointPositions[k] = {10.0 + k, 20.0, 30.0};
    d.unreadableFreePoints = c.unreadable;
    ZILKDocumentHandle source(new zilktest::ScriptedSourceDocument(d));
    Ps_DocumentTag target(false, true);
    zilktest::ScriptedSourceExporter exporter(source.Get(), d);
    FreeImporter importer(&target);
    Gk_ImportContext context(&target, source.Get());
    brep_import::ImportEvents events;
    ErrorMessages messages;

    EXPECT_TRUE(importer.ImportFreePoints(&exporter, &context, 3).IsFailure());

    ASSERT_EQ(importer.GetNumberOfCreatedBodies(), static_cast<int>(c.made.size()));
    std::vector<std::string> expected;
    for (size_t k = 0; k < c.made.size(); ++k) {
      const std::vector<SourcePoint> at =
          VertexPositions(Ps_TagValue(importer.GetCreatedBodyAt(static_cast<int>(k))));
      ASSERT_EQ(at.size(), 1u);
      ExpectAt(at[0], {10.0 + c.made[k], 20.0, 30.0}, 1e-12);
      expected.push_back("FreePoint " + std::to_string(c.made[k] + 1));
    }
    EXPECT_EQ(events.entities, expected);
    EXPECT_EQ(messages.texts.size(), c.unreadable.size());
    // Only the points' bodies and their vertices' geometry are new.
    for (int k = 0; k < importer.GetNumberOfCreatedBodies(); ++k) {
      int body = Ps_TagValue(importer.GetCreatedBodyAt(k));
      ASSERT_EQ(ZILKMILDeleteEntity(1, &body), zilkmil::kResultOk);
    }
    int n = 0;
    int* geometry = nullptr;
    ASSERT_EQ(ZILKMILPartitionAskGeoms(partition_, &n, &geometry), zilkmil::kResultOk);
    if (geometry != nullptr) {
      EXPECT_EQ(ZILKMILMemoryRelease(geometry), zilkmil::kResultOk);
    }
    EXPECT_EQ(n, 0) << "no loose point";
  }
}

// The kernel refuses the body of a free entity: the geometry made for it goes too (also with the
// session's rollback off, when no milestone takes it back), the entity is reported, and the
// session's check switches come back.
TEST_F(FreeImport, AnEntityWhoseBodyIsRefusedLeavesNothing) {
  const struct {
    const char* name;
    const char* refused;
    int points, curves, surfaces;
    const char* noun;
  } cases[] = {
      {"point body", "ZILKMILCreatePointMinimumBody", 1, 0, 0, "Free point 1"},
      {"wire", "ZILKMILCreateWireBodyFromCurve", 0, 1, 0, "Free curve 1"},
      {"sheet", "ZILKMILSurfaceMakeSheetBody", 0, 0, 1, "Free surface 1"},
  };
  for (const auto& c : cases) {
    for (bool rollback : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (rollback ? ", rollback on" : ", rollback off"));
      SourceDescription d;
      d.freePoints.resize(c.points);
      d.freeCurves.resize(c.curves);
      d.freeSurfaces.resize(c.surfaces);
      ZILKDocumentHandle source(new zilktest::ScriptedSourceDocument(d));
      Ps_DocumentTag target(false, true);
      zilktest::ScriptedSourceExporter exporter(source.Get(), d);
      FreeImporter importer(&target);
      Gk_ImportContext context(&target, source.Get());
      CheckSwitches::SetOpposite();
      const CheckSwitches switches = CheckSwitches::Now();
      const zilktest::PartitionState before(partition_);
      zilktest::KernelScript script;
      script.Answer(c.refused, zilkmil::kResultFailure);
      if (!rollback) zilktest::RollbackOff(script);
      brep_import::ImportEvents events;
      ErrorMessages messages;

      // Nothing the source could not give: every group answers success.
      ZILPResult result;
      if (c.points) result = importer.ImportFreePoints(&exporter, &context, 1);
      if (c.curves) result = importer.ImportFreeCurves(&exporter, &context, 1);
      if (c.surfaces) result = importer.ImportFreeSurfaces(&exporter, &context, 1);
      EXPECT_TRUE(result.IsSuccess());

      EXPECT_EQ(script.Calls(c.refused), 1);
      EXPECT_EQ(importer.GetNumberOfCreatedBodies(), 0);
      EXPECT_TRUE(before.NothingLeftBehind()) << before.NewEntities() << " entities left";
      EXPECT_TRUE(events.entities.empty());
      ASSERT_EQ(messages.texts.size(), 1u);
      EXPECT_NE(messages.texts[0].find(c.noun), std::string::npos) << messages.texts[0];
      EXPECT_EQ(CheckSwitches::Now().selfIntersection, switches.selfIntersection);
      EXPECT_EQ(CheckSwitches::Now().continuity, switches.continuity);
    }
  }
}

// An abort while the free curves are made: the curve it met leaves nothing, the import ends
// aborted with the curve made before it, and the check switches are as they were.
TEST_F(FreeImport, AnAbortEndsTheGroupWithNothingLeftOfTheEntityItMet) {
  for (bool rollback : {true, false}) {
    SCOPED_TRACE(rollback ? "rollback on" : "rollback off");
    SourceDescription d;
    d.freeCurves.resize(3);
    ZILKDocumentHandle source(new zilktest::ScriptedSourceDocument(d));
    Ps_DocumentTag target(false, true);
    zilktest::ScriptedSourceExporter exporter(source.Get(), d);
    FreeImporter importer(&target);
    CheckSwitches::SetOpposite();
    const CheckSwitches switches = CheckSwitches::Now();
    std::unique_ptr<zilktest::PartitionState> afterFirst;
    Gk_ImportMachine::setEntityObserver(nullptr, [&](const std::string&, const void*, uintptr_t) {
      if (afterFirst == nullptr) {
        afterFirst = std::make_unique<zilktest::PartitionState>(partition_);
        Gk_ErrMgr::requestAbort();
      }
    });
    zilktest::KernelScript script;
    if (!rollback) zilktest::RollbackOff(script);
    brep_import::ImportEvents events;

    EXPECT_EQ(importer.DoImport(&exporter).Code(), zilk_result::kAborted);
    Gk_ImportMachine::setEntityObserver(nullptr, {});

    EXPECT_EQ(importer.GetNumberOfCreatedBodies(), 1);
    EXPECT_EQ(target.GetNumberOfSolids(), 1);
    ASSERT_NE(afterFirst, nullptr);
    EXPECT_EQ(afterFirst->NewEntities(), 0) << zilkmil::test::DumpPartition(partition_);
    EXPECT_EQ(events.entities, std::vector<std::string>{"FreeCurve 1"});
    EXPECT_FALSE(Gk_ErrMgr::isAbortRequested());
    EXPECT_EQ(CheckSwitches::Now().selfIntersection, switches.selfIntersection);
    EXPECT_EQ(CheckSwitches::Now().continuity, switches.continuity);
  }
}

}  // namespace
