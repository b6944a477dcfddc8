// The lengths of a translation into a peer document.
#include "peer_units.h"

#include "peer_shapes.h"
#include "zilkbase/zilk_unit.h"
#include "zilkpeer/zilk_peer_document.h"

// `scale` turns source lengths into document lengths: millimetres into a default of inches give
// 0.001 / 0.0254, about 0.0394.
ZILPResult PeerTakeLengths(ZILKDocument* source, ZILKPeerDocument& document, double& scale) {
  ZILKUnit sourceUnit = ZILKUnitUnset, targetUnit = ZILKUnitUnset;
  double sourceMetres = 1.0, targetMetres = 1.0;
  const bool targetKnown = document.GetDefaultUnit(targetUnit).IsSuccess() &&
                           GetUnitScaleFactor(targetUnit, targetMetres).IsSuccess();
  const bool sourceKnown = source != nullptr && source->GetUnit(sourceUnit).IsSuccess() &&
                           GetUnitScaleFactor(sourceUnit, sourceMetres).IsSuccess();
  // A source of unknown unit is read in the target's, which makes the scale 1.
  if (!sourceKnown) sourceMetres = targetKnown ? targetMetres : 1.0;
  // A default of metres counts as no choice: a millimetre source then stays in millimetres at
  // scale 1.
  const bool keepsSourceUnit = !targetKnown || targetUnit == ZILKUnitMeter;
  if (keepsSourceUnit) targetMetres = sourceMetres;
  document.Shapes().sourceMetres = targetMetres;
  scale = sourceMetres / targetMetres;
  if (!sourceKnown && !targetKnown) return zilk_result::kSuccess;
  // Metres are set here when they are the default and the source's unit is unknown.
  return document.SetUnit(keepsSourceUnit && sourceKnown ? sourceUnit : targetUnit);
}
