// The wire creator: its entry point, the face-edge route's edge list, the acorn points, the
// finishing of the bodies made and the pieces its routes share (curves, points, closure).
#include "representation/creators/zilkgenericwirecreator.h"

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "dravo/gk_importmachine.h"
#include "dravo/zilk_brep_exporter.h"
#include "dravo/zilk_document_utils.h"
#include "dravo/zilk_geometry_exporter.h"
#include "gk/gk_def.h"
#include "gk/gk_importcontext.h"
#include "gk/zilkpoint3d.h"
#include "representation/creators/zilkgenericwirecreator_support.h"
#include "representation/entities/ps_exportercount.h"
#include "representation/entities/zilkgenericcurveimporter.h"
#include "representation/entities/zilkgenericlayerimporter.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_hashlist.h"
#include "zilkbase/zilk_translate_event.h"
#include "zilkmil/zilkmil.h"

namespace {

// Two ends of a wire closer than this meet.
constexpr double kWcClosedGap = 1e-10;

}  // namespace

// attributes_ starts null through its member initializer and is filled here when the exporter can
// supply it. A failed request sets it back to null, so a half-written pointer is never kept. The
// other methods pass attributes_ on as it is, null included.
ZILKGenericWireCreator::ZILKGenericWireCreator(Ps_CocoonTag* cocoon, ZILKBRepExporter* exporter,
                                               Gk_ImportContext* context,
                                               ZILKGenericLayerImporter* layers)
    : cocoon_(cocoon), context_(context), exporter_(exporter), layers_(layers) {
  if (exporter_ != nullptr && exporter_->GetAttributeExporter(attributes_).IsFailure())
    attributes_ = nullptr;
}

// The pointers are borrowed, so they are cleared and nothing is deleted through them. The cocoon
// handle is left to its own destructor.
ZILKGenericWireCreator::~ZILKGenericWireCreator() {
  context_ = nullptr;
  exporter_ = nullptr;
  attributes_ = nullptr;
  layers_ = nullptr;
}

void ZILKGenericWireCreator::CreateWires(const ZILKIdentifier& body, bool asWires) {
  if (asWires) {
    CreateFaceEdgeWires(body);
    return;
  }
  // This return comes before the stage event is fired, so a started stage is always followed by
  // its finish below.
  if (exporter_ == nullptr) return;
  const bool topology = Ps_OptionIsOn(Ps_OptionDoc::ImportWireUsingTopolRoute);
  // Acorn points go into the cocoon before any wire body does. That is why a non-empty cocoon does
  // not prove that a wire exists, and why GetLastWireBody asks for the type of each body.
  if (Ps_OptionIsOn(Ps_OptionDoc::ImportModePoint) &&
      Ps_ExporterCount([&](int& n) { return exporter_->GetNumberOfAcornsFromBody(body, n); }) > 0)
    CreateAcornPoints(body);

  const int wires =
      Ps_ExporterCount([&](int& n) { return exporter_->GetNumberOfWiresFromBody(body, n); });
  ZILKStartConversionStageEvent stage("WireEdge", wires, 1.0, true);
  stage.Fire();
  // The curve route is the default and the topology route's fallback; what it made is in the
  // cocoon, and what it could not make it has said.
  if (!topology || !CreateWireTopology(body)) (void)CreateWireBodyFromCurves(body);
  // The vertex points are released after the routes have run, because the curve route may still
  // follow a failed topology route and both work from the same edges. The walk does not depend on
  // whether a route succeeded.
  for (int w = 0; w < wires; ++w) {
    ZILKIdentifier wire;
    if (exporter_->GetWireFromBodyAt(body, w, wire).IsFailure()) continue;
    const int edges =
        Ps_ExporterCount([&](int& n) { return exporter_->GetNumberOfEdgesFromWire(wire, n); });
    for (int e = 0; e < edges; ++e) {
      ZILKIdentifier edge;
      // The getter receives a copy, so the loop counter stays intact whatever the call does with
      // its index argument.
      int index = e;
      if (exporter_->GetEdgeFromWireAt(wire, index, edge).IsSuccess()) ReleaseVertexPoints(edge);
    }
  }
  stage.SetFinished();
  stage.Fire();
  // This runs even when both routes made nothing, since the cocoon may still hold acorn point
  // bodies that have to be reported.
  FinishBodies(body);
}

