// Body tag: topology walk (cache first, kernel otherwise), type tests and whole-body operations.
#include "tplgy/tags/ps_bodytag.h"

#include <cmath>
#include <vector>

#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/ps_selfintersectioncheckguard.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_errmgr.h"
#include "tplgy/tags/ps_bodycache.h"
#include "tplgy/tags/ps_bodytaghealer.h"
#include "tplgy/tags/ps_edgetag.h"
#include "tplgy/tags/ps_facetag.h"
#include "tplgy/tags/ps_vertextag.h"
#include "util/attributes/ps_attfaceid.h"
#include "util/attributes/ps_attribtransfer.h"
#include "util/ps_morph.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_string.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_files.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_session.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// The body's edges that pass (wire) or fail (non-wire) the wire test, in kernel order.
std::vector<int> Edges(int body, bool wire) {
  Ps_KernelArray<int> edges;
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetEdges, body, edges.count(), edges.out());
  std::vector<int> chosen;
  for (int i = 0; i < edges.Count(); ++i) {
    if (Ps_BodyTag::IsWireEdgeTag(edges[i]) == wire) chosen.push_back(edges[i]);
  }
  return chosen;
}

// The vertices of a vertex-only body of type 0, and the lone vertices of a general body (beside
// its solids, sheets and wires); none for any other body.
std::vector<int> AcornVertices(int body) {
  const int type = Ps_BodyTag::GetBodyTypeOf(body);
  if (type != zilkmil::kBodyTypeAcorn && type != zilkmil::kBodyTypeGeneral) return {};
  Ps_KernelArray<int> vertices;
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetVertices, body, vertices.count(), vertices.out());
  std::vector<int> chosen;
  for (int i = 0; i < vertices.Count(); ++i) {
    // An acorn body gives all its vertices without the edge query; for a general body each vertex
    // has to pass the lone test.
    if (type == zilkmil::kBodyTypeAcorn || Ps_BodyTag::IsLoneVertexTag(vertices[i])) {
      chosen.push_back(vertices[i]);
    }
  }
  return chosen;
}

// Lists the shells of a sheet body in kernel order; a body of any other type gives an empty list.
std::vector<int> SheetShells(int body) {
  if (Ps_BodyTag::GetBodyTypeOf(body) != zilkmil::kBodyTypeSheet) return {};
  Ps_KernelArray<int> shells;
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetShells, body, shells.count(), shells.out());
  // Copied out because the kernel array ends with this function.
  return std::vector<int>(shells.Data(), shells.Data() + shells.Count());
}

// The index-th edge passing (wire) or failing the wire test; the scan stops there.
int EdgeAt(int body, bool wire, int index) {
  // A negative index can match no edge, so it is answered before the kernel is asked.
  if (index < 0) return 0;
  Ps_KernelArray<int> edges;
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetEdges, body, edges.count(), edges.out());
  for (int i = 0, seen = 0; i < edges.Count(); ++i) {
    if (Ps_BodyTag::IsWireEdgeTag(edges[i]) != wire) continue;
    // The position is compared before it is advanced and counts matching edges only. With edges
    // wire, plain, plain, a search for plain edge 1 skips the first, sees 0 at the second and
    // returns the third.
    if (seen++ == index) return edges[i];
  }
  return 0;
}

// Turns an index out of range into tag 0, so the indexed getters need no range check of their own.
int At(const std::vector<int>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : 0;
}

template <class Tag>
ZILKDynamicArray<Tag*> ToList(const std::vector<int>& tags) {
  ZILKDynamicArray<Tag*> list;
  for (int tag : tags) list.Add(Ps_TagPointer<Tag>(tag));
  return list;
}

