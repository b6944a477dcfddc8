// ZILKGenericBRepCreator2: the topology route of the B-rep importer. For one source body it reads
// lumps, volumes, shells, faces, loops, coedges, edges and vertices through the source exporter,
// writes a topology description per lump or per shell (zilkgenericbrepcreator2_writer.cpp), lets
// Ps_CreateBody make the kernel sheet or solid of it, attaches the imported surfaces, curves and
// points (zilkgenericbrepcreator2_geometry.cpp) and tells the toolkit which kernel entity came of
// which source entity (zilkgenericbrepcreator2_mapping.cpp).
//
// The top creator (made by the importer, one per source body) writes no description of its own:
// it makes one short-lived sub-creator per lump or per resolved shell; every sub-creator describes
// and makes one body, then attaches its geometry and maps its entities.
//
// Nothing half-made comes out: a lump or shell whose body cannot be made, or none of whose faces
// takes a surface, fails, and every body already made for the source body is deleted; the source
// body then goes to the trim route. Faces, edges and vertices left without geometry in a body that
// is kept are reported through the "ErrorMsg" observable, one message each.
//
// Containment of the bodies made per shell: with XGeneric_ResolveContainment false (its default)
// the bodies are put in containment order here, inner solids taken away from the solids that hold
// them; with it true they stay as the shells gave them, and the cocoon's healing orders them once,
// after healing (Ps_CocoonTag::HealBodies). Both readings are kept on purpose.
//
// Entity maps are keyed by the source identifier's entity; every walk over them follows the map's
// slot order, so the events of one kind come in that order, not in the order of the source.
#pragma once

#include <utility>
#include <vector>

#include "ProtectedInterfaces/ps_cocoontaghandle.h"
#include "dravo/zilk_identifier.h"
#include "gk/gk_bilinmap.h"
#include "tplgy/tags/ps_createbody.h"
#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilk_hashmap.h"

class Gk_ImportContext;
class Ps_CocoonTag;
class ZILKAttributeExporter;
class ZILKBRepExporter;
class ZILKDefaultBRepImporter;
class ZILKGenericLayerImporter;
class ZILKGeometryExporter;

class ZILKGenericBRepCreator2 final : public Ps_CreateBody {
 public:
  using EntityMap = ZILKHashMap<ZILKIdentifier, int>;

  // The top creator of one source body (the identifier is not kept): a new empty cocoon, and the
  // source's attribute exporter when there is a source exporter.
  ZILKGenericBRepCreator2(const ZILKIdentifier& body, ZILKBRepExporter* exporter,
                          ZILKDefaultBRepImporter* importer, Gk_ImportContext* context,
                          ZILKGenericLayerImporter* layers);
  // A sub-creator: a new cocoon holding the seed's bodies; the attribute exporter only with a seed.
  ZILKGenericBRepCreator2(Ps_CocoonTag* seed, ZILKBRepExporter* exporter,
                          ZILKDefaultBRepImporter* importer, Gk_ImportContext* context,
                          ZILKGenericLayerImporter* layers);
  ~ZILKGenericBRepCreator2();
  ZILKGenericBRepCreator2(const ZILKGenericBRepCreator2&) = delete;
  ZILKGenericBRepCreator2& operator=(const ZILKGenericBRepCreator2&) = delete;

  // ---- The routes (zilkgenericbrepcreator2.cpp) -------------------------------------------------
  // Lump by lump, the trim route when that yields nothing.
  Ps_CocoonTagHandle CreateSolid(const ZILKIdentifier& body);
  // Shell by shell; an empty handle for an empty identifier or no exporter, an empty cocoon for a
  // body without shells, the trim route when the shells yield nothing.
  Ps_CocoonTagHandle CreateFromShells(const ZILKIdentifier& body);
  // One body per lump (merged into one when XGeneric_Import_MapLumpToRegion is on), or per shell
  // of the body's faces when it has no lumps; false, with nothing left made, on any failure.
  bool ImportLumps(const ZILKIdentifier& body);
  // One body per shell that the faces resolve into; false, with nothing left made, on a failure.
  bool ImportShells(const ZILKDynamicArray<ZILKIdentifier>& faces);
  // A sub-creator's description of every shell of every volume of the lump, then its body.
  bool CreateLumpBody(const ZILKIdentifier& lump);

  // ---- The description (zilkgenericbrepcreator2_writer.cpp) -------------------------------------
  // True when the entity was written now; false when it was written before or there is no source.
  bool AddShell(const ZILKIdentifier& shell);
  bool AddFace(const ZILKIdentifier& face);
  bool AddLoop(const ZILKIdentifier& loop);
  bool AddEdge(const ZILKIdentifier& edge);
  // False only for an empty identifier; true when written now or before.
  bool AddVertex(const ZILKIdentifier& vertex);
  // One relation without sense.
  void AddRelation(int parent, int child);
  using Ps_CreateBody::AddRelation;
  // The laminar coedge that ends where the given one starts (another coedge of an edge at its
  // start vertex); an empty identifier when there is none.
  ZILKIdentifier FindPreviousOpenCoedge(const ZILKIdentifier& coedge);

