// The judgment of the bodies an import leaves in its target document: each one the check still
// finds faults in is named, and makes the import partial.
#include <string>

#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/tags/ps_bodyvalidity.h"
#include "util/attributes/ps_attribtransfer.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_message_event.h"
#include "zilkmil/zilkmil_codes.h"

namespace {

// "Body 2 of the document ("Bolt", tag 51)": its place in the judged list, and its name when it
// has one (a part's carries its component's).
std::string BodyWords(int number, int body) {
  ZILKString name;
  std::string words = "Body " + std::to_string(number) + " of the document (";
  if (Ps_AttribTransfer::GetAttName(body, name) && !name.IsEmpty())
    words += "\"" + name.ToUTF8() + "\", ";
  return words + "tag " + std::to_string(body) + ")";
}

}  // namespace

ZILPResult Ps_DocumentTag::JudgeImportedBodies() const {
  // The free bodies first, then each part body of the assemblies once.
  ZILKDynamicArray<int> bodies;
  ZILKDynamicArray<int> assemblies;
  for (Ps_BodyTag* body : bodies_) {
    const int tag = Ps_TagValue(body);
    // An assembly in the body list (gathered free bodies) is judged by its parts.
    if (Ps_ClassOf(tag) == zilkmil::kClassAssembly) {
      assemblies.Add(tag);
    } else if (tag != 0 && !bodies.Contains(tag)) {
      bodies.Add(tag);
    }
  }
  for (Ps_AssemblyTag* assembly : assemblies_) assemblies.Add(Ps_TagValue(assembly));
  // An assembly without parts adds nothing to judge.
  for (int assembly : assemblies) static_cast<void>(CollectAssemblyBodies(assembly, bodies));

  ZILPResult result;
  for (int i = 0; i < bodies.Count(); ++i) {
    int code = 0;
    if (Ps_BodyValidity::FaultCount(bodies[i], code) == 0) continue;
    const std::string why = code != 0 ? "first fault code " + std::to_string(code)
                                      : std::string("the check could not run");
    const std::string text = BodyWords(i + 1, bodies[i]) +
                             " is not valid after the repairs of the import (" + why +
                             "); it is kept as it is.";
    ZILKWarningEvent::Fire(ZILKString(text.c_str()));
    Ps_OptionDoc::ErrorMsg.setString(Gk_String(text));
    result = zilk_result::kPartialSuccess;
  }
  return result;
}
