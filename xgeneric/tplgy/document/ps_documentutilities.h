// Routines the document shares between its assembly building, its face numbering and the export
// preparations: placement normalisation, the attributes carried from one instance to another,
// the placed bodies of an assembly tree and the scale record of an instance.
#pragma once

#include "gk/zilkmorph3d.h"
#include "zilkbase/zilk_dynamic_array.h"

class Ps_AssemblyTag;
class Ps_BodyTag;

// A placement with the same translation and an orthonormal, right-handed linear part (scale 1):
// true when that changed the placement; false, out a copy of in, when its linear part has
// determinant 1 already or has a column of length 0.
bool OrthonormalizePlacement(const ZILKMorph3D& in, ZILKMorph3D& out);
// Copies the show flag, the suppressed flag, the name and the recorded tag that the source has
// onto the target; false for a zero tag, else the result of the last copy made (true for none).
bool CopyEntityAttributes(int source, int target);
// Appends the body of every placement of the assembly tree that the list does not hold yet.
void CollectPlacedSolids(Ps_AssemblyTag* assembly, ZILKDynamicArray<Ps_BodyTag*>& bodies);
// Records the scale factor of an instance (one double of its entity record).
void SetInstanceScaleFactor(int entity, double factor);