// The lumps of a body without a cache: its solid regions (solid and general bodies) or its first
// region (a sheet, for any index). Every other case is reported and answers 0.
int UncachedLumps(int body, bool wantCount, int index) {
  Ps_KernelArray<int> regions;
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetLumps, body, regions.count(), regions.out());
  const int type = Ps_BodyTag::GetBodyTypeOf(body);
  // An acorn body has no lumps by nature, so it answers 0 without the report made below.
  if (type == zilkmil::kBodyTypeAcorn) return 0;
  if (type == zilkmil::kBodyTypeSolid || type == zilkmil::kBodyTypeGeneral) {
    int solid = 0;
    for (int i = 0; i < regions.Count(); ++i) {
      if (!Ps_BodyTag::IsSolidRegion(regions[i])) continue;
      // Here solid is the number of solid regions already passed, so the index counts these alone.
      // With regions exterior, solid, solid, index 1 returns the third region.
      if (!wantCount && solid == index) return regions[i];
      ++solid;
    }
    // A count ends here even when it is 0. An index past the last solid region falls through to
    // the report and answers 0.
    if (wantCount) return solid;
  } else if (type == zilkmil::kBodyTypeSheet && regions.Count() > 0) {
    return wantCount ? 1 : regions[0];
  }
  regions.Release();
  Gk_ErrMgr::doAssert(__FILE__, __LINE__);
  return 0;
}

// Looked up anew for each query instead of being kept, since ClearCaches can delete the cache
// between two calls.
ZILKPSBodyCache* CacheOf(int body) {
  return ZILKPSBodyCache::Find(body);
}

}  // namespace

// The tag is worked out from the object's own pointer, not read from a field.
int Ps_BodyTag::GetTag() const {
  return Ps_TagValue(this);
}

// Takes a bare tag, so the helpers above and ZILKPSBodyCache::Fill can ask without holding a
// Ps_BodyTag.
int Ps_BodyTag::GetBodyTypeOf(int body) {
  int type = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetType, body, &type);
  return type;
}

bool Ps_BodyTag::IsWireEdgeTag(int edge) {
  return edge != 0 && Ps_TagPointer<Ps_EdgeTag>(edge)->IsWireEdge();
}

bool Ps_BodyTag::IsLoneVertexTag(int vertex) {
  Ps_KernelArray<int> edges;
  // A vertex whose edges cannot be read is not called lone: both the successful query and the zero
  // count are needed.
  return vertex != 0 &&
         ZILKMILVertexGetOrientedEdges(vertex, edges.count(), edges.out(), nullptr) ==
             zilkmil::kResultOk &&
         edges.Count() == 0;
}

bool Ps_BodyTag::IsSolidRegion(int region) {
  // Starts as solid, so a failed query that writes nothing leaves the region counted among the
  // lumps.
  ZILKMILLogical solid = 1;
  PS_KERNEL_CALL_DROPPED(ZILKMILRegionIsSolid, region, &solid);
  return solid == 1;
}

// ---- Counted and indexed topology --------------------------------------------------------------

int Ps_BodyTag::GetNumberOfFaces() const {
  const int body = GetTag();
  // The same pattern serves the other counted and indexed getters: a cached body answers from the
  // lists as Fill stored them, so changes made to the body since then do not show.
  if (const ZILKPSBodyCache* cache = CacheOf(body)) return cache->GetNumberOfFaces();
  int count = 0;
  // No array is asked for, only the count, so there is nothing to free.
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetFaces, body, &count, nullptr);
  return count;
}

Ps_FaceTag* Ps_BodyTag::GetFaceAt(int index) const {
  const int body = GetTag();
  if (const ZILKPSBodyCache* cache = CacheOf(body)) {
    return Ps_TagPointer<Ps_FaceTag>(cache->GetFaceAt(index));
  }
  // Without a cache the whole face list is built again for each index: walking 100 faces builds it
  // 100 times. Fill a cache before long walks.
  return Ps_TagPointer<Ps_FaceTag>(At(Ps_BodyFaces(body), index));
}

int Ps_BodyTag::GetNumberOfEdges() const {
  const int body = GetTag();
  if (const ZILKPSBodyCache* cache = CacheOf(body)) return cache->GetNumberOfEdges();
  // Each edge has to be classified to get this number, because the kernel's own count includes the
  // wire edges.
  return static_cast<int>(Edges(body, false).size());
}

// The index runs over the non-wire edges only and matches GetNumberOfEdges, not the kernel's full
// edge list.
Ps_EdgeTag* Ps_BodyTag::GetEdgeAt(int index) const {
  const int body = GetTag();
  if (const ZILKPSBodyCache* cache = CacheOf(body)) {
    return Ps_TagPointer<Ps_EdgeTag>(cache->GetEdgeAt(index));
  }
  return Ps_TagPointer<Ps_EdgeTag>(EdgeAt(body, false, index));
}

