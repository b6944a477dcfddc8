// ZILKBRepExporter: the interface through which the framework and importers walk the bodies of a
// source document, from bodies down to vertices, and reach their geometry.
//
// Every entity is named by a ZILKIdentifier made by the exporter. Counts and "at index" pairs walk
// the tree: body -> lumps -> volumes -> shells -> faces -> loops -> coedges -> edges -> vertices,
// with wires (edges without faces) and acorns (lone vertices) beside the lumps. Geometry comes as
// geometry identifiers (GetFaceSurface, GetEdgeCurve, GetCoedgePCurve, GetVertexPoint) that the
// exporter's geometry exporter reads.
//
// The queries every exporter must answer are pure. The others have base answers that hold for an
// exporter that does not offer that kind of data (no free geometry, no wires, no acorns, one
// volume per lump) or that can be worked out from the pure queries (partners, shell openness,
// degenerate loops, wire and acorn bodies); an answer the base cannot give is kNotImplemented.
#pragma once

#include "dravo/dravo_export.h"
#include "dravo/zilk_export_representation.h"
#include "dravo/zilk_identifier.h"

class ZILKGeometryExporter;
class ZILKIdentifiers;

class DRAVO_API ZILKBRepExporter : public ZILKExportRepresentation {
 public:
  // Type-name constants of the identifiers a B-rep exporter hands out; each text is the
  // constant's own name ("ZILKBRepTypeShell").
  static const char* const ZILKBRepTypeBody;
  static const char* const ZILKBRepTypeLump;
  static const char* const ZILKBRepTypeVolume;
  static const char* const ZILKBRepTypeShell;
  static const char* const ZILKBRepTypeFace;
  static const char* const ZILKBRepTypeLoop;
  static const char* const ZILKBRepTypeCoedge;
  static const char* const ZILKBRepTypeEdge;
  static const char* const ZILKBRepTypeVertex;

  // Which curves bound a face best: its coedges' 2D curves or its edges' 3D curves.
  enum ZILKEdgeGeometryPreference {
    ZILKEdgeGeometryNoPreference = 0,
    ZILKEdgeGeometry2D = 1,
    ZILKEdgeGeometry3D = 2,
  };

  // Kinds of geometry handed to ReleaseGeometry.
  enum ZILKGeometryKind {
    ZILKGeometryKindPoint = 0,
    ZILKGeometryKindCurve = 1,
    ZILKGeometryKindPCurve = 2,
    ZILKGeometryKindSurface = 4,
  };

  explicit ZILKBRepExporter(ZILKDocument* document) : ZILKExportRepresentation(document) {}

  // The reader of the geometry identifiers; the base has none (null, kNotFound).
  [[nodiscard]] virtual ZILPResult GetGeometryExporter(ZILKGeometryExporter*& exporter);

  // Bodies of the document.
  [[nodiscard]] virtual ZILPResult GetNumberOfBodies(int& count) = 0;
  [[nodiscard]] virtual ZILPResult GetBodyAt(int index, ZILKIdentifier& body) = 0;

  // Free geometry: the base offers none (count 0; every index is outside, kFailure).
  [[nodiscard]] virtual ZILPResult GetNumberOfFreeSurfaces(int& count);
  [[nodiscard]] virtual ZILPResult GetFreeSurfaceAt(int index, ZILKIdentifier& surface);
  [[nodiscard]] virtual ZILPResult GetNumberOfFreeCurves(int& count);
  [[nodiscard]] virtual ZILPResult GetFreeCurveAt(int index, ZILKIdentifier& curve);
  [[nodiscard]] virtual ZILPResult GetNumberOfFreePoints(int& count);
  [[nodiscard]] virtual ZILPResult GetFreePointAt(int index, ZILKIdentifier& point);

  // Called around the walk of one body; the base has nothing to prepare.
  [[nodiscard]] virtual ZILPResult PreProcessBody(const ZILKIdentifier& body);
  [[nodiscard]] virtual ZILPResult PostProcessBody(const ZILKIdentifier& body);

