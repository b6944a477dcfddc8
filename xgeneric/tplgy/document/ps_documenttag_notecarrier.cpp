// The document's note carrier: the point body whose groups hold a feature's parameter notes.
#include <cstdint>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "tplgy/document/ps_documenttag.h"
#include "xgeneric/zilkgenericmfgattributetransfer.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

int CarrierTagOf(const Ps_BodyTag* body) {
  return static_cast<int>(reinterpret_cast<std::intptr_t>(body));
}

Ps_BodyTag* CarrierBodyOf(int tag) {
  return reinterpret_cast<Ps_BodyTag*>(static_cast<std::intptr_t>(tag));
}

// A point minimum body at the origin; 0, with nothing left in the kernel, when it cannot be made.
int CarrierMakePointBody() {
  const ZILKMILPointDef origin{{0.0, 0.0, 0.0}};
  int point = 0;
  if (PS_KERNEL_CALL(ZILKMILCreatePoint, &origin, &point) != zilkmil::kResultOk) return 0;
  int body = 0;
  if (PS_KERNEL_CALL(ZILKMILCreatePointMinimumBody, point, &body) != zilkmil::kResultOk) {
    PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &point);
    return 0;
  }
  return body;
}

}  // namespace

ZILPResult Ps_DocumentTag::CreateDummyGroupAndAssociatedPointBody(int& group) {
  group = 0;
  const bool made = dummyPointBody_ == 0;
  const int body = made ? CarrierMakePointBody() : dummyPointBody_;
  if (body == 0) return ZILPResult(zilk_result::kFailure);
  int madeGroup = 0;
  if (PS_KERNEL_CALL(ZILKMILGroupCreateFromEntities, body, zilkmil::kClassGroupClass, 0, nullptr,
                     &madeGroup) != zilkmil::kResultOk) {
    // A body made for this call would carry no group: it goes with the failure.
    if (made) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &body);
    return ZILPResult(zilk_result::kFailure);
  }
  if (made) {
    // The mark tells readers of the file that the body stands for no geometry of the part.
    ZILKGenericMfgAttributeTransfer::SetAttMIPointBody(body);
    SetDummyPointBody(body);
  }
  group = madeGroup;
  return ZILPResult();
}

bool Ps_DocumentTag::SetDummyPointBody(int body) {
  if (body < 1) return false;
  dummyPointBody_ = body;
  for (const Ps_BodyTag* listed : bodies_) {
    if (CarrierTagOf(listed) == body) return true;
  }
  bodies_.Add(CarrierBodyOf(body));
  return true;
}
