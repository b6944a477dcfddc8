// A fixture for the sheet body's trim-curve routes: a started connector, a sheet body whose face
// surface is the plane z = 0 (parameters (u, v) at (u, v, 0), so that a parameter-plane curve lies
// in it), and kernel 2D curves built from control points.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "ProtectedInterfaces/ps_selfintersectioncheckguard.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "connector_fixture.h"
#include "gk/gk_importcontext.h"
#include "representation/sheet/ps_sheetbody.h"
#include "zilkmil/zilkmil.h"

class Ps_SheetBodyCurvesTest : public ConnectorSession {
 protected:
  void SetUp() override {
    ConnectorSession::SetUp();
    // As a face's build has it: no self-intersection check, the continuity check on.
    selfIntersection_ = std::make_unique<Ps_SelfIntersectionCheckGuard>(false);
    continuity_ = std::make_unique<Ps_ContinuityCheckGuard>(true);
    context_ = std::make_unique<Gk_ImportContext>(nullptr, nullptr);
    body_ = std::make_unique<Ps_SheetBody>(context_.get());
    ZILKMILPlaneDef plane;  // at the origin, normal z, u along x
    ASSERT_EQ(ZILKMILCreatePlane(&plane, &plane_), zilkmil::kResultOk);
    SetTrim(plane_, true, 1);
  }
  void TearDown() override {
    body_.reset();
    context_.reset();
    continuity_.reset();
    selfIntersection_.reset();
    ConnectorSession::TearDown();
  }

  // The trim data a face's build would have set before taking a loop's coedges.
  void SetTrim(int surface, bool sense, int loop) {
    body_->m_surface = surface;
    body_->m_sense = sense;
    body_->m_loopCount = loop;
  }
  void SetTrimContext(const Ps_TrimImportContext& context) { body_->m_trimContext = context; }
  std::vector<int> PCurves() const {
    return std::vector<int>(body_->m_pcurves.begin(), body_->m_pcurves.end());
  }
  std::vector<ZILKMILDomain> Domains() const {
    return std::vector<ZILKMILDomain>(body_->m_domains.begin(), body_->m_domains.end());
  }
  std::vector<int> LoopNumbers() const {
    return std::vector<int>(body_->m_loopNumbers.begin(), body_->m_loopNumbers.end());
  }
  std::vector<int> SetNumbers() const {
    return std::vector<int>(body_->m_setNumbers.begin(), body_->m_setNumbers.end());
  }
  // The pcurves listed for a source edge; empty when it has no entry.
  std::vector<int> EdgePCurves(const ZILKIdentifier& edge) const {
    ZILKDynamicArray<int> list;
    if (!body_->m_edgeCurveMap.Get(edge, list)) return {};
    return std::vector<int>(list.begin(), list.end());
  }
  bool HasEdgeEntry(const ZILKIdentifier& edge) const {
    ZILKDynamicArray<int> list;
    return body_->m_edgeCurveMap.Get(edge, list);
  }
  int EdgeEntries() const { return body_->m_edgeCurveMap.Count(); }
  // Which edge geometry the face's build chose (2: the edges' 3D curves), the loops it took, the
  // sheet it holds and what the loop import recorded.
  void SetEdgeGeometry(int geometry) { body_->m_edgeGeometry = geometry; }
  int EdgeGeometry() const { return body_->m_edgeGeometry; }
  void SetLoopCount(int loops) { body_->m_loopCount = loops; }
  int LoopCount() const { return body_->m_loopCount; }
  bool CurveFailed() const { return body_->m_curveFailed; }
  int Surface() const { return body_->m_surface; }
  int Sheet() const { return Ps_TagValue(body_->m_sheet); }
  std::vector<int> Bodies() const {
    std::vector<int> bodies;
    for (Ps_BodyTag* body : body_->m_bodies) bodies.push_back(Ps_TagValue(body));
    return bodies;
  }

 public:
  // A non-rational B-spline of the degree through the control points (in z = 0), over the full
  // knot vector; made as given, corners included (as a source's 2D curve may come).
  static int Spline(int degree, const std::vector<std::array<double, 2>>& points,
                    const std::vector<double>& knots) {
    const Ps_ContinuityCheckGuard corners(false);
    std::vector<double> vertices;
    for (const auto& p : points) vertices.insert(vertices.end(), {p[0], p[1], 0.0});
    int curve = 0;
    EXPECT_EQ(ZILKMILCreateBSplineCurve_2(3, degree + 1, static_cast<int>(points.size()),
                                          vertices.data(), knots.data(), 0, &curve),
              zilkmil::kResultOk);
    return curve;
  }
  // A straight single segment from a to b over [0, 1].
  static int Segment(std::array<double, 2> a, std::array<double, 2> b) {
    return Spline(1, {a, b}, {0, 0, 1, 1});
  }

  // A pcurve on the surface over the 2D curve.
  static int PCurveOn(int curve2d, int surface) {
    ZILKMILPCurveDef def;
    def.curve_2d = curve2d;
    def.surface = surface;
    int pcurve = 0;
    EXPECT_EQ(ZILKMILPCurveCreate(&def, &pcurve), zilkmil::kResultOk);
    return pcurve;
  }

  static bool Alive(int tag) {
    int entityClass = 0;
    return tag != 0 && ZILKMILEntityGetClass(tag, &entityClass) == zilkmil::kResultOk;
  }
  static ZILKMILVector At(int curve, double t) {
    ZILKMILVector p;
    EXPECT_EQ(ZILKMILEvaluateCurve(curve, t, 0, &p), zilkmil::kResultOk);
    return p;
  }
  static double Distance(const ZILKMILVector& a, const ZILKMILVector& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
  }
  static int ClassOf(int tag) {
    int entityClass = 0;
    EXPECT_EQ(ZILKMILEntityGetClass(tag, &entityClass), zilkmil::kResultOk);
    return entityClass;
  }

 protected:
  std::unique_ptr<Ps_SelfIntersectionCheckGuard> selfIntersection_;
  std::unique_ptr<Ps_ContinuityCheckGuard> continuity_;
  std::unique_ptr<Gk_ImportContext> context_;
  std::unique_ptr<Ps_SheetBody> body_;
  int plane_ = 0;
};

// The fixture for tests that list pcurves of their own 2D curves in the trim data: the listed
// pcurves go with the sheet body, the 2D curves (kept in curves2d_) are the test's to delete.
class Ps_SheetBodyTrimDataTest : public Ps_SheetBodyCurvesTest {
 protected:
  void TearDown() override {
    body_.reset();
    for (int curve : curves2d_) {
      EXPECT_EQ(ZILKMILDeleteEntity(1, &curve), zilkmil::kResultOk);
    }
    Ps_SheetBodyCurvesTest::TearDown();
  }

  std::vector<int> curves2d_;
};