int Ps_BodyTag::GetNumberOfWireEdges() const {
  const int body = GetTag();
  if (const ZILKPSBodyCache* cache = CacheOf(body)) return cache->GetNumberOfWireEdges();
  return static_cast<int>(Edges(body, true).size());
}

Ps_EdgeTag* Ps_BodyTag::GetWireEdgeAt(int index) const {
  const int body = GetTag();
  if (const ZILKPSBodyCache* cache = CacheOf(body)) {
    return Ps_TagPointer<Ps_EdgeTag>(cache->GetWireEdgeAt(index));
  }
  return Ps_TagPointer<Ps_EdgeTag>(EdgeAt(body, true, index));
}

int Ps_BodyTag::GetNumberOfAcornVertices() const {
  const int body = GetTag();
  if (const ZILKPSBodyCache* cache = CacheOf(body)) return cache->GetNumberOfAcornVertices();
  return static_cast<int>(AcornVertices(body).size());
}

Ps_VertexTag* Ps_BodyTag::GetAcornVertexAt(int index) const {
  const int body = GetTag();
  if (const ZILKPSBodyCache* cache = CacheOf(body)) {
    return Ps_TagPointer<Ps_VertexTag>(cache->GetAcornVertexAt(index));
  }
  return Ps_TagPointer<Ps_VertexTag>(At(AcornVertices(body), index));
}

int Ps_BodyTag::GetNumberOfLumps() const {
  const int body = GetTag();
  if (const ZILKPSBodyCache* cache = CacheOf(body)) return cache->GetNumberOfLumps();
  // The index argument is ignored when a count is wanted.
  return UncachedLumps(body, true, 0);
}

Ps_LumpTag* Ps_BodyTag::GetLumpAt(int index) const {
  const int body = GetTag();
  if (const ZILKPSBodyCache* cache = CacheOf(body)) {
    return Ps_TagPointer<Ps_LumpTag>(cache->GetLumpAt(index));
  }
  // An index past the last solid region is reported as an error here, while a cached body quietly
  // answers with tag 0.
  return Ps_TagPointer<Ps_LumpTag>(UncachedLumps(body, false, index));
}

int Ps_BodyTag::GetNumberOfShells() const {
  const int body = GetTag();
  if (const ZILKPSBodyCache* cache = CacheOf(body)) return cache->GetNumberOfShells();
  return static_cast<int>(SheetShells(body).size());
}

Ps_ShellTag* Ps_BodyTag::GetShellAt(int index) const {
  const int body = GetTag();
  if (const ZILKPSBodyCache* cache = CacheOf(body)) {
    return Ps_TagPointer<Ps_ShellTag>(cache->GetShellAt(index));
  }
  return Ps_TagPointer<Ps_ShellTag>(At(SheetShells(body), index));
}

// Wires are known to the cache alone. A body without one answers 0 here and tag 0 in GetWireAt, so
// the cache has to be filled before wires are walked.
int Ps_BodyTag::GetNumberOfWires() const {
  const ZILKPSBodyCache* cache = CacheOf(GetTag());
  return cache != nullptr ? cache->GetNumberOfWires() : 0;
}

Ps_ShellTag* Ps_BodyTag::GetWireAt(int index) const {
  const ZILKPSBodyCache* cache = CacheOf(GetTag());
  return Ps_TagPointer<Ps_ShellTag>(cache != nullptr ? cache->GetWireAt(index) : 0);
}

int Ps_BodyTag::GetNumberOfSheetFaces() const {
  const int body = GetTag();
  // The type is tested before the cache is used, because the cache lists the faces of a body of
  // any type.
  if (GetBodyTypeOf(body) != zilkmil::kBodyTypeSheet) return 0;
  if (const ZILKPSBodyCache* cache = CacheOf(body)) return cache->GetNumberOfFaces();
  int count = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetFaces, body, &count, nullptr);
  return count;
}

