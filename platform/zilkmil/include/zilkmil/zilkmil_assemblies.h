// Assemblies, instances and parts. A part is a body or an assembly; an instance places a part in
// an assembly with an optional transform.
#pragma once

#include "zilkmil/zilkmil_options.h"

ZILKMILResult ZILKMILCreateEmptyAssembly(int* assembly);
// 61 when the transform cannot place the part (not a rigid motion with a positive scale).
ZILKMILResult ZILKMILInstanceCreate(const ZILKMILInstanceDef* def, int* instance);
ZILKMILResult ZILKMILInstanceGetData(int instance, ZILKMILInstanceDef* def);
ZILKMILResult ZILKMILInstanceReplacePart(int instance, int part);
// Instances in the order they were made; parts each once in first-use order.
ZILKMILResult ZILKMILAssemblyGetInstances(int assembly, int* n, int** instances);
ZILKMILResult ZILKMILAssemblyGetParts(int assembly, int* n, int** parts);
ZILKMILResult ZILKMILPartGetReferringInstances(int part, int* n, int** instances);
ZILKMILResult ZILKMILTransformAssembly(int assembly, int transform);
// A new assembly with one instance per body of the tree, transforms composed.
ZILKMILResult ZILKMILFlattenAssembly(int assembly, int* flat);
