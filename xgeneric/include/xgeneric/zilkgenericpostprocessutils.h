// ZILKGenericPostprocessUtils: the repairs of a target document after an import, chosen by the
// format the data came from ("/XGeneric/HealBodyPostProcess|XStep" and its siblings): bodies
// split, sewn, healed or dropped, assembly parts healed and re-placed, and the check-driven wire
// repairs behind them. Every operation is static and works on the document's body and assembly
// lists, which it rebuilds. The documents are the framework's, as callers hold them: one of
// another connector is refused (zilk_result::kInvalidInput, the document untouched).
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

class ZILKDocument;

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
  [[nodiscard]] static ZILPResult PostProcessBrep(ZILKDocument* document);
  // Wire bodies split at the point of their first self-intersection fault.
  [[nodiscard]] static ZILPResult PostProcessCatiaV4Brep(ZILKDocument* document);
  // Rubber faces deleted; after an import by the trim route every face of a body becomes a sheet
  // of its own. Point and wire bodies stay; a body goes only when every face became a sheet and it
  // has no wire edge, otherwise it stays and the sheets made of it go.
  [[nodiscard]] static ZILPResult PostProcessCatiaV5Brep(ZILKDocument* document);
  // Sewing, then the stage-2 healing of each body; results of a face-face split come after the
  // bodies that were there and are not healed again.
  [[nodiscard]] static ZILPResult PostProcessStepBrep(ZILKDocument* document);
  // Sliver sheets and sliver faces removed, sheets remade from their surfaces, wires repaired.
  [[nodiscard]] static ZILPResult PostProcessVdaBrep(ZILKDocument* document);
  // Wires repaired, sliver sheets removed, sheets sewn, redundant topology removed; the list ends
  // other bodies, wires, points. A wire reaching outside the size box is dropped (kept in the
  // partition) and reported.
  [[nodiscard]] static ZILPResult PostProcessIgesBrep(ZILKDocument* document);
  // The bodies with check faults (the validity check: its geometry part only under
  // "/XGeneric/StringentChecks") leave the body list; they stay in the partition.
  static void KeepOnlyValidBodies(ZILKDocument* document);

  // ---- Assemblies and whole documents ----
  // Between its task events (the end event on every way out): STEP or IGES assembly
  // post-processing by the format options. 0x1000001 when the document has no assembly, else 0.
  [[nodiscard]] static ZILPResult PostProcessAssembly(ZILKDocument* document);
  // Root assemblies made independent of one another, then every placed part healed; a part
  // healed into other bodies is replaced in each of its placements.
  [[nodiscard]] static ZILPResult PostProcessStepAssembly(ZILKDocument* document);
  // The check-driven wire repair of the parts of every assembly.
  [[nodiscard]] static ZILPResult PostProcessIgesAssembly(ZILKDocument* document);
  // Bodies and assemblies in one pass by the format options, without events; then the validity
  // filter under "/XGeneric/OutPutOnlyValidParts". 0x1000001 when the document has neither
  // bodies nor assemblies.
  [[nodiscard]] static ZILPResult PostProcessDocument(ZILKDocument* document);
  // The STEP body loop without sewing and the STEP assembly work.
  [[nodiscard]] static ZILPResult PostProcessStepDocument(ZILKDocument* document);
  // The IGES body branch and the wire repair of the assemblies' parts.
  [[nodiscard]] static ZILPResult PostProcessIgesDocument(ZILKDocument* document);
  // The body list healed in a cocoon.
  [[nodiscard]] static ZILPResult HealDocumentBodies(ZILKDocument* document);
  // Each part of the assemblies healed once, in a cocoon of its own; a part that comes back as
  // other bodies is replaced by them in every placement.
  [[nodiscard]] static ZILPResult HealAssemblyParts(ZILKDocument* document);
  // HealDocumentBodies, then HealAssemblyParts.
  [[nodiscard]] static ZILPResult HealDocument(ZILKDocument* document);

  // ---- Single parts and bodies ----
  // The check-driven repair of a wire or mixed part; its pieces take its place in every
  // placement. True when pieces were made and placed.
  [[nodiscard]] static bool RepairWireBody(int part);
  // RepairWireBody for a body, RepairAssemblyWires for an assembly; false for anything else.
  [[nodiscard]] static bool RepairEntityWires(int entity);
  // The wire repair over an assembly's parts, sub-assemblies followed; false when it has none.
  [[nodiscard]] static bool RepairAssemblyWires(int assembly);
  // Every instance placing the part re-pointed to its one piece, or to a new assembly of its
  // pieces; all or none. The part is deleted once no instance places it. False when nothing
  // places the part or the instances cannot all be re-pointed.
  [[nodiscard]] static bool ReplacePartByPieces(int part, const ZILKDynamicArray<int>& pieces);
  // True when the validity check finds no fault.
  [[nodiscard]] static bool IsBodyValid(int body);
  // The number of faults of the default body check; -1 when the check cannot run.
  [[nodiscard]] static int GetBodyFaultCount(int body);
  // The kernel's removal of the body's rubber faces; its result.
  [[nodiscard]] static int DeleteRubberFaces(int body);
  // The sliver-sheet test: a sliver (confirmed by a check when `confirm`), or, for a body whose
  // mass properties are degenerate and which has a single loop, a bad-loops fault first.
  [[nodiscard]] static bool IsRemovableSliverSheet(int body, bool singleLoop, bool confirm);
};