void ZILKGenericWireCreator::CreateFaceEdgeWires(const ZILKIdentifier& body) {
  if (exporter_ == nullptr) return;
  const bool topology = Ps_OptionIsOn(Ps_OptionDoc::ImportWireUsingTopolRoute);
  // The edges are collected before the stage starts because their number is the size of the stage.
  // Both routes below take this same list.
  const std::vector<ZILKIdentifier> edges = CollectFaceEdges(body);
  ZILKStartConversionStageEvent stage("WireEdge", static_cast<int>(edges.size()), 1.0, true);
  stage.Fire();
  if (topology) {
    (void)CreateEdgeTopologyBodies(edges);  // always true: each edge reports its own failure
  } else {
    (void)CreateWireBodiesFromEdges(edges);  // false only without an exporter, checked above
  }
  stage.SetFinished();
  stage.Fire();
  FinishBodies(body);
}

std::vector<ZILKIdentifier> ZILKGenericWireCreator::CollectFaceEdges(const ZILKIdentifier& body) {
  // An edge shared by two faces is reached through a coedge of each, so a plain list would hold it
  // twice and yield two wires. With the set, two faces sharing one of four edges each give seven
  // entries, not eight.
  ZILKHashList<ZILKIdentifier> set;
  std::vector<ZILKIdentifier> list;
  auto walkFace = [&](const ZILKIdentifier& face) {
    const int loops =
        Ps_ExporterCount([&](int& n) { return exporter_->GetNumberOfLoopsFromFace(face, n); });
    for (int l = 0; l < loops; ++l) {
      ZILKIdentifier loop;
      int li = l;
      if (exporter_->GetLoopFromFaceAt(face, li, loop).IsFailure()) continue;
      const int coedges =
          Ps_ExporterCount([&](int& n) { return exporter_->GetNumberOfCoedgesFromLoop(loop, n); });
      for (int c = 0; c < coedges; ++c) {
        ZILKIdentifier coedge, edge;
        int ci = c;
        // The checks run in order: the edge is asked for only once the coedge is known, and a
        // coedge without a valid edge is passed over. The list returned therefore holds valid
        // edges only.
        if (exporter_->GetCoedgeFromLoopAt(loop, ci, coedge).IsFailure() ||
            exporter_->GetEdgeFromCoedge(coedge, edge).IsFailure() || !edge.IsValid())
          continue;
        set.Add(edge);
      }
    }
  };
  // The walk goes down from lump to volume to shell to face. An entity that cannot be fetched
  // costs its own branch and no more, and its siblings are still visited.
  const int lumps =
      Ps_ExporterCount([&](int& n) { return exporter_->GetNumberOfLumpsFromBody(body, n); });
  for (int l = 0; l < lumps; ++l) {
    ZILKIdentifier lump;
    if (exporter_->GetLumpFromBodyAt(body, l, lump).IsFailure()) continue;
    const int volumes =
        Ps_ExporterCount([&](int& n) { return exporter_->GetNumberOfVolumesFromLump(lump, n); });
    for (int v = 0; v < volumes; ++v) {
      ZILKIdentifier volume;
      if (exporter_->GetVolumeFromLumpAt(lump, v, volume).IsFailure()) continue;
      const int shells = Ps_ExporterCount(
          [&](int& n) { return exporter_->GetNumberOfShellsFromVolume(volume, n); });
      for (int s = 0; s < shells; ++s) {
        ZILKIdentifier shell;
        if (exporter_->GetShellFromVolumeAt(volume, s, shell).IsFailure()) continue;
        const int faces = Ps_ExporterCount(
            [&](int& n) { return exporter_->GetNumberOfFacesFromShell(shell, n); });
        for (int f = 0; f < faces; ++f) {
          ZILKIdentifier face;
          if (exporter_->GetFaceFromShellAt(shell, f, face).IsSuccess()) walkFace(face);
        }
      }
    }
  }
  // The set's entries in slot order.
  set.ResetCursor();
  // GetNext fills this one identifier again and again until it returns false, so each entry must
  // be copied into the list. The resulting order is that of the set, not that of the faces, and
  // callers cannot rely on neighbouring entries meeting.
  ZILKIdentifier edge;
  while (set.GetNext(edge)) list.push_back(edge);
  return list;
}

