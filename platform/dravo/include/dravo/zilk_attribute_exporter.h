// ZILKAttributeExporter and ZILKKTRAttributeExporter: the interfaces through which a source
// connector reports the non-geometric properties of the entities it exports (colour, layer, name,
// identifiers, visibility, line style, layer details).
//
// Every question names the entity by the identifier its exporter made. The base answers "not
// available" (kNullArgument, the toolkit's code for an attribute the entity does not carry) and
// leaves the outputs as the caller preset them; an exporter overrides what it can report.
#pragma once

#include "dravo/dravo_export.h"
#include "dravo/zilk_attribute_enums.h"
#include "dravo/zilk_identifier.h"
#include "zilkbase/zilk_string.h"
#include "zilkbase/zilp_result.h"

class DRAVO_API ZILKAttributeExporter {
 public:
  ZILKAttributeExporter() = default;
  ZILKAttributeExporter(const ZILKAttributeExporter&) = default;
  ZILKAttributeExporter& operator=(const ZILKAttributeExporter&) = default;
  virtual ~ZILKAttributeExporter();

  // True for the exporters of the framework's own connectors (the KTR family).
  virtual bool IsVantorExporter() const { return false; }

  // Red, green, blue, alpha, each in [0, 1].
  [[nodiscard]] virtual ZILPResult GetColor(const ZILKIdentifier& entity, double* rgba);
  [[nodiscard]] virtual ZILPResult GetLayer(const ZILKIdentifier& entity, int& layer);
  [[nodiscard]] virtual ZILPResult GetName(const ZILKIdentifier& entity, ZILKString& name);
  [[nodiscard]] virtual ZILPResult GetThickness(const ZILKIdentifier& entity, double& thickness);
  [[nodiscard]] virtual ZILPResult GetPick(const ZILKIdentifier& entity, bool& pick);
  [[nodiscard]] virtual ZILPResult GetShow(const ZILKIdentifier& entity, bool& show);
  [[nodiscard]] virtual ZILPResult GetSuppressed(const ZILKIdentifier& entity, bool& suppressed);
  [[nodiscard]] virtual ZILPResult GetId(const ZILKIdentifier& entity, int& id);
  [[nodiscard]] virtual ZILPResult GetId(const ZILKIdentifier& entity, ZILKString& id);
  [[nodiscard]] virtual ZILPResult GetLineStyle(const ZILKIdentifier& entity,
                                                ZILK_Attribute_Line_Font& font,
                                                ZILK_Attribute_Line_Cap& startCap,
                                                ZILK_Attribute_Line_Cap& endCap,
                                                ZILK_Attribute_Line_Join& join,
                                                ZILK_Attribute_Line_Cap& dashStartCap,
                                                ZILK_Attribute_Line_Cap& dashEndCap);
  [[nodiscard]] virtual ZILPResult GetLineWeight(const ZILKIdentifier& entity, int& weight);
  [[nodiscard]] virtual ZILPResult GetFillPattern(const ZILKIdentifier& entity,
                                                  ZILK_Attribute_Fill_Pattern& pattern);
  [[nodiscard]] virtual ZILPResult GetPenPattern(const ZILKIdentifier& entity,
                                                 ZILK_Attribute_Pen_Pattern& pattern);
  [[nodiscard]] virtual ZILPResult GetOverlapControl(const ZILKIdentifier& entity,
                                                     ZILK_Attribute_Overlap_Control& control);
  // Ambient, diffuse, specular, emissive (RGBA each, 16 doubles) and shininess (1 double).
  [[nodiscard]] virtual ZILPResult GetMaterialProperties(const ZILKIdentifier& entity,
                                                         double* properties);
  // The name of the entity's material (what a receiving system keeps as its material text).
  [[nodiscard]] virtual ZILPResult GetMaterialProperties(const ZILKIdentifier& entity,
                                                         ZILKString& material);
  [[nodiscard]] virtual ZILPResult GetPlaneUnboundedness(const ZILKIdentifier& entity,
                                                         bool& unbounded);
  // An alias text owned by the exporter until ReleaseAlias.
  [[nodiscard]] virtual ZILPResult GetAlias(const ZILKIdentifier& entity, wchar_t*& alias);
  [[nodiscard]] virtual ZILPResult ReleaseAlias(wchar_t*& alias);
  // The exporter's own object behind the entity, for readers of the same kind.
  [[nodiscard]] virtual ZILPResult GetNativePointer(const ZILKIdentifier& entity, void*& native);
};

// The extended form: identifiers of other systems, layer details and line types.
class DRAVO_API ZILKKTRAttributeExporter : public ZILKAttributeExporter {
 public:
  bool IsVantorExporter() const override { return true; }

  [[nodiscard]] virtual ZILPResult GetXGenericId(const ZILKIdentifier& entity, int& id);
  [[nodiscard]] virtual ZILPResult GetXGenericFaceId(const ZILKIdentifier& entity, int& faceId);
  [[nodiscard]] virtual ZILPResult GetStepProductId(const ZILKIdentifier& entity, ZILKString& id);
  [[nodiscard]] virtual ZILPResult GetCatiaV4MockupSolid(const ZILKIdentifier& entity,
                                                         bool& mockup);
  [[nodiscard]] virtual ZILPResult GetVdaPSETIdentifier(const ZILKIdentifier& entity,
                                                        ZILKString& id);
  [[nodiscard]] virtual ZILPResult GetVdaMDIIdentifier(const ZILKIdentifier& entity,
                                                       ZILKString& id);
  [[nodiscard]] virtual ZILPResult GetPID(const ZILKIdentifier& entity, ZILKString& pid);
  [[nodiscard]] virtual ZILPResult GetPName(const ZILKIdentifier& entity, ZILKString& name);
  [[nodiscard]] virtual ZILPResult GetAlias2(const ZILKIdentifier& entity, ZILKString& alias);
  [[nodiscard]] virtual ZILPResult GetSurfaceUnboundedness(const ZILKIdentifier& entity,
                                                           bool& unbounded);

  // Layer details by layer number or by the entity's layer. Colour as RGBA in [0, 1]; state is
  // true for the current layer.
  [[nodiscard]] virtual ZILPResult GetLayerColor(int layer, double* rgba) const;
  [[nodiscard]] virtual ZILPResult GetLayerColor(const ZILKIdentifier& entity, double* rgba) const;
  [[nodiscard]] virtual ZILPResult GetLayerName(int layer, ZILKString& name) const;
  [[nodiscard]] virtual ZILPResult GetLayerName(const ZILKIdentifier& entity,
                                                ZILKString& name) const;
  [[nodiscard]] virtual ZILPResult GetLayerState(int layer, bool& current) const;
  [[nodiscard]] virtual ZILPResult GetLayerState(const ZILKIdentifier& entity, bool& current) const;

  [[nodiscard]] virtual ZILPResult GetLineType(const ZILKIdentifier& entity, int& lineType);
  [[nodiscard]] virtual ZILPResult GetLineFont(const ZILKIdentifier& entity, int& lineFont);
};