  // Body contents. Lumps and shells are pure; wires, acorns and faces directly under a body are
  // optional (the base offers none).
  [[nodiscard]] virtual ZILPResult GetNumberOfLumpsFromBody(const ZILKIdentifier& body,
                                                            int& count) = 0;
  [[nodiscard]] virtual ZILPResult GetLumpFromBodyAt(const ZILKIdentifier& body, int index,
                                                     ZILKIdentifier& lump) = 0;
  [[nodiscard]] virtual ZILPResult GetNumberOfShellsFromBody(const ZILKIdentifier& body,
                                                             int& count) = 0;
  [[nodiscard]] virtual ZILPResult GetShellFromBodyAt(const ZILKIdentifier& body, int index,
                                                      ZILKIdentifier& shell) = 0;
  [[nodiscard]] virtual ZILPResult GetNumberOfWiresFromBody(const ZILKIdentifier& body, int& count);
  [[nodiscard]] virtual ZILPResult GetWireFromBodyAt(const ZILKIdentifier& body, int index,
                                                     ZILKIdentifier& wire);
  [[nodiscard]] virtual ZILPResult GetNumberOfAcornsFromBody(const ZILKIdentifier& body,
                                                             int& count);
  [[nodiscard]] virtual ZILPResult GetAcornFromBodyAt(const ZILKIdentifier& body, int index,
                                                      ZILKIdentifier& acorn);
  [[nodiscard]] virtual ZILPResult GetNumberOfFacesFromBody(const ZILKIdentifier& body, int& count);
  [[nodiscard]] virtual ZILPResult GetFaceFromBodyAt(const ZILKIdentifier& body, int index,
                                                     ZILKIdentifier& face);

  // Volumes: by default a lump is its one volume (the lump's identifier, typed as a volume).
  [[nodiscard]] virtual ZILPResult GetNumberOfVolumesFromLump(const ZILKIdentifier& lump,
                                                              int& count);
  [[nodiscard]] virtual ZILPResult GetVolumeFromLumpAt(const ZILKIdentifier& lump, int index,
                                                       ZILKIdentifier& volume);
  [[nodiscard]] virtual ZILPResult GetNumberOfShellsFromVolume(const ZILKIdentifier& volume,
                                                               int& count) = 0;
  [[nodiscard]] virtual ZILPResult GetShellFromVolumeAt(const ZILKIdentifier& volume, int index,
                                                        ZILKIdentifier& shell) = 0;

  [[nodiscard]] virtual ZILPResult GetNumberOfFacesFromShell(const ZILKIdentifier& shell,
                                                             int& count) = 0;
  [[nodiscard]] virtual ZILPResult GetFaceFromShellAt(const ZILKIdentifier& shell, int index,
                                                      ZILKIdentifier& face) = 0;
  // A shell is open when one of its coedges has no partner. The base walks faces, loops and
  // coedges with the queries above and GetCoedgePartner.
  [[nodiscard]] virtual ZILPResult IsShellOpen(const ZILKIdentifier& shell, bool& open);

  // Wires and acorns (optional; the base offers none).
  [[nodiscard]] virtual ZILPResult GetNumberOfEdgesFromWire(const ZILKIdentifier& wire, int& count);
  [[nodiscard]] virtual ZILPResult GetEdgeFromWireAt(const ZILKIdentifier& wire, int& index,
                                                     ZILKIdentifier& edge);
  [[nodiscard]] virtual ZILPResult GetNumberOfVerticesFromAcorn(const ZILKIdentifier& acorn,
                                                                int& count);
  [[nodiscard]] virtual ZILPResult GetVertexFromAcornAt(const ZILKIdentifier& acorn, int& index,
                                                        ZILKIdentifier& vertex);

