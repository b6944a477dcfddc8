// Size checks over kernel entities. An entity whose bounds cannot be had counts as fitting, but
// for the kernel's own "outside the size box" answer.
#include "util/ps_boxsizecheck.h"

#include <cmath>
#include <cstring>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/xgeneric_results.h"
#include "dravo/zilk_document.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// Measures kernel entities by their bounding boxes and stops at the first that is too large or too
// small. The checks over tags take each box inside a rollback bracket, then compare it with the
// fixed cube in CheckBoxSize or, once scaled, with boxes the caller gives. The fixed-cube path
// tries a loose box first to spare the exact one. An empty list answers kNothingToCheck, not
// success. GetNativeEntities stands apart and fetches a document's tags.
constexpr double kHalfSize = 500.0;
constexpr double kMargin = 1e-6;
constexpr double kSmall = 5e-9;

// Outcome of one bounding call. The box means something only when failed is false and result is
// kResultOk; since result starts as kResultOk, failed has to be tested as well.
struct Bounds {
  ZILKMILResult result = zilkmil::kResultOk;
  bool failed = false;  // the work of the rollback bracket failed: skip the entity
  ZILKMILBox box;
};

// The box through `call` (ZILKMILBounds, ZILKMILBodyLooseBounds) inside its own bracket.
template <class Call>
Bounds BoundBy(Call call, int tag) {
  Bounds bounds;
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] { bounds.result = call(tag, &bounds.box); });
  bracket.Close();
  bounds.failed = bracket.Failed();
  return bounds;
}

Bounds Bound(int tag) {
  return BoundBy(ZILKMILBounds, tag);
}

// Views the record as six doubles, low x, y, z at 0 to 2 and high x, y, z at 3 to 5. This relies
// on the order of the fields in ZILKMILBox, and the pointer lives only as long as the box.
const double* Values(const ZILKMILBox& box) {
  return &box.x_low;
}

// True when a vertex of the body lies farther from the origin, on some axis, than `small` plus
// its tolerance and the engine's bounding accuracy: the exact box holds the geometry at that
// vertex, so it cannot be too small.
bool HasVertexBeyond(int body, double small) {
  constexpr double kBoundingAccuracy = 1e-6;
  Ps_KernelArray<int> vertices;
  if (PS_KERNEL_CALL(ZILKMILBodyGetVertices, body, vertices.count(), vertices.out()) !=
      zilkmil::kResultOk)
    return false;
  for (int i = 0; i < vertices.Count(); ++i) {
    ZILKMILBox point;
    double tolerance = 0.0;
    // A vertex that cannot be measured proves nothing, so the search goes on with the next one.
    if (PS_KERNEL_CALL(ZILKMILBounds, vertices[i], &point) != zilkmil::kResultOk ||
        PS_KERNEL_CALL(ZILKMILVertexGetTolerance, vertices[i], &tolerance) != zilkmil::kResultOk)
      continue;
    // With small 5e-9 and tolerance 0 the reach is 1.005e-6, so a vertex at x = 0.01 settles it. A
    // false answer only means undecided and leads to the exact box.
    const double reach = small + tolerance + kBoundingAccuracy;
    for (double c : {point.x_low, point.y_low, point.z_low}) {
      if (std::fabs(c) > reach) return true;
    }
  }
  return false;
}

// True when the body's loose box (which holds it) already shows that it fits and is not too
// small: the exact box, an optimisation over every face, would answer the same.
bool FitsByLooseBox(int tag, double unitFactor) {
  int entityClass = zilkmil::kClassNone;
  PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, tag, &entityClass);
  // Point-like bodies go the exact way, where CheckBoxSize exempts them from the lower limit.
  if (entityClass != zilkmil::kClassBody || IsAcornEntity(tag)) return false;
  const Bounds loose = BoundBy(ZILKMILBodyLooseBounds, tag);
  // False here means "not shown to fit", never "too large": the loose box may stick out where the
  // exact one does not.
  if (loose.failed || loose.result != zilkmil::kResultOk) return false;
  const double f = unitFactor == 0.0 ? 1.0 : unitFactor;
  const double* v = Values(loose.box);
  for (int i = 0; i < 6; ++i) {
    // Written as a negated <= so that a NaN coordinate also falls through to the exact box.
    if (!(std::fabs(v[i]) - kMargin / f <= kHalfSize / f)) return false;
  }
  return HasVertexBeyond(tag, kSmall / f);
}

