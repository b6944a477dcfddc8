// A vertex's tolerance made to cover where its edges put it: the engine's tolerance update sets it
// to the distance it measures, with no room for the rounding of a .brep file (points and
// tolerances written to 15 digits) or for other evaluations of the same curves.
#pragma once

class BRep_Builder;
class TopoDS_Shape;
class TopoDS_Vertex;
class TopoDS_Edge;

// The largest distance of the vertex from the points its edge puts it at: the edge's 3D curve and
// each of its 2D curves carried onto their surfaces, at the vertex's parameter on the edge; 0 when
// the edge holds no parameter for it.
double PeerVertexDistance(const TopoDS_Vertex& vertex, const TopoDS_Edge& edge);

// Raises the tolerance of each vertex of the shape that lies closer to its PeerVertexDistance than
// a margin of it to that distance with the margin. The number of vertices raised.
int PeerCoverVertexDistances(const BRep_Builder& builder, const TopoDS_Shape& shape);
