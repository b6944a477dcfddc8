// What the trimmed-face tests share: kernel queries, the four trim-data lists and their record,
// loops drawn on a surface (straight sides in space or in the surface's parameters), a sheet
// deletion that takes what the kernel leaves of it, and the test fixture.
#pragma once

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "connector_fixture.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "zilkmil/zilkmil.h"
#include "zilkmil/zilkmil_brep.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/kernel_script.h"
#include "zilktest/model_checks.h"
#include "zilktest/partition_state.h"
#include "zilktest/test_models.h"

inline ZILKMILVector TfPoint(double x, double y, double z) {
  return zilkmil::testing::V(x, y, z);
}

inline constexpr const char* kTfSheetCall = "ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves";
inline constexpr const char* kTfProjectCall = "ZILKMILCreatePCurveFromCurveAndSurface";

inline std::vector<int> TfList(ZILKMILResult (*query)(int, int*, int**), int entity) {
  Ps_KernelArray<int> tags;
  EXPECT_EQ(query(entity, tags.count(), tags.out()), zilkmil::kResultOk);
  return std::vector<int>(tags.Data(), tags.Data() + tags.Count());
}

inline int TfOnlyFace(int body) {
  const std::vector<int> faces = TfList(ZILKMILBodyGetFaces, body);
  EXPECT_EQ(faces.size(), 1u);
  return faces.empty() ? 0 : faces[0];
}

inline int TfSurfaceOf(int face) {
  int surface = 0;
  EXPECT_EQ(ZILKMILFaceGetSurface(face, &surface), zilkmil::kResultOk);
  return surface;
}

inline int TfCopy(int entity) {
  int copy = 0;
  EXPECT_EQ(ZILKMILCopyEntity(entity, &copy), zilkmil::kResultOk);
  return copy;
}

inline void TfDelete(int entity) {
  EXPECT_EQ(ZILKMILDeleteEntity(1, &entity), zilkmil::kResultOk);
}

// The edges of the face's first loop, in the loop's order.
inline ZILKDynamicArray<int> TfLoopEdges(int face) {
  ZILKDynamicArray<int> edges;
  const std::vector<int> loops = TfList(ZILKMILFaceGetLoops, face);
  if (loops.empty()) return edges;
  for (const int coedge : TfList(ZILKMILLoopGetCoedges, loops[0])) {
    int edge = 0;
    EXPECT_EQ(ZILKMILCoedgeGetEdge(coedge, &edge), zilkmil::kResultOk);
    edges.Add(edge);
  }
  return edges;
}

// Deletes a sheet the builder handed back. The pcurves of the sheet's coedges are built on the
// surface copy the sheet was made on, and the kernel leaves that surface behind when the sheet
// goes (it deletes the geometry the body carries, not what that geometry is built on): it goes
// here too, with the 2D curves that reading the pcurves made, so that tests can show the builder
// itself left nothing.
inline void TfDeleteSheet(int sheet) {
  std::vector<int> bases;
  for (const int face : TfList(ZILKMILBodyGetFaces, sheet))
    for (const int loop : TfList(ZILKMILFaceGetLoops, face))
      for (const int coedge : TfList(ZILKMILLoopGetCoedges, loop)) {
        int curve = 0;
        EXPECT_EQ(ZILKMILCoedgeGetCurve(coedge, &curve), zilkmil::kResultOk);
        ZILKMILPCurveDef def;
        if (curve != 0 && ZILKMILPCurveGetData(curve, &def) == zilkmil::kResultOk) {
          bases.push_back(def.curve_2d);
          if (std::find(bases.begin(), bases.end(), def.surface) == bases.end())
            bases.push_back(def.surface);
        }
      }
  TfDelete(sheet);
  for (const int base : bases) {
    ZILKMILLogical alive = 0;
    EXPECT_EQ(ZILKMILIsEntity(base, &alive), zilkmil::kResultOk);
    if (alive != 0) TfDelete(base);
  }
}

inline bool TfContinuityOn() {
  return ZILKMILSessionIsContinuityCheckEnabled() != 0;
}

// The four lists a collector fills, and the trim-data record over them.
struct TfTrim {
  ZILKDynamicArray<int> pcurves;
  ZILKDynamicArray<ZILKMILDomain> intervals;
  ZILKDynamicArray<int> loops;
  ZILKDynamicArray<int> sets;

