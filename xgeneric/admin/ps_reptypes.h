// The representation types a GENERIC document exports or imports.
#pragma once

#include "dravo/zilk_rep_type.h"

extern const ZILKRepType BRepRepType;
extern const ZILKRepType AssemblyRepType;
extern const ZILKRepType VisualizationRepType;
extern const ZILKRepType MeshRepType;
extern const ZILKRepType PMIRepType;
extern const ZILKRepType ManufacturingRepType;
extern const ZILKRepType DocumentFeatureRepType;
extern const ZILKRepType HeaderRepType;
extern const ZILKRepType GeometryRepType;
