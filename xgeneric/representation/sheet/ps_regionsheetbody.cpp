// Ps_RegionSheetBody: a trimming region's contours taken arc by arc into the sheet body's trim data
// through the toolkit curve translators, and the split of a region whose sheet crosses itself.
#include "representation/sheet/ps_regionsheetbody.h"

#include <utility>

#include "ProtectedInterfaces/ps_system.h"
#include "geom/ps_curveoption.h"
#include "geom/ps_curvetranslator.h"
#include "geom/ps_pcurvetranslator.h"
#include "gk/gk_def.h"
#include "gk/gk_errmgr.h"
#include "gk/gk_importcontext.h"
#include "gk/gk_linmap.h"
#include "util/ps_optiondoc.h"

namespace ps_regionsheet {
namespace {

// Process-wide count of the translations of the region curve under way; 1 when no retry runs
// (separate from the face-based count).
int g_degeneracyImports = 1;

// The map run the other way: scale and shift negated, the reversal flag toggled.
Gk_LinMap Reversed(Gk_LinMap map) {
  map.setScale(-map.scale());
  map.setShift(-map.shift());
  map.setReversed(!map.isReversed());
  return map;
}

}  // namespace
}  // namespace ps_regionsheet

Ps_RegionSheetBody::Ps_RegionSheetBody(int surface, bool sense, ZILKDynamicArray<int> pcurves,
                                       ZILKDynamicArray<ZILKMILDomain> domains,
                                       ZILKDynamicArray<int> loopNumbers,
                                       ZILKDynamicArray<int> setNumbers,
                                       Ps_TrimImportContext trimContext)
    : m_body(trimContext.GetImportContext()) {
  m_body.m_surface = surface;
  m_body.m_sense = sense;
  m_body.m_trimContext = std::move(trimContext);
  m_body.m_regionSource = true;
  // The owner chooses the route; until then the arcs' 3D curves.
  m_body.m_edgeGeometry = 1;
  m_body.m_pcurves.Add(pcurves);
  m_body.m_domains.Add(domains);
  m_body.m_loopNumbers.Add(loopNumbers);
  m_body.m_setNumbers.Add(setNumbers);
}

bool Ps_RegionSheetBody::SplitExclusiveContours(Gk_RegionHandle region) {
  if (!region.IsValid()) return false;
  Ps_SheetBody& body = m_body;
  if (Ps_NoHealing() || body.m_loopCount <= 1 || body.m_sheet == nullptr) return false;
  const Gk_ContourList contours = region->getContours();
  return body.SplitExclusive(static_cast<int>(contours.size()), [&](int i) {
    return ImportContour(contours[static_cast<size_t>(i)]);
  });
}

bool Ps_RegionSheetBody::ImportContour(Gk_ContourHandle contour) {
  if (!contour.IsValid()) return false;
  const Gk_JordonList jordons = contour->getJordons();
  int taken = 0;
  for (const Gk_JordonHandle& jordon : jordons) {
    // Every arc counts for the progress, also one passed over below.
    Ps_OptionDoc::ImportCurvePhase.setDone(m_body.m_curveProgress++);
    if (!jordon.IsValid()) continue;
    if (m_body.m_edgeGeometry == 1) {
      if (!jordon->getCurve().IsValid()) continue;
      ++taken;
      Gk_Domain domain = jordon->domain();
      // An arc of no length bounds nothing: counted, without a curve.
      if (Gk_Func::equal(domain.low(), domain.high(), Gk_Def::FuzzPos)) continue;
      if (CreateCurve3D(jordon->getCurve(), domain, true)) continue;
      --taken;
      // The region may still be trimmed without this arc when the option lets it; the sheet maker
      // then judges the sheet the stricter way.
      m_body.m_curveFailed = true;
      if (!Ps_CurveOption(Ps_OptionDoc::ImportPCurveFailedFaces, false)) return false;
      continue;
    }
    if (!jordon->getPCurve().IsValid()) continue;
    ++taken;
    Gk_Domain domain = jordon->domain();
    if (!CreateCurve2D(jordon->getPCurve(), domain)) return false;
  }
  return taken > 0;
}

bool Ps_RegionSheetBody::ImportJordon3D(Gk_JordonHandle jordon) {
  if (!jordon.IsValid()) return false;
  Gk_Domain domain = jordon->domain();
  if (Gk_Func::equal(domain.low(), domain.high(), Gk_Def::FuzzPos)) return true;
  return CreateCurve3D(jordon->getCurve(), domain, true);
}

bool Ps_RegionSheetBody::ImportJordon2D(Gk_JordonHandle jordon) {
  if (!jordon.IsValid()) return false;
  Gk_Domain domain = jordon->domain();
  return CreateCurve2D(jordon->getPCurve(), domain);
}

bool Ps_RegionSheetBody::CreateCurve3D(ZILKCurve3DHandle curve, Gk_Domain& domain, bool forward) {
  using namespace ps_regionsheet;
  if (!curve.IsValid()) return false;
  Gk_LinMap map = curve->getMap();
  if (!forward) map = Reversed(map);
  if (!m_body.m_sense) {
    // A reversed region runs its arcs backwards.
    map = Reversed(map);
    domain = -domain;
  }
  int made = 0;
  {
    const Gk_ImportContext* context = m_body.m_trimContext.GetImportContext();
    Ps_CurveTranslator translator(context != nullptr ? context->getMorph() : ZILKMorph3D(), domain,
                                  false);
    translator.apply(map);
    if (curve->getBase().IsValid()) curve->getBase()->traverse(&translator);
    made = translator.GetCurveTag();
    domain = translator.getDomain();
  }
  if (made == 0) {
    Gk_ErrMgr::doAssert("no 3D curve was made for a region arc", __FILE__, __LINE__);
    Ps_System::GetStream() << "Failed to create 3d curve" << ZILKLineEnd();
    return false;
  }
  return m_body.ProjectCurve3D(made, &domain, nullptr, g_degeneracyImports,
                               [&] { return CreateCurve3D(curve, domain, forward); });
}

bool Ps_RegionSheetBody::CreateCurve2D(ZILKCurve2DHandle pcurve, Gk_Domain& domain) {
  using namespace ps_regionsheet;
  if (!pcurve.IsValid()) return false;
  const bool sense = m_body.m_sense;
  if (!sense) domain = -domain;
  int made = 0;
  {
    Ps_PCurveTranslator translator(domain, m_body.m_trimContext.GetParamMap(),
                                   m_body.m_trimContext.GetApproxInfo());
    if (sense) {
      pcurve->traverse(&translator);
    } else {
      translator.apply(Reversed(pcurve->getMap()));
      if (pcurve->getBase().IsValid()) pcurve->getBase()->traverse(&translator);
    }
    made = translator.GetCurveTag();
    domain = translator.getDomain();
  }
  if (made == 0) {
    Gk_ErrMgr::doAssert("no 2D curve was made for a region arc", __FILE__, __LINE__);
    Ps_System::GetStream() << "Failed to create 2d curve" << ZILKLineEnd();
    return false;
  }
  return m_body.EmbedCurve2D(made, domain, 0.0);
}