// Each vertex of each acorn becomes a point body of its own. A vertex that fails at some step is
// skipped and the loop goes on to the next one.
void ZILKGenericWireCreator::CreateAcornPoints(const ZILKIdentifier& body) {
  if (context_ == nullptr || exporter_ == nullptr) return;
  ZILKGeometryExporter* geometry = nullptr;
  if (exporter_->GetGeometryExporter(geometry).IsFailure() || geometry == nullptr) return;
  const Ps_WireTransferOptions transfer = Ps_WireTransferOptions::Read();
  const int acorns =
      Ps_ExporterCount([&](int& n) { return exporter_->GetNumberOfAcornsFromBody(body, n); });
  for (int a = 0; a < acorns; ++a) {
    ZILKIdentifier acorn;
    if (exporter_->GetAcornFromBodyAt(body, a, acorn).IsFailure()) continue;
    const int vertices =
        Ps_ExporterCount([&](int& n) { return exporter_->GetNumberOfVerticesFromAcorn(acorn, n); });
    for (int v = 0; v < vertices; ++v) {
      ZILKIdentifier vertex, point;
      int vi = v;
      double x = 0.0, y = 0.0, z = 0.0;
      if (exporter_->GetVertexFromAcornAt(acorn, vi, vertex).IsFailure() ||
          exporter_->GetVertexPoint(vertex, point).IsFailure() || !point.IsValid() ||
          geometry->GetCartesianPointData(point, x, y, z).IsFailure()) {
        Ps_WireNotMade("Acorn point not created: the source gives no point");
        continue;
      }
      // The whole transform of the context is applied here, whereas MakeVertexPoint applies the
      // unit scale alone. The two are not interchangeable.
      const ZILKPoint3D at = context_->getMorph().applyToPoint(ZILKPoint3D(x, y, z));
      ZILKMILPointDef def;
      def.position = {at[0], at[1], at[2]};
      int kernelPoint = 0, pointBody = 0;
      if (PS_KERNEL_CALL(ZILKMILCreatePoint, &def, &kernelPoint) != zilkmil::kResultOk) continue;
      if (PS_KERNEL_CALL(ZILKMILCreatePointMinimumBody, kernelPoint, &pointBody) !=
              zilkmil::kResultOk ||
          pointBody == 0) {
        // No body took the point, so it would stay behind as a loose kernel entity if it were not
        // deleted here.
        Ps_WireDeletePoint(kernelPoint);
        continue;
      }
      Ps_KernelArray<int> made;
      // The attributes, the layer and the report belong to the vertex, which the kernel made along
      // with the body, so it has to be asked for. If there is not exactly one vertex this step is
      // left out, but the body still goes into the cocoon.
      if (PS_KERNEL_CALL(ZILKMILBodyGetVertices, pointBody, made.count(), made.out()) ==
              zilkmil::kResultOk &&
          made.Count() == 1) {
        const int kernelVertex = made[0];
        Ps_WireTransferAttributes(vertex, kernelVertex, attributes_, transfer);
        PutOnLayer(vertex.GetEntity(), kernelVertex, attributes_);
        Ps_WireReportVertex(vertex, kernelVertex);
      }
      cocoon_->AddBody(Ps_TagPointer<Ps_BodyTag>(pointBody));
      (void)exporter_->ReleaseGeometry(vertex, ZILKBRepExporter::ZILKGeometryKindPoint);  // a hint
    }
  }
}

void ZILKGenericWireCreator::FinishBodies(const ZILKIdentifier& body) {
  // Without a context both types are null, and the callback is then looked up with null types.
  const char* target = context_ ? ZILKDocumentUtils::GetXType(context_->getTarget()) : nullptr;
  const char* source = context_ ? ZILKDocumentUtils::GetXType(context_->getSource()) : nullptr;
  const Gk_EntityCallback callback =
      Gk_ImportMachine::fetchCallbackForEntity("WireBody", target, source, false);
  const Ps_WireTransferOptions transfer = Ps_WireTransferOptions::Read();
  // The list is fetched after the routes are done, so it covers the point bodies as well as the
  // wires. All of them are reported against the one source body: three bodies in the cocoon give
  // three reports with the same source.
  const ZILKDynamicArray<Ps_BodyTag*> bodies = cocoon_->FetchBodies();
  for (int i = 0; i < bodies.Count(); ++i) {
    const int tag = Ps_TagValue(bodies[i]);
    if (tag == 0) continue;
    Ps_WireTransferAttributes(body, tag, attributes_, transfer);
    Ps_WireReportMade(body, tag, ZILKBRepExporter::ZILKBRepTypeBody, "Ps_BodyTag");
    callback.setEntityCallback(body.GetEntity(), tag);
    PutOnLayer(body.GetEntity(), tag, attributes_);
  }
}