// The first entity that does not fit decides.
template <class Tags>
ZILPResult CheckTags(const Tags& tags, int count, double unitFactor) {
  for (int i = 0; i < count; ++i) {
    if (FitsByLooseBox(tags[i], unitFactor)) continue;
    const Bounds bounds = Bound(tags[i]);
    if (bounds.failed) continue;
    // Tested before the general skip below, which would otherwise let an entity the kernel calls
    // oversized pass as fitting.
    if (bounds.result == zilkmil::kResultOutsideSizeBox) return xgeneric_result::kOutsideSizeBox;
    if (bounds.result != zilkmil::kResultOk) continue;
    const ZILPResult result = CheckBoxSize(bounds.box, IsAcornEntity(tags[i]), unitFactor);
    if (result.IsFailure()) return result;
  }
  return ZILPResult();
}

}  // namespace

// Only bodies have a type to ask for. Other classes and a refused type query answer false, so such
// entities stay subject to the lower limit.
bool IsAcornEntity(int tag) {
  int entityClass = zilkmil::kClassNone;
  PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, tag, &entityClass);
  if (entityClass != zilkmil::kClassBody) return false;
  int type = -1;
  if (PS_KERNEL_CALL(ZILKMILBodyGetType, tag, &type) != zilkmil::kResultOk) return false;
  return type == zilkmil::kBodyTypeAcorn || type == zilkmil::kBodyTypeMinimum;
}

// Tests the upper limit first, for point-like bodies too. kTooSmall then needs all six coordinates
// to lie within the small limit of the origin; one that reaches it is enough to pass.
ZILPResult CheckBoxSize(const ZILKMILBox& box, bool pointLike, double unitFactor) {
  const double f = unitFactor == 0.0 ? 1.0 : unitFactor;
  // The limits shrink as the unit factor grows: a factor of 1000 gives half 0.5, margin 1e-9 and
  // small 5e-12, so a coordinate of 0.6 is outside.
  const double half = kHalfSize / f, margin = kMargin / f, small = kSmall / f;
  const double* v = Values(box);
  for (int i = 0; i < 6; ++i) {
    if (std::fabs(v[i]) - margin > half) return xgeneric_result::kOutsideSizeBox;
  }
  if (pointLike) return ZILPResult();
  for (int i = 0; i < 6; ++i) {
    if (!(std::fabs(v[i]) < small)) return ZILPResult();
  }
  return xgeneric_result::kTooSmall;
}

// Touching counts as inside: a box from 0 to 1 lies inside an outer box from 0 to 1. Both ends are
// tested on each axis.
bool IsBoxInside(const ZILKMILBox& box, const ZILKMILBox& outer) {
  const double* b = Values(box);
  const double* o = Values(outer);
  for (int axis = 0; axis < 3; ++axis) {
    const double low = o[axis], high = o[axis + 3];
    for (double value : {b[axis], b[axis + 3]}) {
      if (value < low || value > high) return false;  // a NaN never counts against
    }
  }
  return true;
}

ZILPResult CheckBoxAgainstBoxes(const ZILKMILBox& box, const ZILKMILBox& valid,
                                const ZILKMILBox& small, bool pointLike) {
  // The valid box comes first, so a box outside it answers kOutsideSizeBox even if it also lies
  // within the small one.
  if (!IsBoxInside(box, valid)) return xgeneric_result::kOutsideSizeBox;
  if (pointLike) return ZILPResult();
  if (IsBoxInside(box, small)) return xgeneric_result::kTooSmall;
  return ZILPResult();
}

