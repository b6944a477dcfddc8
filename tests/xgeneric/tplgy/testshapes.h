// Source models of simple shapes and the kernel geometry that makes them real: a box, a
// cylinder whose seam arrives twice and whose ends are open, a square plate with a square hole.
#pragma once

#include <array>

#include "testbodycreator.h"
#include "zilktest/box_faces.h"

namespace testbody {

// A box: vertex index = x + 2y + 4z; six faces, each one loop running anticlockwise about the
// outward normal.
struct BoxShape {
  SourceModel model;
  static constexpr const auto& kFaces = zilktest::kBoxFaces;
  BoxShape() {
    std::map<std::pair<int, int>, int> edges;
    std::vector<int> faces;
    for (const auto& cycle : kFaces) {
      std::vector<std::pair<int, bool>> uses;
      for (int i = 0; i < 4; ++i) {
        const int a = cycle[i], b = cycle[(i + 1) % 4];
        if (edges.count({b, a})) {
          uses.push_back({edges[{b, a}], false});
        } else {
          edges[{a, b}] = model.AddEdge(a, b);
          uses.push_back({edges[{a, b}], true});
        }
      }
      faces.push_back(model.AddFace({uses}));
    }
    model.shells.push_back(faces);
  }
  static ZILKMILVector Corner(int v, double size, ZILKMILVector centre) {
    const double h = size / 2;
    return {centre.x + ((v & 1) ? h : -h), centre.y + ((v & 2) ? h : -h),
            centre.z + ((v & 4) ? h : -h)};
  }
  // Points, lines and outward planes on what the creator made.
  void Attach(const TestBodyCreator& creator, double size, ZILKMILVector centre) const {
    for (int v = 0; v < 8; ++v)
      EXPECT_EQ(AttachPoint(creator.VertexTag(v), Point(Corner(v, size, centre))), 0) << v;
    for (size_t e = 0; e < model.edges.size(); ++e) {
      const SourceModel::Edge& edge = model.edges[e];
      EXPECT_EQ(AttachCurve(creator.EdgeTag(static_cast<int>(e)),
                            Line(Corner(edge.start, size, centre), Corner(edge.end, size, centre))),
                0);
    }
    for (int f = 0; f < 6; ++f) {
      const ZILKMILVector a = Corner(kFaces[f][0], size, centre);
      const ZILKMILVector b = Corner(kFaces[f][1], size, centre);
      const ZILKMILVector d = Corner(kFaces[f][3], size, centre);
      const ZILKMILVector u = Unit(Sub(d, a)), w = Unit(Sub(b, a));
      // Anticlockwise about the outward normal: normal = (b - a) x (d - a).
      const ZILKMILVector normal{w.y * u.z - w.z * u.y, w.z * u.x - w.x * u.z,
                                 w.x * u.y - w.y * u.x};
      EXPECT_EQ(AttachSurface(creator.FaceTag(f), Plane(a, normal, u)), 0) << f;
    }
  }
};

// A box solid of the given size about a centre, made through the creator; 0 when none was made.
inline int MakeBox(double size, ZILKMILVector centre) {
  const BoxShape box;
  TestBodyCreator creator(box.model);
  creator.WriteAll();
  if (!creator.Create()) return 0;
  box.Attach(creator, size, centre);
  return creator.Body();
}

// A cylinder face of radius r and height h about the z axis, its seam described twice: the loop
// runs the bottom circle (closed at vertex 0), a seam edge up (an edge from vertex 1 to 0 used
// reversed), the top circle backwards (closed at vertex 1) and a second seam edge down (from 0 to
// 1, used reversed). The seam edges run downwards and are first used reversed: the kernel
// completes the two pcurves of a seam that has none correctly only for that layout.
struct CylinderShape {
  SourceModel model;
  int bottom, seamUp, top, seamDown;
  CylinderShape() {
    bottom = model.AddEdge(0, 0);
    seamUp = model.AddEdge(1, 0);
    top = model.AddEdge(1, 1);
    seamDown = model.AddEdge(0, 1);
    model.shells.push_back(
        {model.AddFace({{{bottom, true}, {seamUp, false}, {top, false}, {seamDown, false}}})});
  }
  // Geometry of the seamed face (the second seam has merged into the first); cap faces get
  // planes when given.
  void Attach(const TestBodyCreator& creator, double r, double h, int bottomCap = 0,
              int topCap = 0) const {
    const ZILKMILVector v0{r, 0, 0}, v1{r, 0, h}, x{1, 0, 0}, z{0, 0, 1};
    EXPECT_EQ(AttachPoint(creator.VertexTag(0), Point(v0)), 0);
    EXPECT_EQ(AttachPoint(creator.VertexTag(1), Point(v1)), 0);
    EXPECT_EQ(AttachCurve(creator.EdgeTag(bottom), Circle({0, 0, 0}, z, v0, r)), 0);
    EXPECT_EQ(AttachCurve(creator.EdgeTag(top), Circle({0, 0, h}, z, v1, r)), 0);
    EXPECT_EQ(AttachCurve(creator.EdgeTag(seamUp), Line(v1, v0)), 0);
    EXPECT_EQ(AttachSurface(creator.FaceTag(0), Cylinder({0, 0, 0}, z, x, r)), 0);
    if (bottomCap != 0) {
      EXPECT_EQ(AttachSurface(bottomCap, Plane({0, 0, 0}, {0, 0, -1}, x)), 0);
    }
    if (topCap != 0) {
      EXPECT_EQ(AttachSurface(topCap, Plane({0, 0, h}, z, x)), 0);
    }
  }
};

// A square plate of side 10 in the xy plane with a square hole of side 4 in its middle: the outer
// loop anticlockwise about +z (vertices 0 to 3), the hole clockwise (vertices 4 to 7).
struct PlateShape {
  SourceModel model;
  std::array<ZILKMILVector, 8> corners{
      {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {3, 3, 0}, {3, 7, 0}, {7, 7, 0}, {7, 3, 0}}};
  PlateShape() {
    std::vector<std::pair<int, bool>> outer, hole;
    for (int i = 0; i < 4; ++i) outer.push_back({model.AddEdge(i, (i + 1) % 4), true});
    for (int i = 0; i < 4; ++i) hole.push_back({model.AddEdge(4 + i, 4 + (i + 1) % 4), true});
    model.shells.push_back({model.AddFace({outer, hole})});
  }
  void Attach(const TestBodyCreator& creator) const {
    for (int v = 0; v < 8; ++v)
      EXPECT_EQ(AttachPoint(creator.VertexTag(v), Point(corners[v])), 0) << v;
    for (size_t e = 0; e < model.edges.size(); ++e) {
      const SourceModel::Edge& edge = model.edges[e];
      EXPECT_EQ(AttachCurve(creator.EdgeTag(static_cast<int>(e)),
                            Line(corners[edge.start], corners[edge.end])),
                0);
    }
    EXPECT_EQ(AttachSurface(creator.FaceTag(0), Plane({0, 0, 0}, {0, 0, 1}, {1, 0, 0})), 0);
  }
};

}  // namespace testbody
