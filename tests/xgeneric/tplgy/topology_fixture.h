// Fixtures of the topology tag tests: a started connector with bodies built in code (a box of
// topology alone) or read from the sample models.
#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "connector_fixture.h"
#include "zilkmil/zilkmil.h"
#include "zilkmil/zilkmil_brep.h"
#include "zilktest/test_models.h"
#include "zilktest/topology_description.h"

class TopologySession : public ConnectorSession {
 protected:
  // A solid box of topology only: vertex index = x + 2y + 4z, six outward faces.
  int MakeBox() {
    zilkmil::testing::TopologyDescription d = zilkmil::testing::BoxDescription();
    int body = 0;
    ZILKMILBodyFaultsEnm fault = 0;
    int faultIndex = -1;
    EXPECT_EQ(d.Make(ZILKMILCreateSolidTplgy, &body, &fault, &faultIndex), zilkmil::kResultOk);
    return body;
  }

  // The body read from a sample model of the engine's own format.
  static int Import(const std::string& path) {
    int body = 0;
    EXPECT_EQ(zilkmil::ImportBrepFile(path.c_str(), &body), zilkmil::kResultOk) << path;
    return body;
  }

  static std::vector<int> List(ZILKMILResult (*query)(int, int*, int**), int entity) {
    Ps_KernelArray<int> tags;
    EXPECT_EQ(query(entity, tags.count(), tags.out()), zilkmil::kResultOk);
    return std::vector<int>(tags.Data(), tags.Data() + tags.Count());
  }

  // One sheet body per face of the kernel's sample model (zilktest::KernelModel), the model itself
  // deleted.
  static std::vector<int> SheetsOf(const std::string& model) {
    const int body = Import(zilktest::KernelModel(model));
    std::vector<int> sheets;
    for (int face : List(ZILKMILBodyGetFaces, body)) {
      int sheet = 0;
      EXPECT_EQ(ZILKMILFaceMakeSheetBody(1, &face, &sheet), zilkmil::kResultOk);
      sheets.push_back(sheet);
    }
    int made = body;
    EXPECT_EQ(ZILKMILDeleteEntity(1, &made), zilkmil::kResultOk);
    return sheets;
  }

  // The bodies of the session's partition, in tag order.
  std::vector<int> PartitionBodies() const {
    Ps_KernelArray<int> bodies;
    EXPECT_EQ(ZILKMILPartitionAskBodies(partition_, bodies.count(), bodies.out()),
              zilkmil::kResultOk);
    std::vector<int> tags(bodies.Data(), bodies.Data() + bodies.Count());
    std::sort(tags.begin(), tags.end());
    return tags;
  }

  // The groups a body owns, in tag order (the kernel's store dump names each group's owner).
  std::vector<int> GroupsOf(int body) const {
    std::vector<int> groups;
    std::istringstream dump(zilkmil::test::DumpPartition(partition_));
    const std::string owner = "group owner=" + std::to_string(body) + " ";
    for (std::string line; std::getline(dump, line);) {
      if (line.find(owner) != std::string::npos) groups.push_back(std::stoi(line));
    }
    return groups;
  }
};
