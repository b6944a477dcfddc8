/*
 * Deletes one held kernel entity, if owned, through a release path the destructor shares.
 */
#include "representation/sheet/ps_entityguard.h"

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "zilkmil/zilkmil_entity.h"

Ps_EntityGuard::Ps_EntityGuard(int tag, bool owned) : m_tag(tag), m_owned(owned) {}

Ps_EntityGuard::~Ps_EntityGuard() {
  Release();
}

void Ps_EntityGuard::SetOwned(bool owned) {
  m_owned = owned;
}

void Ps_EntityGuard::Release() {
  if (!m_owned) return;
  if (m_tag != 0) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &m_tag);
  // Zero makes a later release, such as the destructor's, delete nothing.
  m_tag = 0;
}
