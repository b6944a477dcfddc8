// ZILKGenericPostprocessUtils: the repairs of a target document after an import, chosen by the
// format the data came from ("/XGeneric/HealBodyPostProcess|XStep" and its siblings): bodies
// split, sewn, healed or dropped, assembly parts healed and re-placed, and the check-driven wire
// repairs behind them. Every operation is static and works on the document's body and assembly
// lists, which it rebuilds.
//
// The format comes only from those options: a document read from a .brep file has no format of
// its own (the peer's kinds "STEP" and "IGES" map to "XStep" and "XIges"; "BREP" to nothing), so
// such an import takes no per-format branch.
//
// What a branch removes from the document (a body split into pieces, a sliver sheet, a part
// replaced in its assemblies) is deleted from the partition, except where said otherwise: a body
// only once nothing refers to it any more, a part only once no instance places it. Sewing never
// loses a face: a document has the same faces and area after it as before.
#pragma once

#include "xgeneric/xgeneric_export.h"
#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilp_result.h"

class Ps_DocumentTag;

class XGENERIC_API ZILKGenericPostprocessUtils {
 public:
  ZILKGenericPostprocessUtils() = default;
  ZILKGenericPostprocessUtils(const ZILKGenericPostprocessUtils&) = default;
  // There is nothing to copy.
  ZILKGenericPostprocessUtils& operator=(const ZILKGenericPostprocessUtils& other);

  // ---- Bodies, by source format ----
  // Between its task events: the branch of the first format option that is on (CATIA V4, CATIA
  // V5, STEP, VDA, IGES), then, under "/XGeneric/OutPutOnlyValidParts", the validity filter.
  // 0x1000001 when the document has no body left, else 0; 0 for a null document (start event
  // only).
  static ZILPResult PostProcessBrep(Ps_DocumentTag* document);
  // Wire bodies split at the point of their first self-intersection fault.
  static ZILPResult PostProcessCatiaV4Brep(Ps_DocumentTag* document);
  // Rubber faces deleted; after an import by the trim route every face of a body becomes a sheet
  // of its own. Point and wire bodies stay; a body goes only when every face became a sheet and it
  // has no wire edge, otherwise it stays and the sheets made of it go.
  static ZILPResult PostProcessCatiaV5Brep(Ps_DocumentTag* document);
  // Sewing, then the stage-2 healing of each body; results of a face-face split come after the
  // bodies that were there and are not healed again.
  static ZILPResult PostProcessStepBrep(Ps_DocumentTag* document);
  // Sliver sheets and sliver faces removed, sheets remade from their surfaces, wires repaired.
  static ZILPResult PostProcessVdaBrep(Ps_DocumentTag* document);
  // Wires repaired, sliver sheets removed, sheets sewn, redundant topology removed; the list ends
  // other bodies, wires, points. A wire reaching outside the size box is dropped (kept in the
  // partition) and reported.
  static ZILPResult PostProcessIgesBrep(Ps_DocumentTag* document);
  // The bodies with check faults (the validity check: its geometry part only under
  // "/XGeneric/StringentChecks") leave the body list; they stay in the partition.
  static void KeepOnlyValidBodies(Ps_DocumentTag* document);

  // ---- Assemblies and whole documents ----
  // Between its task events (the end event on every way out): STEP or IGES assembly
  // post-processing by the format options. 0x1000001 when the document has no assembly, else 0.
  static ZILPResult PostProcessAssembly(Ps_DocumentTag* document);
  // Root assemblies made independent of one another, then every placed part healed; a part
  // healed into other bodies is replaced in each of its placements.
  static ZILPResult PostProcessStepAssembly(Ps_DocumentTag* document);
  // The check-driven wire repair of the parts of every assembly.
  static ZILPResult PostProcessIgesAssembly(Ps_DocumentTag* document);
  // Bodies and assemblies in one pass by the format options, without events; then the validity
  // filter under "/XGeneric/OutPutOnlyValidParts". 0x1000001 when the document has neither
  // bodies nor assemblies.
  static ZILPResult PostProcessDocument(Ps_DocumentTag* document);
  // The STEP body loop without sewing and the STEP assembly work.
  static ZILPResult PostProcessStepDocument(Ps_DocumentTag* document);
  // The IGES body branch and the wire repair of the assemblies' parts.
  static ZILPResult PostProcessIgesDocument(Ps_DocumentTag* document);
  // The body list healed in a cocoon.
  static ZILPResult HealDocumentBodies(Ps_DocumentTag* document);
  // Each part of the assemblies healed once, in a cocoon of its own; a part that comes back as
  // other bodies is replaced by them in every placement.
  static ZILPResult HealAssemblyParts(Ps_DocumentTag* document);
  // HealDocumentBodies, then HealAssemblyParts.
  static ZILPResult HealDocument(Ps_DocumentTag* document);

  // ---- Single parts and bodies ----
  // The check-driven repair of a wire or mixed part; its pieces take its place in every
  // placement. True when pieces were made and placed.
  static bool RepairWireBody(int part);
  // RepairWireBody for a body, RepairAssemblyWires for an assembly; false for anything else.
  static bool RepairEntityWires(int entity);
  // The wire repair over an assembly's parts, sub-assemblies followed; false when it has none.
  static bool RepairAssemblyWires(int assembly);
  // Every instance placing the part re-pointed to its one piece, or to a new assembly of its
  // pieces; all or none. The part is deleted once no instance places it. False when nothing
  // places the part or the instances cannot all be re-pointed.
  static bool ReplacePartByPieces(int part, const ZILKDynamicArray<int>& pieces);
  // True when the validity check finds no fault.
  static bool IsBodyValid(int body);
  // The number of faults of the default body check; -1 when the check cannot run.
  static int GetBodyFaultCount(int body);
  // The kernel's removal of the body's rubber faces; its result.
  static int DeleteRubberFaces(int body);
  // The sliver-sheet test: a sliver (confirmed by a check when `confirm`), or, for a body whose
  // mass properties are degenerate and which has a single loop, a bad-loops fault first.
  static bool IsRemovableSliverSheet(int body, bool singleLoop, bool confirm);
};
