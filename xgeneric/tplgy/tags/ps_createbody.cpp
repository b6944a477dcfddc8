// Body creation from a topology description, and the dump of a description.
#include "tplgy/tags/ps_createbody.h"

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_errmgr.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_stream_formatter.h"
#include "zilkmil/zilkmil_topology.h"

bool Ps_CreateBody::Create() {
  int body = 0;
  if (HasPendingEntities()) {
    const ZILKDynamicArray<int> fillers = BuildLoopTopology();
    if (MakeBody(true, &body)) {
      // The filler faces only closed the description for the kernel; the sheet does not keep
      // them. A failed deletion is reported by the guard and the next face follows.
      for (int i = 0; i < fillers.Count(); ++i) {
        const int index = fillers[i];
        if (index < 0 || index >= tags_.Count()) {
          GK_ASSERT(index >= 0 && index < tags_.Count());
          continue;
        }
        PS_KERNEL_CALL_DROPPED(ZILKMILFaceDeleteFromSheetBody, tags_[index]);
      }
    }
  } else {
    // No body made leaves body 0, which answers below.
    (void)MakeBody(false, &body);
  }
  if (body == 0) return false;
  // A creator that was given no cocoon still hands the body over rather than losing it.
  if (!cocoon_.IsValid()) cocoon_ = Ps_CocoonTagHandle(new Ps_CocoonTag());
  cocoon_->AddBody(Ps_TagPointer<Ps_BodyTag>(body));
  return true;
}

bool Ps_CreateBody::MakeBody(bool sheet, int* body) {
  const int n = classes_.Count();
  tags_ = ZILKDynamicArray<int>(n, 0);
  ZILKMILBodyFaultsEnm fault = zilkmil::kTplgyFaultNone;
  int faultIndex = -1;
  // The creation is checked as a guarded call is, but does not name itself in the active-call
  // record: a fault is reported at this line.
  const int line = __LINE__ + 2;
  const ZILKMILResult result = (sheet ? ZILKMILCreateSheetTplgy : ZILKMILCreateSolidTplgy)(
      n, classes_.begin(), parents_.Count(), parents_.begin(), children_.begin(), senses_.begin(),
      body, tags_.begin(), &fault, &faultIndex);
  Gk_ErrMgr::checkAbort();
  const bool made = result == zilkmil::kResultOk && fault == zilkmil::kTplgyFaultNone;
  if (!made) Gk_ErrMgr::doAssert(__FILE__, line);
  return made;
}

void Ps_CreateBody::Dump(ZILKStreamFormatter& out) const {
  const ZILKLineEnd end;
  const int n = classes_.Count();
  auto classOf = [&](int index) { return index >= 0 && index < n ? classes_[index] : -1; };
  out.IncrementMargin();
  out << " Classes" << end;
  for (int i = 0; i < n; ++i) out << classes_[i] << " ";
  out << end;
  out.DecrementMargin();
  out << "Relations" << end;
  for (int i = 0; i < parents_.Count(); ++i) {
    const int parent = parents_[i];
    const int child = i < children_.Count() ? children_[i] : -1;
    const int sense = i < senses_.Count() ? senses_[i] : -1;
    out << classOf(parent) << "(" << parent << ")"
        << " -> " << classOf(child) << "(" << child << "), sense " << sense << end;
  }
  out.DecrementMargin();
}

bool Ps_CreateBody::IsContainmentResolutionSkipped() {
  return Ps_OptionIsOn(Ps_OptionDoc::ResolveContainment);
}
