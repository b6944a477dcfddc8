// Ps_BodyTag: the view of one kernel body: counted and indexed topology (answered from the body
// cache when the document filled one), tag lists, type tests and whole-body operations.
#pragma once

#include "gk/gk_region.h"
#include "gk/zilkbox3d.h"
#include "gk/zilkmorph3d.h"
#include "tplgy/tags/zilkgenericassemblycomponentdefinition.h"
#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilp_result.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_records.h"

class Ps_FaceTag;
class Ps_EdgeTag;
class Ps_VertexTag;
class Ps_LumpTag;
class Ps_ShellTag;

class Ps_BodyTag : public ZILKGenericAssemblyComponentDefinition {
 public:
  int GetTag() const;

  // Counted and indexed topology; an index outside the list answers null.
  int GetNumberOfFaces() const;
  Ps_FaceTag* GetFaceAt(int index) const;
  // Edges that bound a face (wire edges are counted apart).
  int GetNumberOfEdges() const;
  Ps_EdgeTag* GetEdgeAt(int index) const;
  int GetNumberOfWireEdges() const;
  Ps_EdgeTag* GetWireEdgeAt(int index) const;
  // Vertices of a vertex-only body (type 0).
  int GetNumberOfAcornVertices() const;
  Ps_VertexTag* GetAcornVertexAt(int index) const;
  // Lumps are the solid regions (the kernel's exterior region is not one); a sheet has one lump,
  // its first region.
  int GetNumberOfLumps() const;
  Ps_LumpTag* GetLumpAt(int index) const;
  // Shells of a sheet.
  int GetNumberOfShells() const;
  Ps_ShellTag* GetShellAt(int index) const;
  // Wire shells: known only from the body cache.
  int GetNumberOfWires() const;
  Ps_ShellTag* GetWireAt(int index) const;
  int GetNumberOfSheetFaces() const;
  Ps_FaceTag* GetSheetFaceAt(int index) const;

  // New lists in kernel order (the cache is not used); the caller owns them.
  ZILKDynamicArray<Ps_FaceTag*> GetFaces() const;
  ZILKDynamicArray<Ps_EdgeTag*> GetEdges() const;
  ZILKDynamicArray<Ps_EdgeTag*> GetWireEdges() const;
  ZILKDynamicArray<Ps_FaceTag*> GetSheetFaces() const;
  ZILKDynamicArray<Ps_VertexTag*> GetAcornVertices() const;

  // Type tests on the kernel body type (0 when it cannot be read).
  int GetBodyType() const;
  bool HasFaces() const;
  bool HasWires() const;
  bool IsAcornBody() const;
  bool IsUnboundedPlane() const;

  // A copy of the body; null when the kernel made none.
  Ps_BodyTag* Copy() const;
  // Deletes the body alone (no milestone).
  void Remove();
  [[nodiscard]] ZILPResult GetBoundingBox(ZILKBox3D& box) const;
  // Transforms the body, then has the healer check and repair it. Failure when the kernel could
  // not transform the body (it is then unchanged); "not implemented" when it was transformed but
  // no healer could check it. The second form reports the two steps apart: the result is the
  // transform's, *repair the check's.
  [[nodiscard]] ZILPResult Apply(const ZILKMorph3D& morph);
  [[nodiscard]] ZILPResult Apply(const ZILKMorph3D& morph, ZILPResult* repair);
  // Runs the healer's whole pipeline on the body.
  [[nodiscard]] ZILPResult DoHealing();
  // Writes the body alone to a native part file; true when the save succeeded. No document is
  // made for it, so no body cache and no face record of any document is touched.
  bool Dump(const char* path) const;
  // Stores the running counter as each face's id (the face-id attribute), face by face in
  // kernel order, counting on for each face. Fails when a face refuses its id (one it has
  // already, say); the other faces are numbered all the same.
  [[nodiscard]] ZILPResult AssignFaceIds(int* counter);
  // Clears the entity records of every face (and the trim pieces recorded on their coedges).
  [[nodiscard]] ZILPResult RemoveEntityAttribs();
  // Copies every attribute of this body onto each listed body.
  [[nodiscard]] ZILPResult TransferAttributes(const ZILKDynamicArray<Ps_BodyTag*>& bodies);
  // Makes accurate again, each inside its own rollback bracket, the edges that have no curve.
  void ResetEdgeTolerances();
  // 1e-5, or a tenth of it when some edge's chord is shorter than 1e-5.
  double GetTolerance() const;
  // One sheet body per face, in face order (0 where the kernel made none).
  ZILKDynamicArray<Ps_BodyTag*> ExplodeFacesToSheets() const;
  // Never filled: the points of a body are its acorn vertices.
  void* GetPoints() const { return nullptr; }

