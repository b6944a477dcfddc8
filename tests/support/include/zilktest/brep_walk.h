// A reader of any B-rep exporter for tests: walks every body down to its vertices and gathers the
// topology and geometry that the framework's importers would read.
#pragma once

#include <array>
#include <map>
#include <set>
#include <vector>

#include "dravo/zilk_brep_exporter.h"
#include "dravo/zilk_geometry_exporter.h"

namespace brep_walk {

using Point = std::array<double, 3>;

struct Coedge {
  uintptr_t self, edge, partner, loop;
  bool forward;  // runs along its edge
};

struct Face {
  uintptr_t self;
  Point origin, normal;  // of its plane, normal already turned by the face orientation
  std::vector<std::vector<Coedge>> loops;
};

struct Edge {
  uintptr_t start, end;
  Point linePoint, lineDirection;
  double low, high;
};

struct Walk {
  ZILPResult result;  // the first failure met, success when none
  int bodies = 0, lumps = 0, volumes = 0, shells = 0;
  std::vector<Face> faces;
  std::map<uintptr_t, Edge> edges;
  std::map<uintptr_t, Point> vertices;
  std::set<uintptr_t> openShells;
};

inline Walk WalkExporter(ZILKBRepExporter& x) {
  Walk w;
  ZILKGeometryExporter* g = nullptr;
  w.result &= x.GetGeometryExporter(g);
  if (g == nullptr) return w;
  auto Vertex = [&](const ZILKIdentifier& v) {
    ZILKIdentifier p;
    Point pt{};
    w.result &= x.GetVertexPoint(v, p);
    w.result &= g->GetCartesianPointData(p, pt[0], pt[1], pt[2]);
    w.vertices[v.GetEntityValue()] = pt;
  };
  auto EdgeOf = [&](const ZILKIdentifier& e) {
    if (w.edges.count(e.GetEntityValue())) return;
    Edge edge{};
    ZILKIdentifier s, t, c;
    w.result &= x.GetEdgeStartVertex(e, s);
    w.result &= x.GetEdgeEndVertex(e, t);
    w.result &= x.GetEdgeCurve(e, c);
    w.result &= g->GetLinearCurveData(c, edge.linePoint.data(), edge.lineDirection.data());
    w.result &= g->GetCurveDomain(c, edge.low, edge.high);
    edge.start = s.GetEntityValue();
    edge.end = t.GetEntityValue();
    Vertex(s);
    Vertex(t);
    w.edges[e.GetEntityValue()] = edge;
  };
  auto FaceOf = [&](const ZILKIdentifier& f) {
    Face face{};
    face.self = f.GetEntityValue();
    ZILKIdentifier surface;
    Point dir{};
    bool forward = true;
    w.result &= x.GetFaceSurface(f, surface);
    w.result &= x.GetFaceSurfaceOrientation(f, forward);
    w.result &=
        g->GetPlanarSurfaceData(surface, face.origin.data(), dir.data(), face.normal.data());
    if (!forward) {
      for (double& n : face.normal) n = -n;
    }
    int loops = 0;
    w.result &= x.GetNumberOfLoopsFromFace(f, loops);
    for (int l = 0; l < loops; ++l) {
      ZILKIdentifier loop;
      int coedges = 0;
      w.result &= x.GetLoopFromFaceAt(f, l, loop);
      w.result &= x.GetNumberOfCoedgesFromLoop(loop, coedges);
      std::vector<Coedge> ring;
      for (int c = 0; c < coedges; ++c) {
        ZILKIdentifier coedge, edge, partner;
        Coedge ce{};
        w.result &= x.GetCoedgeFromLoopAt(loop, c, coedge);
        w.result &= x.GetEdgeFromCoedge(coedge, edge);
        w.result &= x.GetCoedgePartner(coedge, partner);
        w.result &= x.GetCoedgeEdgeOrientation(coedge, ce.forward);
        ce.self = coedge.GetEntityValue();
        ce.edge = edge.GetEntityValue();
        ce.partner = partner.GetEntityValue();
        ce.loop = loop.GetEntityValue();
        EdgeOf(edge);
        ring.push_back(ce);
      }
      face.loops.push_back(ring);
    }
    w.faces.push_back(face);
  };
  auto ShellOf = [&](const ZILKIdentifier& s) {
    ++w.shells;
    int faces = 0;
    bool open = false;
    w.result &= x.IsShellOpen(s, open);
    if (open) w.openShells.insert(s.GetEntityValue());
    w.result &= x.GetNumberOfFacesFromShell(s, faces);
    for (int f = 0; f < faces; ++f) {
      ZILKIdentifier face;
      w.result &= x.GetFaceFromShellAt(s, f, face);
      FaceOf(face);
    }
  };
  w.result &= x.GetNumberOfBodies(w.bodies);
  for (int b = 0; b < w.bodies; ++b) {
    ZILKIdentifier body;
    int lumps = 0;
    w.result &= x.GetBodyAt(b, body);
    w.result &= x.GetNumberOfLumpsFromBody(body, lumps);
    w.lumps += lumps;
    for (int l = 0; l < lumps; ++l) {
      ZILKIdentifier lump;
      int volumes = 0;
      w.result &= x.GetLumpFromBodyAt(body, l, lump);
      w.result &= x.GetNumberOfVolumesFromLump(lump, volumes);
      w.volumes += volumes;
      for (int v = 0; v < volumes; ++v) {
        ZILKIdentifier volume;
        int shells = 0;
        w.result &= x.GetVolumeFromLumpAt(lump, v, volume);
        w.result &= x.GetNumberOfShellsFromVolume(volume, shells);
        for (int s = 0; s < shells; ++s) {
          ZILKIdentifier shell;
          w.result &= x.GetShellFromVolumeAt(volume, s, shell);
          ShellOf(shell);
        }
      }
    }
  }
  return w;
}

// The vertex at which a coedge starts, following its orientation on the edge.
inline uintptr_t CoedgeStart(const Walk& w, const Coedge& c) {
  const Edge& e = w.edges.at(c.edge);
  return c.forward ? e.start : e.end;
}

}  // namespace brep_walk
