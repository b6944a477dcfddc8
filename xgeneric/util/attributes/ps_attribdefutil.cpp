// Finding or registering attribute definitions by name.
#include "util/attributes/ps_attribdefutil.h"

#include "gk/gk_errmgr.h"
#include "zilkmil/zilkmil_attributes.h"

// The tag is handed back only when the kernel reports success, so whatever a failed call left in
// it is dropped and 0 can stand for an unknown name.
int Ps_AttribDefUtil::Find(const char* name) {
  int tag = 0;
  if (ZILKMILGetAttribDefByName(name, &tag) != zilkmil::kResultOk) return 0;
  return tag;
}

int Ps_AttribDefUtil::FindOrRegister(const ZILKMILAttribDefnDef& description, bool asserting) {
  const int found = Find(description.name);
  if (found != 0) return found;
  int tag = 0;
  const ZILKMILResult result = ZILKMILCreateAttribDef(&description, &tag);
  // The silent form leaves before the result is looked at. Because the tag started at 0, a failed
  // call that wrote nothing yields 0.
  if (!asserting) return tag;
  if (result != zilkmil::kResultOk && result != zilkmil::kResultAttribDefExists) {
    Gk_ErrMgr::checkAbort();
    Gk_ErrMgr::doAssert(__FILE__, __LINE__);
    return 0;
  }
  return tag;
}

int Ps_AttribDefUtil::Resolve(const ZILKMILAttribDefnDef& description, Ps_AttribForm form) {
  switch (form) {
    case Ps_AttribForm::kLookUpOnly:
      return Find(description.name);
    case Ps_AttribForm::kAsserting:
      return FindOrRegister(description, true);
    // The silent case shares the return after the switch, so every path out of the function has a
    // value.
    case Ps_AttribForm::kSilent:
      break;
  }
  return FindOrRegister(description, false);
}
