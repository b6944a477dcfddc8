// The wire creator's routes from edge curves: all edges of a wire body as one kernel wire body,
// and the edges of a body translated as wires one by one (clubbed into one wire body, or a wire
// body each), with the box test that keeps curves far outside the model space out.
#include <algorithm>
#include <sstream>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "dravo/gk_importmachine.h"
#include "dravo/zilk_brep_exporter.h"
#include "dravo/zilk_document_utils.h"
#include "geom/ps_curvetag.h"
#include "gk/gk_def.h"
#include "gk/gk_importcontext.h"
#include "representation/creators/zilkgenericwirecreator.h"
#include "representation/creators/zilkgenericwirecreator_support.h"
#include "tplgy/tags/ps_bodymerge.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_hashlist.h"
#include "zilkbase/zilk_translate_event.h"
#include "zilkmil/zilkmil.h"

namespace {

// The half-width of the box that a curve's ends must lie in.
constexpr double kWbBoxLimit = 500.0;

// The curve's ends over the domain lie in the box; a curve outside is deleted and reported.
bool WbInsideBox(int curve, const Gk_Domain& domain) {
  const Ps_CurveTag* tag = Ps_TagPointer<Ps_CurveTag>(curve);
  for (double t : {domain.low(), domain.high()}) {
    const ZILKPoint3D p = tag->Evaluate(t);
    for (int i = 0; i < 3; ++i) {
      if (p[i] >= -kWbBoxLimit && p[i] <= kWbBoxLimit) continue;
      Ps_WireDeleteFreeCurve(curve);
      std::ostringstream text;
      text << "Curve outside the size box (" << p[0] << ", " << p[1] << ", " << p[2]
           << ") not converted. skipping...";
      Ps_WireNotMade(text.str());
      return false;
    }
  }
  return true;
}

// The edge's parameter interval as the source gives it; [0, 0] when it gives none.
Gk_Domain WbEdgeDomain(ZILKBRepExporter* exporter, const ZILKIdentifier& edge) {
  double d[2] = {0.0, 0.0};
  if (exporter->GetEdgeDomain(edge, d).IsFailure()) d[0] = d[1] = 0.0;
  return Gk_Domain(d[0], d[1], Gk_Def::FuzzKnot);
}

// A wire body of one refused curve, and the source edge it came from.
struct WbPending {
  int body;
  ZILKIdentifier source;
};

int WbFirstRegion(int body) {
  Ps_KernelArray<int> regions;
  return body != 0 &&
                 PS_KERNEL_CALL(ZILKMILBodyGetLumps, body, regions.count(), regions.out()) ==
                     zilkmil::kResultOk &&
                 regions.Count() > 0
             ? regions[0]
             : 0;
}

std::vector<int> WbEdges(int body) {
  Ps_KernelArray<int> edges;
  if (PS_KERNEL_CALL(ZILKMILBodyGetEdges, body, edges.count(), edges.out()) != zilkmil::kResultOk)
    return {};
  return std::vector<int>(edges.Data(), edges.Data() + edges.Count());
}

// The two bodies are further apart than the session's precision.
bool WbApart(int a, int b) {
  double precision = 0.0;
  if (PS_KERNEL_CALL(ZILKMILSessionAskPrecision, &precision) != zilkmil::kResultOk) return false;
  const ZILKMILTplgyRangeOpt options;
  int outcome = 0;
  ZILKMILRangeDualReport report;
  return PS_KERNEL_CALL(ZILKMILGetMinDistance, a, b, &options, &outcome, &report) ==
             zilkmil::kResultOk &&
         report.distance > precision;
}

void WbWireNotCreated(const ZILKMILDomain& domain) {
  std::ostringstream text;
  text << "Wire create failed. Domain: " << domain.low << " " << domain.high;
  Ps_WireNotMade(text.str());
}

}  // namespace

