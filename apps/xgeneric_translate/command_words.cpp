// The command's words.
#include "command_words.h"

#include <cstdio>

#include "zilkpeer/zilk_peer_document.h"

// Turns results, step names and counts into the phrases of the command's lines. A failure line
// joins StepInWords, ReasonInWords and CodeText, so the exact code stands beside its wording.
// LoadRefusesContent decides which line a failed load gets, and ContentsText builds its list from
// Counted. The functions keep no state and print nothing themselves.
std::string CodeText(ZILPResult result) {
  char code[32];
  std::snprintf(code, sizeof code, "0x%llx", static_cast<unsigned long long>(result.Code()));
  return code;
}

std::string Counted(long long count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Step names are matched exactly, case included. An unknown one is quoted as it stands, and an
// empty one means that no failed step was recorded.
std::string StepInWords(const std::string& step) {
  if (step == "BRep") return "the transfer of the bodies";
  if (step == "Assembly") return "the transfer of the assembly structure";
  if (step == "PostProcess") return "the target's post-processing";
  if (step == "Save") return "the writing of the file";
  if (step.empty()) return "the start of the translation";
  return "the step \"" + step + "\"";
}

// The step refines the phrase where one code means different things: kFailure speaks of bodies for
// "BRep", of components for "Assembly", and is general for the rest. Each phrase is a clause
// without a capital or full stop, as the caller sets it between a colon and the code.
std::string ReasonInWords(const std::string& step, ZILPResult result) {
  switch (result.Code()) {
    case zilk_result::kPartialSuccess:
      if (step == "BRep") return "not every body came through whole";
      return "not all of its source came through";
    case zilk_result::kNothingToImport:
      return "its source held nothing for it";
    case zilk_result::kFailure:
      if (step == "BRep") return "not every body could be made in the target";
      if (step == "Assembly") return "not every component could be placed";
      return "it did not succeed";
    case zilk_result::kNullArgument:
      return "something it needs is missing";
    case zilk_result::kUnsupportedRepType:
      return "a representation the target does not take";
    case zilk_result::kNotFound:
      return "something it looks for is not there";
    case zilk_result::kInvalidValue:
      return step == "Save" ? "the file's format cannot hold the model's unit"
                            : "a value is out of the range allowed";
    case zilk_result::kInvalidInput:
      if (step == "Save") {
        // The limit comes from the document's own constant, so the message follows any change to
        // it.
        return "the STEP writer holds at most " +
               std::to_string(ZILKPeerDocument::kStepMaxNesting) + " assembly levels";
      }
      return "its input was refused";
    case zilk_result::kNotImplemented:
      return "this build does not carry it out";
    case zilk_result::kFileError:
      return step == "Save" ? "the file could not be written" : "a file could not be read";
    case zilk_result::kBodyOutsideSizeBox:
      return "a body lies outside the modelling size";
    case zilk_result::kBodyTooSmall:
      return "a body is too small to model";
    case zilk_result::kAborted:
      return "it was stopped";
    // A code without a phrase still gets words; the caller prints its number beside them.
    default:
      return "it failed";
  }
}

// Any other failure is reported by the import as a file that cannot be read, with a different exit
// code.
bool LoadRefusesContent(ZILPResult loaded) {
  return loaded.Code() == zilk_result::kNothingToImport ||
         loaded.Code() == zilk_result::kInvalidInput;
}

std::string ContentsText(const ZILKPeerContents& contents) {
  // Solids are written even at zero, so each later part can begin with a comma. One solid, no
  // sheets, two instances, 6 faces and 12 edges give "1 solid, 2 instances, 6 faces, 12 edges".
  std::string text = Counted(contents.solids, "solid", "solids");
  if (contents.sheets > 0) text += ", " + Counted(contents.sheets, "sheet", "sheets");
  if (contents.freeEdges > 0) {
    text += ", " + Counted(contents.freeEdges, "free edge", "free edges");
  }
  if (contents.assemblies > 0) {
    text += ", " + Counted(contents.assemblies, "assembly", "assemblies");
  }
  if (contents.instances > 0) {
    text += ", " + Counted(contents.instances, "instance", "instances");
  }
  text += ", " + Counted(contents.faces, "face", "faces");
  text += ", " + Counted(contents.edges, "edge", "edges");
  return text;
}
