// What the sheet-body tests share: the test accessor of Ps_SheetBody (its trim data, maps and
// entity events), a plate sheet with a hole whose edges may carry SP-curves, pcurves on a plane,
// a source square, a recorder of the end-translate events, and the checks of a sheet handed out
// and of what is left in the partition.
#pragma once

#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <TopoDS_Shape.hxx>
#include <cstdint>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "dravo/zilk_brep_exporter.h"
#include "dravo/zilk_end_translate_entity_event.h"
#include "representation/sheet/ps_sheetbody.h"
#include "tplgy/testshapes.h"
#include "zilkbase/zilk_event_bus.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/heal_damage.h"
#include "zilktest/model_checks.h"
#include "zilktest/partition_state.h"
#include "zilktest/scripted_source.h"

class Ps_SheetBodyTestAccess {
 public:
  // Appends one pcurve to the trim data (set number 1), as the loop import does.
  static void List(Ps_SheetBody& body, int pcurve, ZILKMILDomain interval, int loop) {
    body.m_pcurves.Add(pcurve);
    body.m_domains.Add(interval);
    body.m_loopNumbers.Add(loop);
    body.m_setNumbers.Add(1);
  }
  static std::vector<int> PCurves(const Ps_SheetBody& body) {
    return std::vector<int>(body.m_pcurves.begin(), body.m_pcurves.end());
  }
  static std::vector<int> LoopNumbers(const Ps_SheetBody& body) {
    return std::vector<int>(body.m_loopNumbers.begin(), body.m_loopNumbers.end());
  }
  static std::vector<int> SetNumbers(const Ps_SheetBody& body) {
    return std::vector<int>(body.m_setNumbers.begin(), body.m_setNumbers.end());
  }
  static std::vector<ZILKMILDomain> Domains(const Ps_SheetBody& body) {
    return std::vector<ZILKMILDomain>(body.m_domains.begin(), body.m_domains.end());
  }
  static void ClearLists(Ps_SheetBody& body) {
    body.m_pcurves.Clear();
    body.m_domains.Clear();
    body.m_loopNumbers.Clear();
    body.m_setNumbers.Clear();
  }
  static int Surface(const Ps_SheetBody& body) { return body.m_surface; }
  static void SetSurface(Ps_SheetBody& body, int surface) { body.m_surface = surface; }
  static void SetSheet(Ps_SheetBody& body, int sheet) {
    body.m_sheet = Ps_TagPointer<Ps_BodyTag>(sheet);
  }
  static void AddBody(Ps_SheetBody& body, int sheet) {
    body.m_bodies.Add(Ps_TagPointer<Ps_BodyTag>(sheet));
  }
  // The pcurves made for a source edge, and the copy a sheet attempt made of a listed pcurve.
  static void MapEdge(Ps_SheetBody& body, const ZILKIdentifier& edge,
                      const std::vector<int>& pcurves) {
    ZILKDynamicArray<int> list;
    for (const int pcurve : pcurves) list.Add(pcurve);
    body.m_edgeCurveMap.Add(edge, list);
  }
  static void MapCopy(Ps_SheetBody& body, int listed, int copy) {
    body.m_pcurveCopyMap.Add(listed, copy);
  }
  static std::vector<int> EdgePCurves(const Ps_SheetBody& body, const ZILKIdentifier& edge) {
    ZILKDynamicArray<int> list;
    if (!body.m_edgeCurveMap.Get(edge, list)) return {};
    return std::vector<int>(list.begin(), list.end());
  }
  // The copy recorded for a listed pcurve; -1 when the pcurve is no key.
  static int CopyOf(const Ps_SheetBody& body, int listed) {
    int copy = -1;
    return body.m_pcurveCopyMap.Get(listed, copy) ? copy : -1;
  }
  static int CopyCount(const Ps_SheetBody& body) { return body.m_pcurveCopyMap.Count(); }
  static void SetCurveFailed(Ps_SheetBody& body, bool failed) { body.m_curveFailed = failed; }
  static void FireTranslateEntityEvent(Ps_SheetBody& body, int sheet) {
    body.FireTranslateEntityEvent(sheet);
  }
};

