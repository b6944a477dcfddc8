// The topology description of one lump or one shell: entities written depth first at first sight,
// relations when a child's subtree is complete, and the cap faces that close open boundaries so
// that the kernel can make a sheet.
#include "dravo/zilk_brep_exporter.h"
#include "dravo/zilk_brep_importer.h"
#include "representation/creators/zilkgenericbrepcreator2.h"
#include "representation/entities/ps_exportercount.h"
#include "zilkmil/zilkmil_codes.h"

namespace {

// The exporter's identifier, empty when it does not answer.
template <class Ask>
ZILKIdentifier WriterEntity(Ask ask) {
  ZILKIdentifier id;
  if (ask(id).IsFailure()) return ZILKIdentifier();
  return id;
}

// A pole: an edge of no length that the source gives no curve, closed on its one vertex. Its one
// use bounds nothing open (the surface closes there), so it asks for no cap.
bool IsPole(ZILKBRepExporter* exporter, const ZILKIdentifier& edge) {
  const ZILKIdentifier start =
      WriterEntity([&](ZILKIdentifier& id) { return exporter->GetEdgeStartVertex(edge, id); });
  const ZILKIdentifier end =
      WriterEntity([&](ZILKIdentifier& id) { return exporter->GetEdgeEndVertex(edge, id); });
  if (!start.IsValid() || start != end) return false;
  const ZILKIdentifier curve =
      WriterEntity([&](ZILKIdentifier& id) { return exporter->GetEdgeCurve(edge, id); });
  return !curve.IsValid();
}

}  // namespace

int ZILKGenericBRepCreator2::IndexOf(const EntityMap& map, const ZILKIdentifier& entity) {
  int index = -1;
  return map.Get(entity, index) ? index : -1;
}

int ZILKGenericBRepCreator2::AddEntry(int classCode) {
  classes_.Add(classCode);
  return next_++;
}

void ZILKGenericBRepCreator2::AddRelation(int parent, int child) {
  Ps_CreateBody::AddRelation(parent, child, zilkmil::kSenseNone);
}

bool ZILKGenericBRepCreator2::AddShell(const ZILKIdentifier& shell) {
  if (exporter_ == nullptr || !shellMap_.Insert(shell, next_)) return false;
  const int index = AddEntry(zilkmil::kClassShell);
  const int faces =
      Ps_ExporterCount([&](int& n) { return exporter_->GetNumberOfFacesFromShell(shell, n); });
  for (int i = 0; i < faces; ++i) {
    const ZILKIdentifier face = WriterEntity(
        [&](ZILKIdentifier& id) { return exporter_->GetFaceFromShellAt(shell, i, id); });
    // A face written under an earlier shell keeps that shell alone.
    if (AddFace(face)) AddRelation(index, IndexOf(faceMap_, face));
  }
  return true;
}

bool ZILKGenericBRepCreator2::AddFace(const ZILKIdentifier& face) {
  if (exporter_ == nullptr || !faceMap_.Insert(face, next_)) return false;
  const int index = AddEntry(zilkmil::kClassFace);
  const int loops =
      Ps_ExporterCount([&](int& n) { return exporter_->GetNumberOfLoopsFromFace(face, n); });
  for (int i = 0; i < loops; ++i) {
    int at = i;
    const ZILKIdentifier loop = WriterEntity(
        [&](ZILKIdentifier& id) { return exporter_->GetLoopFromFaceAt(face, at, id); });
    if (AddLoop(loop)) AddRelation(index, IndexOf(loopMap_, loop));
  }
  return true;
}

bool ZILKGenericBRepCreator2::AddLoop(const ZILKIdentifier& loop) {
  if (exporter_ == nullptr || !loopMap_.Insert(loop, next_)) return false;
  const int index = AddEntry(zilkmil::kClassLoop);
  bool degenerate = false;
  if (exporter_->IsLoopDegenerate(loop, degenerate).IsSuccess() && degenerate) {
    const ZILKIdentifier vertex = WriterEntity(
        [&](ZILKIdentifier& id) { return exporter_->GetVertexFromDegenerateLoop(loop, id); });
    if (AddVertex(vertex)) AddRelation(index, IndexOf(vertexMap_, vertex));
    return true;
  }
  const int coedges =
      Ps_ExporterCount([&](int& n) { return exporter_->GetNumberOfCoedgesFromLoop(loop, n); });
  for (int i = 0; i < coedges; ++i) {
    int at = i;
    const ZILKIdentifier coedge = WriterEntity(
        [&](ZILKIdentifier& id) { return exporter_->GetCoedgeFromLoopAt(loop, at, id); });
    const ZILKIdentifier edge =
        WriterEntity([&](ZILKIdentifier& id) { return exporter_->GetEdgeFromCoedge(coedge, id); });
    const ZILKIdentifier partner =
        WriterEntity([&](ZILKIdentifier& id) { return exporter_->GetCoedgePartner(coedge, id); });
    if ((!partner.IsValid() || partner == coedge) && !IsPole(exporter_, edge)) pending_.Add(coedge);
    // An edge written before (the other use of a shared or seam edge) is related again.
    (void)AddEdge(edge);
    bool forward = true;
    if (exporter_->GetCoedgeEdgeOrientation(coedge, forward).IsFailure()) forward = true;
    Ps_CreateBody::AddRelation(index, IndexOf(edgeMap_, edge),
                               forward ? zilkmil::kSenseForward : zilkmil::kSenseReversed);
  }
  return true;
}

