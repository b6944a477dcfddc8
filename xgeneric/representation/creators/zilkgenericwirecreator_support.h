// What the wire creator's routes share: the wire session switches, the reports of what was made
// from which source entity, and the clean-ups of what is not kept.
#pragma once

#include <string>

#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "ProtectedInterfaces/ps_generaltplgyguard.h"
#include "ProtectedInterfaces/ps_selfintersectioncheckguard.h"
#include "dravo/zilk_brep_exporter.h"
#include "dravo/zilk_identifier.h"

class ZILKAttributeExporter;

// While a route builds wire bodies: general topology on, self-intersection and continuity checks
// off; all three back as they were when the scope ends, however it ends.
struct Ps_WireSessionSwitches {
  Ps_GeneralTplgyGuard general{true};
  Ps_SelfIntersectionCheckGuard selfIntersection{false};
  Ps_ContinuityCheckGuard continuity{false};
};

// The options of a route, read once (an option not registered counts as false).
struct Ps_WireTransferOptions {
  bool attribute = false;
  bool layer = false;
  static Ps_WireTransferOptions Read();
};

// The source entity's attributes onto the kernel entity, with "TransferAttribute" on.
void Ps_WireTransferAttributes(const ZILKIdentifier& source, int tag,
                               ZILKAttributeExporter* attributes,
                               const Ps_WireTransferOptions& transfer);

// Tells the toolkit that the kernel entity was made from the source entity; when the toolkit
// takes it, the entity's own tag is recorded on it.
void Ps_WireReportMade(const ZILKIdentifier& source, int tag, const char* type,
                       const char* className);
inline void Ps_WireReportEdge(const ZILKIdentifier& source, int edge) {
  Ps_WireReportMade(source, edge, ZILKBRepExporter::ZILKBRepTypeEdge, "Ps_EdgeTag");
}
inline void Ps_WireReportVertex(const ZILKIdentifier& source, int vertex) {
  Ps_WireReportMade(source, vertex, ZILKBRepExporter::ZILKBRepTypeVertex, "Ps_VertexTag");
}

// A piece of geometry the import could not make into a body: said on the "ErrorMsg" observable
// and in the session's log.
void Ps_WireNotMade(const std::string& text);
// A step that a fallback makes good: in the session's log only.
void Ps_WireLog(const std::string& text);

// Clean-ups of what is not kept (their failure leaves only a loose entity behind).
void Ps_WireDeleteBodies(const int* bodies, int n);
inline void Ps_WireDeleteBody(int body) {
  if (body != 0) Ps_WireDeleteBodies(&body, 1);
}
// Deletes the curve when no edge carries it.
void Ps_WireDeleteFreeCurve(int curve);
void Ps_WireDeletePoint(int point);
