// The document's clean-up of its kernel entities when it is destroyed.
#include <unordered_set>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_errmgr.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkmil/zilkmil_assemblies.h"
#include "zilkmil/zilkmil_entity.h"

namespace {

// The bodies and assemblies one deletion takes, each once and each alive when it is taken.
class DocDoomedEntities {
 public:
  void TakeBody(int body) {
    if (Ps_ClassOfInCleanUp(body) == zilkmil::kClassBody) Take(body);
  }
  // An entry of the body list: a body, or a part assembly that was listed with the bodies, which
  // goes alone (its tree is not the document's unless an assembly of the list places it).
  void TakeListedPart(int part) {
    const int partClass = Ps_ClassOfInCleanUp(part);
    if (partClass == zilkmil::kClassBody || partClass == zilkmil::kClassAssembly) Take(part);
  }
  // The assembly with every body and sub-assembly of its tree; a shared sub-assembly is walked
  // once. The kernel is asked directly: this runs from a destructor, where no abort may be taken.
  void TakeTree(int assembly) {
    if (Ps_ClassOfInCleanUp(assembly) != zilkmil::kClassAssembly || !Take(assembly)) return;
    Ps_KernelArray<int> parts;
    if (ZILKMILAssemblyGetParts(assembly, parts.count(), parts.out()) != zilkmil::kResultOk) {
      return;
    }
    for (int i = 0; i < parts.Count(); ++i) {
      const int part = parts[i];
      if (Ps_ClassOfInCleanUp(part) == zilkmil::kClassAssembly)
        TakeTree(part);
      else
        TakeBody(part);
    }
  }
  const std::vector<int>& Tags() const { return tags_; }

 private:
  bool Take(int tag) {
    if (!seen_.insert(tag).second) return false;
    tags_.push_back(tag);
    return true;
  }

  std::vector<int> tags_;
  std::unordered_set<int> seen_;
};

}  // namespace

ZILPResult Ps_DocumentTag::ReleaseContents() {
  if (!IsSourceDocument() || !GetNativeDocumentCaptive()) return ZILPResult();
  // The caches name the bodies that go.
  ClearCaches();
  FreeEntities();
  return ZILPResult();
}

void Ps_DocumentTag::FreeEntities() {
  if (Ps_OptionIsOn(ZILKOptionName::XGeneric_UseNativeRegion)) StripEntityRecords();
  // The kernel entities belong to the document only when its native data was declared captive.
  if (!GetNativeDocumentCaptive()) return;
  DeleteOwnedEntities();
  EmptyBodyVector();
  EmptyAssemblyVector();
}

// The records that native regions leave on faces go even when the bodies stay in the session.
void Ps_DocumentTag::StripEntityRecords() {
  try {
    for (Ps_BodyTag* body : bodies_) {
      if (Ps_ClassOfInCleanUp(Ps_TagValue(body)) != zilkmil::kClassBody) continue;
      // Answers success: each face clears its own records.
      (void)body->RemoveEntityAttribs();
    }
  } catch (const Gk_ErrMgr::AbortValue&) {
    // A destructor cannot pass the abort on: it is asked for again, for the next check to take.
    Gk_ErrMgr::requestAbort();
  }
}

// The listed assemblies go with their whole trees and the listed bodies with them, in one
// kernel deletion. Deleting bodies first and trees after would hand the kernel the dead tags of
// the listed bodies that a tree places, and the kernel refuses a deletion naming one dead tag
// whole; deleting the trees first would leave a tree that shares a sub-assembly with an earlier
// one naming a dead part. So everything is gathered while it is all alive, each entity once, and
// deleted together.
void Ps_DocumentTag::DeleteOwnedEntities() {
  DocDoomedEntities doomed;
  for (Ps_AssemblyTag* assembly : assemblies_) doomed.TakeTree(Ps_TagValue(assembly));
  for (Ps_BodyTag* body : bodies_) doomed.TakeListedPart(Ps_TagValue(body));
  const std::vector<int>& tags = doomed.Tags();
  if (tags.empty()) return;
  if (ZILKMILDeleteEntity(static_cast<int>(tags.size()), tags.data()) != zilkmil::kResultOk)
    Gk_ErrMgr::doAssert("the document's entities could not be deleted", __FILE__, __LINE__);
}
