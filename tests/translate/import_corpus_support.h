// What the import sweep reads of a part file the command wrote: every body it holds (free bodies
// and the parts of its assemblies, each once), counted as Open CASCADE counts a shape, measured in
// the source's millimetres (its largest vertex or edge tolerance too), and checked by the kernel.
// Needs a kernel session.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "translate_command_runs.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/file_test_support.h"
#include "zilktest/model_checks.h"
#include "zilktest/sample_models.h"

namespace import_corpus {

// The part file holds the model in metres, the sources are in millimetres.
constexpr double kMillimetresPerMetre = 1e3;

struct NativeFacts {
  bool read = false;
  int solidBodies = 0, sheetBodies = 0, wireBodies = 0, otherBodies = 0;
  int solids = 0;  // solid regions
  int shells = 0;  // shells bounding solid regions, and the shells of sheets
  int faces = 0, edges = 0, vertices = 0;
  double volume = 0.0, area = 0.0, length = 0.0;  // in millimetres
  double tolerance = 0.0;           // the largest vertex or edge tolerance, in millimetres
  std::vector<std::string> faulty;  // the bodies the kernel check finds at fault, with their faults

  // The amount of the dimension (3 volume, 2 area, 1 length).
  double Amount(int dimension) const {
    return dimension == 3 ? volume : dimension == 2 ? area : length;
  }
  int Bodies() const { return solidBodies + sheetBodies + wireBodies + otherBodies; }
};

namespace detail {

using zilkmil::testing::CountOf;
using zilkmil::testing::ListOf;

inline double MassAmountOf(int entity) {
  ZILKMILTplgyMassPropsOpt options;
  double amount = 0.0, mass = 0.0, inertia[9];
  ZILKMILVector centre;
  // No periphery asked: a solid's surface area would be a second integration of every face.
  EXPECT_EQ(ZILKMILGetMassProps(1, &entity, 1.0, &options, &amount, &mass, &centre, inertia,
                                nullptr, 0),
            zilkmil::kResultOk);
  return amount;
}

// Adds the body's counts, its amount of the dimension (3 volume, 2 area, 1 length: what the
// source is measured by) and its faults.
inline void AddBody(int body, int number, int dimension, NativeFacts& facts) {
  int type = -1;
  EXPECT_EQ(ZILKMILBodyGetType(body, &type), zilkmil::kResultOk);
  const std::vector<int> faces = ListOf(ZILKMILBodyGetFaces, body);
  facts.faces += static_cast<int>(faces.size());
  const std::vector<int> edges = ListOf(ZILKMILBodyGetEdges, body);
  const std::vector<int> vertices = ListOf(ZILKMILBodyGetVertices, body);
  facts.edges += static_cast<int>(edges.size());
  facts.vertices += static_cast<int>(vertices.size());
  const double mm = kMillimetresPerMetre;
  for (int vertex : vertices) {
    double tolerance = 0.0;
    EXPECT_EQ(ZILKMILVertexGetTolerance(vertex, &tolerance), zilkmil::kResultOk);
    facts.tolerance = std::max(facts.tolerance, tolerance * mm);
  }
  for (int edge : edges) {
    double tolerance = 0.0;
    EXPECT_EQ(ZILKMILEdgeGetTolerance(edge, &tolerance), zilkmil::kResultOk);
    facts.tolerance = std::max(facts.tolerance, tolerance * mm);
  }
  if (type == zilkmil::kBodyTypeSolid) {
    ++facts.solidBodies;
    for (int region : ListOf(ZILKMILBodyGetLumps, body)) {
      ZILKMILLogical solid = 0;
      EXPECT_EQ(ZILKMILRegionIsSolid(region, &solid), zilkmil::kResultOk);
      if (solid == 0) continue;
      ++facts.solids;
      facts.shells += CountOf(ZILKMILRegionGetShells, region);
    }
    if (dimension == 3) facts.volume += MassAmountOf(body) * mm * mm * mm;
    // A source of faces alone may come in as a solid: its faces' area is what is measured.
    if (dimension == 2)
      for (int face : faces) facts.area += MassAmountOf(face) * mm * mm;
  } else if (type == zilkmil::kBodyTypeSheet) {
    ++facts.sheetBodies;
    facts.shells += CountOf(ZILKMILBodyGetShells, body);
    if (dimension == 2) facts.area += MassAmountOf(body) * mm * mm;
  } else if (type == zilkmil::kBodyTypeWire) {
    ++facts.wireBodies;
    if (dimension == 1) facts.length += MassAmountOf(body) * mm;
  } else {
    ++facts.otherBodies;
  }
  const std::vector<ZILKMILCheckError> faults = zilkmil::testing::CheckRecords(body);
  if (!faults.empty()) {
    std::ostringstream line;
    line << "body " << number << " (type " << type << ", " << faces.size()
         << " faces):" << zilkmil::testing::DescribeRecords(faults);
    facts.faulty.push_back(line.str());
  }
}

inline void AddPart(int part, int dimension, std::set<int>& seen, NativeFacts& facts) {
  if (!seen.insert(part).second) return;
  int kind = zilkmil::kClassNone;
  EXPECT_EQ(ZILKMILEntityGetClass(part, &kind), zilkmil::kResultOk);
  if (kind == zilkmil::kClassAssembly) {
    for (int placed : ListOf(ZILKMILAssemblyGetParts, part))
      AddPart(placed, dimension, seen, facts);
    return;
  }
  AddBody(part, static_cast<int>(seen.size()), dimension, facts);
}

}  // namespace detail

// The part file's bodies (text or binary by the extension), read into the session, measured by
// the dimension.
inline NativeFacts ReadNative(const std::string& path, int dimension) {
  NativeFacts facts;
  const int format = zilkmil::testing::EndsWith(path, ".x_b") ? kFormatBinary : kFormatText;
  ZILKMILResult result = zilkmil::kResultOk;
  const std::vector<int> parts = zilkmil::testing::ReadParts(path, format, &result);
  if (result != zilkmil::kResultOk) return facts;
  facts.read = true;
  std::set<int> seen;
  for (int part : parts) detail::AddPart(part, dimension, seen, facts);
  return facts;
}

// The bodies the summary reports unhealed ("..., 2 bodies unhealed, ..."), 0 when it says none.
inline int UnhealedBodies(const std::string& summary) {
  for (const char* words : {" bodies unhealed", " body unhealed"}) {
    const size_t at = summary.find(words);
    if (at == std::string::npos) continue;
    size_t start = at;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(summary[start - 1]))) --start;
    if (start == at) return 0;
    return std::stoi(summary.substr(start, at - start));
  }
  return 0;
}

}  // namespace import_corpus
