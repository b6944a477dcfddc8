// Geometry of a body made from a topology description: each face's surface, then each edge's
// curve, then each vertex's point, imported under the translation's unit morph and attached to the
// kernel entity made for the source entity. Whatever cannot be attached is said, entity by entity,
// through the "ErrorMsg" observable; nothing is left out quietly.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_selfintersectioncheckguard.h"
#include "dravo/zilk_brep_exporter.h"
#include "dravo/zilk_geometry_exporter.h"
#include "gk/gk_importcontext.h"
#include "representation/creators/zilkgenericbrepcreator2.h"
#include "representation/entities/zilkgenericcurveimporter.h"
#include "representation/entities/zilkgenericsurfaceimporter.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_translate_event.h"
#include "zilkmil/zilkmil.h"

namespace {

void GeometryNotAttached(const char* kind, int entity, const char* what) {
  char text[160];
  std::snprintf(text, sizeof text, "%s %d of the imported body has no %s.", kind, entity, what);
  Ps_OptionDoc::ErrorMsg.setString(Gk_String(text));
}

// The kernel's answer to a vertex tolerance below that of an edge at the vertex.
constexpr ZILKMILResult kVertexBelowItsEdges = 1;

// How much a vertex's tolerance exceeds the distance to a curve end it is raised to cover.
constexpr double kCoverMargin = 1.001;

void ToleranceNotCarried(const char* kind, int entity, double tolerance) {
  char text[160];
  std::snprintf(text, sizeof text,
                "%s %d of the imported body keeps the session precision, not %g.", kind, entity,
                tolerance);
  Ps_OptionDoc::ErrorMsg.setString(Gk_String(text));
}

void ToleranceNotWidened(int edge, double tolerance) {
  char text[160];
  std::snprintf(text, sizeof text,
                "Edge %d of the imported body keeps its tolerance, not %g: its face's smoothed "
                "surface may lie further off.",
                edge, tolerance);
  Ps_OptionDoc::ErrorMsg.setString(Gk_String(text));
}

void SetGeometryPhasesOver() {
  Ps_OptionDoc::ImportSurfacePhase.setOver();
  Ps_OptionDoc::ImportCurvePhase.setOver();
  Ps_OptionDoc::ImportVertexPhase.setOver();
}

// Geometry made but not taken by its entity goes again, so that nothing is left free.
void DiscardGeometry(int geometry) {
  if (geometry != 0) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &geometry);
}

}  // namespace

