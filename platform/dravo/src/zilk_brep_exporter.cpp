// ZILKBRepExporter: type-name constants and the base answers.
#include "dravo/zilk_brep_exporter.h"

// Supplies the type-name constants that tag B-rep identifiers, and the answers an exporter gives
// where a derived class has nothing better. Simple defaults report zero items, success without
// work, or kNotImplemented. Others are computed from the exporter's own traversal calls:
// IsShellOpen walks face, loop and coedge and asks GetCoedgePartner, which goes through the edge.
// Better answers to the basic calls therefore carry through to the derived ones. Results come back
// through reference parameters, which are to be read only after the returned ZILPResult has been
// checked.
const char* const ZILKBRepExporter::ZILKBRepTypeBody = "ZILKBRepTypeBody";
const char* const ZILKBRepExporter::ZILKBRepTypeLump = "ZILKBRepTypeLump";
const char* const ZILKBRepExporter::ZILKBRepTypeVolume = "ZILKBRepTypeVolume";
const char* const ZILKBRepExporter::ZILKBRepTypeShell = "ZILKBRepTypeShell";
const char* const ZILKBRepExporter::ZILKBRepTypeFace = "ZILKBRepTypeFace";
const char* const ZILKBRepExporter::ZILKBRepTypeLoop = "ZILKBRepTypeLoop";
const char* const ZILKBRepExporter::ZILKBRepTypeCoedge = "ZILKBRepTypeCoedge";
const char* const ZILKBRepExporter::ZILKBRepTypeEdge = "ZILKBRepTypeEdge";
const char* const ZILKBRepExporter::ZILKBRepTypeVertex = "ZILKBRepTypeVertex";

namespace {
// The answer of a count for a kind of entity that the exporter does not offer.
ZILPResult NoneOffered(const ZILKIdentifier& owner, int& count) {
  // The owner is tested before count is written, so an invalid identifier gives a failure and
  // leaves the caller's count as it was, while a valid owner gets zero with success.
  if (!owner.IsValid()) return zilk_result::kFailure;
  count = 0;
  return zilk_result::kSuccess;
}
}  // namespace

ZILPResult ZILKBRepExporter::GetGeometryExporter(ZILKGeometryExporter*& exporter) {
  // Cleared first so that the caller is not left with an old pointer beside the kNotFound result.
  exporter = nullptr;
  return zilk_result::kNotFound;
}

// The free surface, curve and point counts are zero, so a loop from 0 to count never reaches the
// matching At method, which fails for any index. A derived exporter that raises a count has to
// replace its At method too.
ZILPResult ZILKBRepExporter::GetNumberOfFreeSurfaces(int& count) {
  count = 0;
  return zilk_result::kSuccess;
}
ZILPResult ZILKBRepExporter::GetFreeSurfaceAt(int, ZILKIdentifier&) {
  return zilk_result::kFailure;
}
ZILPResult ZILKBRepExporter::GetNumberOfFreeCurves(int& count) {
  count = 0;
  return zilk_result::kSuccess;
}
ZILPResult ZILKBRepExporter::GetFreeCurveAt(int, ZILKIdentifier&) {
  return zilk_result::kFailure;
}
ZILPResult ZILKBRepExporter::GetNumberOfFreePoints(int& count) {
  count = 0;
  return zilk_result::kSuccess;
}
ZILPResult ZILKBRepExporter::GetFreePointAt(int, ZILKIdentifier&) {
  return zilk_result::kFailure;
}

// Both body hooks succeed without doing anything, so an exporter that needs no preparation or
// clean-up can leave them alone.
ZILPResult ZILKBRepExporter::PreProcessBody(const ZILKIdentifier&) {
  return zilk_result::kSuccess;
}
ZILPResult ZILKBRepExporter::PostProcessBody(const ZILKIdentifier&) {
  return zilk_result::kSuccess;
}

