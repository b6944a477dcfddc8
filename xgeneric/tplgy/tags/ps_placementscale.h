// Placements of assembly trees at another length unit: the trees walked from a list of their own,
// and each instance's translation scaled while its rotation stays.
#pragma once

#include <vector>

// Every assembly of the trees below the given ones (those included) and every part body placed in
// them, each once; trees of any depth are walked without recursion.
void Ps_CollectAssemblyTrees(const std::vector<int>& tops, std::vector<int>& assemblies,
                             std::vector<int>& bodies);

// Gives each instance of the assembly a transform of its own with the translation multiplied by
// the factor (the part's geometry is scaled by the same factor apart). False when the kernel
// refused a step; what was done before it stays, for the caller's rollback.
[[nodiscard]] bool Ps_ScalePlacements(int assembly, double factor);