  ZILKMILSurfaceTrimDataDef Def() {
    ZILKMILSurfaceTrimDataDef def;
    def.n_curves = pcurves.Count();
    def.curves = pcurves.begin();
    def.intervals = intervals.begin();
    def.loop_numbers = loops.begin();
    def.set_numbers = sets.begin();
    return def;
  }
  // The kernel makes a pcurve's 2D curve the first time it is asked for it: asked here, so that
  // the builder's reading it later adds nothing to the session.
  void SettleBases() const {
    for (const int pcurve : pcurves) {
      ZILKMILPCurveDef def;
      EXPECT_EQ(ZILKMILPCurveGetData(pcurve, &def), zilkmil::kResultOk);
    }
  }
  std::vector<ZILKMILPCurveDef> Defs() const {
    std::vector<ZILKMILPCurveDef> defs;
    for (const int pcurve : pcurves) {
      ZILKMILPCurveDef def;
      EXPECT_EQ(ZILKMILPCurveGetData(pcurve, &def), zilkmil::kResultOk);
      defs.push_back(def);
    }
    return defs;
  }
  void DeleteAll() {
    for (const int pcurve : pcurves) TfDelete(pcurve);
  }
};

// Appends a loop of straight sides through the points (closing back to the first) as pcurves on
// the surface, with the loop number given; the lines made go again at once.
inline void TfAddPolygon(int surface, const std::vector<ZILKMILVector>& points, int loop,
                         TfTrim& trim) {
  for (size_t i = 0; i < points.size(); ++i) {
    const ZILKMILVector& a = points[i];
    const ZILKMILVector& b = points[(i + 1) % points.size()];
    const double length = zilkmil::testing::Dist(a, b);
    ZILKMILLineDef def;
    def.location = a;
    def.direction = TfPoint((b.x - a.x) / length, (b.y - a.y) / length, (b.z - a.z) / length);
    int line = 0;
    ASSERT_EQ(ZILKMILCreateLine(&def, &line), zilkmil::kResultOk);
    Ps_KernelArray<int> made;
    ASSERT_EQ(ZILKMILCreatePCurveFromCurveAndSurface(line, ZILKMILDomain{0.0, length}, surface, 0,
                                                     1, 1e-6, made.count(), made.out()),
              zilkmil::kResultOk);
    ASSERT_EQ(made.Count(), 1);
    trim.pcurves.Add(made[0]);
    ZILKMILPCurveDef pdef;
    ASSERT_EQ(ZILKMILPCurveGetData(made[0], &pdef), zilkmil::kResultOk);
    ZILKMILDomain domain;
    ASSERT_EQ(ZILKMILGetCurveDomain(pdef.curve_2d, &domain), zilkmil::kResultOk);
    trim.intervals.Add(domain);
    trim.loops.Add(loop);
    trim.sets.Add(1);
    TfDelete(line);
  }
}

// The plane z = height.
inline int TfPlane(double height) {
  ZILKMILPlaneDef def;
  def.basis.location = TfPoint(0, 0, height);
  int plane = 0;
  EXPECT_EQ(ZILKMILCreatePlane(&def, &plane), zilkmil::kResultOk);
  return plane;
}

// Appends a loop of straight sides in the surface's parameters through the (u, v) points
// (closing back to the first), each a pcurve over [0, 1] on the surface.
inline void TfAddParameterPolygon(int surface, const std::vector<std::pair<double, double>>& points,
                                  TfTrim& trim) {
  for (size_t i = 0; i < points.size(); ++i) {
    const auto& a = points[i];
    const auto& b = points[(i + 1) % points.size()];
    const double vertices[6] = {a.first, a.second, 0.0, b.first, b.second, 0.0};
    const double knots[4] = {0.0, 0.0, 1.0, 1.0};
    int line = 0;
    ASSERT_EQ(ZILKMILCreateBSplineCurve_2(3, 2, 2, vertices, knots, 0, &line), zilkmil::kResultOk);
    ZILKMILPCurveDef def;
    def.curve_2d = line;
    def.surface = surface;
    int pcurve = 0;
    ASSERT_EQ(ZILKMILPCurveCreate(&def, &pcurve), zilkmil::kResultOk);
    trim.pcurves.Add(pcurve);
    trim.intervals.Add(ZILKMILDomain{0.0, 1.0});
    trim.loops.Add(1);
    trim.sets.Add(1);
  }
}

inline const std::vector<ZILKMILVector> kTfSquare = {TfPoint(0, 0, 0), TfPoint(10, 0, 0),
                                                     TfPoint(10, 10, 0), TfPoint(0, 10, 0)};

class HealerTrimmedFace : public ConnectorSession {};