bool ZILKGenericBRepCreator2::AttachGeometry() {
  if (exporter_ == nullptr) return false;
  Ps_OptionDoc::ImportSurfacePhase.setMax(faceMap_.Count());
  Ps_OptionDoc::ImportCurvePhase.setMax(edgeMap_.Count());
  Ps_OptionDoc::ImportVertexPhase.setMax(vertexMap_.Count());
  if (context_ == nullptr) {
    SetGeometryPhasesOver();
    return false;
  }
  const ZILKMorph3D& morph = context_->getMorph();
  const Ps_ContinuityCheckGuard continuity(false);
  const Ps_SelfIntersectionCheckGuard selfIntersection(false);

  ZILKStartConversionStageEvent faceStage("Face", faceMap_.Count(), 0.7, true);
  faceStage.Fire();
  ZILKGeometryExporter* geometry = nullptr;
  if (exporter_->GetGeometryExporter(geometry).IsFailure()) geometry = nullptr;

  int count = 0, failed = 0;
  ZILKIdentifier source;
  int index = 0;
  std::vector<std::pair<int, double>> smoothed;  // faces whose surface moved, and by how much
  std::vector<SurfacedFace> surfaced;
  faceMap_.ResetCursor();
  while (faceMap_.GetNext(source, index)) {
    const int face = tags_[index];
    ZILKIdentifier surfaceId;
    bool forward = false;
    if (exporter_->GetFaceSurface(source, surfaceId).IsFailure()) surfaceId = ZILKIdentifier();
    if (exporter_->GetFaceSurfaceOrientation(source, forward).IsFailure()) forward = false;
    ZILKGenericSurfaceImporter importer;
    importer.SetMorph(morph);
    importer.SetSense(forward);
    importer.SetExporter(geometry);
    const ZILPResult imported = importer.ImportSurface(surfaceId);
    const int surface = importer.GetTag();
    const ZILKMILLogical sense = importer.GetSense() ? 1 : 0;
    // A surface the importer made with a complaint is attached all the same; only a face that
    // takes none counts as failed.
    bool attached = false;
    if (surface != 0) {
      attached = PS_KERNEL_CALL_EXPECTING(ZILKMILFacesAttachSurfaces, 1, &face, &surface, &sense) ==
                 zilkmil::kResultOk;
      if (!attached) DiscardGeometry(surface);
    }
    if (attached && importer.GetSmoothingMove() > 0.0)
      smoothed.emplace_back(face, importer.GetSmoothingMove());
    if (attached) surfaced.push_back({source, surface, importer.GetParamMap()});
    if (!attached || imported.IsFailure()) ++failed;
    if (!attached) GeometryNotAttached("Face", face, "surface");
    Ps_OptionDoc::ImportSurfacePhase.setDone(++count);
    ZILKStartTranslateEntityEvent::Fire("Face", "BRep", count);
  }
  faceStage.SetFinished();
  faceStage.Fire();
  if (failed == count) {
    SetGeometryPhasesOver();
    return false;
  }

  ZILKStartConversionStageEvent edgeStage("Edge", edgeMap_.Count(), 0.3, true);
  edgeStage.Fire();
  count = 0;
  edgeMap_.ResetCursor();
  while (edgeMap_.GetNext(source, index)) {
    const int edge = tags_[index];
    ZILKIdentifier curveId;
    bool forward = true;
    if (exporter_->GetEdgeCurve(source, curveId).IsFailure()) curveId = ZILKIdentifier();
    if (exporter_->GetEdgeCurveOrientation(source, forward).IsFailure()) forward = true;
    ZILKGenericCurveImporter importer;
    importer.SetMorph(morph);
    // What the importer made is judged by its tag: a curve with a complaint is still a curve.
    (void)importer.ImportCurve(curveId, geometry, forward);
    const int curve = importer.GetTag();
    bool attached = false;
    if (curve != 0) {
      attached =
          PS_KERNEL_CALL_EXPECTING(ZILKMILEdgeAttachCurves, 1, &edge, &curve) == zilkmil::kResultOk;
      if (!attached) DiscardGeometry(curve);
    }
    // An edge the source gives no curve (a pole) had none to lose.
    if (!attached && curveId.IsValid()) GeometryNotAttached("Edge", edge, "curve");
    Ps_OptionDoc::ImportCurvePhase.setDone(++count);
    ZILKStartTranslateEntityEvent::Fire("Edge", "BRep", count);
  }
  edgeStage.SetFinished();
  edgeStage.Fire();

  count = 0;
  vertexMap_.ResetCursor();
  while (vertexMap_.GetNext(source, index)) {
    const int vertex = tags_[index];
    ZILKIdentifier pointId;
    double x = 0.0, y = 0.0, z = 0.0;
    const bool known = exporter_->GetVertexPoint(source, pointId).IsSuccess() &&
                       geometry != nullptr &&
                       geometry->GetCartesianPointData(pointId, x, y, z).IsSuccess();
    // The source's housekeeping: one that keeps its points loses nothing here.
    (void)exporter_->ReleaseGeometry(source, ZILKBRepExporter::ZILKGeometryKindPoint);
    int point = 0;
    if (known) {
      const ZILKPoint3D p = morph.applyToPoint(ZILKPoint3D(x, y, z));
      ZILKMILPointDef def;
      def.position = {p.x(), p.y(), p.z()};
      if (PS_KERNEL_CALL(ZILKMILCreatePoint, &def, &point) != zilkmil::kResultOk) point = 0;
    } else if (!PointFromIncidentEdge(vertex, point)) {
      // A point the source cannot give is not invented: the vertex stays without one.
      point = 0;
    }
    bool attached = false;
    if (point != 0) {
      attached = PS_KERNEL_CALL(ZILKMILVertexAttachPoint, 1, &vertex, &point) == zilkmil::kResultOk;
      if (!attached) DiscardGeometry(point);
    }
    if (!attached) GeometryNotAttached("Vertex", vertex, "point");
    Ps_OptionDoc::ImportVertexPhase.setDone(++count);
  }
  CarryTolerances(morph.scaleFactor());
  CoverSmoothedFaces(smoothed);
  CoverCurveEnds();
  // Last: the body that keeps them or not is checked as it leaves here, tolerances and all.
  AttachSourcePCurves(surfaced, geometry);
  SetGeometryPhasesOver();
  return true;
}

