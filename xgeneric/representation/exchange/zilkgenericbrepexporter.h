// ZILKGenericBRepExporter: the B-rep exporter of a source "GENERIC" document. The toolkit walks the
// document's kernel bodies through it (identifiers over kernel tags, nothing of the topology kept
// here), reads their geometry through the geometry exporter it owns, and their colours, layers and
// names through the attribute exporter it owns.
//
// Geometry handed out is kept in five caches keyed by the identifier of the topology entity it was
// asked for: a second request answers the same object, and ReleaseGeometry (or the exporter's end)
// lets it go. A point identifier carries the cached point's address, so every cached point is
// registered with the geometry exporter while it is cached and unregistered before it is dropped:
// the geometry exporter never reads a point that is gone.
#pragma once

#include "dravo/zilk_default_brep_exporter.h"
#include "dravo/zilk_identifier.h"
#include "gk/gk_surface3.h"
#include "gk/zilkcurve2d.h"
#include "gk/zilkcurve3d.h"
#include "gk/zilkpoint3dhandle.h"
#include "zilkbase/zilk_hashmap.h"
#include "zilkbase/zilp_result.h"

class Ps_DocumentTag;
enum class Ps_UserOptionKind : int;  // representation/exchange/ps_useroptionkind.h
class ZILKAttributeExporter;
class ZILKGkGeometryExporter;
class ZILKGenericAttributeExporter;
class ZILKOptions;

class ZILKGenericBRepExporter : public ZILKDefaultBRepExporter {
 public:
  // Geometry caches: the identifier of the topology entity asked for, to the geometry handed out.
  // Keys are hashed and compared by their entity value alone (ZILKIdentifier's table hash).
  template <class Handle>
  using GeometryCache = ZILKHashMap<ZILKIdentifier, Handle>;

  explicit ZILKGenericBRepExporter(Ps_DocumentTag* document);
  // A copy would share the owned exporters and hand the same cached objects to two owners.
  ZILKGenericBRepExporter(const ZILKGenericBRepExporter&) = delete;
  ZILKGenericBRepExporter& operator=(const ZILKGenericBRepExporter&) = delete;
  ~ZILKGenericBRepExporter() override;

  const char* GetName() const override { return "ZILKGenericBRepExporter"; }

  // ---- Set-up and options ----------------------------------------------------------------------
  // Maps the toolkit's user options onto the connector's options ("/XGeneric/..."); 0x1000008
  // without a document.
  [[nodiscard]] ZILPResult ProcessUserOptions() override;
  // The kind of the user option that ProcessUserOptions reads by this name:
  // Ps_UserOptionKind::kUnknown when it reads none.
  static Ps_UserOptionKind UserOptionKind(const wchar_t* name);
  // The document's required options; 0x1000001 without a document.
  [[nodiscard]] ZILPResult GetRequiredOptions(ZILKOptions& options) override;
  [[nodiscard]] ZILPResult GetAttributeExporter(ZILKAttributeExporter*& exporter) override;
  // Publishes the document unit and prepares the document's bodies for the receiving system.
  [[nodiscard]] ZILPResult DoPreProcess() override;
  // The geometry exporter, made on the first request when construction did not make it.
  [[nodiscard]] ZILPResult GetGeometryExporter(ZILKGeometryExporter*& exporter) override;

