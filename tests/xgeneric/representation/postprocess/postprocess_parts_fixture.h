// Fixtures of the post-processing tests on assembly parts: a started connector with documents of
// assemblies built in the kernel, wire parts made of lines, and the invariants every re-placing
// must keep (no instance on a deleted body, nothing made left loose).
#pragma once

#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <TopoDS_Shape.hxx>
#include <algorithm>
#include <cmath>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/tags/ps_assemblytag.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/topology_fixture.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/heal_damage.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/model_checks.h"
#include "zilktest/wire_bodies.h"

class PostprocessParts : public TopologySession {
 public:
  using TopologySession::List;

  static std::vector<int> Sorted(std::vector<int> tags) {
    std::sort(tags.begin(), tags.end());
    return tags;
  }

  std::vector<int> PartitionAssemblies() const {
    return Sorted(List(ZILKMILPartitionAskAssemblies, partition_));
  }

  // What each instance of the assembly places, in instance order.
  static std::vector<int> Placed(int assembly) {
    std::vector<int> parts;
    for (const int instance : List(ZILKMILAssemblyGetInstances, assembly)) {
      ZILKMILInstanceDef def;
      EXPECT_EQ(ZILKMILInstanceGetData(instance, &def), zilkmil::kResultOk);
      parts.push_back(def.part);
    }
    return parts;
  }

  // Every instance of every assembly of the partition places a living part.
  void ExpectNoInstanceOnADeletedPart() const {
    for (const int assembly : PartitionAssemblies())
      for (const int part : Placed(assembly))
        EXPECT_TRUE(zilkmil::testing::Alive(part))
            << "assembly " << assembly << " places deleted part " << part;
  }

  // A wire of one straight edge per pair of neighbouring points.
  static int Polyline(const std::vector<ZILKMILVector>& points) {
    return zilktest::Polyline(points);
  }

  // A zigzag of three lines whose first and last cross: the check asks for it to be split into
  // its edges.
  static int CrossingZigzag() {
    using zilkmil::testing::V;
    return Polyline({V(0, 0, 0), V(2, 2, 0), V(2, 0, 0), V(0, 2, 0)});
  }
  static double CrossingZigzagLength() { return 2.0 + 2.0 * std::sqrt(8.0); }

  // The total length of the edges of the bodies.
  static double EdgeLength(const std::vector<int>& bodies) {
    double length = 0.0;
    for (const int body : bodies) {
      for (const int edge : List(ZILKMILBodyGetEdges, body)) {
        int curve = 0;
        ZILKMILDomain interval;
        EXPECT_EQ(ZILKMILEdgeGetCurve(edge, &curve), zilkmil::kResultOk);
        EXPECT_EQ(ZILKMILEdgeGetDomain(edge, &interval), zilkmil::kResultOk);
        double l = 0.0;
        EXPECT_EQ(ZILKMILGetCurveLength(curve, interval, &l), zilkmil::kResultOk);
        length += l;
      }
    }
    return length;
  }

  // The body passes the kernel check and the engine's analyzer.
  static void ExpectSound(int body) {
    EXPECT_EQ(zilkmil::testing::FaultCount(body), 0)
        << "body " << body
        << zilkmil::testing::DescribeRecords(zilkmil::testing::CheckRecords(body));
    const TopoDS_Shape shape = zilktest::KernelBodyShape(body);
    ASSERT_FALSE(shape.IsNull()) << "body " << body;
    EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid()) << "body " << body;
  }

  static std::vector<int> Tags(const ZILKDynamicArray<Ps_BodyTag*>& list) {
    std::vector<int> tags;
    for (Ps_BodyTag* body : list) tags.push_back(Ps_TagValue(body));
    return tags;
  }
  static std::vector<int> Tags(const ZILKDynamicArray<Ps_AssemblyTag*>& list) {
    std::vector<int> tags;
    for (Ps_AssemblyTag* assembly : list) tags.push_back(Ps_TagValue(assembly));
    return tags;
  }
  static ZILKDynamicArray<int> Array(const std::vector<int>& tags) {
    ZILKDynamicArray<int> array;
    for (const int tag : tags) array.Add(tag);
    return array;
  }

  // Empties the partition of its assemblies (their instances with them) and bodies, so that the
  // next case of a table starts afresh.
  void Clear() const {
    std::vector<int> all = PartitionAssemblies();
    const std::vector<int> bodies = PartitionBodies();
    all.insert(all.end(), bodies.begin(), bodies.end());
    if (!all.empty()) {
      ASSERT_EQ(ZILKMILDeleteEntity(static_cast<int>(all.size()), all.data()), zilkmil::kResultOk);
    }
  }

  // A target document listing the assemblies and bodies.
  static void Fill(Ps_DocumentTag& document, const std::vector<int>& assemblies,
                   const std::vector<int>& bodies) {
    for (const int assembly : assemblies)
      document.AppendAssembly(Ps_TagPointer<Ps_AssemblyTag>(assembly));
    for (const int body : bodies) document.AppendBody(Ps_TagPointer<Ps_BodyTag>(body));
  }
};
