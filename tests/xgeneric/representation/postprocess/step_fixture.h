// Fixtures of the STEP post-processing tests: a document's body list as kernel tags, and the
// faces of bodies counted and measured.
#pragma once

#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/document/ps_documenttag.h"
#include "zilktest/body_pieces.h"

namespace step_postprocess {

inline std::vector<int> ListedBodies(const Ps_DocumentTag& document) {
  std::vector<int> out;
  for (int i = 0; i < document.GetNumberOfSolids(); ++i)
    out.push_back(Ps_TagValue(document.GetSolidAt(i)));
  return out;
}

// The faces of the bodies and their total area.
struct Faces {
  int count = 0;
  double area = 0.0;
};

inline Faces MeasureFaces(const std::vector<int>& bodies) {
  Faces out;
  for (int body : bodies) {
    const std::vector<int> faces = zilktest::FacesOfBody(body);
    out.count += static_cast<int>(faces.size());
    out.area += zilktest::AreaOfFaces(faces);
  }
  return out;
}

}  // namespace step_postprocess