namespace sheetbody_test {

using Access = Ps_SheetBodyTestAccess;

inline bool Alive(int tag) {
  ZILKMILLogical alive = 0;
  return tag != 0 && ZILKMILIsEntity(tag, &alive) == zilkmil::kResultOk && alive != 0;
}

inline int ClassOf(int tag) {
  int entityClass = 0;
  return ZILKMILEntityGetClass(tag, &entityClass) == zilkmil::kResultOk ? entityClass : 0;
}

inline int EdgeCurve(int edge) {
  int curve = 0;
  EXPECT_EQ(ZILKMILEdgeGetCurve(edge, &curve), zilkmil::kResultOk);
  return curve;
}

// The plate of testshapes.h (side 10, a square hole of side 4) as a kernel sheet: its edges in
// the kernel's order, with lines or, when asked, SP-curves of those lines on the plate's plane.
struct Plate {
  int body = 0;
  int plane = 0;
  std::vector<int> edges;
  std::vector<int> spcurves;  // one per edge, in edge order, when made with SP-curves
};

inline Plate MakePlate(bool spcurves) {
  Plate plate;
  const testbody::PlateShape shape;
  testbody::TestBodyCreator creator(shape.model);
  creator.WriteAll();
  EXPECT_TRUE(creator.Create());
  shape.Attach(creator);
  plate.body = creator.Body();
  plate.edges = testbody::List(ZILKMILBodyGetEdges, plate.body);
  const int face = testbody::List(ZILKMILBodyGetFaces, plate.body).at(0);
  EXPECT_EQ(ZILKMILFaceGetSurface(face, &plate.plane), zilkmil::kResultOk);
  if (!spcurves) return plate;
  for (const int edge : plate.edges) {
    ZILKMILDomain interval;
    EXPECT_EQ(ZILKMILEdgeGetDomain(edge, &interval), zilkmil::kResultOk);
    int bounded = 0;
    EXPECT_EQ(ZILKMILCreateTrimCurve(EdgeCurve(edge), interval.low, interval.high, &bounded),
              zilkmil::kResultOk);
    int n = 0;
    int* made = nullptr;
    EXPECT_EQ(ZILKMILCurveEmbedOnSurface(bounded, plate.plane, &n, &made), zilkmil::kResultOk);
    EXPECT_EQ(n, 1);
    const int spcurve = made != nullptr && n > 0 ? made[0] : 0;
    if (made != nullptr) {
      EXPECT_EQ(ZILKMILMemoryRelease(made), zilkmil::kResultOk);
    }
    EXPECT_EQ(ClassOf(spcurve), zilkmil::kClassSPCurve);
    EXPECT_EQ(ZILKMILEdgeAttachCurves(1, &edge, &spcurve), zilkmil::kResultOk);
    plate.spcurves.push_back(spcurve);
  }
  return plate;
}

// A 2D pcurve on the plane for each of the plate's edges, over the edge's interval.
inline std::vector<int> PCurvesOnPlane(const Plate& plate, std::vector<ZILKMILDomain>* intervals) {
  std::vector<int> pcurves;
  for (const int edge : plate.edges) {
    ZILKMILDomain interval;
    EXPECT_EQ(ZILKMILEdgeGetDomain(edge, &interval), zilkmil::kResultOk);
    int n = 0;
    int* made = nullptr;
    EXPECT_EQ(ZILKMILCreatePCurveFromCurveAndSurface(EdgeCurve(edge), interval, plate.plane, 0, 1,
                                                     1e-6, &n, &made),
              zilkmil::kResultOk);
    EXPECT_EQ(n, 1);
    if (made != nullptr && n > 0) pcurves.push_back(made[0]);
    if (made != nullptr) {
      EXPECT_EQ(ZILKMILMemoryRelease(made), zilkmil::kResultOk);
    }
    if (intervals != nullptr) intervals->push_back(interval);
  }
  return pcurves;
}

// The number of entities the kernel's list query gives for the body.
inline int CountOf(ZILKMILResult (*query)(int, int*, int**), int body) {
  int n = 0;
  int* tags = nullptr;
  EXPECT_EQ(query(body, &n, &tags), zilkmil::kResultOk);
  if (tags != nullptr) {
    EXPECT_EQ(ZILKMILMemoryRelease(tags), zilkmil::kResultOk);
  }
  return n;
}

// A sheet handed out: alive, of one face, clean by the kernel's check and the engine's analyzer.
inline void ExpectSoundSheet(int body, const std::string& name) {
  ASSERT_TRUE(Alive(body)) << name;
  EXPECT_EQ(zilkmil::testing::FaultCount(body), 0) << name;
  const TopoDS_Shape shape = zilktest::KernelBodyShape(body);
  ASSERT_FALSE(shape.IsNull()) << name;
  EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid()) << name;
  EXPECT_EQ(CountOf(ZILKMILBodyGetFaces, body), 1) << name;
}

