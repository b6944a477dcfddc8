// An edge's tolerance made to cover its 2D curves: the engine's same-parameter pass measures the
// 2D curves against the 3D curve at a few points only and can miss a larger gap between them.
#pragma once

class BRep_Builder;
class TopoDS_Edge;

// The largest distance between the edge's 3D curve and any of its 2D curves carried onto their
// surfaces, at the same parameter, over a dense even grid of the edge's range; 0 for an edge
// without a 3D curve or not same-parameter.
double PeerPCurveDeviation(const TopoDS_Edge& edge);

// Raises the edge's tolerance to its PeerPCurveDeviation when that is larger, and its vertices'
// tolerances to at least the edge's. True when the edge's tolerance grew.
bool PeerCoverPCurveDeviation(const BRep_Builder& builder, const TopoDS_Edge& edge);
