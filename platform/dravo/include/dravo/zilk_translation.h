// ZILKTranslation: one translation from a source document into a target document, the course the
// framework runs for every representation type: exporter and importer made by the documents'
// factories, user options processed, required options handed over, the exporter prepared, the
// import, post-processing on both sides, then the target document's post-process (and its save
// when it has a file).
#pragma once

#include "dravo/dravo_export.h"
#include "dravo/zilk_document.h"
#include "zilkbase/zilp_result.h"

class ZILKConverter;

class DRAVO_API ZILKTranslation {
 public:
  // Runs the translation in the converter's context. The representation types are the
  // converter's, or else the source's preferred export types that the target imports. A type
  // that either document does not offer is skipped. The imports together answer success when
  // any representation made something and none failed, kNothingToImport only when none made
  // anything, and a partial import or a failure as it came. The result combines (ZILPResult's &=)
  // that answer, the target's post-process and its save: the first failure of any step, otherwise
  // kPartialSuccess when a step lost part of its source, otherwise kNothingToImport when the
  // imports or a later step had nothing to work on, otherwise success. The target is saved
  // whatever the imports answered. kNullArgument for a missing document or converter. Both
  // documents take the converter as their context for the length of the run.
  // Progress goes on the event bus: the translation's own start and end task events (level 0,
  // with the documents' types and paths), and between them a start and an end task event (level
  // 1) around each step: the import of each representation type that both documents offer (the
  // task is the type's name), "PostProcess" and, for a target with a file, "Save".
  [[nodiscard]] static ZILPResult Run(ZILKConverter* converter, ZILKDocument* source,
                                      ZILKDocument* target);
};
