// ZILKPeerBRepExporter: hands out the bodies a peer document read from a file (STEP, IGES,
// .brep), walked by identifier from bodies down to vertices. Each solid is a solid body (one
// lump, one volume, its shells); each shell a sheet body and each face in no shell a sheet of its
// own (one shell of that face); each wire or lone edge a wire body; each lone vertex an acorn
// body. Parts placed in an assembly are not bodies of the document: they come through its
// assembly's definitions.
//
// Orientations: a face's sense is given against its surface (GetFaceSurfaceOrientation) and is
// always along its shell; a coedge runs along its edge or against it; an edge runs along its
// curve, over the curve's parameters (GetEdgeDomain). A degenerate edge has no curve.
#pragma once

#include <memory>

#include "dravo/zilk_default_brep_exporter.h"
#include "zilkpeer/zilkpeer_export.h"

class PeerSourceGeometry;
class ZILKPeerDocument;
class ZILKPeerGeometryExporter;
class ZILKPeerSourceModel;

class ZILKPEER_API ZILKPeerBRepExporter : public ZILKDefaultBRepExporter {
 public:
  explicit ZILKPeerBRepExporter(ZILKPeerDocument* document);
  ~ZILKPeerBRepExporter() override;

  const char* GetName() const override { return "ZILKPeerBRepExporter"; }

  // The reader of the geometry identifiers this exporter hands out; owned by the exporter.
  [[nodiscard]] ZILPResult GetGeometryExporter(ZILKGeometryExporter*& exporter) override;

  [[nodiscard]] ZILPResult GetNumberOfBodies(int& count) override;
  [[nodiscard]] ZILPResult GetBodyAt(int index, ZILKIdentifier& body) override;

  [[nodiscard]] ZILPResult GetNumberOfLumpsFromBody(const ZILKIdentifier& body,
                                                    int& count) override;
  [[nodiscard]] ZILPResult GetLumpFromBodyAt(const ZILKIdentifier& body, int index,
                                             ZILKIdentifier& lump) override;
  [[nodiscard]] ZILPResult GetNumberOfShellsFromBody(const ZILKIdentifier& body,
                                                     int& count) override;
  [[nodiscard]] ZILPResult GetShellFromBodyAt(const ZILKIdentifier& body, int index,
                                              ZILKIdentifier& shell) override;
  [[nodiscard]] ZILPResult GetNumberOfWiresFromBody(const ZILKIdentifier& body,
                                                    int& count) override;
  [[nodiscard]] ZILPResult GetWireFromBodyAt(const ZILKIdentifier& body, int index,
                                             ZILKIdentifier& wire) override;
  [[nodiscard]] ZILPResult GetNumberOfAcornsFromBody(const ZILKIdentifier& body,
                                                     int& count) override;
  [[nodiscard]] ZILPResult GetAcornFromBodyAt(const ZILKIdentifier& body, int index,
                                              ZILKIdentifier& acorn) override;

  [[nodiscard]] ZILPResult GetNumberOfShellsFromVolume(const ZILKIdentifier& volume,
                                                       int& count) override;
  [[nodiscard]] ZILPResult GetShellFromVolumeAt(const ZILKIdentifier& volume, int index,
                                                ZILKIdentifier& shell) override;
  [[nodiscard]] ZILPResult GetNumberOfFacesFromShell(const ZILKIdentifier& shell,
                                                     int& count) override;
  [[nodiscard]] ZILPResult GetFaceFromShellAt(const ZILKIdentifier& shell, int index,
                                              ZILKIdentifier& face) override;
  // Open when an edge that is not degenerate is used once only among the shell's faces.
  [[nodiscard]] ZILPResult IsShellOpen(const ZILKIdentifier& shell, bool& open) override;

  [[nodiscard]] ZILPResult GetNumberOfEdgesFromWire(const ZILKIdentifier& wire,
                                                    int& count) override;
  [[nodiscard]] ZILPResult GetEdgeFromWireAt(const ZILKIdentifier& wire, int& index,
                                             ZILKIdentifier& edge) override;
  [[nodiscard]] ZILPResult GetNumberOfVerticesFromAcorn(const ZILKIdentifier& acorn,
                                                        int& count) override;
  [[nodiscard]] ZILPResult GetVertexFromAcornAt(const ZILKIdentifier& acorn, int& index,
                                                ZILKIdentifier& vertex) override;

