// What the face split at a clash point shares between its files: the small list operations, the
// record of what a split made, and the split itself from the cut loop's two pieces on.
#pragma once

#include <vector>

#include "zilkbase/zilk_dynamic_array.h"
#include "zilkmil/zilkmil_records.h"

class Ps_Healer;

namespace ps_healerclashface {

// ---- Small list and entity operations ---------------------------------------------------------

// Reverses the list in place (an interval is moved whole; its ends are not swapped).
template <class T>
void CfReverse(ZILKDynamicArray<T>& list) {
  for (int i = 0, j = list.Count() - 1; i < j; ++i, --j) {
    const T kept = list[i];
    list[i] = list[j];
    list[j] = kept;
  }
}

// A list of its own with the same tags: a copy of a ZILKDynamicArray shares its storage.
ZILKDynamicArray<int> OwnCopy(const ZILKDynamicArray<int>& list);

// Deletes each entity, one call per tag; a tag that is gone already is passed over.
void DeleteEachIfAlive(const std::vector<int>& entities);

// Deletes a sheet a split made, with the geometry its pcurves are built on (the surface copy and
// 2D curves the sheet builder made for it), which the kernel leaves behind when the sheet goes.
void DeleteSheetIfAlive(int sheet);

// The four lists of a piece's trimming pcurves and the trim-data record over them.
struct CfTrim {
  ZILKDynamicArray<int> pcurves;
  ZILKDynamicArray<ZILKMILDomain> intervals;
  ZILKDynamicArray<int> loopNumbers;
  ZILKDynamicArray<int> setNumbers;

  // The record points at the lists' storage, its count the number of pcurves.
  ZILKMILSurfaceTrimDataDef Def();
  // All four lists reversed: for a face that runs against its surface.
  void Reverse();
};

// ---- The split ----------------------------------------------------------------------------------

// One split of a face of the healer's Body: what it made, the pieces it keeps and the bodies it
// hands to ResultBodies when it succeeds.
class CfSplit {
 public:
  CfSplit(const Ps_Healer& healer, int face) : healer_(healer), face_(face) {}
  CfSplit(const CfSplit&) = delete;
  CfSplit& operator=(const CfSplit&) = delete;

  int Face() const { return face_; }

  // True when Body is a sheet and the face one of its faces.
  bool FaceOfSheetBody() const;
  // The loops of the face whose kernel type is not 0 (a failed type query counts as typed).
  int TypedLoopCount() const;
  // The number of the face's loops.
  int LoopCount() const;
  // The face's loop that the edge bounds; 0 when none.
  int LoopOfEdge(int edge) const;
  // With more than one loop on the face, the cut loop (that of the edge) must be the inner loop.
  bool CutLoopAllowed(int loops, int edge) const;

  // Etches the position into the edge; the new vertex, 0 when the kernel refused.
  int Etch(int edge, const ZILKMILVector& position);
  // The first place on each edge where the deviation query between them found them apart; false
  // when it reports none.
  static bool FirstDeviation(int edge1, int edge2, ZILKMILVector& on1, ZILKMILVector& on2);

  // The pieces rebuilt as sheets on the face's surface and healed, in the order A, B; a piece
  // of fewer than three edges is left out. False when no piece was kept.
  bool RebuildPieces(const ZILKDynamicArray<int>& pieceA, const ZILKDynamicArray<int>& pieceB);
  // The end of a split whose pieces were kept: with one loop, the pieces and sheets of Body's
  // other faces become the bodies to hand over; with several, the cut loop is taken out of the
  // face and the pieces are subtracted from Body, which must stay one body.
  bool Finish(int loops, int cutLoop);

  // The bodies the split hands to ResultBodies on success.
  const std::vector<int>& Handed() const { return handed_; }
  // Deletes what the split made that no result keeps: on every way out.
  void DropScratch();
  // Deletes every body the split made: when it gives up with no milestone to go back to.
  void DropMade();

 private:
  int BuildSheet(const ZILKDynamicArray<int>& piece, int surface, bool reversed);
  void NoteScratchPCurves(const ZILKDynamicArray<int>& piece, const ZILKDynamicArray<int>& pcurves);
  bool SubtractPieces(int cutLoop);

  const Ps_Healer& healer_;
  int face_;
  std::vector<int> kept_;             // the healed pieces, A's before B's
  std::vector<int> handed_;           // the bodies for ResultBodies
  std::vector<int> madeBodies_;       // every body made here that may still stand
  std::vector<int> scratchCurves_;    // projected pcurves, then their 2D curves
  std::vector<int> scratchGeometry_;  // surface copies and kernel points that no vertex took
};

}  // namespace ps_healerclashface