void ZILKGenericBRepCreator2::CarryTolerances(double scale) {
  ZILKIdentifier source;
  int index = 0;
  edgeMap_.ResetCursor();
  while (edgeMap_.GetNext(source, index)) {
    bool exact = true;
    double tolerance = 0.0;
    if (exporter_->IsEdgeExact(source, exact, tolerance).IsFailure() || exact || !(tolerance > 0.0))
      continue;
    Ps_KernelArray<int> changed;
    // A tolerance that would swallow the edge is refused: the edge keeps the session precision,
    // which is said, since its vertices may then lie off its curve.
    if (PS_KERNEL_CALL_EXPECTING(ZILKMILEdgeSetTolerance, tags_[index], tolerance * scale,
                                 changed.count(), changed.out()) != zilkmil::kResultOk)
      ToleranceNotCarried("Edge", tags_[index], tolerance * scale);
  }
  vertexMap_.ResetCursor();
  while (vertexMap_.GetNext(source, index)) {
    bool exact = true;
    double tolerance = 0.0;
    if (exporter_->IsVertexExact(source, exact, tolerance).IsFailure() || exact ||
        !(tolerance > 0.0))
      continue;
    // Refused when an edge at it is more tolerant already (the vertex has risen with it: nothing
    // is lost) or when the sphere would swallow an edge (said, as for edges).
    const ZILKMILResult set =
        PS_KERNEL_CALL_EXPECTING(ZILKMILVertexSetTolerance, tags_[index], tolerance * scale);
    if (set != zilkmil::kResultOk && set != kVertexBelowItsEdges)
      ToleranceNotCarried("Vertex", tags_[index], tolerance * scale);
  }
}

void ZILKGenericBRepCreator2::CoverSmoothedFaces(const std::vector<std::pair<int, double>>& moved) {
  double precision = 0.0;
  if (moved.empty() || PS_KERNEL_CALL(ZILKMILSessionAskPrecision, &precision) != zilkmil::kResultOk)
    return;
  // An edge between two smoothed faces takes the larger move: each surface moved on its own.
  std::map<int, double> widen;
  for (const auto& [face, move] : moved) {
    Ps_KernelArray<int> edges;
    if (PS_KERNEL_CALL(ZILKMILFaceGetEdges, face, edges.count(), edges.out()) != zilkmil::kResultOk)
      continue;
    for (int i = 0; i < edges.Count(); ++i) widen[edges[i]] = std::max(widen[edges[i]], move);
  }
  for (const auto& [edge, move] : widen) {
    double tolerance = 0.0;
    if (PS_KERNEL_CALL(ZILKMILEdgeGetTolerance, edge, &tolerance) != zilkmil::kResultOk) continue;
    const double wanted = (std::max(tolerance, precision) + move) * kCoverMargin;
    Ps_KernelArray<int> changed;
    if (PS_KERNEL_CALL_EXPECTING(ZILKMILEdgeSetTolerance, edge, wanted, changed.count(),
                                 changed.out()) != zilkmil::kResultOk)
      ToleranceNotWidened(edge, wanted);
  }
}

