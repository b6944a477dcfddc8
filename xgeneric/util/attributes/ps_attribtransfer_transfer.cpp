// The transfer of what a source connector's attribute exporter reports for one of its entities
// onto the kernel entity made from it. Every attribute is asked for and written on its own: a
// question the exporter cannot answer or a write the kernel refuses leaves the others alone.
#include <cmath>
#include <limits>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "dravo/zilk_attribute_exporter.h"
#include "dravo/zilk_identifier.h"
#include "util/attributes/ps_attcolor.h"
#include "util/attributes/ps_attgs.h"
#include "util/attributes/ps_attlayer.h"
#include "util/attributes/ps_attlinetype.h"
#include "util/attributes/ps_attmockupsolid.h"
#include "util/attributes/ps_attpick.h"
#include "util/attributes/ps_attribtransfer.h"
#include "util/attributes/ps_attribtransferoptions.h"
#include "util/attributes/ps_attshow.h"
#include "util/attributes/ps_attthickness.h"
#include "util/attributes/ps_toolkitattributes.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// The definition under which a product identifier is kept.
constexpr char kProductIdDefinition[] = "ATTRIB_GENERIC_NAME";

// One transfer: the source entity, the target, the exporter and, when the exporter is one of the
// framework's own, its extended questions.
class Ps_AttribTransferRun {
 public:
  Ps_AttribTransferRun(const ZILKIdentifier& source, int target, ZILKAttributeExporter& exporter)
      : source_(source),
        target_(target),
        exporter_(exporter),
        extended_(Ps_ToolkitAttributeExporter(&exporter)) {}

  void Layer();
  void LayerName();
  void Colour();
  void Material();
  void Name();
  void Alias();
  void ProductId();
  void Show();
  void Id();
  void Thickness();
  void LineStyle();
  void LineType();
  void Pick();
  void Mockup();

 private:
  int TargetClass() const {
    int entityClass = zilkmil::kClassNone;
    PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, target_, &entityClass);
    return entityClass;
  }

  const ZILKIdentifier& source_;
  int target_;
  ZILKAttributeExporter& exporter_;
  ZILKKTRAttributeExporter* extended_;
  const bool older_ = Ps_AttribTransferOptions::OlderAttributes();
};

void Ps_AttribTransferRun::Layer() {
  int layer = -1;
  if (exporter_.GetLayer(source_, layer).IsFailure()) return;
  Ps_AttLayer::Instance().Set(target_, layer);
  if (older_) Ps_AttGSLayer::Instance().Set(target_, layer);
}

void Ps_AttribTransferRun::LayerName() {
  if (extended_ == nullptr) return;
  ZILKString name;
  if (extended_->GetLayerName(source_, name).IsFailure()) return;
  // An empty name is written too: the layer is named, only with nothing.
  // A value the target refuses is passed over: every attribute is tried on its own.
  static_cast<void>(Ps_AttribTransfer::SetAttLayerName(target_, name));
}

void Ps_AttribTransferRun::Colour() {
  // The exporter answers red, green, blue and alpha; the kernel keeps the first three.
  double rgba[4] = {0.0, 0.0, 0.0, 0.0};
  if (exporter_.GetColor(source_, rgba).IsFailure()) return;
  const Ps_AttColor& colour = Ps_AttColor::Instance();
  colour.Set(target_, rgba);
  const bool override = Ps_AttribTransferOptions::OverrideFaceColor();
  if (TargetClass() != zilkmil::kClassBody) return;
  Ps_KernelArray<int> faces;
  if (PS_KERNEL_CALL(ZILKMILBodyGetFaces, target_, faces.count(), faces.out()) !=
      zilkmil::kResultOk) {
    return;
  }
  for (int i = 0; i < faces.Count(); ++i) {
    double own[3];
    // A face of its own colour keeps it unless the body's colour is to cover every face.
    if (!override && colour.Get(faces[i], own)) continue;
    colour.Set(faces[i], rgba);
  }
}

void Ps_AttribTransferRun::Material() {
  ZILKString material;
  if (exporter_.GetMaterialProperties(source_, material).IsFailure()) return;
  // A value the target refuses is passed over: every attribute is tried on its own.
  static_cast<void>(Ps_AttribTransfer::SetAttMaterial(target_, material));
}

void Ps_AttribTransferRun::Name() {
  ZILKString name;
  if (exporter_.GetName(source_, name).IsFailure() || name.IsEmpty()) return;
  // A value the target refuses is passed over: every attribute is tried on its own.
  static_cast<void>(Ps_AttribTransfer::SetAttName(target_, name));
}