  // Faces. The base says a face agrees with its shell (forward), which is what an exporter that
  // supplies correct orientations means.
  [[nodiscard]] virtual ZILPResult GetFaceShellOrientation(const ZILKIdentifier& face,
                                                           bool& forward);
  [[nodiscard]] virtual ZILPResult GetFaceSurfaceOrientation(const ZILKIdentifier& face,
                                                             bool& forward) = 0;
  [[nodiscard]] virtual ZILPResult GetFaceSurface(const ZILKIdentifier& face,
                                                  ZILKIdentifier& surface) = 0;
  // The face's parameter box: u[0..1] and v[0..1]. Not offered by the base.
  [[nodiscard]] virtual ZILPResult GetFaceSpan(const ZILKIdentifier& face, double* u, double* v);
  [[nodiscard]] virtual ZILPResult GetNumberOfLoopsFromFace(const ZILKIdentifier& face,
                                                            int& count) = 0;
  [[nodiscard]] virtual ZILPResult GetLoopFromFaceAt(const ZILKIdentifier& face, int& index,
                                                     ZILKIdentifier& loop) = 0;
  // The base has no preference.
  [[nodiscard]] virtual ZILPResult GetEdgeGeometryPreferenceFromFace(
      const ZILKIdentifier& face, ZILKEdgeGeometryPreference& preference);

  // Loops.
  [[nodiscard]] virtual ZILPResult GetNumberOfCoedgesFromLoop(const ZILKIdentifier& loop,
                                                              int& count) = 0;
  [[nodiscard]] virtual ZILPResult GetCoedgeFromLoopAt(const ZILKIdentifier& loop, int& index,
                                                       ZILKIdentifier& coedge) = 0;
  // The base: a loop without coedges is degenerate (a vertex loop).
  [[nodiscard]] virtual ZILPResult IsLoopDegenerate(const ZILKIdentifier& loop, bool& degenerate);
  [[nodiscard]] virtual ZILPResult IsLoopOuter(const ZILKIdentifier& loop, bool& outer);
  [[nodiscard]] virtual ZILPResult GetFaceFromLoop(const ZILKIdentifier& loop,
                                                   ZILKIdentifier& face);
  [[nodiscard]] virtual ZILPResult GetVertexFromDegenerateLoop(const ZILKIdentifier& loop,
                                                               ZILKIdentifier& vertex);

  // Coedges.
  [[nodiscard]] virtual ZILPResult GetCoedgeEdgeOrientation(const ZILKIdentifier& coedge,
                                                            bool& forward) = 0;
  [[nodiscard]] virtual ZILPResult GetEdgeFromCoedge(const ZILKIdentifier& coedge,
                                                     ZILKIdentifier& edge) = 0;
  [[nodiscard]] virtual ZILPResult GetLoopFromCoedge(const ZILKIdentifier& coedge,
                                                     ZILKIdentifier& loop);
  // The coedge's curve in its face's parameter space; the base offers none.
  [[nodiscard]] virtual ZILPResult GetCoedgePCurve(const ZILKIdentifier& coedge,
                                                   ZILKIdentifier& pcurve);
  // The base says a 2D curve runs along its coedge.
  [[nodiscard]] virtual ZILPResult GetCoedgePCurveOrientation(const ZILKIdentifier& coedge,
                                                              bool& forward);
  [[nodiscard]] virtual ZILPResult GetCoedgeDomain(const ZILKIdentifier& coedge, double* domain);
  // The base: the first other coedge of the coedge's edge; an identifier with a null entity (and
  // success) when the edge has no other coedge.
  [[nodiscard]] virtual ZILPResult GetCoedgePartner(const ZILKIdentifier& coedge,
                                                    ZILKIdentifier& partner);

  // Edges.
  [[nodiscard]] virtual ZILPResult GetNumberOfCoedgesFromEdge(const ZILKIdentifier& edge,
                                                              int& count) = 0;
  [[nodiscard]] virtual ZILPResult GetCoedgeFromEdgeAt(const ZILKIdentifier& edge, int& index,
                                                       ZILKIdentifier& coedge) = 0;
  [[nodiscard]] virtual ZILPResult GetEdgeStartVertex(const ZILKIdentifier& edge,
                                                      ZILKIdentifier& vertex) = 0;
  [[nodiscard]] virtual ZILPResult GetEdgeEndVertex(const ZILKIdentifier& edge,
                                                    ZILKIdentifier& vertex) = 0;
  [[nodiscard]] virtual ZILPResult GetEdgeDomain(const ZILKIdentifier& edge, double* domain);
  [[nodiscard]] virtual ZILPResult GetEdgeCurve(const ZILKIdentifier& edge,
                                                ZILKIdentifier& curve) = 0;
  [[nodiscard]] virtual ZILPResult GetEdgeCurveOrientation(const ZILKIdentifier& edge,
                                                           bool& forward) = 0;

