// Queries the tests of a body taken apart share: the faces, edges and vertices of a body, the
// instances that place a part, the parts an assembly places, the part and assembly of an instance,
// the bodies of a partition, the face counts and total area of a list of pieces, and whether a
// solid is inside out.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "zilkmil/zilkmil.h"
#include "zilktest/model_checks.h"

namespace zilktest {

// The answer of a list query, its array released.
inline std::vector<int> PiecesQuery(ZILKMILResult (*query)(int, int*, int**), int entity) {
  int n = 0;
  int* list = nullptr;
  EXPECT_EQ(query(entity, &n, &list), zilkmil::kResultOk);
  std::vector<int> out(list, list + (n > 0 ? n : 0));
  if (list) {
    EXPECT_EQ(ZILKMILMemoryRelease(list), zilkmil::kResultOk);
  }
  return out;
}

inline std::vector<int> FacesOfBody(int body) {
  return PiecesQuery(&ZILKMILBodyGetFaces, body);
}
inline std::vector<int> EdgesOfBody(int body) {
  return PiecesQuery(&ZILKMILBodyGetEdges, body);
}
inline std::vector<int> VerticesOfBody(int body) {
  return PiecesQuery(&ZILKMILBodyGetVertices, body);
}
inline std::vector<int> InstancesOf(int part) {
  return PiecesQuery(&ZILKMILPartGetReferringInstances, part);
}
inline std::vector<int> PartsOf(int assembly) {
  return PiecesQuery(&ZILKMILAssemblyGetParts, assembly);
}
inline std::vector<int> BodiesOf(int partition) {
  return PiecesQuery(&ZILKMILPartitionAskBodies, partition);
}
// The bodies of a partition, sorted.
inline std::vector<int> SortedBodiesOf(int partition) {
  std::vector<int> bodies = BodiesOf(partition);
  std::sort(bodies.begin(), bodies.end());
  return bodies;
}

inline ZILKMILInstanceDef InstanceData(int instance) {
  ZILKMILInstanceDef def;
  EXPECT_EQ(ZILKMILInstanceGetData(instance, &def), zilkmil::kResultOk);
  return def;
}
inline int PartOf(int instance) {
  return InstanceData(instance).part;
}
inline int AssemblyOf(int instance) {
  return InstanceData(instance).assembly;
}

// The face counts of the bodies, smallest first.
inline std::vector<int> FaceCounts(const std::vector<int>& bodies) {
  std::vector<int> counts;
  for (const int body : bodies) counts.push_back(static_cast<int>(FacesOfBody(body).size()));
  std::sort(counts.begin(), counts.end());
  return counts;
}

inline double AreaOfFaces(const std::vector<int>& faces) {
  double area = 0.0;
  for (const int face : faces) area += zilkmil::testing::Amount(face);
  return area;
}

inline double AreaOfBodies(const std::vector<int>& bodies) {
  double area = 0.0;
  for (const int body : bodies) area += AreaOfFaces(FacesOfBody(body));
  return area;
}

// True when the kernel's own check finds the solid inside out.
inline bool InsideOut(int body) {
  for (const ZILKMILCheckError& fault : zilkmil::testing::CheckRecords(body))
    if (fault.code == zilkmil::kFaultBodyInsideOut) return true;
  return false;
}

inline std::vector<int> Sorted(std::vector<int> tags) {
  std::sort(tags.begin(), tags.end());
  return tags;
}

}  // namespace zilktest