void ZILKGenericWireCreator::ReleaseVertexPoints(const ZILKIdentifier& edge) {
  ZILKIdentifier start, end;
  if (exporter_->GetEdgeStartVertex(edge, start).IsSuccess()) {
    // A hint to the source that it may drop what it cached; nothing depends on it.
    (void)exporter_->ReleaseGeometry(start, ZILKBRepExporter::ZILKGeometryKindPoint);
  }
  if (exporter_->GetEdgeEndVertex(edge, end).IsSuccess()) {
    // As above.
    (void)exporter_->ReleaseGeometry(end, ZILKBRepExporter::ZILKGeometryKindPoint);
  }
}

// The domain goes in as the interval wanted and comes back as that of the curve made. On a return
// of 0 it is unchanged. Callers must use the returned values, as the curve routes do when they
// evaluate the curve's ends for the box test.
int ZILKGenericWireCreator::ImportEdgeCurve(const ZILKIdentifier& edge, Gk_Domain& domain) {
  if (exporter_ == nullptr || context_ == nullptr) return 0;
  ZILKIdentifier curve;
  if (exporter_->GetEdgeCurve(edge, curve).IsFailure() || !curve.IsValid()) return 0;
  ZILKGeometryExporter* geometry = nullptr;
  // A missing geometry exporter does not end the import here; null is passed on and the importer's
  // result decides.
  if (exporter_->GetGeometryExporter(geometry).IsFailure()) geometry = nullptr;
  bool sense = true;
  if (exporter_->GetEdgeCurveOrientation(edge, sense).IsFailure()) sense = true;
  ZILKGenericCurveImporter importer;
  importer.SetMorph(context_->getMorph());
  importer.SetDomain(domain);
  if (importer.ImportCurve(curve, geometry, sense).IsFailure()) {
    // A failed import can still have a tag, and since the caller gets only 0, this is the last
    // place where that curve can be deleted.
    Ps_WireDeleteFreeCurve(importer.GetTag());
    return 0;
  }
  domain = importer.GetDomain();
  return importer.GetTag();
}

bool ZILKGenericWireCreator::MakeVertexPoint(const ZILKIdentifier& edge, bool start, int& point,
                                             ZILKIdentifier& vertex) {
  // Cleared first, so that the early returns leave 0 and not a stale tag. The vertex may already
  // be filled in when the result is false.
  point = 0;
  if (exporter_ == nullptr) return false;
  ZILKGeometryExporter* geometry = nullptr;
  if (exporter_->GetGeometryExporter(geometry).IsFailure() || geometry == nullptr) return false;
  const ZILPResult found = start ? exporter_->GetEdgeStartVertex(edge, vertex)
                                 : exporter_->GetEdgeEndVertex(edge, vertex);
  ZILKIdentifier source;
  if (found.IsFailure() || exporter_->GetVertexPoint(vertex, source).IsFailure() ||
      !source.IsValid())
    return false;
  double x = 0.0, y = 0.0, z = 0.0;
  if (geometry->GetCartesianPointData(source, x, y, z).IsFailure()) return false;
  // Only the unit scale: the vertices land on the curves, which the same scale carries.
  const double scale = context_ != nullptr ? context_->getUnitScale() : 1.0;
  ZILKMILPointDef def;
  def.position = {x * scale, y * scale, z * scale};
  return PS_KERNEL_CALL(ZILKMILCreatePoint, &def, &point) == zilkmil::kResultOk && point != 0;
}

bool ZILKGenericWireCreator::MakeStartPoint(const ZILKIdentifier& edge, int& point,
                                            ZILKIdentifier& vertex) {
  return MakeVertexPoint(edge, true, point, vertex);
}

