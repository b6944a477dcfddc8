// The wire creator's topology routes: a wire body per edge, or one wire body of all wires of a
// source wire body, each from a topology description with the curves and points attached after.
// What a route makes is reported to the toolkit only once it is kept. A failed wire route is made
// good by the curve route, so its steps go to the session's log only.
#include <functional>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "dravo/zilk_brep_exporter.h"
#include "gk/gk_def.h"
#include "representation/creators/ps_wiredescription.h"
#include "representation/creators/zilkgenericwirecreator.h"
#include "representation/creators/zilkgenericwirecreator_support.h"
#include "tplgy/tags/ps_bodytag.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_translate_event.h"
#include "zilkmil/zilkmil.h"

namespace {

// The kernel's body of a description, with the tag of every entry; 0 when it refused it.
int WtCreate(const Ps_WireDescription& d, std::vector<int>& tags) {
  // One slot per description entry, in the same order, so callers find an entity's tag by its
  // position in the description.
  tags.assign(d.classes.size(), 0);
  int body = 0;
  ZILKMILBodyFaultsEnm fault = zilkmil::kTplgyFaultNone;
  int faultIndex = -1;
  // A refusal is handled by the caller: the edge or the route is given up and said so.
  const ZILKMILResult result = PS_KERNEL_CALL_EXPECTING(
      ZILKMILBodyCreateWireTplgy, d.Entities(), d.classes.data(), d.Relations(), d.parents.data(),
      d.children.data(), d.senses.data(), &body, tags.data(), &fault, &faultIndex);
  // The call's result and the reported fault are separate answers; a body counts as made only when
  // both are good.
  if (result != zilkmil::kResultOk || fault != zilkmil::kTplgyFaultNone) return 0;
  return body;
}

bool WtAttachCurve(int edge, int curve) {
  return PS_KERNEL_CALL(ZILKMILEdgeAttachCurves, 1, &edge, &curve) == zilkmil::kResultOk;
}

bool WtAttachPoints(int n, const int* vertices, const int* points) {
  return PS_KERNEL_CALL(ZILKMILVertexAttachPoint, n, vertices, points) == zilkmil::kResultOk;
}

}  // namespace

// Makes one body per edge and carries on past an edge that fails, since CreateEdgeTopology has
// already put that failure on the error message. The result is therefore true even when some
// edges, or all of them, gave no body.
bool ZILKGenericWireCreator::CreateEdgeTopologyBodies(const std::vector<ZILKIdentifier>& edges) {
  const Ps_WireSessionSwitches switches;
  const Ps_WireTransferOptions transfer = Ps_WireTransferOptions::Read();
  for (size_t i = 0; i < edges.size(); ++i) {
    int body = 0;
    CreateEdgeTopology(edges[i], body, transfer.attribute, transfer.layer);
    if (body != 0) cocoon_->AddBody(Ps_TagPointer<Ps_BodyTag>(body));
    if (exporter_ != nullptr)
      (void)exporter_->ReleaseGeometry(edges[i], ZILKBRepExporter::ZILKGeometryKindCurve);  // hint
    ZILKStartTranslateEntityEvent::Fire("WireEdge", "BRep", static_cast<int>(i) + 1);
  }
  // Vertex points wait for a second pass, so an edge that shares a vertex with an earlier one is
  // made before that vertex's points are released.
  if (exporter_ != nullptr)
    for (const ZILKIdentifier& edge : edges) ReleaseVertexPoints(edge);
  return true;
}

