// A B-rep exporter for the sheet body's trim-curve tests that answers its geometry exporter and
// nothing else (a test class overrides what else it needs).
#pragma once

#include "dravo/zilk_brep_exporter.h"
#include "dravo/zilk_geometry_exporter.h"

namespace sheet_source {

// A B-rep exporter that answers nothing but its geometry exporter: what the 2D route reads. The
// 3D route's tests answer an edge's curve too, in a class of their own.
class GeometryOnlyExporter : public ZILKBRepExporter {
 public:
  // The pointer is kept as given, null included, and the base class is handed nullptr instead of
  // it, so this class's own GetGeometryExporter is what gives it out.
  explicit GeometryOnlyExporter(ZILKGeometryExporter* geometry)
      : ZILKBRepExporter(nullptr), geometry_(geometry) {}
  const ZILKRepType& GetType() const override {
    // A function-local static is built on the first call and shared by all instances, so the
    // returned reference stays valid after the exporter that gave it is gone.
    static const ZILKRepType type("BRep");
    return type;
  }
  ZILPResult GetGeometryExporter(ZILKGeometryExporter*& exporter) override {
    // The output is written before the null check: with a null geometry_ the caller's pointer is
    // overwritten with null and the result is kNotFound, so no stale pointer survives a failed
    // call.
    exporter = geometry_;
    return geometry_ != nullptr ? zilk_result::kSuccess : zilk_result::kNotFound;
  }
  // A failure, not a count of zero: the int is left unwritten, so a caller has to test the result
  // before reading it. The topology queries below keep to the same rule and leave their outputs
  // untouched.
  ZILPResult GetNumberOfBodies(int&) override { return zilk_result::kNotFound; }
  ZILPResult GetBodyAt(int, ZILKIdentifier&) override { return zilk_result::kNotFound; }
  ZILPResult GetNumberOfLumpsFromBody(const ZILKIdentifier&, int&) override {
    return zilk_result::kNotFound;
  }
  ZILPResult GetLumpFromBodyAt(const ZILKIdentifier&, int, ZILKIdentifier&) override {
    return zilk_result::kNotFound;
  }
  ZILPResult GetNumberOfShellsFromBody(const ZILKIdentifier&, int&) override {
    return zilk_result::kNotFound;
  }
  ZILPResult GetShellFromBodyAt(const ZILKIdentifier&, int, ZILKIdentifier&) override {
    return zilk_result::kNotFound;
  }
  ZILPResult GetNumberOfShellsFromVolume(const ZILKIdentifier&, int&) override {
    return zilk_result::kNotFound;
  }
  ZILPResult GetShellFromVolumeAt(const ZILKIdentifier&, int, ZILKIdentifier&) override {
    return zilk_result::kNotFound;
  }
  ZILPResult GetNumberOfFacesFromShell(const ZILKIdentifier&, int&) override {
    return zilk_result::kNotFound;
  }
  ZILPResult GetFaceFromShellAt(const ZILKIdentifier&, int, ZILKIdentifier&) override {
    return zilk_result::kNotFound;
  }
  ZILPResult GetFaceSurfaceOrientation(const ZILKIdentifier&, bool&) override {
    return zilk_result::kNotFound;
  }
  ZILPResult GetFaceSurface(const ZILKIdentifier&, ZILKIdentifier&) override {
    return zilk_result::kNotFound;
  }
  ZILPResult GetNumberOfLoopsFromFace(const ZILKIdentifier&, int&) override {
    return zilk_result::kNotFound;
  }
  // The index is a non-const reference here and in the coedge getters, while the body, lump, shell
  // and face getters take it by value. An override in a derived class has to match that exactly,
  // or the override keyword makes it a compile error. The index is not changed here.
  ZILPResult GetLoopFromFaceAt(const ZILKIdentifier&, int&, ZILKIdentifier&) override {
    return zilk_result::kNotFound;
  }
  ZILPResult GetNumberOfCoedgesFromLoop(const ZILKIdentifier&, int&) override {
    return zilk_result::kNotFound;
  }
  ZILPResult GetCoedgeFromLoopAt(const ZILKIdentifier&, int&, ZILKIdentifier&) override {
    return zilk_result::kNotFound;
  }
  ZILPResult GetCoedgeEdgeOrientation(const ZILKIdentifier&, bool&) override {
    return zilk_result::kNotFound;
  }
  ZILPResult GetEdgeFromCoedge(const ZILKIdentifier&, ZILKIdentifier&) override {
    return zilk_result::kNotFound;
  }
  ZILPResult GetNumberOfCoedgesFromEdge(const ZILKIdentifier&, int&) override {
    return zilk_result::kNotFound;
  }
  ZILPResult GetCoedgeFromEdgeAt(const ZILKIdentifier&, int&, ZILKIdentifier&) override {
    return zilk_result::kNotFound;
  }
  ZILPResult GetEdgeStartVertex(const ZILKIdentifier&, ZILKIdentifier&) override {
    return zilk_result::kNotFound;
  }
  ZILPResult GetEdgeEndVertex(const ZILKIdentifier&, ZILKIdentifier&) override {
    return zilk_result::kNotFound;
  }
  ZILPResult GetEdgeCurve(const ZILKIdentifier&, ZILKIdentifier&) override {
    return zilk_result::kNotFound;
  }
  // The flag keeps whatever the caller put in it, so neither orientation is reported.
  ZILPResult GetEdgeCurveOrientation(const ZILKIdentifier&, bool&) override {
    return zilk_result::kNotFound;
  }
  ZILPResult GetVertexPoint(const ZILKIdentifier&, ZILKIdentifier&) override {
    return zilk_result::kNotFound;
  }

 private:
  // Not owned: nothing in this class deletes it, so whoever creates the geometry exporter has to
  // keep it alive for as long as GetGeometryExporter may be called or its result used.
  ZILKGeometryExporter* geometry_;
};

}  // namespace sheet_source