  // ---- Traversal --------------------------------------------------------------------------------
  [[nodiscard]] ZILPResult GetNumberOfBodies(int& count) override;
  [[nodiscard]] ZILPResult GetBodyAt(int index, ZILKIdentifier& body) override;
  [[nodiscard]] ZILPResult PreProcessBody(const ZILKIdentifier& body) override;
  [[nodiscard]] ZILPResult PostProcessBody(const ZILKIdentifier& body) override;
  // Solid and general bodies are walked through lumps, sheets through shells: the other kind
  // answers 0x1000001.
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
  // A body's faces are reached through its lumps or shells only: none directly.
  [[nodiscard]] ZILPResult GetNumberOfFacesFromBody(const ZILKIdentifier& body,
                                                    int& count) override;
  [[nodiscard]] ZILPResult GetFaceFromBodyAt(const ZILKIdentifier& body, int index,
                                             ZILKIdentifier& face) override;
  [[nodiscard]] ZILPResult GetNumberOfVolumesFromLump(const ZILKIdentifier& lump,
                                                      int& count) override;
  [[nodiscard]] ZILPResult GetVolumeFromLumpAt(const ZILKIdentifier& lump, int index,
                                               ZILKIdentifier& volume) override;
  [[nodiscard]] ZILPResult GetNumberOfShellsFromVolume(const ZILKIdentifier& volume,
                                                       int& count) override;
  [[nodiscard]] ZILPResult GetShellFromVolumeAt(const ZILKIdentifier& volume, int index,
                                                ZILKIdentifier& shell) override;
  [[nodiscard]] ZILPResult GetNumberOfFacesFromShell(const ZILKIdentifier& shell,
                                                     int& count) override;
  [[nodiscard]] ZILPResult GetFaceFromShellAt(const ZILKIdentifier& shell, int index,
                                              ZILKIdentifier& face) override;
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
  [[nodiscard]] ZILPResult GetFaceSpan(const ZILKIdentifier& face, double* u, double* v) override;
  [[nodiscard]] ZILPResult GetNumberOfLoopsFromFace(const ZILKIdentifier& face,
                                                    int& count) override;
  [[nodiscard]] ZILPResult GetLoopFromFaceAt(const ZILKIdentifier& face, int& index,
                                             ZILKIdentifier& loop) override;
  // Faces are bounded best by their edges' 3D curves.
  [[nodiscard]] ZILPResult GetEdgeGeometryPreferenceFromFace(
      const ZILKIdentifier& face, ZILKEdgeGeometryPreference& preference) override;
  [[nodiscard]] ZILPResult GetNumberOfCoedgesFromLoop(const ZILKIdentifier& loop,
                                                      int& count) override;
  [[nodiscard]] ZILPResult GetCoedgeFromLoopAt(const ZILKIdentifier& loop, int& index,
                                               ZILKIdentifier& coedge) override;
  [[nodiscard]] ZILPResult IsLoopDegenerate(const ZILKIdentifier& loop, bool& degenerate) override;
  [[nodiscard]] ZILPResult IsLoopOuter(const ZILKIdentifier& loop, bool& outer) override;
  [[nodiscard]] ZILPResult GetFaceFromLoop(const ZILKIdentifier& loop,
                                           ZILKIdentifier& face) override;
  [[nodiscard]] ZILPResult GetVertexFromDegenerateLoop(const ZILKIdentifier& loop,
                                                       ZILKIdentifier& vertex) override;
  [[nodiscard]] ZILPResult GetCoedgeEdgeOrientation(const ZILKIdentifier& coedge,
                                                    bool& forward) override;
  [[nodiscard]] ZILPResult GetEdgeFromCoedge(const ZILKIdentifier& coedge,
                                             ZILKIdentifier& edge) override;
  [[nodiscard]] ZILPResult GetLoopFromCoedge(const ZILKIdentifier& coedge,
                                             ZILKIdentifier& loop) override;
  [[nodiscard]] ZILPResult GetCoedgeDomain(const ZILKIdentifier& coedge, double* domain) override;
  [[nodiscard]] ZILPResult GetCoedgePartner(const ZILKIdentifier& coedge,
                                            ZILKIdentifier& partner) override;
  [[nodiscard]] ZILPResult GetNumberOfCoedgesFromEdge(const ZILKIdentifier& edge,
                                                      int& count) override;
  [[nodiscard]] ZILPResult GetCoedgeFromEdgeAt(const ZILKIdentifier& edge, int& index,
                                               ZILKIdentifier& coedge) override;
  [[nodiscard]] ZILPResult GetEdgeStartVertex(const ZILKIdentifier& edge,
                                              ZILKIdentifier& vertex) override;
  [[nodiscard]] ZILPResult GetEdgeEndVertex(const ZILKIdentifier& edge,
                                            ZILKIdentifier& vertex) override;
  [[nodiscard]] ZILPResult GetEdgeDomain(const ZILKIdentifier& edge, double* domain) override;
  [[nodiscard]] ZILPResult GetEdgeCurveOrientation(const ZILKIdentifier& edge,
                                                   bool& forward) override;
  // Exact: a tolerance of at most 5e-9. A tolerance the kernel cannot read is a failure
  // (0x1000001) and leaves both outputs as they were.
  [[nodiscard]] ZILPResult IsVertexExact(const ZILKIdentifier& vertex, bool& exact,
                                         double& tolerance) override;
  [[nodiscard]] ZILPResult IsEdgeExact(const ZILKIdentifier& edge, bool& exact,
                                       double& tolerance) override;
  [[nodiscard]] ZILPResult GetNumberOfEdgesFromVertex(const ZILKIdentifier& vertex,
                                                      int& count) override;
  [[nodiscard]] ZILPResult GetEdgeFromVertexAt(const ZILKIdentifier& vertex, int& index,
                                               ZILKIdentifier& edge) override;
  // A shell of a body with several shells: the union of its faces' boxes; any other shell: its
  // body's box; any other entity: the kernel's box. A box the kernel cannot give is a failure
  // (0x1000001) with both corners left as they were.
  [[nodiscard]] ZILPResult GetBoundingBox(const ZILKIdentifier& entity, double* low,
                                          double* high) override;
  // The kernel's area of the face (in the kernel's lengths); a failure (0x1000001) when the
  // kernel cannot measure it, the output then untouched.
  [[nodiscard]] ZILPResult GetFaceArea(const ZILKIdentifier& face, double& area) override;
  using ZILKDefaultBRepExporter::Copy;
  // A kernel copy of the body, not listed in the document; 0x1000001 (copy untouched) when the
  // kernel made none.
  [[nodiscard]] ZILPResult Copy(const ZILKIdentifier& body, ZILKIdentifier& copy) override;
  // True for an identifier that names nothing.
  bool IsWireBody(const ZILKIdentifier& body) override;
  bool IsAcornBody(const ZILKIdentifier& body) override;