bool ZILKGenericWireCreator::MakeEndPoint(const ZILKIdentifier& edge, int& point,
                                          ZILKIdentifier& vertex) {
  return MakeVertexPoint(edge, false, point, vertex);
}

bool ZILKGenericWireCreator::MakeEdgePoints(const ZILKIdentifier& edge, int& start, int& end) {
  ZILKIdentifier startVertex, endVertex;
  if (!MakeStartPoint(edge, start, startVertex)) return false;
  if (MakeEndPoint(edge, end, endVertex)) return true;
  // The start point is already made when the end fails, so it is deleted and its tag cleared; the
  // caller must not delete it again. If the start itself fails, end is not touched and keeps the
  // value the caller gave it.
  Ps_WireDeletePoint(start);
  start = 0;
  return false;
}

// The tests go from cheap to dear: same vertex, same point, then coordinates. Only the first and
// last edges are looked at, so a gap between inner edges does not show in the result. Any failed
// query counts as not closed.
bool ZILKGenericWireCreator::IsWireClosed(const ZILKIdentifier& wire) {
  if (exporter_ == nullptr) return false;
  const int n =
      Ps_ExporterCount([&](int& c) { return exporter_->GetNumberOfEdgesFromWire(wire, c); });
  if (n == 0) return false;
  ZILKIdentifier first, last, start, end;
  int index = 0;
  if (exporter_->GetEdgeFromWireAt(wire, index, first).IsFailure()) return false;
  // A wire of one edge is tested against itself: it is closed when that edge ends where it starts.
  last = first;
  index = n - 1;
  if (n > 1 && exporter_->GetEdgeFromWireAt(wire, index, last).IsFailure()) return false;
  if (exporter_->GetEdgeStartVertex(first, start).IsFailure() ||
      exporter_->GetEdgeEndVertex(last, end).IsFailure())
    return false;
  // Validity is checked first because two unset identifiers could compare equal and make an open
  // wire look closed.
  if (start.IsValid() && start == end) return true;
  ZILKIdentifier startPoint, endPoint;
  if (exporter_->GetVertexPoint(start, startPoint).IsFailure() ||
      exporter_->GetVertexPoint(end, endPoint).IsFailure() || !startPoint.IsValid() ||
      !endPoint.IsValid())
    return false;
  if (startPoint == endPoint) return true;
  ZILKGeometryExporter* geometry = nullptr;
  if (exporter_->GetGeometryExporter(geometry).IsFailure() || geometry == nullptr) return false;
  double a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
  if (geometry->GetCartesianPointData(startPoint, a[0], a[1], a[2]).IsFailure() ||
      geometry->GetCartesianPointData(endPoint, b[0], b[1], b[2]).IsFailure())
    return false;
  // The coordinates are the source's own, without scale or transform, so the gap is measured in
  // source units. Ends at (0, 0, 0) and (0, 0, 5e-11) meet, while (0, 0, 2e-10) is too far away.
  return ZILKPoint3D(a[0], a[1], a[2])
      .IsWithinTolerance(ZILKPoint3D(b[0], b[1], b[2]), kWcClosedGap);
}

int ZILKGenericWireCreator::GetLastWireBody() const {
  const ZILKDynamicArray<Ps_BodyTag*> bodies = cocoon_->FetchBodies();
  // Searching from the back finds the newest wire first and steps over point bodies.
  // CreateWireBodiesFromEdges uses a result of 0 to recognise that its next curve starts the first
  // wire.
  for (int i = bodies.Count() - 1; i >= 0; --i) {
    const int body = Ps_TagValue(bodies[i]);
    int type = -1;
    if (body != 0 &&
        PS_KERNEL_CALL_EXPECTING(ZILKMILBodyGetType, body, &type) == zilkmil::kResultOk &&
        type == zilkmil::kBodyTypeWire)
      return body;
  }
  return 0;
}

void ZILKGenericWireCreator::PutOnLayer(void* source, int tag, ZILKAttributeExporter* attributes) {
  // Both a layer list and the option are needed; without either one the call does nothing, so
  // callers need not check first.
  if (layers_ == nullptr || !Ps_OptionIsOn(Ps_OptionDoc::TransferLayer)) return;
  // A source entity on no layer is the usual case: the list answers it, nothing to report.
  (void)layers_->AddEntityToLayer(source, tag, attributes);
}