bool ZILKGenericWireCreator::CreateWireBodyFromCurves(const ZILKIdentifier& body) {
  if (exporter_ == nullptr) return false;
  const int wires = [&] {
    int n = 0;
    return exporter_->GetNumberOfWiresFromBody(body, n).IsSuccess() && n > 0 ? n : 0;
  }();
  Ps_OptionDoc::ImportPhase.setMax(-1);
  if (wires == 0) return false;

  std::vector<int> curves;
  std::vector<ZILKMILDomain> domains;
  std::vector<ZILKIdentifier> sources;
  int made = 0;
  Ps_KernelArray<int> edges;
  Ps_KernelArray<int> indices;
  const Ps_WireTransferOptions transfer = Ps_WireTransferOptions::Read();
  {
    const Ps_WireSessionSwitches switches;
    for (int w = 0; w < wires; ++w) {
      ZILKIdentifier wire;
      int n = 0;
      if (exporter_->GetWireFromBodyAt(body, w, wire).IsFailure() ||
          exporter_->GetNumberOfEdgesFromWire(wire, n).IsFailure())
        continue;
      for (int f = 0; f < n; ++f) {
        ZILKStartTranslateEntityEvent::Fire("WireEdge", "BRep", f + 1);
        ZILKIdentifier edge;
        int index = f;
        if (exporter_->GetEdgeFromWireAt(wire, index, edge).IsFailure()) continue;
        Gk_Domain domain = WbEdgeDomain(exporter_, edge);
        const int curve = ImportEdgeCurve(edge, domain);
        if (curve == 0) {
          Ps_WireNotMade("Edge curve not converted. skipping...");
          continue;
        }
        if (!WbInsideBox(curve, domain)) continue;
        curves.push_back(curve);
        domains.push_back({domain.low(), domain.high()});
        sources.push_back(edge);
      }
    }
    if (curves.empty()) return false;

    ZILKMILCreateWireBodyFromCurveOpt options;
    options.check = 0;
    options.want_edges = 1;
    options.want_indices = 1;
    // The wires of a wire body need not meet: they become shells of the one body.
    options.allow_disjoint = 1;
    if (PS_KERNEL_CALL(ZILKMILCreateWireBodyFromCurve_2, static_cast<int>(curves.size()),
                       curves.data(), domains.data(), &options, &made, edges.count(), edges.out(),
                       indices.out()) != zilkmil::kResultOk ||
        made == 0) {
      for (int curve : curves) Ps_WireDeleteFreeCurve(curve);
      Ps_WireNotMade("Wire body not created from the edge curves of the source body");
      return false;
    }
    cocoon_->AddBody(Ps_TagPointer<Ps_BodyTag>(made));
  }

  for (int i = 0; i < edges.Count(); ++i) {
    // Both lists are as long as the edge list (the kernel gives one count for them).
    const int index = indices.Data() != nullptr ? indices.Data()[i] : -1;
    if (index < 0 || index >= static_cast<int>(sources.size())) continue;
    const ZILKIdentifier& source = sources[index];
    const int edge = edges[i];
    Ps_WireTransferAttributes(source, edge, attributes_, transfer);
    Ps_WireReportEdge(source, edge);
    ZILKIdentifier sourceVertices[2];
    int vertices[2] = {0, 0};
    if (exporter_->GetEdgeStartVertex(source, sourceVertices[0]).IsFailure() ||
        exporter_->GetEdgeEndVertex(source, sourceVertices[1]).IsFailure() ||
        PS_KERNEL_CALL(ZILKMILEdgeGetVertices, edge, vertices) != zilkmil::kResultOk)
      continue;
    for (int v = 0; v < 2; ++v) {
      if (vertices[v] == 0 || !sourceVertices[v].IsValid()) continue;
      Ps_WireTransferAttributes(sourceVertices[v], vertices[v], attributes_, transfer);
      Ps_WireReportVertex(sourceVertices[v], vertices[v]);
    }
  }
  return made != 0;
}