  // ---- Geometry and mapping (zilkgenericbrepcreator2_geometry.cpp, _mapping.cpp) ----------------
  // Surfaces, then curves, then points onto the made body. False when no face took its surface
  // (edges and vertices are then left alone) or there is no source or context.
  bool AttachGeometry();
  // End-translate events, entity callbacks, attributes and layers of every made edge, loop, face
  // and vertex; releases the geometry the source cached for them.
  void MapEntities();

  // What the description holds, for the creators' tests.
  const EntityMap& GetShellMap() const { return shellMap_; }
  const EntityMap& GetFaceMap() const { return faceMap_; }
  const EntityMap& GetLoopMap() const { return loopMap_; }
  const EntityMap& GetEdgeMap() const { return edgeMap_; }
  const EntityMap& GetVertexMap() const { return vertexMap_; }
  const ZILKDynamicArray<ZILKIdentifier>& GetPendingCoedges() const { return pending_; }
  int GetNextIndex() const { return next_; }

  // The entry index of an entity of the map; -1 when absent.
  static int IndexOf(const EntityMap& map, const ZILKIdentifier& entity);

  // Ps_CreateBody's questions, open to the tests of the description.
  bool HasPendingEntities() override { return !pending_.IsEmpty(); }
  // One cap face per open boundary; their entry indices.
  ZILKDynamicArray<int> BuildLoopTopology() override;

 private:
  // Appends one entry of the class code; its index.
  int AddEntry(int classCode);
  // The trim route for a source body the topology route did not make: one sheet per face of its
  // lumps (or shells, or faces), sewn unless XGeneric_Import_ExplodeIfFailed; a handle on the trim
  // creator's cocoon, which starts with this creator's bodies.
  Ps_CocoonTagHandle TrimFallback(const ZILKIdentifier& body);
  // Attribute transfer, end-translate event (when `announce`), entity callback and layer of each
  // made body, in list order.
  void FinishBodies(const ZILKIdentifier& body, const ZILKDynamicArray<Ps_BodyTag*>& bodies,
                    bool announce);
  // The tolerances the source gives its inexact edges and vertices, scaled by the unit morph, on
  // the made edges (first: their vertices rise with them) and vertices; the kernel's refusals keep
  // the session precision.
  void CarryTolerances(double scale);
  // Widens the tolerance of each edge of a face whose surface the importer moved to smooth its G1
  // breaks by that move: the edge lay within its tolerance of the source surface, so it lies
  // within tolerance + move of the smoothed one. Refusals are said.
  void CoverSmoothedFaces(const std::vector<std::pair<int, double>>& moved);
  // Raises each vertex's tolerance to the ends of its attached edge curves where they lie further
  // off: the curve importer smooths tangent breaks by moving control points, which can move a
  // curve's end off its vertex by more than the source's tolerance. Refusals are said.
  void CoverCurveEnds();
  // A made face that took its surface: the source face and the map from the kernel surface's
  // parameters to the source surface's.
  struct SurfacedFace {
    ZILKIdentifier source;
    int surface = 0;
    Gk_BiLinMap map;
  };
  // Gives each coedge of the faces the source's own 2D curve where that curve, in the kernel
  // surface's parameters and run over the kernel edge's, lies on the edge within the edge's
  // tolerance, and takes them all off again when the body then checks with faults
  // (zilkgenericbrepcreator2_pcurves.cpp); the others keep none, and the kernel projects their
  // edges' curves as for a source without 2D curves.
  void AttachSourcePCurves(const std::vector<SurfacedFace>& faces, ZILKGeometryExporter* geometry);
  // Gives a vertex without a point of its own the end of an attached edge curve; false when no
  // edge at it has one.
  static bool PointFromIncidentEdge(int vertex, int& point);

  ZILKBRepExporter* exporter_ = nullptr;
  ZILKDefaultBRepImporter* importer_ = nullptr;
  Gk_ImportContext* context_ = nullptr;
  ZILKAttributeExporter* attributes_ = nullptr;
  ZILKGenericLayerImporter* layers_ = nullptr;
  int next_ = 0;
  ZILKDynamicArray<ZILKIdentifier> pending_;
  EntityMap shellMap_;
  EntityMap faceMap_;
  EntityMap loopMap_;
  EntityMap edgeMap_;
  EntityMap vertexMap_;
};
