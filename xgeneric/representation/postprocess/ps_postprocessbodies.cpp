// The post-processing's shared body-list work.
#include "representation/postprocess/ps_postprocessbodies.h"

#include <cstdio>

#include "ProtectedInterfaces/ps_arraycopy.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_string.h"
#include "representation/postprocess/ps_postprocessparts.h"
#include "util/ps_optiondoc.h"

Ps_PostprocessBodies::BodyList Ps_PostprocessBodies::CopyList(const BodyList& list) {
  return Ps_CopyArray(list);
}

void Ps_PostprocessBodies::ReplaceByPieces(int body, const ZILKDynamicArray<std::int64_t>& pieces,
                                           BodyList& into) {
  bool kept = false;
  for (std::int64_t piece : pieces) {
    if (piece == 0) continue;
    if (piece == body) kept = true;
    into.Add(Ps_TagPointer<Ps_BodyTag>(static_cast<int>(piece)));
  }
  // A repair that made nothing hands the body back; one that made nothing at all leaves it
  // where it was.
  if (pieces.IsEmpty()) {
    into.Add(Ps_TagPointer<Ps_BodyTag>(body));
    return;
  }
  // A body still placed somewhere stays for those placements.
  if (!kept) static_cast<void>(Ps_PostprocessParts::DeleteIfUnplaced(body));
}

void Ps_PostprocessBodies::ReportDropped(int body, const char* reason) {
  char text[160];
  std::snprintf(text, sizeof text, "Body %d was left out of the document: %s", body, reason);
  Ps_OptionDoc::ErrorMsg.setString(Gk_String(text));
}