// The records new in the partition since `before` that are not free geometry (a curve or
// surface that nothing uses and nothing is built on): bodies, topology, geometry in use.
inline std::vector<std::string> NewBeyondFreeGeometry(const zilktest::PartitionState& before,
                                                      int partition) {
  const std::string was = before.Dump();
  const std::string now = zilkmil::test::DumpPartition(partition);
  std::vector<std::string> found;
  size_t at = 0;
  while (at < now.size()) {
    const size_t end = now.find('\n', at);
    const std::string line = now.substr(at, end - at);
    at = end == std::string::npos ? now.size() : end + 1;
    if (was.find(line + "\n") != std::string::npos) continue;
    const bool geometry = line.find(" curve geom=") != std::string::npos ||
                          line.find(" surface geom=") != std::string::npos;
    if (geometry && line.find("users=[] dependents=[]") != std::string::npos) continue;
    found.push_back(line);
  }
  return found;
}

// A source edge's identifier as an exporter hands it out.
inline ZILKIdentifier SourceEdge(const void* entity) {
  return ZILKIdentifier(entity, ZILKBRepExporter::ZILKBRepTypeEdge, nullptr, "SourceEdge");
}

// A source sheet of one square face of the given side in the xy plane: four vertices, four edges
// (edge 0 its first side, from vertex 0 to vertex 1), one loop.
inline zilktest::SourceDescription SourceSquare(double side) {
  zilktest::SourceDescription d;
  zilktest::SourceBody body;
  body.vertices = {{0, 0, 0}, {side, 0, 0}, {side, side, 0}, {0, side, 0}};
  zilktest::SourceShell shell;
  zilktest::SourceFace face;
  face.loop = {0, 1, 2, 3};
  shell.faces.push_back(face);
  body.shells.push_back(shell);
  d.bodies.push_back(body);
  return d;
}

// The end-translate events fired while it lives: each source and the kernel tags of its targets.
class EventRecorder {
 public:
  struct Event {
    uintptr_t source;
    ZILPResult result;
    std::vector<int> targets;
    std::vector<std::string> types, classes;
  };

  EventRecorder()
      : subscription_(ZILKEventBus::GetEventBus(), [this](const ZILKEvent& event) {
          const auto* end = dynamic_cast<const ZILKEndTranslateEntityEvent*>(&event);
          if (end == nullptr) return;
          Event e{end->GetSource().GetEntityValue(), end->GetResult(), {}, {}, {}};
          for (int i = 0; i < end->GetTargets().Count(); ++i) {
            const ZILKIdentifier target = end->GetTargets().At(i);
            e.targets.push_back(static_cast<int>(target.GetEntityValue()));
            e.types.push_back(target.GetType());
            e.classes.push_back(target.GetClassName());
          }
          events_.push_back(e);
        }) {}

  const std::vector<Event>& Events() const { return events_; }
  // The targets of the one event of the source; fails the test when there is not exactly one.
  std::vector<int> TargetsOf(uintptr_t source) const {
    const Event* found = nullptr;
    int count = 0;
    for (const Event& e : events_) {
      if (e.source != source) continue;
      found = &e;
      ++count;
    }
    EXPECT_EQ(count, 1) << "events of source " << source;
    return found != nullptr ? found->targets : std::vector<int>();
  }

 private:
  std::vector<Event> events_;
  ZILKEventSubscription subscription_;
};

}  // namespace sheetbody_test
