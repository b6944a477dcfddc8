// The damage catalogue's shapes: real sample models damaged with the engine in the ways healing
// meets in imported data (a vertex or an edge curve moved, a surface scaled, a face reversed,
// removed or put twice in its shell, an edge shrunk or made very tolerant, a B-spline patch
// folded, a periodic face's pcurves shifted). The engine alone makes them, so benchmarks of
// builds without the kernel's test hooks use them too. Link zilk_heal_damage_shapes.
#pragma once

#include <TopoDS_Shape.hxx>
#include <string>
#include <vector>

namespace zilktest {

// The sample models of the catalogue (files of the engine's data folder, found by name).
enum class DamageModel : int { kPumpTopCover, kPumpNut, kCrankArm, kBottom, kTop };

enum class Damage : int {
  kNone,              // the model as read: the control case
  kVertexMovedSmall,  // one vertex moved by 1e-3
  kVertexMovedLarge,  // one vertex moved by 1e-1
  kEdgeCurveMoved,    // one edge's curve moved by 1e-2
  kSurfaceScaled,     // one face's surface scaled by 1.01 about the face's centre
  kFaceReversed,      // one face reversed in its shell
  kFaceRemoved,       // one face taken out of its shell
  kFaceTwice,         // one face put twice in its shell
  kEdgeShrunk,        // one edge's range shrunk to 1e-6
  kEdgeTolerance10,   // one edge and its vertices given tolerance 10
  kPatchFolded,       // a B-spline face's surface folded by a pole pulled past its neighbours
  kPCurvesShifted,    // a periodic face's pcurves shifted by half a period
};

// Whether the damage leaves the model's shape (a valid heal can give the undamaged volume back):
// false for the damages that change what the faces bound (a face removed, a surface scaled, a
// patch folded, the pcurves shifted).
bool DamageKeepsShape(Damage damage);

struct DamageModelEntry {
  DamageModel model;
  const char* name;  // a stable name for messages and case names
  const char* file;  // the file name under the engine's data folder
};
struct DamageEntry {
  Damage damage;
  const char* name;
};

// Every model and every damage, in the order of their enumerations.
const std::vector<DamageModelEntry>& DamageModels();
const std::vector<DamageEntry>& Damages();
const char* DamageModelName(DamageModel model);
const char* DamageName(Damage damage);

// The path of the model's file: the first file under the engine's data folder whose stem is the
// model's (any extension); "" when there is none.
std::string DamageModelPath(DamageModel model);

// The model read and damaged. Null when the model cannot be read or the damage has nothing to
// work on in it (a model without a B-spline face cannot have a folded patch).
TopoDS_Shape DamagedShape(DamageModel model, Damage damage);

// The shape (a copy of a sample model, say) damaged as the catalogue damages its models, in place
// or rebuilt; null when the damage has nothing to work on in it.
TopoDS_Shape DamageShape(const TopoDS_Shape& shape, Damage damage);

}  // namespace zilktest
