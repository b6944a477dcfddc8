// The pre-processing of a source document's bodies before export: one pass per receiving format
// (chosen by the format options), each taking every entity out of the document, preparing it for
// that format and putting the results back.
#pragma once

#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilp_result.h"

class Ps_DocumentTag;

// Runs the pass of the first format option that is on (XCatia, XCatiaV5, XStep, XVda, XIges,
// XIdeas, XOrvo), else the default pass, and answers its result; then fills the body and shell
// caches of the document (not for a null document).
[[nodiscard]] ZILPResult PreProcessBodies(Ps_DocumentTag* document);

// The passes. Each answers kNullArgument for a null document, 2 when the document listed nothing
// and 0 otherwise; kernel failures on the way are not reported.
// Each piece of a body is made ready for the receiving format and listed; an assembly is replaced
// by transformed copies of its parts (XCatia, XVda, and XCatiaV5 with
// "/XGeneric/Export/Mode/Assem.true/Flatten"), or listed again after its part bodies were
// prepared.
[[nodiscard]] ZILPResult PreProcessBodiesXCatia(Ps_DocumentTag* document);
[[nodiscard]] ZILPResult PreProcessBodiesXCatiaV5(Ps_DocumentTag* document);
[[nodiscard]] ZILPResult PreProcessBodiesXStep(Ps_DocumentTag* document);
[[nodiscard]] ZILPResult PreProcessBodiesXVda(Ps_DocumentTag* document);
[[nodiscard]] ZILPResult PreProcessBodiesXIges(Ps_DocumentTag* document);
[[nodiscard]] ZILPResult PreProcessBodiesXIdeas(Ps_DocumentTag* document);
// Validates, numbers faces and splits in place before listing the pieces; 2 when nothing is
// listed afterwards.
[[nodiscard]] ZILPResult PreProcessBodiesXOrvo(Ps_DocumentTag* document);
// Only with XGeneric_ConvertToSpline on: periodic faces split and surfaces converted to
// B-splines; otherwise the document is left as it is (0).
[[nodiscard]] ZILPResult PreProcessBodiesDefault(Ps_DocumentTag* document);

// Appends to entities every listed body (without point bodies when the translation's
// "TranslateFreePoints" is false; they stay in the kernel session), then every listed assembly,
// and empties the document's lists. 2 when nothing was appended, kNullArgument for a null
// document.
[[nodiscard]] ZILPResult CollectDocumentEntities(Ps_DocumentTag* document,
                                                 ZILKDynamicArray<int>& entities);
