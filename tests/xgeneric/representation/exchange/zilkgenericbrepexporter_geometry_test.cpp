// The B-rep exporter's geometry caches: one object per entity until it is released, the caches'
// hash of identifiers, growth and removal, points registered with the geometry exporter only
// while they are cached, and entities without geometry.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "brep_exporter_fixture.h"
#include "brep_exporter_shapes.h"
#include "dravo/zilk_geometry_exporter.h"
#include "gk/gk_geometryregistry.h"
#include "representation/exchange/zilkgenericbrepexporter.h"
#include "tplgy/testsolids.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_topology.h"
#include "zilktest/file_test_support.h"

namespace {

using zilkmil::testing::ListOf;

ZILKIdentifier GcId(uintptr_t entity, const char* type = "", const char* className = "") {
  return ZILKIdentifier(reinterpret_cast<const void*>(entity), type, nullptr, className);
}

uint32_t GcPersistent(const ZILKIdentifier& geometry) {
  return static_cast<uint32_t>(geometry.GetEntityValue());
}

class BRepExporterGeometryTest : public BRepExporterSession {};

// The hash of an identifier key is the 32-bit mix of its entity value alone (both halves of a
// 64-bit value), whatever its type and class name; the home bucket is that hash, unsigned, modulo
// the bucket count.
TEST_F(BRepExporterGeometryTest, IdentifierKeysHashByTheirEntityValueAlone) {
  struct Case {
    uint64_t entity;
    int32_t hash;
  };
  const Case cases[] = {
      {0x1, 1495226024},           {0x2a, 393421940},         {0x12345678, 1593168208},
      {0x80000000, 985664228},     {0x100000000, 1551186270}, {0xffffffffffffffff, 2128023811},
      {0x7ffe12345678, 208257622},
  };
  for (const Case& c : cases) {
    const ZILKIdentifier plain = GcId(c.entity);
    const ZILKIdentifier named = GcId(c.entity, "ZILKBRepTypeFace", "Ps_FaceTag");
    EXPECT_EQ(zilk_hash::DefaultHash(plain), c.hash) << c.entity;
    EXPECT_EQ(zilk_hash::DefaultHash(named), c.hash) << c.entity;
    ZILKGenericBRepExporter::GeometryCache<ZILKPoint3DHandle> cache;
    ASSERT_TRUE(cache.Insert(named, ZILKPoint3DHandle(new ZILKPoint3D(1, 2, 3))));
    EXPECT_EQ(cache.Find(plain), static_cast<int>(static_cast<uint32_t>(c.hash) % 17u));
    EXPECT_FALSE(cache.Insert(plain, ZILKPoint3DHandle())) << "the same key";
  }
}

// Removing one entry from the middle of a run of identifiers that share their home bucket leaves
// the others findable and lets go of the removed entry's point.
TEST_F(BRepExporterGeometryTest, RemovalFromARunOfCollidingIdentifiers) {
  std::vector<uintptr_t> colliding;
  for (uintptr_t e = 1; colliding.size() < 5; ++e) {
    if (static_cast<uint32_t>(zilk_hash::DefaultHash(GcId(e))) % 17u == 16u) colliding.push_back(e);
  }
  ZILKGenericBRepExporter::GeometryCache<ZILKPoint3DHandle> cache;
  std::vector<ZILKPoint3DHandle> held;
  for (uintptr_t e : colliding) {
    held.emplace_back(new ZILKPoint3D(double(e), 0, 0));
    ASSERT_TRUE(cache.Insert(GcId(e), held.back()));
  }
  EXPECT_EQ(cache.Find(GcId(colliding[1])), 0) << "the run wraps past the last bucket";
  EXPECT_EQ(held[2]->GetReferenceCount(), 2);
  EXPECT_TRUE(cache.Remove(GcId(colliding[2])));
  EXPECT_EQ(held[2]->GetReferenceCount(), 1) << "the cache let go of the removed point";
  EXPECT_EQ(cache.Count(), 4);
  for (size_t i = 0; i < colliding.size(); ++i) {
    ZILKPoint3DHandle found;
    EXPECT_EQ(cache.Get(GcId(colliding[i]), found), i != 2) << i;
    if (i != 2) {
      EXPECT_EQ(found.get(), held[i].get()) << i;
    }
  }
}

// A second request for a face's surface answers the cached object; after its release the next
// request makes a new one, and the released object is gone. Kind 3 and unknown kinds release
// nothing; the untrimmed surface stays cached through every release.
TEST_F(BRepExporterGeometryTest, SurfacesAndCurvesAreCachedUntilReleased) {
  const int box = brep_shapes::Box(1, 2, 3);
  ASSERT_NE(box, 0);
  ZILKDocumentHandle doc = ListedDocument({box});
  ZILKGenericBRepExporter x(Tag(doc));
  const ZILKIdentifier face =
      GcId(uintptr_t(ListOf(ZILKMILBodyGetFaces, box).front()), "ZILKBRepTypeFace", "Ps_FaceTag");
  const ZILKIdentifier edge =
      GcId(uintptr_t(ListOf(ZILKMILBodyGetEdges, box).front()), "ZILKBRepTypeEdge", "Ps_EdgeTag");

  ZILKIdentifier first, again, analytic, curve, curveAgain;
  ASSERT_TRUE(x.GetFaceSurface(face, first).IsSuccess());
  ASSERT_TRUE(x.GetFaceSurface(GcId(face.GetEntityValue(), "other", "Other"), again).IsSuccess());
  EXPECT_EQ(first.GetEntityValue(), again.GetEntityValue());
  EXPECT_STREQ(first.GetType(), ZILKGeometryExporter::ZILKGeometryTypeSurface);
  EXPECT_STREQ(first.GetClassName(), "Gk_Surface3");
  EXPECT_EQ(first.GetRepresentation(), &x);
  ASSERT_TRUE(x.GetFaceSurfaceAnalytic(face, analytic).IsSuccess());
  EXPECT_NE(analytic.GetEntityValue(), first.GetEntityValue());
  ASSERT_TRUE(x.GetEdgeCurve(edge, curve).IsSuccess());
  ASSERT_TRUE(x.GetEdgeCurve(edge, curveAgain).IsSuccess());
  EXPECT_EQ(curve.GetEntityValue(), curveAgain.GetEntityValue());
  EXPECT_STREQ(curve.GetType(), ZILKGeometryExporter::ZILKGeometryTypeCurve);
  EXPECT_STREQ(curve.GetClassName(), "ZILKCurve3D");
  EXPECT_EQ(x.GetSurfaceCache().Count(), 1);
  EXPECT_EQ(x.GetCurveCache().Count(), 1);

  for (int kind : {3, 5, -1, 0, 2}) EXPECT_TRUE(x.ReleaseGeometry(face, kind).IsSuccess());
  EXPECT_EQ(x.GetSurfaceCache().Count(), 1);
  EXPECT_EQ(x.GetCurveCache().Count(), 1);
  EXPECT_TRUE(x.ReleaseGeometry(face, 4).IsSuccess());
  EXPECT_TRUE(x.ReleaseGeometry(edge, 1).IsSuccess());
  EXPECT_EQ(x.GetSurfaceCache().Count(), 0);
  EXPECT_EQ(x.GetCurveCache().Count(), 0);
  EXPECT_EQ(x.GetAnalyticSurfaceCache().Count(), 1);
  EXPECT_FALSE(Gk_FindSurface3(GcPersistent(first))) << "nobody else held it";
  EXPECT_FALSE(Gk_FindCurve3D(GcPersistent(curve)));
  EXPECT_TRUE(Gk_FindSurface3(GcPersistent(analytic)));

  ZILKIdentifier remade;
  ASSERT_TRUE(x.GetFaceSurface(face, remade).IsSuccess());
  EXPECT_NE(remade.GetEntityValue(), first.GetEntityValue());
  EXPECT_EQ(x.GetSurfaceCache().Count(), 1);
}

// A coedge's 2D curve is cached like the rest and released by kind 2; the coedges of analytic
// faces have none (unless asked for by the option), and nothing is cached for them.
TEST_F(BRepExporterGeometryTest, PCurvesAreCachedUntilReleased) {
  const int sphere = testsolid::MakeSolid(testsolid::Kind::kBSplineSphere);
  const int box = brep_shapes::Box(1, 1, 1);
  ASSERT_NE(sphere, 0);
  ASSERT_NE(box, 0);
  ZILKDocumentHandle doc = ListedDocument({sphere, box});
  ZILKGenericBRepExporter x(Tag(doc));
  const ZILKIdentifier coedge = GcId(uintptr_t(ListOf(ZILKMILBodyGetCoedges, sphere).front()));
  ZILKIdentifier first, again;
  ASSERT_TRUE(x.GetCoedgePCurve(coedge, first).IsSuccess());
  ASSERT_TRUE(x.GetCoedgePCurve(coedge, again).IsSuccess());
  EXPECT_EQ(first.GetEntityValue(), again.GetEntityValue());
  EXPECT_STREQ(first.GetType(), ZILKGeometryExporter::ZILKGeometryTypePCurve);
  EXPECT_STREQ(first.GetClassName(), "ZILKCurve2D");
  EXPECT_EQ(x.GetPCurveCache().Count(), 1);
  EXPECT_TRUE(x.ReleaseGeometry(coedge, 2).IsSuccess());
  EXPECT_EQ(x.GetPCurveCache().Count(), 0);
  EXPECT_FALSE(Gk_FindCurve2D(GcPersistent(first)));

  ZILKIdentifier none = GcId(77, "untouched");
  const ZILKIdentifier planar = GcId(uintptr_t(ListOf(ZILKMILBodyGetCoedges, box).front()));
  EXPECT_EQ(x.GetCoedgePCurve(planar, none).Code(), zilk_result::kFailure);
  EXPECT_EQ(none.GetEntityValue(), 77u);
  EXPECT_EQ(x.GetPCurveCache().Count(), 0);
}

// Entities without geometry (a box of topology only) answer a failure every time and leave the
// caches empty: no answer names an object that nobody holds.
TEST_F(BRepExporterGeometryTest, EntitiesWithoutGeometryCacheNothing) {
  const int box = MakeBox();
  ASSERT_NE(box, 0);
  ZILKDocumentHandle doc = ListedDocument({box});
  ZILKGenericBRepExporter x(Tag(doc));
  const ZILKIdentifier face = GcId(uintptr_t(ListOf(ZILKMILBodyGetFaces, box).front()));
  const ZILKIdentifier edge = GcId(uintptr_t(ListOf(ZILKMILBodyGetEdges, box).front()));
  for (int round = 0; round < 2; ++round) {
    ZILKIdentifier out = GcId(77, "untouched");
    EXPECT_EQ(x.GetFaceSurface(face, out).Code(), zilk_result::kFailure);
    EXPECT_EQ(x.GetFaceSurfaceAnalytic(face, out).Code(), zilk_result::kFailure);
    EXPECT_EQ(x.GetEdgeCurve(edge, out).Code(), zilk_result::kFailure);
    EXPECT_EQ(out.GetEntityValue(), 77u);
  }
  EXPECT_EQ(x.GetSurfaceCache().Count(), 0);
  EXPECT_EQ(x.GetAnalyticSurfaceCache().Count(), 0);
  EXPECT_EQ(x.GetCurveCache().Count(), 0);
}

// Thirteen vertices fill the point cache past three quarters of its 17 buckets: it doubles, and
// every point is found again as the same object. A vertex named with another type or class name
// is the same key.
TEST_F(BRepExporterGeometryTest, PointCacheGrowsAndKeepsItsPoints) {
  const int a = brep_shapes::Box(1, 1, 1);
  const int b = brep_shapes::Box(2, 2, 2);
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  ZILKDocumentHandle doc = ListedDocument({a, b});
  ZILKGenericBRepExporter x(Tag(doc));
  std::vector<int> vertices = ListOf(ZILKMILBodyGetVertices, a);
  for (int v : ListOf(ZILKMILBodyGetVertices, b)) vertices.push_back(v);
  vertices.resize(13);
  std::vector<uintptr_t> points;
  for (size_t i = 0; i < vertices.size(); ++i) {
    ZILKIdentifier point;
    ASSERT_TRUE(x.GetVertexPoint(GcId(uintptr_t(vertices[i])), point).IsSuccess());
    EXPECT_STREQ(point.GetType(), ZILKGeometryExporter::ZILKGeometryTypePoint);
    EXPECT_STREQ(point.GetClassName(), "ZILKPoint3D");
    points.push_back(point.GetEntityValue());
    EXPECT_EQ(x.GetPointCache().BucketCount(), i + 1 < 13 ? 17 : 34) << i;
  }
  for (size_t i = 0; i < vertices.size(); ++i) {
    ZILKIdentifier point;
    ASSERT_TRUE(
        x.GetVertexPoint(GcId(uintptr_t(vertices[i]), "other", "Other"), point).IsSuccess());
    EXPECT_EQ(point.GetEntityValue(), points[i]) << i;
  }
  EXPECT_EQ(x.GetPointCache().Count(), 13);
}

// The point is read from the kernel on every request, the cached object answered; the geometry
// exporter reads a point while it is cached and not after its release (it would read a freed
// object otherwise).
TEST_F(BRepExporterGeometryTest, PointsAreReadableOnlyWhileCached) {
  const int box = brep_shapes::Box(1, 2, 3);
  ASSERT_NE(box, 0);
  const int vertex = ListOf(ZILKMILBodyGetVertices, box).front();
  ZILKDocumentHandle doc = ListedDocument({});
  ZILKGenericBRepExporter x(Tag(doc));
  ZILKGeometryExporter* g = nullptr;
  ASSERT_TRUE(x.GetGeometryExporter(g).IsSuccess());

  ZILKIdentifier point;
  ASSERT_TRUE(x.GetVertexPoint(GcId(uintptr_t(vertex)), point).IsSuccess());
  int kernelPoint = 0;
  ZILKMILPointDef def;
  ASSERT_EQ(ZILKMILVertexGetPoint(vertex, &kernelPoint), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILGetPoint(kernelPoint, &def), zilkmil::kResultOk);
  double xyz[3] = {};
  ASSERT_TRUE(g->GetCartesianPointData(point, xyz[0], xyz[1], xyz[2]).IsSuccess());
  EXPECT_EQ(xyz[0], def.position.x);
  EXPECT_EQ(xyz[1], def.position.y);
  EXPECT_EQ(xyz[2], def.position.z);

  // Read each time: once the vertex is gone the request fails, though the point is cached.
  ASSERT_EQ(ZILKMILDeleteEntity(1, &box), zilkmil::kResultOk);
  ZILKIdentifier again = GcId(77, "untouched");
  EXPECT_EQ(x.GetVertexPoint(GcId(uintptr_t(vertex)), again).Code(), zilk_result::kFailure);
  EXPECT_EQ(again.GetEntityValue(), 77u);
  EXPECT_EQ(x.GetPointCache().Count(), 1);
  EXPECT_TRUE(g->GetCartesianPointData(point, xyz[0], xyz[1], xyz[2]).IsSuccess());

  EXPECT_TRUE(x.ReleaseGeometry(GcId(uintptr_t(vertex)), 0).IsSuccess());
  EXPECT_EQ(x.GetPointCache().Count(), 0);
  xyz[0] = 7;
  EXPECT_EQ(g->GetCartesianPointData(point, xyz[0], xyz[1], xyz[2]).Code(), zilk_result::kNotFound);
  EXPECT_EQ(xyz[0], 7);
}

}  // namespace
