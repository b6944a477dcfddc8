// The installed healer of the body operations.
#include "tplgy/tags/ps_bodytaghealer.h"

namespace {
// Shared by all body operations and not owned: Install replaces it without deleting, so a healer
// must outlive its installation.
Ps_BodyTagHealer* s_healer = nullptr;
}  // namespace

Ps_BodyTagHealer* Ps_BodyTagHealer::Installed() {
  return s_healer;
}

Ps_BodyTagHealer* Ps_BodyTagHealer::Install(Ps_BodyTagHealer* healer) {
  // Read before the overwrite, so that a caller can put the former healer back with a second
  // Install.
  Ps_BodyTagHealer* previous = s_healer;
  s_healer = healer;
  return previous;
}

ZILPResult Ps_BodyTagHealer::CheckAndRepair(int body) {
  if (s_healer == nullptr) return ZILPResult(zilk_result::kNotImplemented);
  return s_healer->CheckAndRepairBody(body);
}

ZILPResult Ps_BodyTagHealer::Heal(int body) {
  if (s_healer == nullptr) return ZILPResult(zilk_result::kNotImplemented);
  return s_healer->RunHealing(body);
}