// Builds the bare topology first, then hangs the curve and the two points on the tags it returned.
// Until everything is attached the new body is held in a local, and each failure deletes it along
// with the loose geometry, so the caller sees either a complete body or 0.
void ZILKGenericWireCreator::CreateEdgeTopology(const ZILKIdentifier& edge, int& body,
                                                bool transferAttribute, bool transferLayer) {
  body = 0;
  const Ps_WireTransferOptions transfer{transferAttribute, transferLayer};
  std::vector<int> tags;
  const int made = WtCreate(Ps_EdgeWireDescription(), tags);
  if (made == 0) {
    Ps_WireNotMade("Wire edge not created: its topology was refused");
    return;
  }
  Gk_Domain domain(0.0, 0.0, Gk_Def::FuzzKnot);
  const int curve = ImportEdgeCurve(edge, domain);
  if (curve == 0 || !WtAttachCurve(tags[kPsEdgeWireEdge], curve)) {
    Ps_WireDeleteBody(made);
    // Runs after the body is deleted, so that body's edge can no longer be what keeps the curve; a
    // curve of 0 is ignored.
    Ps_WireDeleteFreeCurve(curve);
    Ps_WireNotMade("Wire edge not created: its curve was not converted");
    return;
  }
  int points[2] = {0, 0};
  const int vertices[2] = {tags[kPsEdgeWireStart], tags[kPsEdgeWireEnd]};
  // Both points are attached in one call, paired by index: points[0] with the start vertex,
  // points[1] with the end vertex.
  if (!MakeEdgePoints(edge, points[0], points[1]) || !WtAttachPoints(2, vertices, points)) {
    Ps_WireDeleteBody(made);
    Ps_WireDeletePoint(points[0]);
    Ps_WireDeletePoint(points[1]);
    Ps_WireNotMade("Wire edge not created: its vertices got no points");
    return;
  }
  // From here on the body is kept; nothing below can take it back, so reporting to the toolkit may
  // begin.
  body = made;
  Ps_WireTransferAttributes(edge, tags[kPsEdgeWireEdge], attributes_, transfer);
  Ps_WireReportEdge(edge, tags[kPsEdgeWireEdge]);
  ZILKIdentifier sourceVertices[2];
  const bool found = exporter_->GetEdgeStartVertex(edge, sourceVertices[0]).IsSuccess() &&
                     exporter_->GetEdgeEndVertex(edge, sourceVertices[1]).IsSuccess();
  // Vertices are reported only when both source vertices were found; otherwise neither is, and the
  // body still stands.
  for (int v = 0; v < 2 && found; ++v) {
    Ps_WireReportVertex(sourceVertices[v], vertices[v]);
    Ps_WireTransferAttributes(sourceVertices[v], vertices[v], attributes_, transfer);
  }
}

