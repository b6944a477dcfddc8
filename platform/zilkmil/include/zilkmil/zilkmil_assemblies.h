// Assemblies, instances and parts. A part is a body or an assembly; an instance places a part in
// an assembly with an optional transform.
#pragma once

#include "zilkmil/zilkmil_export.h"
#include "zilkmil/zilkmil_options.h"

[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCreateEmptyAssembly(int* assembly);
// 61 when the transform cannot place the part (not a rigid motion with a positive scale).
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILInstanceCreate(const ZILKMILInstanceDef* def,
                                                              int* instance);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILInstanceGetData(int instance,
                                                               ZILKMILInstanceDef* def);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILInstanceReplacePart(int instance, int part);
// Places the instance's part by another transform (0: none); 61 when it is not a rigid motion.
// The transform replaced stays in the session for any other instance that uses it.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILInstanceReplaceTransform(int instance,
                                                                        int transform);
// Instances in the order they were made; parts each once in first-use order.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILAssemblyGetInstances(int assembly, int* n,
                                                                    int** instances);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILAssemblyGetParts(int assembly, int* n, int** parts);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILPartGetReferringInstances(int part, int* n,
                                                                         int** instances);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILTransformAssembly(int assembly, int transform);
// A new assembly with one instance per body of the tree, transforms composed.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILFlattenAssembly(int assembly, int* flat);
