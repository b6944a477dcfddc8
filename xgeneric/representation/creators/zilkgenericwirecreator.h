// ZILKGenericWireCreator: the kernel wire bodies (and point bodies) of one source body of another
// connector. The B-rep importer gives it an empty cocoon, the source exporter, the import context
// and its layer list, calls CreateWires once and takes the bodies the cocoon then holds.
//
// Two kinds of source bodies come here: wire bodies (their wires and edges are imported, their
// acorn vertices become point bodies) and bodies translated as wires (the distinct edges of all
// their faces). Edges become wire bodies either through a topology description with the curves
// and points attached afterwards (with "/XGeneric/ImportWireUsingTopolRoute" on), or from the edge
// curves directly (the default, and the fallback when the topology route fails).
//
// What the creator makes is whole: a wire body whose edge got no curve or whose vertices got no
// point is deleted and reported, never handed on; a failed topology route leaves nothing behind,
// and the entities it made are reported to the toolkit only once they are kept. While a route
// builds wire bodies the session's general topology is on and its self-intersection and
// continuity checks are off; the switches are back as they were on every exit.
#pragma once

#include <vector>

#include "ProtectedInterfaces/ps_cocoontaghandle.h"
#include "dravo/zilk_identifier.h"
#include "gk/gk_domain.h"
#include "zilkmil/zilkmil_records.h"

class Gk_ImportContext;
class ZILKAttributeExporter;
class ZILKBRepExporter;
class ZILKGenericLayerImporter;

class ZILKGenericWireCreator {
 public:
  // The cocoon is shared, not copied; context, exporter and layer list are borrowed.
  ZILKGenericWireCreator(Ps_CocoonTag* cocoon, ZILKBRepExporter* exporter,
                         Gk_ImportContext* context, ZILKGenericLayerImporter* layers);
  ZILKGenericWireCreator(const ZILKGenericWireCreator&) = delete;
  ZILKGenericWireCreator& operator=(const ZILKGenericWireCreator&) = delete;
  // The bodies made stay in the cocoon.
  ~ZILKGenericWireCreator();

  Ps_CocoonTagHandle GetCocoonHandle() const { return cocoon_; }

  // The wire and point bodies of the source body (asWires: the edges of its faces) into the
  // cocoon, each reported with the source body.
  void CreateWires(const ZILKIdentifier& body, bool asWires);

  // ---- Pieces of the routes ---------------------------------------------------------------------
  // The edge's curve as a kernel curve under the context's transform over the domain (updated to
  // the curve made); 0 when none was made.
  int ImportEdgeCurve(const ZILKIdentifier& edge, Gk_Domain& domain);
  // A kernel point at the edge's start (end) vertex, scaled by the context's unit scale; the
  // vertex is handed back. False when the source has no point there or the kernel made none.
  bool MakeStartPoint(const ZILKIdentifier& edge, int& point, ZILKIdentifier& vertex);
  bool MakeEndPoint(const ZILKIdentifier& edge, int& point, ZILKIdentifier& vertex);
  // Both points of the edge; on false none is left.
  bool MakeEdgePoints(const ZILKIdentifier& edge, int& start, int& end);
  // The wire's first edge starts where its last edge ends (the same vertex, the same point, or
  // points within 1e-10).
  bool IsWireClosed(const ZILKIdentifier& wire);
  // The last wire body of the cocoon; 0 when it holds none.
  int GetLastWireBody() const;
  // The kernel entity onto the layer of the source entity, with "TransferLayer" on.
  void PutOnLayer(void* source, int tag, ZILKAttributeExporter* attributes);

  // ---- The routes -------------------------------------------------------------------------------
  // All edges of all wires of the body as one wire body; false when none was made.
  bool CreateWireBodyFromCurves(const ZILKIdentifier& body);
  // Edge by edge: clubbed into one wire body ("ClubWireBodies"), or one wire body each. False
  // only without an exporter.
  bool CreateWireBodiesFromEdges(const std::vector<ZILKIdentifier>& edges);
  // The curve imprinted into the region of the cocoon's last wire body, joined to its edges
  // where they meet.
  bool ImprintCurve(int curve, ZILKMILDomain domain, int region);
  // One wire body of the body's wires by topology descriptions; false (nothing left of it) when
  // any wire could not be made whole.
  bool CreateWireTopology(const ZILKIdentifier& body);
  // One wire body per edge by topology descriptions.
  bool CreateEdgeTopologyBodies(const std::vector<ZILKIdentifier>& edges);
  // The wire body of one edge; body 0 (nothing left) when the kernel refused the description or
  // the edge's curve or points could not be attached.
  void CreateEdgeTopology(const ZILKIdentifier& edge, int& body, bool transferAttribute,
                          bool transferLayer);

 private:
  void CreateAcornPoints(const ZILKIdentifier& body);
  void CreateFaceEdgeWires(const ZILKIdentifier& body);
  // The distinct edges of the faces of the body's lumps, in the order of a set of them.
  std::vector<ZILKIdentifier> CollectFaceEdges(const ZILKIdentifier& body);
  void ReleaseVertexPoints(const ZILKIdentifier& edge);
  // Every body of the cocoon reported with the source body.
  void FinishBodies(const ZILKIdentifier& body);
  bool MakeVertexPoint(const ZILKIdentifier& edge, bool start, int& point, ZILKIdentifier& vertex);

  Ps_CocoonTagHandle cocoon_;
  Gk_ImportContext* context_ = nullptr;
  ZILKBRepExporter* exporter_ = nullptr;
  ZILKAttributeExporter* attributes_ = nullptr;
  ZILKGenericLayerImporter* layers_ = nullptr;
};
