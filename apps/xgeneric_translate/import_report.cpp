// The import's summary and its word on a partial import.
#include "import_report.h"

#include <cstdio>

#include "command_words.h"

int ImportReport::FacesNotTranslated() const {
  // Wire bodies and no face: the solids were asked for as wires, their faces' edges are there.
  if (contents.faces == 0 && contents.wires > 0 && contents.mixed == 0) return 0;
  const int missing = sourceFaces > contents.faces ? sourceFaces - contents.faces : 0;
  return missing + contents.bareFaces;
}

bool ImportReport::LostFaces() const {
  return contents.bareFaces > 0;
}

std::string ImportReport::SummaryLine() const {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.2f s", this->seconds);
  return "xgeneric-translate: " + in + " -> " + out + ": " + ImportedContentsText(contents) + ", " +
         Counted(unhealed, "body unhealed", "bodies unhealed") + ", " +
         Counted(FacesNotTranslated(), "face not translated", "faces not translated") + ", " +
         Counted(warnings, "warning", "warnings") + ", " + seconds;
}

std::string ImportReport::LostWords() const {
  // What the file lacks comes first: the losses after it may be its consequence.
  std::string lost = sourceDamage.empty() ? "" : in + " was read in part (" + sourceDamage + ")";
  if (FacesNotTranslated() > 0) {
    lost += (lost.empty() ? "" : ", ") + Counted(FacesNotTranslated(), "face", "faces") + " of " +
            std::to_string(sourceFaces) + " not translated";
    if (contents.bareFaces > 0)
      lost += " (" + std::to_string(contents.bareFaces) + " left without a surface)";
  }
  if (unhealed > 0) {
    lost += (lost.empty() ? "" : ", ") +
            Counted(unhealed, "body left unhealed", "bodies left unhealed");
  }
  if (lost.empty()) lost = "not every entity of the source made a body (see the warnings above)";
  return "the import into " + out + " is partial: " + lost;
}
