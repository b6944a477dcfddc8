// Edits of the neutral body record that need no numerical work: lifting faces apart from the
// rest of their body, dropping loops, and tidying the record after entities went.
#pragma once

#include <vector>

#include "record/body_data.h"

namespace zilkmil {
namespace record {

// Separates the faces (indices) from the rest of the body inside the record, so that they share
// no edge or vertex with it: an edge or vertex used on both sides stays with the rest and the
// lifted side gets a copy (tag 0). A shell split between both sides keeps the rest; the lifted
// faces get a new shell. A solid region whose shell was split is opened (its shells become
// sheets of the exterior region); a shell lifted whole out of a solid region that keeps other
// shells gets a solid region of its own. Cavity regions are recounted.
void LiftFaces(BodyData& body, const std::vector<int>& faces);

// Groups of faces that make manifold pieces: the faces of each solid region together; sheet
// faces joined across edges that exactly two coedges use (an edge where three or more faces meet
// joins none of them). Groups in the order of their first face.
std::vector<std::vector<int>> ManifoldFaceGroups(const BodyData& body);

// Gives wire edges and lone vertices copies of the vertices (and edges) they share with faces,
// so that no wire or acorn shell touches a face.
void SeparateWires(BodyData& body);

// Removes edges, vertices, shells and regions nothing uses any more and renumbers the indices.
// `drop_faces` (one flag per face, may be empty) removes faces first.
void CompactRecord(BodyData& body, const std::vector<bool>& drop_faces = {});

// Gives the record one cavity void region per inner shell of its solid regions (dropping the
// surplus from the end, adding new ones when short), and its body type from what it holds.
void SettleRegions(BodyData& body);

}  // namespace record
}  // namespace zilkmil