  // Vertices.
  [[nodiscard]] virtual ZILPResult GetVertexPoint(const ZILKIdentifier& vertex,
                                                  ZILKIdentifier& point) = 0;
  [[nodiscard]] virtual ZILPResult IsVertexExact(const ZILKIdentifier& vertex, bool& exact,
                                                 double& tolerance);
  [[nodiscard]] virtual ZILPResult IsEdgeExact(const ZILKIdentifier& edge, bool& exact,
                                               double& tolerance);
  [[nodiscard]] virtual ZILPResult GetNumberOfEdgesFromVertex(const ZILKIdentifier& vertex,
                                                              int& count);
  [[nodiscard]] virtual ZILPResult GetEdgeFromVertexAt(const ZILKIdentifier& vertex, int& index,
                                                       ZILKIdentifier& edge);

  // Tells the exporter that the reader no longer needs the geometry of an entity (a
  // ZILKGeometryKind). The base keeps no geometry.
  [[nodiscard]] virtual ZILPResult ReleaseGeometry(const ZILKIdentifier& entity, int kind);

  // Boxes: low and high corners, three doubles each. The body and shell forms answer
  // GetBoundingBox of the body or shell unless an exporter knows better.
  [[nodiscard]] virtual ZILPResult GetBoundingBox(const ZILKIdentifier& entity, double* low,
                                                  double* high);
  [[nodiscard]] virtual ZILPResult GetBoundingBoxFromBody(const ZILKIdentifier& body, double* low,
                                                          double* high);
  [[nodiscard]] virtual ZILPResult GetBoundingBoxFromShell(const ZILKIdentifier& shell, double* low,
                                                           double* high);

  // Iso-parameter lines of a face for display: curve identifiers read by the geometry exporter.
  // The base makes none.
  [[nodiscard]] virtual ZILPResult GetIsoParameterLinesFromFace(const ZILKIdentifier& face,
                                                                int uCount, int vCount,
                                                                ZILKIdentifiers& curves);
  [[nodiscard]] virtual ZILPResult ReleaseIsoParameterLinesFromFace(const ZILKIdentifier& face,
                                                                    ZILKIdentifiers& curves);

  // The face's surface without the face's limits; not offered by the base.
  [[nodiscard]] virtual ZILPResult GetFaceSurfaceAnalytic(const ZILKIdentifier& face,
                                                          ZILKIdentifier& surface);
  // The area of a face as the exporter's own system measures it, in the exporter's lengths: a
  // receiver compares what it built against it. Not offered by the base.
  [[nodiscard]] virtual ZILPResult GetFaceArea(const ZILKIdentifier& face, double& area);
  // A copy of a body in the exporter's own native form; not offered by the base.
  [[nodiscard]] virtual ZILPResult Copy(const ZILKIdentifier& body, ZILKIdentifier& copy);

  // True when the body has wires (the base counts them); false when the identifier names nothing.
  virtual bool IsWireBody(const ZILKIdentifier& body);
  // True when the body has acorns (the base counts them); false when the identifier names nothing.
  virtual bool IsAcornBody(const ZILKIdentifier& body);
};

// Helpers over any B-rep exporter.
class DRAVO_API ZILKBRepExporterUtils {
 public:
  // Releases the geometry of the given kind held for the face and its boundary: the face's
  // surface (kind 4), its coedges' 2D curves (kind 2), its edges' curves (kind 1) or its
  // vertices' points (kind 0). The first failure is returned; the walk goes on.
  [[nodiscard]] static ZILPResult ReleaseGeometryOfFace(ZILKBRepExporter* exporter,
                                                        const ZILKIdentifier& face, int kind);
};
