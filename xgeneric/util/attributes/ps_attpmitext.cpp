// Ps_AttPMIText's colour and height: the colour is the triple of field 11 (the field the stored
// definition names "Height"); the height lives in the companion definition on the same group.
#include <vector>

#include "util/attributes/ps_attpmitextheight.h"
#include "util/attributes/ps_attribforms.h"
#include "util/attributes/ps_attribread.h"
#include "xgeneric/ps_attpmi.h"

namespace {
constexpr int kColourField = 11;
constexpr int kColourCount = 3;
constexpr int kHeightField = 0;
}  // namespace

bool Ps_AttPMIText::SetColor(int entity, const double* rgb) const {
  if (rgb == nullptr) return false;
  Ps_AttribWrite write(entity, def_, Ps_AttribWrite::Form::kReuse);
  return write.Doubles(kColourField, kColourCount, rgb);
}

bool Ps_AttPMIText::GetColor(int entity, double* rgb) const {
  std::vector<double> read;
  if (rgb == nullptr || !Ps_AttribRead::Doubles(entity, def_, kColourField, read) ||
      read.size() != kColourCount) {
    return false;
  }
  for (int i = 0; i < kColourCount; ++i) rgb[i] = read[i];
  return true;
}

bool Ps_AttPMIText::SetHeight(int entity, double height) const {
  return ps_attrib_forms::SetDouble(entity, Ps_AttPMITextHeight::Instance().GetAttribDef(),
                                    kHeightField, height, Ps_AttribWrite::Form::kReuse);
}

bool Ps_AttPMIText::GetHeight(int entity, double& height) const {
  return Ps_AttribRead::Double(entity, Ps_AttPMITextHeight::Instance().GetAttribDef(), kHeightField,
                               height);
}
