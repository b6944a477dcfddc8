// The damage catalogue: real sample models damaged with the engine in the ways healing meets in
// imported data (a vertex or an edge curve moved, a surface scaled, a face reversed, removed or
// put twice in its shell, an edge shrunk or made very tolerant, a B-spline patch folded, a
// periodic face's pcurves shifted), beside the fixture catalogue of small bodies
// (zilktest/heal_catalogue.h). A damaged model is made as an engine shape (the anchor healers
// take it as it is) and loaded into the kernel as one body, named and with every face named and
// coloured, so that tests can prove a repair kept them. Link zilk_heal_catalogue.
#pragma once

#include <TopoDS_Shape.hxx>
#include <string>

#include "zilktest/heal_damage_shapes.h"

namespace zilktest {

// The damaged model loaded into the current partition of a running kernel session as one body,
// named after the model and the damage, every face named "face <i>" and coloured, in the order
// of the body's faces. 0 when the shape cannot be made or the kernel refused it.
int LoadDamagedModel(DamageModel model, Damage damage);
// The same with the damaged shape already made (DamagedShape(model, damage)), so that a test that
// needs the shape too reads and damages the model once.
int LoadDamagedModel(DamageModel model, Damage damage, const TopoDS_Shape& damaged);

// The shape loaded into the current partition as one body, named `name`, its faces named and
// coloured as LoadDamagedModel does. 0 when the kernel refused it.
int LoadShape(const TopoDS_Shape& shape, const std::string& name);

// A kernel body as an engine shape (through the kernel's own conversion, written and read back
// in the engine's text form), for the engine's analyzer to judge. Null when it cannot be made.
TopoDS_Shape KernelBodyShape(int body);

// `copies` copies of the model side by side (1000 apart along x) in one compound, each damaged in
// two places: its first vertex moved 1e-4 off its
// edges, and the curve of an edge away from that vertex moved 3e-5 off its faces. The copies
// share no topology, so each change stays in its copy. Null when the model cannot be read.
TopoDS_Shape DamagedCopies(DamageModel model, int copies);

}  // namespace zilktest