Ps_FaceTag* Ps_BodyTag::GetSheetFaceAt(int index) const {
  const int body = GetTag();
  // The same type test as in GetNumberOfSheetFaces, so that count and index agree for every body.
  if (GetBodyTypeOf(body) != zilkmil::kBodyTypeSheet) return nullptr;
  if (const ZILKPSBodyCache* cache = CacheOf(body)) {
    return Ps_TagPointer<Ps_FaceTag>(cache->GetFaceAt(index));
  }
  return Ps_TagPointer<Ps_FaceTag>(At(Ps_BodyFaces(body), index));
}

// ---- Lists -------------------------------------------------------------------------------------

ZILKDynamicArray<Ps_FaceTag*> Ps_BodyTag::GetFaces() const {
  return ToList<Ps_FaceTag>(Ps_BodyFaces(GetTag()));
}

// Goes to the kernel even when the body has a cache, so the list shows the present topology. It
// can therefore differ from what GetEdgeAt answers for a body changed after its cache was filled.
ZILKDynamicArray<Ps_EdgeTag*> Ps_BodyTag::GetEdges() const {
  return ToList<Ps_EdgeTag>(Edges(GetTag(), false));
}

ZILKDynamicArray<Ps_EdgeTag*> Ps_BodyTag::GetWireEdges() const {
  return ToList<Ps_EdgeTag>(Edges(GetTag(), true));
}

ZILKDynamicArray<Ps_FaceTag*> Ps_BodyTag::GetSheetFaces() const {
  const int body = GetTag();
  if (GetBodyTypeOf(body) != zilkmil::kBodyTypeSheet) return ZILKDynamicArray<Ps_FaceTag*>();
  return ToList<Ps_FaceTag>(Ps_BodyFaces(body));
}

ZILKDynamicArray<Ps_VertexTag*> Ps_BodyTag::GetAcornVertices() const {
  return ToList<Ps_VertexTag>(AcornVertices(GetTag()));
}

// ---- Type tests --------------------------------------------------------------------------------

int Ps_BodyTag::GetBodyType() const {
  return GetBodyTypeOf(GetTag());
}

// Judged by the body type alone; no faces are counted.
bool Ps_BodyTag::HasFaces() const {
  const int type = GetBodyType();
  return type == zilkmil::kBodyTypeSolid || type == zilkmil::kBodyTypeSheet ||
         type == zilkmil::kBodyTypeGeneral;
}

bool Ps_BodyTag::HasWires() const {
  const int type = GetBodyType();
  return type == zilkmil::kBodyTypeWire || type == zilkmil::kBodyTypeGeneral;
}

// Wider than a test for the acorn type: a body of the minimum type passes as well.
bool Ps_BodyTag::IsAcornBody() const {
  const int type = GetBodyType();
  return type == zilkmil::kBodyTypeAcorn || type == zilkmil::kBodyTypeMinimum;
}

bool Ps_BodyTag::IsUnboundedPlane() const {
  const int body = GetTag();
  if (GetBodyTypeOf(body) != zilkmil::kBodyTypeSheet) return false;
  const ZILKPSBodyCache* cache = CacheOf(body);
  // The cache is a precondition: without one the answer is false whatever the body is, and so it
  // is for a sheet with more than one face.
  if (cache == nullptr || cache->GetNumberOfFaces() != 1) return false;
  bool unbounded = false;
  // When the attribute cannot be read, the plane is taken as bounded.
  if (!Ps_AttribTransfer::GetPlaneUnboundedness(body, unbounded)) return false;
  return unbounded;
}

// ---- Whole-body operations ---------------------------------------------------------------------

Ps_BodyTag* Ps_BodyTag::Copy() const {
  int copy = 0;
  // The tag is reset on failure, so nothing the kernel may have written into it reaches the
  // caller.
  if (PS_KERNEL_CALL(ZILKMILCopyEntity, GetTag(), &copy) != zilkmil::kResultOk) copy = 0;
  return Ps_TagPointer<Ps_BodyTag>(copy);
}

// The tag is dead after this call, so the pointer must not be used again.
void Ps_BodyTag::Remove() {
  const int body = GetTag();
  PS_KERNEL_CALL_DROPPED(ZILKMILDeleteEntity, 1, &body);
}

