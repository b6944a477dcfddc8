// The geometry under a sheet's pcurves. The kernel leaves a pcurve's surface and 2D curve behind
// when the sheet that used them goes, so whoever deletes a sheet it made deletes them after it.
#pragma once

#include <vector>

// The surfaces and 2D curves the pcurves of the sheet's coedges are built on, each once.
[[nodiscard]] std::vector<int> Ps_SheetPCurveBases(int sheet);
// Deletes the entities one by one; what is still in use (or already gone) the kernel refuses, and
// it stays.
void Ps_DeleteUnusedGeometry(const std::vector<int>& geometry);
// Deletes the sheet, then what its pcurves were built on as far as nothing else uses it.
void Ps_DeleteSheetWithGeometry(int sheet);
