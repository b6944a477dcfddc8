// Parts taken out of their placements and replaced by other bodies: the instances that placed a
// part re-pointed to its one replacement or to a new assembly of its replacements, all or none,
// and the part deleted once nothing places it. Shared by the wire repairs and the part healing.
#pragma once

#include "zilkbase/zilk_dynamic_array.h"

class Ps_DocumentTag;

class Ps_PostprocessParts {
 public:
  // Re-points every instance from the part `from` to the part `to`, all or none: on a refusal the
  // instances re-pointed so far place `from` again. True when all place `to`.
  [[nodiscard]] static bool Repoint(const ZILKDynamicArray<int>& instances, int from, int to);
  // Places the part in the assembly by an instance without transform; true when it was made.
  [[nodiscard]] static bool Place(int assembly, int part);
  // A new assembly with one instance, without transform, per piece; 0 when it cannot be made
  // whole (what was made is deleted).
  [[nodiscard]] static int MakeAssemblyOf(const ZILKDynamicArray<int>& pieces);
  // The instances re-pointed from the part to its one piece, or to a new assembly of its pieces;
  // all or none (the assembly made is deleted on a refusal). False for no pieces. *placed gets
  // what the instances place now (the piece or the new assembly).
  [[nodiscard]] static bool Replace(int part, const ZILKDynamicArray<int>& instances,
                                    const ZILKDynamicArray<int>& pieces, int* placed);
  // Undoes Replace: the instances place the part again and the assembly made for the pieces (not
  // a piece itself) goes. False when an instance refuses to go back.
  static bool PutBack(int part, const ZILKDynamicArray<int>& instances,
                      const ZILKDynamicArray<int>& pieces, int placed);
  // Deletes the part (a body or an assembly) when it lives and no instance places it; true when
  // it is gone.
  [[nodiscard]] static bool DeleteIfUnplaced(int part);
  // Takes the bodies that are gone (parts replaced and deleted) out of the document's body list,
  // the others keeping their order.
  static void DropDeadBodies(Ps_DocumentTag* document);
};
