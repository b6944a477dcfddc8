// Fixtures of the wire creator's tests: a started connector, the creator run on a source body with
// its cocoon, the end-translate reports of the run, and what the kernel holds afterwards.
#pragma once

#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <TopoDS_Shape.hxx>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_cocoontag.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "connector_fixture.h"
#include "dravo/zilk_end_translate_entity_event.h"
#include "gk/gk_importcontext.h"
#include "gk/gk_optiondoc.h"
#include "representation/creators/zilkgenericwirecreator.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_event_bus.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/heal_damage.h"

namespace wire_creator {

// One end-translate report: the source entity's value, the kernel tag and the type made.
struct Report {
  uintptr_t source = 0;
  int tag = 0;
  std::string type;
};

// The successful end-translate reports while it lives.
class Reports {
 public:
  Reports()
      : subscription_(ZILKEventBus::GetEventBus(), [this](const ZILKEvent& event) {
          auto* e = dynamic_cast<const ZILKEndTranslateEntityEvent*>(&event);
          if (e == nullptr || e->GetResult().IsFailure()) return;
          for (int i = 0; i < e->GetTargets().Count(); ++i) {
            const ZILKIdentifier t = e->GetTargets().At(i);
            list.push_back({e->GetSource().GetEntityValue(), static_cast<int>(t.GetEntityValue()),
                            t.GetType()});
          }
        }) {}
  std::vector<Report> Of(const std::string& type) const {
    std::vector<Report> out;
    for (const Report& r : list)
      if (r.type == type) out.push_back(r);
    return out;
  }
  std::vector<Report> list;

 private:
  ZILKEventSubscription subscription_;
};

inline std::vector<int> KernelList(int entity, ZILKMILResult (*ask)(int, int*, int**)) {
  int n = 0;
  int* tags = nullptr;
  EXPECT_EQ(ask(entity, &n, &tags), zilkmil::kResultOk);
  std::vector<int> out(tags, tags + (tags ? n : 0));
  if (tags) {
    EXPECT_EQ(ZILKMILMemoryRelease(tags), zilkmil::kResultOk);
  }
  return out;
}

inline int BodyType(int body) {
  int type = -1;
  EXPECT_EQ(ZILKMILBodyGetType(body, &type), zilkmil::kResultOk);
  return type;
}

// The kernel length of an edge over its interval.
inline double EdgeLength(int edge) {
  int curve = 0;
  ZILKMILDomain d;
  if (ZILKMILEdgeGetCurve(edge, &curve) != zilkmil::kResultOk || curve == 0 ||
      ZILKMILEdgeGetDomain(edge, &d) != zilkmil::kResultOk)
    return -1.0;
  double length = 0.0;
  ZILKMILVector last;
  constexpr int kSteps = 400;
  for (int i = 0; i <= kSteps; ++i) {
    ZILKMILVector p[1];
    if (ZILKMILEvaluateCurve(curve, d.low + (d.high - d.low) * i / kSteps, 0, p) !=
        zilkmil::kResultOk)
      return -1.0;
    if (i > 0) length += std::hypot(p[0].x - last.x, p[0].y - last.y, p[0].z - last.z);
    last = p[0];
  }
  return length;
}

inline ZILKMILVector VertexPosition(int vertex) {
  int point = 0;
  ZILKMILPointDef def;
  EXPECT_EQ(ZILKMILVertexGetPoint(vertex, &point), zilkmil::kResultOk);
  EXPECT_EQ(ZILKMILGetPoint(point, &def), zilkmil::kResultOk);
  return def.position;
}

// The body passes the kernel check and the engine's analyzer.
inline void ExpectValid(int body) {
  int n = -1;
  ZILKMILCheckError* faults = nullptr;
  ZILKMILBodyCheckOpt options;
  ASSERT_EQ(ZILKMILCheckBody(body, &options, &n, &faults), zilkmil::kResultOk)
      << "body " << body << " of " << KernelList(body, &ZILKMILBodyGetEdges).size() << " edges, "
      << KernelList(body, &ZILKMILBodyGetVertices).size() << " vertices";
  std::string codes;
  for (int i = 0; i < n && faults != nullptr; ++i)
    codes += " " + std::to_string(faults[i].code) + " on " + std::to_string(faults[i].entity);
  if (faults) {
    EXPECT_EQ(ZILKMILArrayDelete(faults), zilkmil::kResultOk);
  }
  EXPECT_EQ(n, 0) << "kernel check of body " << body << ":" << codes;
  const TopoDS_Shape shape = zilktest::KernelBodyShape(body);
  ASSERT_FALSE(shape.IsNull());
  EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid()) << "engine check of body " << body;
}

// The edges of the bodies, each body checked as ExpectValid checks it; `length` gets their
// total kernel length.
inline std::set<int> CheckedEdges(const std::vector<int>& bodies, double& length) {
  std::set<int> edges;
  length = 0.0;
  for (int body : bodies) {
    ExpectValid(body);
    for (int e : KernelList(body, &ZILKMILBodyGetEdges)) {
      edges.insert(e);
      length += EdgeLength(e);
    }
  }
  return edges;
}

inline void SetOption(Gk_Option* option, bool value) {
  ASSERT_NE(option, nullptr);
  ASSERT_TRUE(option->SetValue(value).IsSuccess());
}

// A started connector whose session switches start away from the wire routes' own.
class WireSession : public ConnectorSession {
 protected:
  void SetUp() override {
    ConnectorSession::SetUp();
    ZILKMILSessionSetGeneralTplgyFlag(0);
    ZILKMILSessionSetSelf_X_CheckFlag(1);
    ZILKMILSessionSetContinuityCheckFlag(1);
  }
  void ExpectSwitchesBack() {
    EXPECT_EQ(ZILKMILSessionIsGeneralTplgyEnabled(), 0);
    EXPECT_EQ(ZILKMILSessionIsSelf_X_CheckEnabled(), 1);
    EXPECT_EQ(ZILKMILSessionIsContinuityCheckEnabled(), 1);
  }
  // The bodies and geometry of the partition once the bodies made are deleted: what a run left
  // loose (nothing, when every entity it made is in a kept body).
  std::pair<int, int> LooseAfterDeleting(const std::vector<int>& kept) {
    if (!kept.empty()) {
      EXPECT_EQ(ZILKMILDeleteEntity(static_cast<int>(kept.size()), kept.data()),
                zilkmil::kResultOk);
    }
    return {static_cast<int>(KernelList(partition_, &ZILKMILPartitionAskBodies).size()),
            static_cast<int>(KernelList(partition_, &ZILKMILPartitionAskGeoms).size())};
  }
};

// The bodies of a cocoon as tags.
inline std::vector<int> Bodies(const Ps_CocoonTag& cocoon) {
  std::vector<int> out;
  const ZILKDynamicArray<Ps_BodyTag*> list = cocoon.FetchBodies();
  for (int i = 0; i < list.Count(); ++i) out.push_back(Ps_TagValue(list[i]));
  return out;
}

}  // namespace wire_creator
