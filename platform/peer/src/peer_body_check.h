// The check of a body the peer built before it answers success: the faces whose 2D curves it
// placed near a seam or a pole are valid to the engine's analyzer and hold the source's area.
#pragma once

#include <Geom_Surface.hxx>
#include <gp_Pnt2d.hxx>
#include <string>
#include <utility>
#include <vector>

#include "dravo/zilk_identifier.h"

class TopoDS_Face;
class ZILKBRepExporter;

// The faces of the body as built, each with the identifier it was made from, in the walk's order.
using PeerMadeFaces = std::vector<std::pair<ZILKIdentifier, TopoDS_Face>>;

// What the peer placed of a face's 2D curves: whether it has a seam and a degenerate edge (at a
// pole or an apex), and the middles of its other curves.
struct PeerPlacedCurves {
  bool seam = false;
  bool pole = false;
  std::vector<gp_Pnt2d> middles;
};

// Whether the peer placed the face's 2D curves where a period or a singular point leaves it a
// choice: on a periodic surface, a face with a degenerate edge or without a box, a box a
// sliver of a period wide or (without a seam) nearly a whole one, or a face closed by a seam with
// a curve whose middle lies near a seam line (a whole period from the surface's first parameter).
// `box` is U low, U high, V low, V high in the surface's parameters; null when there is none.
bool PeerFaceAtRisk(const Handle(Geom_Surface) & surface, const double* box,
                    const PeerPlacedCurves& placed);

// Why the body built of `faces` must not be written, naming the face to blame; empty when it is
// sound. Each face at risk (`atRisk`, in the order of `faces`) must be valid to the engine's
// analyzer and hold the source's area (where the exporter measures it: GetFaceArea) within a
// millionth; `scale` takes the source's lengths into the shape's.
std::string PeerCheckBuiltBody(const PeerMadeFaces& faces, const std::vector<bool>& atRisk,
                               ZILKBRepExporter& exporter, double scale);
