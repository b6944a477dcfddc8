// Body size checks: kernel bodies and assemblies against a fixed cube centred on the origin, or
// against boxes the caller gives, and against vanishing size.
#pragma once

#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilp_result.h"
#include "zilkmil/zilkmil_records.h"

class ZILKDocument;

// Each tag against the cube of half-size 500 (divided by the unit factor when it is not 0).
[[nodiscard]] ZILPResult IsBoxSizeValid(int count, const int* tags, double unitFactor);
// The same over the first list, then the second; both lists are given up before returning.
[[nodiscard]] ZILPResult IsBoxSizeValidForLists(ZILKDynamicArray<int> first,
                                                ZILKDynamicArray<int> second, double unitFactor);
// Each tag's box, scaled by the factor, must lie inside the valid box and not inside the small
// one (point-like bodies are never too small).
[[nodiscard]] ZILPResult CheckForBoxValidity(int count, const int* tags, const ZILKMILBox& valid,
                                             const ZILKMILBox& small, double scaleFactor);
// A tag whose scaled box lies inside the box is too small; point-like bodies are skipped.
[[nodiscard]] ZILPResult CheckInsideOfBox(int count, const int* tags, const ZILKMILBox& box,
                                          double scaleFactor);
// The document's body and then assembly tags, in an array the caller releases with
// ZILKMILMemoryRelease.
[[nodiscard]] ZILPResult GetNativeEntities(ZILKDocument* document, int* count, int** tags);

// Building blocks.
[[nodiscard]] ZILPResult CheckBoxSize(const ZILKMILBox& box, bool pointLike, double unitFactor);
bool IsBoxInside(const ZILKMILBox& box, const ZILKMILBox& outer);
[[nodiscard]] ZILPResult CheckBoxAgainstBoxes(const ZILKMILBox& box, const ZILKMILBox& valid,
                                              const ZILKMILBox& small, bool pointLike);
ZILKMILBox ScaleBox(const ZILKMILBox& box, double factor);
bool IsAcornEntity(int tag);