  [[nodiscard]] ZILPResult GetFaceSurfaceOrientation(const ZILKIdentifier& face,
                                                     bool& forward) override;
  [[nodiscard]] ZILPResult GetFaceSurface(const ZILKIdentifier& face,
                                          ZILKIdentifier& surface) override;
  [[nodiscard]] ZILPResult GetFaceSpan(const ZILKIdentifier& face, double* u, double* v) override;
  [[nodiscard]] ZILPResult GetNumberOfLoopsFromFace(const ZILKIdentifier& face,
                                                    int& count) override;
  [[nodiscard]] ZILPResult GetLoopFromFaceAt(const ZILKIdentifier& face, int& index,
                                             ZILKIdentifier& loop) override;
  // The engine bounds a face by its 2D curves; its edges' 3D curves keep within the edges'
  // tolerances of them and are what the faces meeting at an edge share. A face that meets no
  // other face prefers its 2D curves, which bound it exactly; any other face has no preference.
  [[nodiscard]] ZILPResult GetEdgeGeometryPreferenceFromFace(
      const ZILKIdentifier& face, ZILKEdgeGeometryPreference& preference) override;

  [[nodiscard]] ZILPResult GetNumberOfCoedgesFromLoop(const ZILKIdentifier& loop,
                                                      int& count) override;
  [[nodiscard]] ZILPResult GetCoedgeFromLoopAt(const ZILKIdentifier& loop, int& index,
                                               ZILKIdentifier& coedge) override;
  [[nodiscard]] ZILPResult IsLoopOuter(const ZILKIdentifier& loop, bool& outer) override;
  [[nodiscard]] ZILPResult GetFaceFromLoop(const ZILKIdentifier& loop,
                                           ZILKIdentifier& face) override;

  [[nodiscard]] ZILPResult GetCoedgeEdgeOrientation(const ZILKIdentifier& coedge,
                                                    bool& forward) override;
  [[nodiscard]] ZILPResult GetEdgeFromCoedge(const ZILKIdentifier& coedge,
                                             ZILKIdentifier& edge) override;
  [[nodiscard]] ZILPResult GetLoopFromCoedge(const ZILKIdentifier& coedge,
                                             ZILKIdentifier& loop) override;
  // The coedge's curve in its face's surface parameters, over the edge's range.
  [[nodiscard]] ZILPResult GetCoedgePCurve(const ZILKIdentifier& coedge,
                                           ZILKIdentifier& pcurve) override;
  // A 2D curve runs along its edge: with the coedge when the coedge runs along the edge.
  [[nodiscard]] ZILPResult GetCoedgePCurveOrientation(const ZILKIdentifier& coedge,
                                                      bool& forward) override;
  [[nodiscard]] ZILPResult GetCoedgeDomain(const ZILKIdentifier& coedge, double* domain) override;

  [[nodiscard]] ZILPResult GetNumberOfCoedgesFromEdge(const ZILKIdentifier& edge,
                                                      int& count) override;
  [[nodiscard]] ZILPResult GetCoedgeFromEdgeAt(const ZILKIdentifier& edge, int& index,
                                               ZILKIdentifier& coedge) override;
  [[nodiscard]] ZILPResult GetEdgeStartVertex(const ZILKIdentifier& edge,
                                              ZILKIdentifier& vertex) override;
  [[nodiscard]] ZILPResult GetEdgeEndVertex(const ZILKIdentifier& edge,
                                            ZILKIdentifier& vertex) override;
  [[nodiscard]] ZILPResult GetEdgeDomain(const ZILKIdentifier& edge, double* domain) override;
  // A degenerate edge answers kNotFound and an identifier naming nothing.
  [[nodiscard]] ZILPResult GetEdgeCurve(const ZILKIdentifier& edge, ZILKIdentifier& curve) override;
  [[nodiscard]] ZILPResult GetEdgeCurveOrientation(const ZILKIdentifier& edge,
                                                   bool& forward) override;

  [[nodiscard]] ZILPResult GetVertexPoint(const ZILKIdentifier& vertex,
                                          ZILKIdentifier& point) override;
  // Exact when the tolerance is the engine's least; the tolerance in the document's unit.
  [[nodiscard]] ZILPResult IsVertexExact(const ZILKIdentifier& vertex, bool& exact,
                                         double& tolerance) override;
  [[nodiscard]] ZILPResult IsEdgeExact(const ZILKIdentifier& edge, bool& exact,
                                       double& tolerance) override;

  // The registry of the geometry this exporter handed out: its identifiers name entries there.
  PeerSourceGeometry& Geometry() { return *geometry_; }

  // Boxes of bodies, shells, faces and edges.
  [[nodiscard]] ZILPResult GetBoundingBox(const ZILKIdentifier& entity, double* low,
                                          double* high) override;

 private:
  ZILKPeerSourceModel& model_;
  std::unique_ptr<PeerSourceGeometry> geometry_;
  std::unique_ptr<ZILKPeerGeometryExporter> reader_;  // over geometry_
};