bool ZILKGenericWireCreator::CreateWireBodiesFromEdges(const std::vector<ZILKIdentifier>& list) {
  if (exporter_ == nullptr) return false;
  const Ps_WireTransferOptions transfer = Ps_WireTransferOptions::Read();
  const bool club = Ps_OptionIsOn(Ps_OptionDoc::ClubWireBodies);
  const Ps_WireSessionSwitches switches;
  ZILKHashList<int> seen;
  const char* target = context_ ? ZILKDocumentUtils::GetXType(context_->getTarget()) : nullptr;
  const char* sourceType = context_ ? ZILKDocumentUtils::GetXType(context_->getSource()) : nullptr;
  const Gk_EntityCallback callback =
      Gk_ImportMachine::fetchCallbackForEntity("WireEdge", target, sourceType, false);
  std::vector<WbPending> pending;
  int clubbed = 0;

  // Reports the edge as made from the source edge, unless an earlier edge reported it.
  auto reportEdge = [&](int edge, const ZILKIdentifier& source) {
    if (!seen.Insert(edge)) return;
    Ps_WireTransferAttributes(source, edge, attributes_, transfer);
    Ps_WireReportEdge(source, edge);
    callback.setEntityCallback(source.GetEntity(), edge);
    PutOnLayer(source.GetEntity(), edge, attributes_);
  };
  // Reports the edges of the body that no earlier edge reported, as made from the source edge.
  auto reportNew = [&](int body, const ZILKIdentifier& source) {
    for (int e : WbEdges(body)) reportEdge(e, source);
  };
  // A wire body of the curve alone; 0 (the curve deleted, the failure said) when none was made.
  auto wireOfCurve = [](int curve, const ZILKMILDomain& domain) {
    int body = 0;
    if (PS_KERNEL_CALL(ZILKMILCreateWireBodyFromCurve, curve, domain, &body) ==
            zilkmil::kResultOk &&
        body != 0)
      return body;
    Ps_WireDeleteFreeCurve(curve);
    WbWireNotCreated(domain);
    return 0;
  };

  for (size_t f = 0; f < list.size(); ++f) {
    const ZILKIdentifier& edge = list[f];
    Gk_Domain domain = WbEdgeDomain(exporter_, edge);
    int curve = ImportEdgeCurve(edge, domain);
    if (curve == 0) Ps_WireNotMade("Edge curve not converted. skipping...");
    if (curve != 0 && !WbInsideBox(curve, domain)) curve = 0;
    ZILKMILDomain kernelDomain{domain.low(), domain.high()};
    // A domain collapsed to one parameter is taken as the curve's first unit of parameter.
    if (kernelDomain.low == kernelDomain.high) kernelDomain = {0.0, 1.0};

    const int last = curve != 0 ? GetLastWireBody() : 0;
    if (curve != 0 && last != 0 && club) {
      const int region = WbFirstRegion(clubbed);
      if (region != 0 && ImprintCurve(curve, kernelDomain, region)) {
        // The imprint made edges of its own: the curve is loose now.
        Ps_WireDeleteFreeCurve(curve);
        reportNew(last, edge);
      } else if (const int body = wireOfCurve(curve, kernelDomain)) {
        // Joined to the clubbed body at the end, so that the edge is not lost.
        // Reported once it is known where its edge ends up.
        pending.push_back({body, edge});
      }
    } else if (curve != 0 && last != 0) {
      if (const int body = wireOfCurve(curve, kernelDomain)) {
        cocoon_->AddBody(Ps_TagPointer<Ps_BodyTag>(body));
        reportNew(body, edge);
      }
    } else if (curve != 0) {
      if (const int body = wireOfCurve(curve, kernelDomain)) {
        cocoon_->AddBody(Ps_TagPointer<Ps_BodyTag>(body));
        reportNew(body, edge);
        clubbed = body;
      }
    }
    (void)exporter_->ReleaseGeometry(edge, ZILKBRepExporter::ZILKGeometryKindCurve);  // a hint
    ZILKStartTranslateEntityEvent::Fire("WireEdge", "BRep", static_cast<int>(f) + 1);
  }
  for (const ZILKIdentifier& edge : list) ReleaseVertexPoints(edge);

  if (!pending.empty() && clubbed != 0) {
    // The edges the imprint refused: another imprint now that the clubbed body is whole; else
    // merged with the clubbed body when they touch it and each other nowhere (a wire whose edges
    // meet without sharing a vertex is not a valid wire), else kept as bodies of their own, so
    // that no edge is lost.
    ZILKDynamicArray<Ps_BodyTag*> mergeList;
    std::vector<WbPending> merging;
    for (const WbPending& item : pending) {
      int edgeCurve = 0;
      ZILKMILDomain edgeDomain;
      int region = WbFirstRegion(clubbed);
      Ps_KernelArray<int> edges;
      if (PS_KERNEL_CALL(ZILKMILBodyGetEdges, item.body, edges.count(), edges.out()) ==
              zilkmil::kResultOk &&
          edges.Count() == 1 &&
          PS_KERNEL_CALL(ZILKMILEdgeGetCurve, edges[0], &edgeCurve) == zilkmil::kResultOk &&
          PS_KERNEL_CALL(ZILKMILEdgeGetDomain, edges[0], &edgeDomain) == zilkmil::kResultOk &&
          region != 0 && ImprintCurve(edgeCurve, edgeDomain, region)) {
        Ps_WireDeleteBody(item.body);
        reportNew(clubbed, item.source);
      } else if (WbApart(item.body, clubbed) &&
                 std::all_of(merging.begin(), merging.end(), [&](const WbPending& other) {
                   return WbApart(item.body, other.body);
                 })) {
        mergeList.Add(Ps_TagPointer<Ps_BodyTag>(item.body));
        merging.push_back(item);
      } else {
        cocoon_->AddBody(Ps_TagPointer<Ps_BodyTag>(item.body));
        reportNew(item.body, item.source);
        Ps_WireNotMade("Wire edge kept as a body of its own: it could not be joined to the wire");
      }
    }
    if (mergeList.Count() > 0) {
      // The clubbed body first: it receives the others and keeps its place in the cocoon.
      ZILKDynamicArray<Ps_BodyTag*> bodies;
      bodies.Add(Ps_TagPointer<Ps_BodyTag>(clubbed));
      for (int i = 0; i < mergeList.Count(); ++i) bodies.Add(mergeList[i]);
      Ps_BodyTag* merged = nullptr;
      ZILKDynamicArray<Ps_BodyTag*> apart;
      std::vector<std::vector<int>> edgesOf;
      for (const WbPending& item : merging) edgesOf.push_back(WbEdges(item.body));
      // Its failure is told by the bodies left apart, which stay bodies of their own in the cocoon.
      (void)Ps_BodyMerge::MergeBodies(bodies, merged, apart);
      if (merged != nullptr && Ps_TagValue(merged) != clubbed) cocoon_->AddBody(merged);
      for (int i = 0; i < apart.Count(); ++i) cocoon_->AddBody(apart[i]);
      // The edges keep their tags in whichever body holds them now.
      for (size_t i = 0; i < merging.size(); ++i)
        for (int e : edgesOf[i]) reportEdge(e, merging[i].source);
    }
  }
  return true;
}

bool ZILKGenericWireCreator::ImprintCurve(int curve, ZILKMILDomain domain, int region) {
  // The kernel's imprint into a wire region splits the curve and the body's edges where they meet
  // and joins them at one vertex there: the crossings need no etching beforehand. Etching them
  // first (a vertex on the body's edge at each crossing the curve intersection finds) left
  // bodies that a later imprint refused, whose edges were then kept apart from the wire.
  if (GetLastWireBody() == 0 || region == 0) return false;
  // A curve the kernel cannot join to the wire is handled by the caller.
  return PS_KERNEL_CALL_EXPECTING(ZILKMILRegionImprintCurveOn, region, curve, domain) ==
         zilkmil::kResultOk;
}