// Scales about the origin, so position changes along with size. A negative factor would swap low
// and high; the checks here that scale refuse factors of 0 and below beforehand.
ZILKMILBox ScaleBox(const ZILKMILBox& box, double factor) {
  ZILKMILBox scaled = box;
  double* v = &scaled.x_low;
  for (int i = 0; i < 6; ++i) v[i] *= factor;
  return scaled;
}

ZILPResult IsBoxSizeValid(int count, const int* tags, double unitFactor) {
  if (tags == nullptr || count <= 0) return xgeneric_result::kNothingToCheck;
  return CheckTags(tags, count, unitFactor);
}

ZILPResult IsBoxSizeValidForLists(ZILKDynamicArray<int> first, ZILKDynamicArray<int> second,
                                  double unitFactor) {
  if (first.Count() + second.Count() == 0) return xgeneric_result::kNothingToCheck;
  // Joined in this order, so an entity of the first list that does not fit is reported before any
  // of the second.
  ZILKDynamicArray<int> all;
  all.Add(first);
  all.Add(second);
  return CheckTags(all, all.Count(), unitFactor);
}

ZILPResult CheckForBoxValidity(int count, const int* tags, const ZILKMILBox& valid,
                               const ZILKMILBox& small, double scaleFactor) {
  if (tags == nullptr || count <= 0) return xgeneric_result::kNothingToCheck;
  if (scaleFactor <= 0.0) return xgeneric_result::kBadScaleFactor;
  for (int i = 0; i < count; ++i) {
    const Bounds bounds = Bound(tags[i]);
    if (bounds.failed) continue;
    if (bounds.result == zilkmil::kResultOutsideSizeBox) return xgeneric_result::kOutsideSizeBox;
    if (bounds.result != zilkmil::kResultOk) continue;
    // With scaleFactor 0.001 a box from 0 to 2000 is compared as 0 to 2; valid and small must
    // therefore be given in the scaled units.
    const ZILPResult result = CheckBoxAgainstBoxes(ScaleBox(bounds.box, scaleFactor), valid, small,
                                                   IsAcornEntity(tags[i]));
    if (result.IsFailure()) return result;
  }
  return ZILPResult();
}

ZILPResult CheckInsideOfBox(int count, const int* tags, const ZILKMILBox& box, double scaleFactor) {
  if (tags == nullptr || count <= 0) return xgeneric_result::kNothingToCheck;
  if (scaleFactor <= 0.0) return xgeneric_result::kBadScaleFactor;
  for (int i = 0; i < count; ++i) {
    if (IsAcornEntity(tags[i])) continue;
    const Bounds bounds = Bound(tags[i]);
    // An entity the kernel calls oversized is skipped like any other refusal, because this check
    // reports only the too-small side.
    if (bounds.failed || bounds.result != zilkmil::kResultOk) continue;
    if (IsBoxInside(ScaleBox(bounds.box, scaleFactor), box)) return xgeneric_result::kTooSmall;
  }
  return ZILPResult();
}

// Lets the document fill a temporary list, then copies it into kernel memory that outlives the
// list. Without count nothing is handed out; without tags only the number is.
ZILPResult GetNativeEntities(ZILKDocument* document, int* count, int** tags) {
  auto* entities = new ZILKDynamicArray<int>();
  ZILPResult result = zilk_result::kNullArgument;
  if (document != nullptr) {
    void* data = entities;
    result = document->GetNativeDocument(data, ZILKString("ZILKEntities"));
  }
  if (result.IsSuccess() && count != nullptr) {
    *count = entities->Count();
    // For an empty list *tags is left as it was, so the caller has to look at *count before using
    // or releasing the array.
    if (*count > 0 && tags != nullptr) {
      void* memory = nullptr;
      if (ZILKMILMemoryAllocate(sizeof(int) * static_cast<size_t>(*count), &memory) ==
              zilkmil::kResultOk &&
          memory != nullptr) {
        std::memcpy(memory, entities->begin(), sizeof(int) * static_cast<size_t>(*count));
        *tags = static_cast<int*>(memory);
      } else {
        // *count is already written at this point, so after a failure it does not vouch for an
        // array.
        result = zilk_result::kNullArgument;
      }
    }
  }
  delete entities;
  return result;
}