ZILPResult ZILKBRepExporter::GetNumberOfWiresFromBody(const ZILKIdentifier& body, int& count) {
  return NoneOffered(body, count);
}
ZILPResult ZILKBRepExporter::GetWireFromBodyAt(const ZILKIdentifier&, int, ZILKIdentifier&) {
  return zilk_result::kFailure;
}
ZILPResult ZILKBRepExporter::GetNumberOfAcornsFromBody(const ZILKIdentifier& body, int& count) {
  return NoneOffered(body, count);
}
ZILPResult ZILKBRepExporter::GetAcornFromBodyAt(const ZILKIdentifier&, int, ZILKIdentifier&) {
  return zilk_result::kFailure;
}
// Zero here concerns faces asked for directly from the body. IsShellOpen does not use this count;
// it takes its faces from the shell.
ZILPResult ZILKBRepExporter::GetNumberOfFacesFromBody(const ZILKIdentifier& body, int& count) {
  return NoneOffered(body, count);
}
ZILPResult ZILKBRepExporter::GetFaceFromBodyAt(const ZILKIdentifier&, int, ZILKIdentifier&) {
  return zilk_result::kFailure;
}

// A lump is treated as having exactly one volume, which GetVolumeFromLumpAt builds from the lump
// itself. The two methods must agree: with a count of 1, index 0 is accepted and index 1 fails.
ZILPResult ZILKBRepExporter::GetNumberOfVolumesFromLump(const ZILKIdentifier& lump, int& count) {
  if (!lump.IsValid()) return zilk_result::kFailure;
  count = 1;
  return zilk_result::kSuccess;
}

ZILPResult ZILKBRepExporter::GetVolumeFromLumpAt(const ZILKIdentifier& lump, int index,
                                                 ZILKIdentifier& volume) {
  if (!lump.IsValid() || index != 0) return zilk_result::kFailure;
  // The volume shares the lump's entity, class name and cast handle; just the type tag differs.
  // Code that compares or stores entities alone will therefore see the lump and its volume as the
  // same thing.
  volume = ZILKIdentifier(lump.GetEntity(), ZILKBRepTypeVolume, this, lump.GetClassName(),
                          lump.GetCastHandle());
  return zilk_result::kSuccess;
}

// A shell is open as soon as one coedge has no partner. A lone square face with four unshared
// edges is open at its first coedge; a cube needs all 6 x 4 = 24 coedges to be checked before it
// counts as closed. When a query fails, its result is returned and open is not written.
ZILPResult ZILKBRepExporter::IsShellOpen(const ZILKIdentifier& shell, bool& open) {
  if (!shell.IsValid()) return zilk_result::kFailure;
  int faces = 0;
  ZILPResult result = GetNumberOfFacesFromShell(shell, faces);
  if (result.IsFailure()) return result;
  for (int f = 0; f < faces; ++f) {
    ZILKIdentifier face;
    int loops = 0;
    if ((result = GetFaceFromShellAt(shell, f, face)).IsFailure()) return result;
    if ((result = GetNumberOfLoopsFromFace(face, loops)).IsFailure()) return result;
    for (int l = 0; l < loops; ++l) {
      ZILKIdentifier loop;
      int coedges = 0;
      if ((result = GetLoopFromFaceAt(face, l, loop)).IsFailure()) return result;
      if ((result = GetNumberOfCoedgesFromLoop(loop, coedges)).IsFailure()) return result;
      for (int c = 0; c < coedges; ++c) {
        ZILKIdentifier coedge;
        ZILKIdentifier partner;
        if ((result = GetCoedgeFromLoopAt(loop, c, coedge)).IsFailure()) return result;
        if ((result = GetCoedgePartner(coedge, partner)).IsFailure()) return result;
        // GetCoedgePartner reports a missing partner as success with an invalid identifier, so
        // this test, and not the result code, finds the boundary.
        if (!partner.IsValid()) {
          open = true;
          return zilk_result::kSuccess;
        }
      }
    }
  }
  // Also reached when the shell has no faces or its loops have no coedges, so an empty shell is
  // reported as closed.
  open = false;
  return zilk_result::kSuccess;
}

