// The face split at a clash point, from the cut loop's two pieces on: each piece made again as a
// sheet on a copy of the face's surface and healed, and the small operations that keep track of
// what the split made so that a split that gives up leaves nothing of its own behind.
#include <algorithm>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/healing/stage1/ps_healer_clashface_detail.h"
#include "tplgy/tags/ps_sheetgeometry.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_topology.h"

namespace ps_healerclashface {

namespace {

// A piece bounded by fewer edges than this is a sliver of the cut, not a part of the face.
constexpr int kCfFewestPieceEdges = 3;

// The curves the coedges of the piece's edges carry: a collector hands these on as they are,
// and they belong to the face, not to the split.
std::vector<int> CfCoedgeCurves(const ZILKDynamicArray<int>& piece) {
  std::vector<int> curves;
  for (const int edge : piece) {
    Ps_KernelArray<int> coedges;
    if (ZILKMILEdgeGetCoedges(edge, coedges.count(), coedges.out()) != zilkmil::kResultOk) continue;
    for (int i = 0; i < coedges.Count(); ++i) {
      int curve = 0;
      if (ZILKMILCoedgeGetCurve(coedges[i], &curve) == zilkmil::kResultOk && curve != 0)
        curves.push_back(curve);
    }
  }
  return curves;
}

}  // namespace

ZILKDynamicArray<int> OwnCopy(const ZILKDynamicArray<int>& list) {
  ZILKDynamicArray<int> copy;
  for (const int tag : list) copy.Add(tag);
  return copy;
}

void DeleteEachIfAlive(const std::vector<int>& entities) {
  for (const int entity : entities) Ps_DeleteIfAlive(entity);
}

void DeleteSheetIfAlive(int sheet) {
  if (Ps_IsAliveInCleanUp(sheet)) Ps_DeleteSheetWithGeometry(sheet);
}

ZILKMILSurfaceTrimDataDef CfTrim::Def() {
  ZILKMILSurfaceTrimDataDef def;
  def.n_curves = pcurves.Count();
  def.curves = pcurves.begin();
  def.intervals = intervals.begin();
  def.loop_numbers = loopNumbers.begin();
  def.set_numbers = setNumbers.begin();
  return def;
}

void CfTrim::Reverse() {
  CfReverse(pcurves);
  CfReverse(intervals);
  CfReverse(loopNumbers);
  CfReverse(setNumbers);
}

void CfSplit::NoteScratchPCurves(const ZILKDynamicArray<int>& piece,
                                 const ZILKDynamicArray<int>& pcurves) {
  const std::vector<int> owned = CfCoedgeCurves(piece);
  for (const int pcurve : pcurves)
    if (std::find(owned.begin(), owned.end(), pcurve) == owned.end())
      scratchCurves_.push_back(pcurve);
}

int CfSplit::BuildSheet(const ZILKDynamicArray<int>& piece, int surface, bool reversed) {
  int copy = 0;
  if (ZILKMILCopyEntity(surface, &copy) != zilkmil::kResultOk || copy == 0) return 0;
  scratchGeometry_.push_back(copy);
  CfTrim trim;
  const bool collected = Ps_Healer::CollectEdgePCurves(
      OwnCopy(piece), copy, trim.pcurves, trim.intervals, trim.loopNumbers, trim.setNumbers);
  NoteScratchPCurves(piece, trim.pcurves);
  // An edge that could not be read leaves a gap in the piece's boundary.
  if (!collected || trim.pcurves.IsEmpty()) return 0;
  if (reversed) trim.Reverse();
  const ZILKMILSurfaceTrimDataDef def = trim.Def();
  int sheet = 0;
  if (!Ps_Healer::MakeSheetFromTrimmedPCurves(def, copy, sheet) || sheet == 0) return 0;
  madeBodies_.push_back(sheet);
  return sheet;
}

bool CfSplit::RebuildPieces(const ZILKDynamicArray<int>& pieceA,
                            const ZILKDynamicArray<int>& pieceB) {
  int surface = 0;
  ZILKMILLogical sense = 1;
  if (ZILKMILFaceGetOrientedSurface(face_, &surface, &sense) != zilkmil::kResultOk || surface == 0)
    return false;
  std::vector<int> sheets;
  for (const ZILKDynamicArray<int>* piece : {&pieceA, &pieceB}) {
    if (piece->Count() < kCfFewestPieceEdges) continue;
    // A real part of the face that cannot be made again would be lost with the face.
    const int sheet = BuildSheet(*piece, surface, sense == 0);
    if (sheet == 0) return false;
    sheets.push_back(sheet);
  }
  if (sheets.empty()) return false;
  ZILKDynamicArray<int> healed;
  for (const int sheet : sheets) healer_.HealPiece(sheet, healed);
  for (const int piece : healed) {
    kept_.push_back(piece);
    madeBodies_.push_back(piece);
  }
  return !kept_.empty();
}

void CfSplit::DropScratch() {
  for (const int pcurve : scratchCurves_) {
    ZILKMILPCurveDef def;
    const int base = Ps_IsAlive(pcurve) && ZILKMILPCurveGetData(pcurve, &def) == zilkmil::kResultOk
                         ? def.curve_2d
                         : 0;
    Ps_DeleteIfAlive(pcurve);
    Ps_DeleteIfAlive(base);
  }
  scratchCurves_.clear();
  DeleteEachIfAlive(scratchGeometry_);
  scratchGeometry_.clear();
}

void CfSplit::DropMade() {
  for (auto it = madeBodies_.rbegin(); it != madeBodies_.rend(); ++it)
    if (*it != healer_.Body) DeleteSheetIfAlive(*it);
  madeBodies_.clear();
}

}  // namespace ps_healerclashface