ZILPResult Ps_BodyTag::GetBoundingBox(ZILKBox3D& box) const {
  ZILKMILBox bounds;
  // On failure the caller's box is left as it was.
  if (PS_KERNEL_CALL(ZILKMILBounds, GetTag(), &bounds) != zilkmil::kResultOk) {
    return ZILPResult(zilk_result::kFailure);
  }
  return box.Set(ZILKPoint3D(bounds.x_low, bounds.y_low, bounds.z_low),
                 ZILKPoint3D(bounds.x_high, bounds.y_high, bounds.z_high));
}

// A failed transform takes precedence. Otherwise the outcome of the repair is returned, so a
// failure from this form can also mean that the body was moved but not repaired; the form below
// tells the two apart.
ZILPResult Ps_BodyTag::Apply(const ZILKMorph3D& morph) {
  ZILPResult repair;
  const ZILPResult transform = ApplyTo(GetTag(), morph, &repair);
  return transform.IsFailure() ? transform : repair;
}

ZILPResult Ps_BodyTag::Apply(const ZILKMorph3D& morph, ZILPResult* repair) {
  return ApplyTo(GetTag(), morph, repair);
}

ZILPResult Ps_BodyTag::ApplyTo(int body, const ZILKMorph3D& morph, ZILPResult* repair) {
  // Set in advance so that each early return below leaves not implemented here, meaning that no
  // repair was run.
  if (repair != nullptr) *repair = ZILPResult(zilk_result::kNotImplemented);
  const ZILKMILMorphDef definition = Ps_Morph(morph);
  int transform = 0;
  if (PS_KERNEL_CALL(ZILKMILCreateTransform, &definition, &transform) != zilkmil::kResultOk) {
    return ZILPResult(zilk_result::kFailure);
  }
  const ZILKMILResult moved = PS_KERNEL_CALL(ZILKMILBodyTransform, body, transform, 1.0e-6);
  // Deleted before the result of the move is looked at, so that the transform is freed on both
  // outcomes.
  PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &transform);  // the kernel keeps no reference to it
  if (moved != zilkmil::kResultOk) {
    // Keeps a move the kernel does not support distinct from one that went wrong.
    return ZILPResult(moved == zilkmil::kResultNotImplemented ? zilk_result::kNotImplemented
                                                              : zilk_result::kFailure);
  }
  const ZILPResult checked = Ps_BodyTagHealer::CheckAndRepair(body);
  if (repair != nullptr) *repair = checked;
  // Success means that the body was moved. The outcome of the repair travels through the repair
  // pointer only and is lost when that is null.
  return ZILPResult();
}

ZILPResult Ps_BodyTag::DoHealing() {
  const int body = GetTag();
  Ps_OptionDoc::HealPhase.setMax(-1);
  const ZILPResult healed = Ps_BodyTagHealer::Heal(body);
  // The phase is closed before returning, whatever the healer answered.
  Ps_OptionDoc::HealPhase.setOver();
  return healed;
}

bool Ps_BodyTag::Dump(const char* path) const {
  const int body = GetTag();
  if (path == nullptr || body == 0) return false;
  const ZILKString name(path);
  std::vector<char16_t> wide(name.getConvertToUTF16Size());
  if (name.convertToUTF16(wide.data(), wide.size()).IsFailure()) return false;
  // Both guards must stay named locals: they then live until the save below has returned, whereas
  // unnamed temporaries would end at once.
  const Ps_SelfIntersectionCheckGuard selfIntersection(false);
  const Ps_ContinuityCheckGuard continuity(false);
  ZILKMILFileSaveOpt options;  // the session's own version, text form, attributes kept
  return PS_KERNEL_CALL(ZILKMILSave, 1, &body, wide.data(), &options) == zilkmil::kResultOk;
}

ZILPResult Ps_BodyTag::AssignFaceIds(int* counter) {
  if (counter == nullptr) return ZILPResult(zilk_result::kNullArgument);
  const Ps_AttFaceID& ids = Ps_AttFaceID::Instance();
  // Every face takes the counter's value, in kernel order, even after a face refused its id, so
  // that the numbers keep standing for the faces' places; the refusal is reported at the end.
  bool allSet = true;
  // The counter is both input and output, so numbering can run on over several bodies: starting at
  // 10, three faces get 10, 11 and 12, and 13 is left for the next body.
  for (int face : Ps_BodyFaces(GetTag())) {
    if (!ids.Set(face, *counter)) allSet = false;
    ++*counter;
  }
  return allSet ? ZILPResult() : ZILPResult(zilk_result::kFailure);
}