  // Body preparations for export (each worked by its own class on the body's tag).
  // The listed bodies made into one (0 for an empty list); the list is consumed.
  static Ps_BodyTag* MergeBodies(ZILKDynamicArray<Ps_BodyTag*> bodies);
  // Cuts faces that close on themselves or run across their surface's seam into pieces, inside a
  // rollback bracket: 0 when done (or switched off), a failure when the body was rolled back.
  [[nodiscard]] ZILKMILResult SplitPeriodicFaces(bool force, int pieces);
  // The steps of the periodic split, for callers that cut single faces (worked by the periodic
  // face split on the tags; directions are 0 for u and 1 for v).
  enum SplitDirection { kSplitU = 0, kSplitV = 1 };
  static int SplitPeriodicFacesOfBody(Ps_BodyTag* body, bool force, int pieces);
  static bool IsSplitCandidate(Ps_FaceTag* face);
  // 0 after splitting, 157 when nothing is to be done, else the failing query's code; count and
  // faces (a kernel array the caller releases) as the face split gives them.
  [[nodiscard]] static ZILKMILResult SplitPeriodicFace(Ps_FaceTag* face, bool force, int pieces,
                                                       int* count = nullptr, int** faces = nullptr);
  static ZILKDynamicArray<int> SplitFaceInPieces(Ps_FaceTag* face, SplitDirection direction,
                                                 int pieces);
  static ZILKDynamicArray<int> SplitFaceAtParameter(Ps_FaceTag* face, double parameter,
                                                    SplitDirection direction, unsigned char* ok);
  static ZILKDynamicArray<int> ImprintCurve(Ps_FaceTag* face, int curve, ZILKMILDomain interval,
                                            unsigned char* imprinted, bool check);
  static ZILKMILDomain GetIsoCurveDomain(Ps_FaceTag* face, double parameter,
                                         SplitDirection direction, int curve);
  static bool CrossesSeam(double rangeLow, double rangeHigh, double low, double high);
  // With the option XGeneric_SplitRingEdge on, gives every ring edge two vertices. Returns 0.
  int SplitRingEdges();
  static int SplitRingEdge(Ps_EdgeTag* edge, unsigned char* etched);
  [[nodiscard]] static ZILKMILResult RefitClosedBSplineEdge(Ps_EdgeTag* edge,
                                                            unsigned char* refitted);
  // Face surfaces converted to B-splines, or cut down to their faces (native-region route). The
  // result is the healer's or the subsetting's, so that a step not carried out is not hidden.
  [[nodiscard]] ZILPResult ToBSpline(bool noSplit, bool conversion, bool classesOnly);
  [[nodiscard]] ZILPResult SubsetFaceSurfaces();
  // A handle over a new envelope of the body.
  Gk_EnvelopeHandle GetEnvelope() const;

  // The int forms, for tags that may be 0 and for the caches.
  static int GetBodyTypeOf(int body);
  static bool IsWireEdgeTag(int edge);
  // A vertex on no edge: a point the body holds on its own.
  static bool IsLoneVertexTag(int vertex);
  static bool IsSolidRegion(int region);
  static ZILPResult ApplyTo(int body, const ZILKMorph3D& morph, ZILPResult* repair);

  Ps_BodyTag() = delete;
};
