// Open CASCADE curves and surfaces made from what a geometry exporter answers, each with the maps
// that carry the source's parameters onto the new object's (zilkpeer/zilk_peer_parametrisation.h).
//
// A failure of the exporter is passed on; data Open CASCADE cannot hold (a zero direction, a net
// whose counts do not fit its knots, an offset chain that does not end) is kInvalidValue, and an
// Open CASCADE exception is caught here and answered kFailure. Outputs are written on success
// only.
#pragma once

#include <Geom2d_BSplineCurve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>

#include "dravo/zilk_geometry_exporter.h"
#include "zilkbase/zilp_result.h"
#include "zilkpeer/zilk_peer_parametrisation.h"

struct ZILKPeerCurve {
  Handle(Geom_Curve) curve;
  ZILKPeerMap1 dataToPeer;    // the kind's map
  ZILKPeerMap1 nativeToPeer;  // the exporter's map, then the kind's
};

struct ZILKPeerSurface {
  Handle(Geom_Surface) surface;
  ZILKPeerMap2 dataToPeer;
  ZILKPeerMap2 nativeToPeer;
  bool forward = true;  // as the exporter answers: the source's normal is the data's S_a x S_b

  // Whether the new surface's normal is the source surface's.
  bool NormalAgrees() const {
    return ZILKPeerParametrisation::PeerNormalAgrees(forward, dataToPeer);
  }
};

[[nodiscard]] ZILPResult ZILKPeerMakeCurve(ZILKGeometryExporter& exporter,
                                           const ZILKIdentifier& curve, ZILKPeerCurve& out);
[[nodiscard]] ZILPResult ZILKPeerMakeSurface(ZILKGeometryExporter& exporter,
                                             const ZILKIdentifier& surface, ZILKPeerSurface& out);
// A 2D curve in the parameters of the peer surface made for its face's surface (control points
// moved by `surfaceNativeToPeer`), in the 2D curve's own native parameter carried on by
// `parameterToPeer`: the native-to-peer map of its edge's curve makes it run with the peer edge
// where the source's 2D curve runs with the source's edge.
[[nodiscard]] ZILPResult ZILKPeerMakePCurve(ZILKGeometryExporter& exporter,
                                            const ZILKIdentifier& pcurve,
                                            const ZILKPeerMap2& surfaceNativeToPeer,
                                            Handle(Geom2d_BSplineCurve) & out,
                                            const ZILKPeerMap1& parameterToPeer = ZILKPeerMap1());