ZILPResult Ps_BodyTag::RemoveEntityAttribs() {
  for (int face : Ps_BodyFaces(GetTag())) Ps_TagPointer<Ps_FaceTag>(face)->RemoveEntityAttribs();
  return ZILPResult();
}

ZILPResult Ps_BodyTag::TransferAttributes(const ZILKDynamicArray<Ps_BodyTag*>& bodies) {
  // Every body is tried; one that cannot take the attributes (no body, a dead tag) makes the
  // whole a failure.
  const int body = GetTag();
  ZILPResult result;
  for (Ps_BodyTag* target : bodies) {
    if (!Ps_AttribTransfer::CopyAttributes(body, Ps_TagValue(target))) {
      result &= ZILPResult(zilk_result::kFailure);
    }
  }
  return result;
}

void Ps_BodyTag::ResetEdgeTolerances() {
  for (int edge : Edges(GetTag(), false)) {
    int curve = 0;
    ZILKMILLogical sense = 1;
    // Only edges without a curve of their own go on; an edge that has one, or whose curve cannot
    // be read, is left alone.
    if (ZILKMILEdgeGetOrientedCurve(edge, &curve, &sense) != zilkmil::kResultOk || curve != 0) {
      continue;
    }
    int vertices[2] = {0, 0};
    PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetVertices, edge, vertices);
    // An edge that lacks either vertex, such as a ring, is skipped too.
    if (vertices[0] == 0 || vertices[1] == 0) continue;
    // Each edge gets a bracket of its own, which keeps a failure on one edge apart from the work
    // on the others.
    Ps_RollbackBracket bracket;
    bracket.Run([&] {
      int status = 0;
      if (PS_KERNEL_CALL(ZILKMILEdgeResetTolerance, edge, &status) != zilkmil::kResultOk) {
        // The failure is noted in the shared rollback status, which has to happen before the
        // bracket is closed.
        Ps_Rollback::GetErrorStatus() = true;
      }
    });
    bracket.Close();
  }
}

double Ps_BodyTag::GetTolerance() const {
  // Starts at the upper limit, so only chords shorter than 1.0e-5 can lower it, and a body without
  // usable edges keeps the limit.
  double smallest = 1.0e-5;
  for (int edge : Edges(GetTag(), false)) {
    const Ps_EdgeTag* edgeTag = Ps_TagPointer<Ps_EdgeTag>(edge);
    const Ps_VertexTag* start = edgeTag->GetStartVertex();
    const Ps_VertexTag* end = edgeTag->GetEndVertex();
    if (start == nullptr || end == nullptr) continue;  // a ring edge has no chord
    const ZILKPoint3D a = start->GetPoint();
    const ZILKPoint3D b = end->GetPoint();
    // The straight distance between the end points is measured, not the length along the curve.
    const double dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    smallest = std::fmin(smallest, std::sqrt(dx * dx + dy * dy + dz * dz));
  }
  // Only two answers are possible. A shortest chord of 4.0e-6 gives 1.0e-6, the limit times 0.1; a
  // shortest chord of 0.2 gives 1.0e-5. The chord length itself is never returned.
  return smallest < 1.0e-5 ? 1.0e-5 * 0.1 : 1.0e-5;
}

ZILKDynamicArray<Ps_BodyTag*> Ps_BodyTag::ExplodeFacesToSheets() const {
  ZILKDynamicArray<Ps_BodyTag*> sheets;
  for (int face : Ps_BodyFaces(GetTag())) {
    int sheet = 0;
    // A face that cannot be made into a sheet still adds an entry, for tag 0, so that entry i
    // belongs to face i. Callers have to check each entry before using it.
    if (ZILKMILFaceMakeSheetBody(1, &face, &sheet) != zilkmil::kResultOk) sheet = 0;
    sheets.Add(Ps_TagPointer<Ps_BodyTag>(sheet));
  }
  return sheets;
}
