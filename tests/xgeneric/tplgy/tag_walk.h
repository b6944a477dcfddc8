// The export walk of a body through the tag classes (lumps, shells, faces, edges, vertices) and
// Open CASCADE's own count of the same shape, for the topology tests.
#pragma once

#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>
#include <set>
#include <string>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/ps_lumptag.h"
#include "tplgy/tags/ps_shelltag.h"
#include "zilkmil/zilkmil.h"

namespace tag_walk {

struct Counts {
  int lumps = 0;
  int shells = 0;
  int faces = 0;
  int edges = 0;
  int vertices = 0;
};

inline std::string OcctSample(const char* name) {
  return std::string(ZILK_OCCT_DATA_DIR) + "/" + name;
}

inline std::string KernelSample(const char* name) {
  std::string tests = ZILK_TEST_DATA_DIR;  // <source>/tests/data
  tests = tests.substr(0, tests.rfind('/'));
  return tests + "/platform/zilkmil/data/" + name;
}

// Counts of Open CASCADE's explorer (distinct sub-shapes of each kind).
inline Counts OcctCounts(const std::string& path) {
  TopoDS_Shape shape;
  BRep_Builder builder;
  Counts counts;
  if (!BRepTools::Read(shape, path.c_str(), builder)) return counts;
  const auto count = [&](TopAbs_ShapeEnum kind) {
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(shape, kind, map);
    return map.Extent();
  };
  counts.lumps = count(TopAbs_SOLID);
  counts.shells = count(TopAbs_SHELL);
  counts.faces = count(TopAbs_FACE);
  counts.edges = count(TopAbs_EDGE);
  counts.vertices = count(TopAbs_VERTEX);
  return counts;
}

// The walk as the exporter makes it: lumps, their shells and the shells' faces; a sheet's shells;
// the body's edges and wire edges, and the distinct vertices of those edges.
inline Counts Walk(const Ps_BodyTag* body) {
  Counts counts;
  std::set<int> faces;
  const int type = body->GetBodyType();
  if (type == zilkmil::kBodyTypeSolid || type == zilkmil::kBodyTypeGeneral) {
    counts.lumps = body->GetNumberOfLumps();
    for (int i = 0; i < counts.lumps; ++i) {
      const Ps_LumpTag* lump = body->GetLumpAt(i);
      if (lump == nullptr) continue;
      const int shells = lump->GetNumberOfShells();
      counts.shells += shells;
      for (int j = 0; j < shells; ++j) {
        const Ps_ShellTag* shell = lump->GetShellAt(j);
        if (shell == nullptr) continue;
        const int shellFaces = shell->GetNumberOfFaces();
        for (int k = 0; k < shellFaces; ++k) faces.insert(Ps_TagValue(shell->GetFaceAt(k)));
      }
    }
  } else if (type == zilkmil::kBodyTypeSheet) {
    counts.lumps = body->GetNumberOfLumps();
    counts.shells = body->GetNumberOfShells();
    for (int j = 0; j < counts.shells; ++j) {
      const Ps_ShellTag* shell = body->GetShellAt(j);
      if (shell == nullptr) continue;
      const int shellFaces = shell->GetNumberOfFaces();
      for (int k = 0; k < shellFaces; ++k) faces.insert(Ps_TagValue(shell->GetFaceAt(k)));
    }
  }
  counts.faces = static_cast<int>(faces.size());
  std::set<int> vertices;
  const auto addEnds = [&](int edge) {
    int ends[2] = {0, 0};
    PS_KERNEL_CALL_QUIET(ZILKMILEdgeGetVertices, edge, ends);
    for (int v : ends) {
      if (v != 0) vertices.insert(v);
    }
  };
  const int edges = body->GetNumberOfEdges();
  const int wireEdges = body->GetNumberOfWireEdges();
  for (int i = 0; i < edges; ++i) addEnds(Ps_TagValue(body->GetEdgeAt(i)));
  for (int i = 0; i < wireEdges; ++i) addEnds(Ps_TagValue(body->GetWireEdgeAt(i)));
  counts.edges = edges + wireEdges;
  counts.vertices = static_cast<int>(vertices.size());
  return counts;
}

}  // namespace tag_walk