  // ---- Geometry ---------------------------------------------------------------------------------
  [[nodiscard]] ZILPResult GetFaceSurface(const ZILKIdentifier& face,
                                          ZILKIdentifier& surface) override;
  [[nodiscard]] ZILPResult GetFaceSurfaceAnalytic(const ZILKIdentifier& face,
                                                  ZILKIdentifier& surface) override;
  [[nodiscard]] ZILPResult GetEdgeCurve(const ZILKIdentifier& edge, ZILKIdentifier& curve) override;
  [[nodiscard]] ZILPResult GetCoedgePCurve(const ZILKIdentifier& coedge,
                                           ZILKIdentifier& pcurve) override;
  // The point is read from the kernel on every call; a point that cannot be read is a failure
  // (0x1000001) with nothing cached and the output untouched.
  [[nodiscard]] ZILPResult GetVertexPoint(const ZILKIdentifier& vertex,
                                          ZILKIdentifier& point) override;
  // Drops the geometry of one kind (0 point, 1 curve, 2 pcurve, 4 surface) cached for the entity.
  // The untrimmed surfaces stay until the exporter goes. Answers 0, whatever was cached.
  [[nodiscard]] ZILPResult ReleaseGeometry(const ZILKIdentifier& entity, int kind) override;

  // The caches, for the checks of what is held.
  const GeometryCache<Gk_Surface3Handle>& GetSurfaceCache() const { return surfaceCache_; }
  const GeometryCache<Gk_Surface3Handle>& GetAnalyticSurfaceCache() const {
    return analyticSurfaceCache_;
  }
  const GeometryCache<ZILKCurve3DHandle>& GetCurveCache() const { return curveCache_; }
  const GeometryCache<ZILKCurve2DHandle>& GetPCurveCache() const { return pcurveCache_; }
  const GeometryCache<ZILKPoint3DHandle>& GetPointCache() const { return pointCache_; }

 private:
  // A topology identifier of this exporter over a kernel tag.
  ZILKIdentifier MakeIdentifier(const void* tag, const char* type, const char* className);
  // The pre-processing of the document's bodies before the walk.
  [[nodiscard]] static ZILPResult PreProcessDocumentBodies(Ps_DocumentTag* document);
  // The unit step of the "ExportScaleFactor" user option.
  void ApplyScaleFactorUnit(double factor);
  // The geometry exporter, made when there is none yet; null when it cannot be made.
  ZILKGkGeometryExporter* EnsureGeometryExporter();
  // Unregisters the cached point of the entry from the geometry exporter.
  void UnregisterPoint(const ZILKPoint3DHandle& point);

  Ps_DocumentTag* document_ = nullptr;
  ZILKGenericAttributeExporter* attributeExporter_ = nullptr;
  ZILKGkGeometryExporter* geometryExporter_ = nullptr;
  GeometryCache<Gk_Surface3Handle> surfaceCache_;
  GeometryCache<Gk_Surface3Handle> analyticSurfaceCache_;
  GeometryCache<ZILKCurve3DHandle> curveCache_;
  GeometryCache<ZILKCurve2DHandle> pcurveCache_;
  GeometryCache<ZILKPoint3DHandle> pointCache_;
};