// Makes one body per wire, then merges them into the first. It is all or nothing: the first
// failure stops the work, deletes the bodies made so far and returns false with nothing reported
// or added to the cocoon.
bool ZILKGenericWireCreator::CreateWireTopology(const ZILKIdentifier& body) {
  if (exporter_ == nullptr) return false;
  int wires = 0;
  if (exporter_->GetNumberOfWiresFromBody(body, wires).IsFailure()) wires = 0;
  Ps_OptionDoc::ImportPhase.setMax(-1);
  if (wires <= 0) return false;

  const Ps_WireTransferOptions transfer = Ps_WireTransferOptions::Read();
  // Bodies still owned by this route. Once two or more are combined, the first stands for the
  // whole result.
  std::vector<int> bodies;
  // What the route made of which source entity, told to the toolkit once the body is kept.
  std::vector<std::function<void()>> reports;
  bool failed = false;
  {
    // This scope ends before the wires are combined, so the combining runs under the session's own
    // settings again.
    const Ps_WireSessionSwitches switches;
    for (int w = 0; w < wires && !failed; ++w) {
      ZILKIdentifier wire;
      int n = 0;
      if (exporter_->GetWireFromBodyAt(body, w, wire).IsFailure() ||
          exporter_->GetNumberOfEdgesFromWire(wire, n).IsFailure() || n <= 0)
        continue;  // a wire without edges makes nothing
      const bool closed = IsWireClosed(wire);
      const Ps_WireDescription d = Ps_WireChainDescription(n, closed);
      std::vector<int> tags;
      const int made = WtCreate(d, tags);
      if (made == 0) {
        Ps_WireLog("Wire not created by its topology: its description was refused");
        failed = true;
        break;
      }
      // Recorded before any geometry is attached, so a failure further down still finds this body
      // in the list and deletes it.
      bodies.push_back(made);
      const int firstEdge = Ps_WireFirstEdge(closed);
      const int firstVertex = Ps_WireFirstVertex(n, closed);
      // Declared outside the edge loop because the last edge read is needed afterwards to place an
      // open wire's end vertex.
      ZILKIdentifier edge;
      for (int i = 0; i < n && !failed; ++i) {
        ZILKStartTranslateEntityEvent::Fire("WireEdge", "BRep", i + 1);
        int index = i;
        Gk_Domain domain(0.0, 0.0, Gk_Def::FuzzKnot);
        const int curve = exporter_->GetEdgeFromWireAt(wire, index, edge).IsSuccess()
                              ? ImportEdgeCurve(edge, domain)
                              : 0;
        // Edge i of the source wire pairs with the i-th edge entry of the description, so the
        // description must list its edges in the wire's order.
        const int kernelEdge = tags[firstEdge + i];
        if (curve == 0 || !WtAttachCurve(kernelEdge, curve)) {
          Ps_WireDeleteFreeCurve(curve);
          Ps_WireLog("Wire not created by its topology: an edge curve was not converted");
          failed = true;
          break;
        }
        int point = 0;
        ZILKIdentifier vertex;
        const int kernelVertex = tags[firstVertex + i];
        // Each edge supplies only its start point. With three edges this fills three vertices,
        // which is all of them when the wire is closed; an open wire has a fourth, filled after
        // the loop.
        if (!MakeStartPoint(edge, point, vertex) || !WtAttachPoints(1, &kernelVertex, &point)) {
          Ps_WireDeletePoint(point);
          Ps_WireLog("Wire not created by its topology: a vertex got no point");
          failed = true;
          break;
        }
        // The captures are copies, because edge is overwritten by the next pass and vertex and the
        // tags go out of scope before the reports run. Only attributes_ is reached through this,
        // which outlives the list.
        reports.push_back([=] { Ps_WireReportEdge(edge, kernelEdge); });
        reports.push_back([=] { Ps_WireReportVertex(vertex, kernelVertex); });
        reports.push_back([=] {
          Ps_WireTransferAttributes(edge, kernelEdge, attributes_, transfer);
          Ps_WireTransferAttributes(vertex, kernelVertex, attributes_, transfer);
        });
      }
      if (failed || closed) continue;
      int point = 0;
      ZILKIdentifier vertex;
      // The end vertex of an open chain is the description's last entry, so its tag is the last
      // one.
      const int kernelVertex = tags[d.Entities() - 1];
      if (!MakeEndPoint(edge, point, vertex) || !WtAttachPoints(1, &kernelVertex, &point)) {
        Ps_WireDeletePoint(point);
        Ps_WireLog("Wire not created by its topology: its end vertex got no point");
        failed = true;
        break;
      }
      reports.push_back([=] { Ps_WireReportVertex(vertex, kernelVertex); });
      reports.push_back(
          [=] { Ps_WireTransferAttributes(vertex, kernelVertex, attributes_, transfer); });
    }
  }

  // The wires as one body: the others combined into the first one's region.
  if (!failed && !bodies.empty()) {
    Ps_KernelArray<int> regions;
    // Asked even for a single wire, so a first body without a region fails the route although
    // there is nothing to combine.
    failed = PS_KERNEL_CALL(ZILKMILBodyGetLumps, bodies[0], regions.count(), regions.out()) !=
                 zilkmil::kResultOk ||
             regions.Count() == 0;
    for (size_t i = 1; i < bodies.size() && !failed; ++i) {
      if (PS_KERNEL_CALL(ZILKMILRegionCombineBodies, regions[0], bodies[i]) != zilkmil::kResultOk) {
        // With four bodies and a failure at i = 2, bodies[1] is already part of the first and is
        // erased, leaving 0, 2 and 3 to delete. Without this the clean-up would name a body that
        // no longer exists on its own.
        failed = true;
        // Those combined already went with the first body; the rest are bodies still.
        bodies.erase(bodies.begin() + 1, bodies.begin() + static_cast<long>(i));
      }
    }
    if (failed) Ps_WireLog("Wire not created by its topology: its wires were not combined");
  }
  // An empty list without a failure means no wire had edges; the deletion then does nothing and
  // the caller still gets false.
  if (failed || bodies.empty()) {
    Ps_WireDeleteBodies(bodies.data(), static_cast<int>(bodies.size()));
    return false;
  }
  cocoon_->AddBody(Ps_TagPointer<Ps_BodyTag>(bodies[0]));
  // Runs in the order the entities were made, using tags noted before the combining, so it relies
  // on edges and vertices keeping their tags when their body is merged.
  for (const std::function<void()>& report : reports) report();
  return true;
}