void Ps_AttribTransferRun::Alias() {
  if (extended_ == nullptr) return;
  ZILKString alias;
  if (extended_->GetAlias2(source_, alias).IsFailure() || alias.IsEmpty()) return;
  // A value the target refuses is passed over: every attribute is tried on its own.
  static_cast<void>(Ps_AttribTransfer::SetAttAlias(target_, alias));
}

void Ps_AttribTransferRun::ProductId() {
  if (extended_ == nullptr) return;
  const int entityClass = TargetClass();
  if (entityClass != zilkmil::kClassBody && entityClass != zilkmil::kClassAssembly &&
      entityClass != zilkmil::kClassInstance) {
    return;
  }
  ZILKString id;
  if (extended_->GetStepProductId(source_, id).IsFailure() || id.IsEmpty()) return;
  // A value the target refuses is passed over: every attribute is tried on its own.
  static_cast<void>(Ps_AttribTransfer::SetAttString(kProductIdDefinition, target_, id));
}

void Ps_AttribTransferRun::Show() {
  bool show = false;
  if (exporter_.GetShow(source_, show).IsFailure() || show) return;
  // Only a hidden entity is marked: shown is what an entity without the attribute is.
  Ps_AttShow::Instance().Set(target_, 0);
  if (older_) Ps_AttGSShow::Instance().Set(target_, 0);
}

void Ps_AttribTransferRun::Id() {
  ZILKString id;
  if (exporter_.GetId(source_, id).IsFailure() || id.IsEmpty()) return;
  // A value the target refuses is passed over: every attribute is tried on its own.
  static_cast<void>(Ps_AttribTransfer::SetAttId(target_, id));
}

void Ps_AttribTransferRun::Thickness() {
  double thickness = 0.0;
  if (exporter_.GetThickness(source_, thickness).IsFailure()) return;
  Ps_AttThickness::Instance().Set(target_, thickness);
  if (!older_) return;
  // The older attribute holds the thickness cut toward zero; a value no integer can hold (or no
  // number at all) is not written there.
  const double whole = std::trunc(thickness);
  if (!(whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max())) {
    return;
  }
  Ps_AttGSThickness::Instance().Set(target_, static_cast<int>(whole));
}

void Ps_AttribTransferRun::LineStyle() {
  auto font = static_cast<ZILK_Attribute_Line_Font>(0);
  auto startCap = static_cast<ZILK_Attribute_Line_Cap>(0);
  auto endCap = static_cast<ZILK_Attribute_Line_Cap>(0);
  auto join = static_cast<ZILK_Attribute_Line_Join>(0);
  auto dashStartCap = static_cast<ZILK_Attribute_Line_Cap>(0);
  auto dashEndCap = static_cast<ZILK_Attribute_Line_Cap>(0);
  if (exporter_.GetLineStyle(source_, font, startCap, endCap, join, dashStartCap, dashEndCap)
          .IsFailure() ||
      font == 0) {
    return;
  }
  Ps_AttLineType::Instance().Set(target_, static_cast<int>(font));
}

void Ps_AttribTransferRun::LineType() {
  if (extended_ == nullptr) return;
  int lineType = 0;
  if (extended_->GetLineType(source_, lineType).IsFailure()) return;
  Ps_AttLineType::Instance().Set(target_, lineType);
  if (older_) Ps_AttGSLineType::Instance().Set(target_, lineType);
}

void Ps_AttribTransferRun::Pick() {
  bool pick = false;
  if (exporter_.GetPick(source_, pick).IsFailure() || pick) return;
  // Only an entity that cannot be picked is marked.
  Ps_AttPick::Instance().Set(target_, 0);
  if (older_) Ps_AttGSPick::Instance().Set(target_, 0);
}

void Ps_AttribTransferRun::Mockup() {
  if (extended_ == nullptr) return;
  bool mockup = false;
  if (extended_->GetCatiaV4MockupSolid(source_, mockup).IsFailure() || !mockup) return;
  Ps_AttMockupSolid::Instance().Set(target_, 1);
}

}  // namespace

bool Ps_AttribTransfer::TransferAttributes(const ZILKIdentifier& source, int target,
                                           ZILKAttributeExporter* exporter, bool transferLayer) {
  if (target == 0 || !source.IsValid() || exporter == nullptr) return false;
  Ps_AttribTransferRun run(source, target, *exporter);
  if (transferLayer) {
    run.Layer();
    run.LayerName();
  }
  run.Colour();
  run.Material();  // written even when empty
  run.Name();
  run.Alias();
  run.ProductId();
  run.Show();
  run.Id();
  run.Thickness();
  run.LineStyle();
  run.LineType();
  run.Pick();
  run.Mockup();
  return true;
}
