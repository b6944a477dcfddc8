#include "representation/sheet/ps_sheetbody.h"

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "zilkmil/zilkmil_entity.h"

Ps_SheetBody::Ps_SheetBody(Gk_ImportContext* importContext)
    : m_sheet(nullptr),
      m_surface(0),
      m_sense(true),
      m_loopCount(0),
      m_edgeGeometry(1),
      m_curveProgress(1),
      m_trimContext(importContext),
      m_curveFailed(false),
      m_exporter(nullptr),
      m_auxiliary(nullptr) {}

Ps_SheetBody::~Ps_SheetBody() {
  // The listed pcurves are ours; the sheet and the bodies handed out are not.
  if (!m_pcurves.IsEmpty())
    PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, m_pcurves.Count(), m_pcurves.begin());
  m_exporter = nullptr;
  m_auxiliary = nullptr;
}

ZILKDynamicArray<Ps_BodyTag*> Ps_SheetBody::GetBodies() const {
  return m_bodies;
}

void Ps_SheetBody::SetBRepExporter(ZILKBRepExporter* exporter) {
  m_exporter = exporter;
}

void Ps_SheetBody::SetAuxiliary(void* auxiliary) {
  m_auxiliary = auxiliary;
}
