// What the region sheet body's contour tests share: a box face's native region on its plane, made
// with the surface taken either way round (its loop walked against the face when reversed), the
// region sheet body over it, and contours changed arc by arc (an arc of no length, arcs without
// their curves).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "connector_fixture.h"
#include "geom/ps_basesurface.h"
#include "geom/ps_surfacetag.h"
#include "gk/gk_region.h"
#include "gk/gk_surface3.h"
#include "representation/sheet/ps_regionsheetbody.h"
#include "tplgy/tags/ps_facetag.h"
#include "tplgy/testbodycreator.h"
#include "tplgy/testshapes.h"
#include "trim/ps_facesubsetcall.h"
#include "trim/ps_natvregionbuilder.h"

namespace region_contours {

class RegionContours : public ConnectorSession {
 protected:
  static constexpr double kSide = 10.0;  // the box's: its faces' area is kSide squared

  // The native region of the box's first face with its 2D curves, on the face's plane taken
  // forward or reversed.
  Gk_RegionHandle Region(bool forward) {
    const int box = testbody::MakeBox(kSide, {0, 0, 0});
    face_ = testbody::List(ZILKMILBodyGetFaces, box).at(0);
    Ps_FaceSubsetCall call;
    ZILKMILOutputTrimmedSurfaceOpt options;
    options.want_pcurves = 1;
    options.want_model_curves = 1;
    options.keep_coedges = 1;
    EXPECT_EQ(call.Run(face_, options), 0);
    Ps_NatvRegionBuilder::TrimCurves curves;
    curves.trim = &call.GetTrimData();
    curves.modelCurves = call.GetModelCurves();
    curves.modelIntervals = call.GetModelIntervals();
    curves.coedges = call.GetCoedges();
    const Gk_RegionList regions = Ps_NatvRegionBuilder::FromTrimCurves(
        Ps_TagPointer<Ps_FaceTag>(face_),
        Ps_NatvRegionBuilder::MakeFrame(call.GetSurface(), forward), curves, true);
    call.Release();
    EXPECT_EQ(regions.size(), 1u);
    return regions.empty() ? Gk_RegionHandle() : regions[0];
  }

  // A region sheet body on the region's surface with its sense, by the route (1: the arcs' 3D
  // curves, 2: their pcurves).
  std::unique_ptr<Ps_RegionSheetBody> SheetBody(const Gk_RegionHandle& region, int route) {
    const auto* base = dynamic_cast<const Ps_BaseSurface*>(region->getSurface()->getBase().get());
    EXPECT_NE(base, nullptr);
    auto body = std::make_unique<Ps_RegionSheetBody>(
        base != nullptr ? base->GetSurfaceTag()->GetTag() : 0, region->getSurface()->getSense(),
        ZILKDynamicArray<int>(), ZILKDynamicArray<ZILKMILDomain>(), ZILKDynamicArray<int>(),
        ZILKDynamicArray<int>(), Ps_TrimImportContext(nullptr));
    body->SetEdgeGeometry(route);
    body->SetLoopCount(1);
    return body;
  }

  // The arc with neither its 3D curve nor its pcurve.
  static Gk_JordonHandle Bare(const Gk_JordonHandle& arc) {
    return Gk_JordonHandle(new Gk_Jordon(ZILKCurve3DHandle(), arc->domain(), arc->startPoint(),
                                         arc->endPoint(), arc->getSurface(), ZILKCurve2DHandle(),
                                         arc->getUserData()));
  }

  // The arc shrunk to no length at its start, its curves kept.
  static Gk_JordonHandle Degenerate(const Gk_JordonHandle& arc) {
    const Gk_Domain d = arc->domain();
    return Gk_JordonHandle(new Gk_Jordon(arc->getCurve(), Gk_Domain(d.low(), d.low()),
                                         arc->startPoint(), arc->startPoint(), arc->getSurface(),
                                         arc->getPCurve(), arc->getUserData()));
  }

  int face_ = 0;
};

}  // namespace region_contours