void ZILKGenericBRepCreator2::CoverCurveEnds() {
  double precision = 0.0;
  if (PS_KERNEL_CALL(ZILKMILSessionAskPrecision, &precision) != zilkmil::kResultOk) return;
  ZILKIdentifier source;
  int index = 0;
  edgeMap_.ResetCursor();
  while (edgeMap_.GetNext(source, index)) {
    const int edge = tags_[index];
    int curve = 0, curveClass = 0;
    ZILKMILVector ends[2];
    ZILKMILDomain interval;
    ZILKMILLogical sense = 1;
    int vertices[2] = {0, 0};
    // An edge without a curve (a pole) or whose ends the kernel cannot find has none to cover.
    if (PS_KERNEL_CALL_EXPECTING(ZILKMILEdgeGetGeometry, edge, 1, &curve, &curveClass, &ends[0],
                                 &ends[1], &interval, &sense) != zilkmil::kResultOk ||
        curve == 0 || PS_KERNEL_CALL(ZILKMILEdgeGetVertices, edge, vertices) != zilkmil::kResultOk)
      continue;
    for (int k = 0; k < 2; ++k) {
      const int vertex = vertices[k];
      int point = 0;
      ZILKMILPointDef at;
      double tolerance = 0.0;
      if (vertex == 0 ||
          PS_KERNEL_CALL(ZILKMILVertexGetPoint, vertex, &point) != zilkmil::kResultOk ||
          point == 0 || PS_KERNEL_CALL(ZILKMILGetPoint, point, &at) != zilkmil::kResultOk ||
          PS_KERNEL_CALL(ZILKMILVertexGetTolerance, vertex, &tolerance) != zilkmil::kResultOk)
        continue;
      const double dx = ends[k].x - at.position.x, dy = ends[k].y - at.position.y,
                   dz = ends[k].z - at.position.z;
      const double off = std::sqrt(dx * dx + dy * dy + dz * dz);
      if (off <= std::max(tolerance, precision)) continue;
      // A little over the distance, so that the end lies inside the sphere, not on it.
      const double wanted = off * kCoverMargin;
      if (PS_KERNEL_CALL_EXPECTING(ZILKMILVertexSetTolerance, vertex, wanted) != zilkmil::kResultOk)
        ToleranceNotCarried("Vertex", vertex, wanted);
    }
  }
}

bool ZILKGenericBRepCreator2::PointFromIncidentEdge(int vertex, int& point) {
  point = 0;
  Ps_KernelArray<int> edges;
  Ps_KernelArray<ZILKMILLogical> starts;
  if (PS_KERNEL_CALL(ZILKMILVertexGetOrientedEdges, vertex, edges.count(), edges.out(),
                     starts.out()) != zilkmil::kResultOk)
    return false;
  for (int i = 0; i < edges.Count(); ++i) {
    int curve = 0, curveClass = 0;
    ZILKMILVector start, end;
    ZILKMILDomain interval;
    ZILKMILLogical sense = 1;
    if (PS_KERNEL_CALL_EXPECTING(ZILKMILEdgeGetGeometry, edges[i], 1, &curve, &curveClass, &start,
                                 &end, &interval, &sense) != zilkmil::kResultOk ||
        curve == 0)
      continue;
    // The senses come as one list with the edges (their count is the edges').
    const bool atStart = starts.Data() == nullptr || starts.Data()[i] != 0;
    ZILKMILPointDef def;
    def.position = atStart ? start : end;
    if (PS_KERNEL_CALL(ZILKMILCreatePoint, &def, &point) == zilkmil::kResultOk && point != 0)
      return true;
    point = 0;
  }
  return false;
}