bool ZILKGenericBRepCreator2::AddEdge(const ZILKIdentifier& edge) {
  if (exporter_ == nullptr || !edgeMap_.Insert(edge, next_)) return false;
  const int index = AddEntry(zilkmil::kClassEdge);
  const ZILKIdentifier start =
      WriterEntity([&](ZILKIdentifier& id) { return exporter_->GetEdgeStartVertex(edge, id); });
  if (AddVertex(start)) AddRelation(index, IndexOf(vertexMap_, start));
  const ZILKIdentifier end =
      WriterEntity([&](ZILKIdentifier& id) { return exporter_->GetEdgeEndVertex(edge, id); });
  // A closed edge has its one vertex once.
  if (end.IsValid() && end != start && AddVertex(end)) AddRelation(index, IndexOf(vertexMap_, end));
  return true;
}

bool ZILKGenericBRepCreator2::AddVertex(const ZILKIdentifier& vertex) {
  if (!vertex.IsValid()) return false;
  if (vertexMap_.Insert(vertex, next_)) AddEntry(zilkmil::kClassVertex);
  return true;
}

ZILKDynamicArray<int> ZILKGenericBRepCreator2::BuildLoopTopology() {
  ZILKDynamicArray<int> caps;
  while (!pending_.IsEmpty()) {
    ZILKIdentifier current = pending_[0];
    const ZILKIdentifier startEdge =
        WriterEntity([&](ZILKIdentifier& id) { return exporter_->GetEdgeFromCoedge(current, id); });
    std::vector<ZILKIdentifier> walked;
    std::vector<bool> forwards;
    for (;;) {
      walked.push_back(WriterEntity(
          [&](ZILKIdentifier& id) { return exporter_->GetEdgeFromCoedge(current, id); }));
      bool forward = false;
      if (exporter_->GetCoedgeEdgeOrientation(current, forward).IsFailure()) forward = false;
      forwards.push_back(forward);
      int at = -1;
      for (int i = 0; i < pending_.Count() && at < 0; ++i) {
        if (pending_[i] == current) at = i;
      }
      if (at < 0) break;
      pending_.RemoveAt(at);
      if (pending_.IsEmpty()) break;
      const ZILKIdentifier previous = FindPreviousOpenCoedge(current);
      if (!previous.IsValid()) break;
      current = previous;
      const ZILKIdentifier edge = WriterEntity(
          [&](ZILKIdentifier& id) { return exporter_->GetEdgeFromCoedge(current, id); });
      if (!edge.IsValid() || edge == startEdge) break;
    }

    const int cap = AddEntry(zilkmil::kClassFace);
    caps.Add(cap);
    // The cap goes under the shell of the face that the boundary's last coedge bounds.
    const ZILKIdentifier loop =
        WriterEntity([&](ZILKIdentifier& id) { return exporter_->GetLoopFromCoedge(current, id); });
    const ZILKIdentifier face =
        WriterEntity([&](ZILKIdentifier& id) { return exporter_->GetFaceFromLoop(loop, id); });
    const int faceIndex = IndexOf(faceMap_, face);
    int shell = -1;
    for (int i = 0; i < children_.Count() && shell < 0 && faceIndex >= 0; ++i) {
      if (children_[i] == faceIndex) shell = parents_[i];
    }
    if (shell < 0) continue;
    AddRelation(shell, cap);
    const int capLoop = AddEntry(zilkmil::kClassLoop);
    AddRelation(cap, capLoop);
    // The cap runs the boundary the other way: the walk goes from each open coedge to the one
    // before it, and every use is reversed against the source coedge.
    for (size_t i = 0; i < walked.size(); ++i) {
      Ps_CreateBody::AddRelation(capLoop, IndexOf(edgeMap_, walked[i]),
                                 forwards[i] ? zilkmil::kSenseReversed : zilkmil::kSenseForward);
    }
  }
  return caps;
}

ZILKIdentifier ZILKGenericBRepCreator2::FindPreviousOpenCoedge(const ZILKIdentifier& coedge) {
  if (exporter_ == nullptr || importer_ == nullptr) return ZILKIdentifier();
  ZILKIdentifier vertex;
  if (ZILKDefaultBRepImporter::GetCoedgeStartVertex(exporter_, coedge, vertex).IsFailure())
    return ZILKIdentifier();
  const int edges =
      Ps_ExporterCount([&](int& n) { return exporter_->GetNumberOfEdgesFromVertex(vertex, n); });
  if (edges == 0) {
    // A source that does not list the edges at a vertex: the open coedges still waiting are the
    // candidates (the one sought, if it is still open, is among them).
    for (const ZILKIdentifier& open : pending_) {
      ZILKIdentifier end;
      if (open != coedge &&
          ZILKDefaultBRepImporter::GetCoedgeEndVertex(exporter_, open, end).IsSuccess() &&
          end == vertex)
        return open;
    }
    return ZILKIdentifier();
  }
  for (int e = 0; e < edges; ++e) {
    int at = e;
    const ZILKIdentifier edge = WriterEntity(
        [&](ZILKIdentifier& id) { return exporter_->GetEdgeFromVertexAt(vertex, at, id); });
    const int uses =
        Ps_ExporterCount([&](int& n) { return exporter_->GetNumberOfCoedgesFromEdge(edge, n); });
    for (int u = 0; u < uses; ++u) {
      int useAt = u;
      const ZILKIdentifier use = WriterEntity(
          [&](ZILKIdentifier& id) { return exporter_->GetCoedgeFromEdgeAt(edge, useAt, id); });
      if (!use.IsValid() || use == coedge) continue;
      const ZILKIdentifier partner =
          WriterEntity([&](ZILKIdentifier& id) { return exporter_->GetCoedgePartner(use, id); });
      if (partner.IsValid() && partner != use) continue;
      ZILKIdentifier end;
      if (ZILKDefaultBRepImporter::GetCoedgeEndVertex(exporter_, use, end).IsSuccess() &&
          end == vertex)
        return use;
    }
  }
  return ZILKIdentifier();
}
