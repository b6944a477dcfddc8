// ZILKBRepExporterUtils: releasing the geometry that an exporter holds for one face.
#include "dravo/zilk_brep_exporter.h"

namespace {

// Runs `visit` on every coedge of every loop of the face; the first failure is kept.
template <class Visit>
ZILPResult ForEachCoedge(ZILKBRepExporter* exporter, const ZILKIdentifier& face, Visit visit) {
  // Starts without a failure and gathers results as the walk goes on, so one bad loop or coedge
  // does not keep the geometry of the others from being released.
  ZILPResult result;
  int loops = 0;
  result &= exporter->GetNumberOfLoopsFromFace(face, loops);
  for (int l = 0; l < loops; ++l) {
    ZILKIdentifier loop;
    int coedges = 0;
    // A loop that cannot be fetched is recorded and skipped, because its coedges cannot be asked
    // for without it.
    if (ZILPResult r = exporter->GetLoopFromFaceAt(face, l, loop); r.IsFailure()) {
      result &= r;
      continue;
    }
    result &= exporter->GetNumberOfCoedgesFromLoop(loop, coedges);
    for (int c = 0; c < coedges; ++c) {
      ZILKIdentifier coedge;
      if (ZILPResult r = exporter->GetCoedgeFromLoopAt(loop, c, coedge); r.IsFailure()) {
        result &= r;
        continue;
      }
      result &= visit(coedge);
    }
  }
  return result;
}

}  // namespace

// Chooses the entities that carry the given kind of geometry: the face for a surface, its coedges
// for pcurves, their edges for curves and the edges' end vertices for points. The exporter's own
// ReleaseGeometry then does the releasing, one entity at a time.
ZILPResult ZILKBRepExporterUtils::ReleaseGeometryOfFace(ZILKBRepExporter* exporter,
                                                        const ZILKIdentifier& face, int kind) {
  if (exporter == nullptr) return zilk_result::kNullArgument;
  if (!face.IsValid()) return zilk_result::kFailure;
  switch (kind) {
    case ZILKBRepExporter::ZILKGeometryKindSurface:
      return exporter->ReleaseGeometry(face, kind);
    case ZILKBRepExporter::ZILKGeometryKindPCurve:
      return ForEachCoedge(exporter, face, [&](const ZILKIdentifier& coedge) {
        return exporter->ReleaseGeometry(coedge, kind);
      });
    case ZILKBRepExporter::ZILKGeometryKindCurve:
      // Release follows coedges, not distinct edges, so an edge used twice by the same face, such
      // as a seam, is released twice.
      return ForEachCoedge(exporter, face, [&](const ZILKIdentifier& coedge) {
        ZILKIdentifier edge;
        const ZILPResult r = exporter->GetEdgeFromCoedge(coedge, edge);
        return r.IsFailure() ? r : exporter->ReleaseGeometry(edge, kind);
      });
    case ZILKBRepExporter::ZILKGeometryKindPoint:
      // A vertex is met once per coedge that starts there; releasing twice is harmless.
      return ForEachCoedge(exporter, face, [&](const ZILKIdentifier& coedge) {
        // Both ends of the edge are visited. A single loop of 4 coedges around 4 vertices
        // therefore makes 8 release calls, two for each vertex.
        ZILKIdentifier edge;
        ZILKIdentifier vertex;
        ZILPResult r = exporter->GetEdgeFromCoedge(coedge, edge);
        if (r.IsFailure()) return r;
        if ((r = exporter->GetEdgeStartVertex(edge, vertex)).IsFailure()) return r;
        r &= exporter->ReleaseGeometry(vertex, kind);
        if ((r = exporter->GetEdgeEndVertex(edge, vertex)).IsFailure()) return r;
        return r &= exporter->ReleaseGeometry(vertex, kind);
      });
    default:
      return zilk_result::kInvalidValue;
  }
}
