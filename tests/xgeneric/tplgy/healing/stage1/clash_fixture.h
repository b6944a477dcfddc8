// What the clash-repair tests share: the topology and results of a body as vectors, tag pairs,
// the area of a set of bodies, the bodies left in a partition, and the check of the pieces a
// split made of one face.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "connector_fixture.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/model_checks.h"
#include "zilktest/session_fixture.h"

inline std::vector<int> ClashFaces(int body) {
  return TagList(ZILKMILBodyGetFaces, body);
}
inline std::vector<int> ClashEdges(int body) {
  return TagList(ZILKMILBodyGetEdges, body);
}
inline std::vector<int> ClashVertices(int body) {
  return TagList(ZILKMILBodyGetVertices, body);
}

inline std::vector<int> ClashResults(const Ps_Healer& healer) {
  const ZILKDynamicArray<int> results = healer.GetResultBodies();
  return std::vector<int>(results.begin(), results.end());
}

inline ZILKDynamicArray<int> ClashPair(int first, int second) {
  ZILKDynamicArray<int> list;
  list.Add(first);
  list.Add(second);
  return list;
}

inline double ClashArea(const std::vector<int>& bodies) {
  double area = 0.0;
  for (const int body : bodies)
    for (const int face : ClashFaces(body)) area += zilkmil::testing::Amount(face);
  return area;
}

// The bodies of the partition, sorted.
inline std::vector<int> ClashPartitionBodies(int partition) {
  std::vector<int> bodies = TagList(ZILKMILPartitionAskBodies, partition);
  std::sort(bodies.begin(), bodies.end());
  return bodies;
}

// The body and what the healer holds, sorted: with nothing else left, the partition's bodies.
inline std::vector<int> ClashBodyAndResults(const Ps_Healer& healer) {
  std::vector<int> bodies = ClashResults(healer);
  bodies.push_back(healer.Body);
  std::sort(bodies.begin(), bodies.end());
  return bodies;
}

// The pieces a split made from the face: each a clean one-face sheet of `edges` edges carrying
// the body's name and the face's name and colour.
inline void ClashExpectPieces(const std::vector<int>& pieces, const std::string& bodyName,
                              const std::string& faceName, const std::vector<double>& colour,
                              int edges) {
  for (const int piece : pieces) {
    SCOPED_TRACE(piece);
    EXPECT_EQ(zilkmil::testing::FaultCount(piece), 0);
    ASSERT_EQ(ClashFaces(piece).size(), 1u);
    EXPECT_EQ(static_cast<int>(ClashEdges(piece).size()), edges);
    EXPECT_EQ(zilkmil::testing::NameOf(piece), bodyName);
    EXPECT_EQ(zilkmil::testing::NameOf(ClashFaces(piece)[0]), faceName);
    EXPECT_EQ(zilkmil::testing::ColourOf(ClashFaces(piece)[0]), colour);
  }
}