ZILPResult ZILKBRepExporter::GetNumberOfEdgesFromWire(const ZILKIdentifier& wire, int& count) {
  return NoneOffered(wire, count);
}
ZILPResult ZILKBRepExporter::GetEdgeFromWireAt(const ZILKIdentifier&, int&, ZILKIdentifier&) {
  return zilk_result::kFailure;
}
ZILPResult ZILKBRepExporter::GetNumberOfVerticesFromAcorn(const ZILKIdentifier& acorn, int& count) {
  return NoneOffered(acorn, count);
}
ZILPResult ZILKBRepExporter::GetVertexFromAcornAt(const ZILKIdentifier&, int&, ZILKIdentifier&) {
  return zilk_result::kFailure;
}

// Any valid face is reported as forward without being examined. An exporter whose faces can lie
// against their shell has to override this.
ZILPResult ZILKBRepExporter::GetFaceShellOrientation(const ZILKIdentifier& face, bool& forward) {
  if (!face.IsValid()) return zilk_result::kFailure;
  forward = true;
  return zilk_result::kSuccess;
}

// kNotImplemented tells the caller that the question has no answer here, as distinct from kFailure
// for a bad identifier. The output arrays are not touched.
ZILPResult ZILKBRepExporter::GetFaceSpan(const ZILKIdentifier&, double*, double*) {
  return zilk_result::kNotImplemented;
}

ZILPResult ZILKBRepExporter::GetEdgeGeometryPreferenceFromFace(
    const ZILKIdentifier& face, ZILKEdgeGeometryPreference& preference) {
  // Written before the face is checked, so the caller gets a defined value even when the result is
  // a failure.
  preference = ZILKEdgeGeometryNoPreference;
  return face.IsValid() ? zilk_result::kSuccess : zilk_result::kFailure;
}

ZILPResult ZILKBRepExporter::IsLoopDegenerate(const ZILKIdentifier& loop, bool& degenerate) {
  if (!loop.IsValid()) return zilk_result::kFailure;
  int coedges = 0;
  const ZILPResult result = GetNumberOfCoedgesFromLoop(loop, coedges);
  if (result.IsFailure()) return result;
  // A loop without coedges is the degenerate case: 0 coedges gives true, 1 or more gives false.
  degenerate = coedges == 0;
  return zilk_result::kSuccess;
}

ZILPResult ZILKBRepExporter::IsLoopOuter(const ZILKIdentifier&, bool&) {
  return zilk_result::kNotImplemented;
}
ZILPResult ZILKBRepExporter::GetFaceFromLoop(const ZILKIdentifier&, ZILKIdentifier&) {
  return zilk_result::kNotImplemented;
}
ZILPResult ZILKBRepExporter::GetVertexFromDegenerateLoop(const ZILKIdentifier&, ZILKIdentifier&) {
  return zilk_result::kNotImplemented;
}
ZILPResult ZILKBRepExporter::GetLoopFromCoedge(const ZILKIdentifier&, ZILKIdentifier&) {
  return zilk_result::kNotImplemented;
}
ZILPResult ZILKBRepExporter::GetCoedgePCurve(const ZILKIdentifier&, ZILKIdentifier&) {
  return zilk_result::kNotImplemented;
}

ZILPResult ZILKBRepExporter::GetCoedgePCurveOrientation(const ZILKIdentifier& coedge,
                                                        bool& forward) {
  if (!coedge.IsValid()) return zilk_result::kFailure;
  forward = true;
  return zilk_result::kSuccess;
}

ZILPResult ZILKBRepExporter::GetCoedgeDomain(const ZILKIdentifier&, double*) {
  return zilk_result::kNotImplemented;
}

// Finds the partner by going to the coedge's edge and taking the first valid coedge there that
// differs from the one given. With coedges a, b, c on one edge, in that order, a gets b, while b
// and c both get a, so the relation need not be mutual when more than two meet.
ZILPResult ZILKBRepExporter::GetCoedgePartner(const ZILKIdentifier& coedge,
                                              ZILKIdentifier& partner) {
  if (!coedge.IsValid()) return zilk_result::kFailure;
  ZILKIdentifier edge;
  ZILPResult result = GetEdgeFromCoedge(coedge, edge);
  if (result.IsFailure()) return result;
  int count = 0;
  if ((result = GetNumberOfCoedgesFromEdge(edge, count)).IsFailure()) return result;
  for (int i = 0; i < count; ++i) {
    ZILKIdentifier other;
    if ((result = GetCoedgeFromEdgeAt(edge, i, other)).IsFailure()) return result;
    // The edge's list also holds the coedge that was asked about; without the inequality test a
    // boundary coedge could become its own partner and the shell would look closed.
    if (other.IsValid() && other != coedge) {
      partner = other;
      return zilk_result::kSuccess;
    }
  }
  // No partner is a normal answer, so it is success with an identifier that has a null entity.
  // IsShellOpen relies on IsValid being false for it.
  partner = ZILKIdentifier(nullptr, ZILKBRepTypeCoedge, this, coedge.GetClassName());
  return zilk_result::kSuccess;
}

ZILPResult ZILKBRepExporter::GetEdgeDomain(const ZILKIdentifier&, double*) {
  return zilk_result::kNotImplemented;
}
ZILPResult ZILKBRepExporter::IsVertexExact(const ZILKIdentifier&, bool&, double&) {
  return zilk_result::kNotImplemented;
}
ZILPResult ZILKBRepExporter::IsEdgeExact(const ZILKIdentifier&, bool&, double&) {
  return zilk_result::kNotImplemented;
}
ZILPResult ZILKBRepExporter::GetNumberOfEdgesFromVertex(const ZILKIdentifier&, int&) {
  return zilk_result::kNotImplemented;
}
ZILPResult ZILKBRepExporter::GetEdgeFromVertexAt(const ZILKIdentifier&, int&, ZILKIdentifier&) {
  return zilk_result::kNotImplemented;
}

// The base holds no geometry, so there is nothing to free and callers may release unconditionally.
ZILPResult ZILKBRepExporter::ReleaseGeometry(const ZILKIdentifier&, int) {
  return zilk_result::kSuccess;
}

ZILPResult ZILKBRepExporter::GetBoundingBox(const ZILKIdentifier&, double*, double*) {
  return zilk_result::kNotImplemented;
}
// The body and shell variants pass straight to GetBoundingBox, so overriding that one method
// serves all three.
ZILPResult ZILKBRepExporter::GetBoundingBoxFromBody(const ZILKIdentifier& body, double* low,
                                                    double* high) {
  return GetBoundingBox(body, low, high);
}
ZILPResult ZILKBRepExporter::GetBoundingBoxFromShell(const ZILKIdentifier& shell, double* low,
                                                     double* high) {
  return GetBoundingBox(shell, low, high);
}

ZILPResult ZILKBRepExporter::GetIsoParameterLinesFromFace(const ZILKIdentifier&, int, int,
                                                          ZILKIdentifiers&) {
  return zilk_result::kNotImplemented;
}
ZILPResult ZILKBRepExporter::ReleaseIsoParameterLinesFromFace(const ZILKIdentifier&,
                                                              ZILKIdentifiers&) {
  return zilk_result::kSuccess;
}

ZILPResult ZILKBRepExporter::GetFaceSurfaceAnalytic(const ZILKIdentifier&, ZILKIdentifier&) {
  return zilk_result::kNotImplemented;
}
ZILPResult ZILKBRepExporter::GetFaceArea(const ZILKIdentifier&, double&) {
  return zilk_result::kNotImplemented;
}
ZILPResult ZILKBRepExporter::Copy(const ZILKIdentifier&, ZILKIdentifier&) {
  return zilk_result::kNotImplemented;
}

// A failed count gives false, just like a count of zero, so false does not prove that the wires
// could be read. With the base count the answer is false for any body.
bool ZILKBRepExporter::IsWireBody(const ZILKIdentifier& body) {
  if (!body.IsValid()) return false;
  int wires = 0;
  return GetNumberOfWiresFromBody(body, wires).IsSuccess() && wires > 0;
}

// Works like IsWireBody, with acorns: only a successful count above zero gives true.
bool ZILKBRepExporter::IsAcornBody(const ZILKIdentifier& body) {
  if (!body.IsValid()) return false;
  int acorns = 0;
  return GetNumberOfAcornsFromBody(body, acorns).IsSuccess() && acorns > 0;
}
