// ZILKGenericAttributeExporter: the attribute exporter of "GENERIC" documents, answering colour,
// layer, name, identifiers, visibility and line data from the kernel attributes on the exported
// entities and from the layer store of the documents.
#pragma once

#include "dravo/zilk_attribute_enums.h"
#include "dravo/zilk_attribute_exporter.h"
#include "dravo/zilk_identifier.h"
#include "zilkbase/zilk_string.h"
#include "zilkbase/zilp_result.h"

class ZILKGenericLayer;

// Every question names the entity by an identifier whose entity value holds the kernel tag in its
// low 32 bits; type, class name and validity are not looked at. An identifier that does not name
// a kernel topological entity (a geometry object of the B-rep exporter) finds no attributes.
// A missing attribute answers kNullArgument with the output's default; pick and show default to
// true with success. The exporter holds no data: copies are plain.
class ZILKGenericAttributeExporter : public ZILKKTRAttributeExporter {
 public:
  ZILKGenericAttributeExporter() = default;
  ZILKGenericAttributeExporter(const ZILKGenericAttributeExporter&) = default;
  ZILKGenericAttributeExporter& operator=(const ZILKGenericAttributeExporter&) = default;
  ~ZILKGenericAttributeExporter() override;

  // rgba[0..2] from the colour attribute (0.0 where nothing was read), rgba[3] always 0.0.
  [[nodiscard]] ZILPResult GetColor(const ZILKIdentifier& entity, double* rgba) override;
  // The id of the entity's layer object when it has one, else its layer number; -1 when neither.
  [[nodiscard]] ZILPResult GetLayer(const ZILKIdentifier& entity, int& layer) override;
  // The name attribute; a name "X;Y" whose first semicolon is not its first character is answered
  // from after that semicolon ("Body;Part1" answers "Part1").
  [[nodiscard]] ZILPResult GetName(const ZILKIdentifier& entity, ZILKString& name) override;
  [[nodiscard]] ZILPResult GetThickness(const ZILKIdentifier& entity, double& thickness) override;
  [[nodiscard]] ZILPResult GetPick(const ZILKIdentifier& entity, bool& pick) override;
  [[nodiscard]] ZILPResult GetShow(const ZILKIdentifier& entity, bool& show) override;
  [[nodiscard]] ZILPResult GetSuppressed(const ZILKIdentifier& entity, bool& suppressed) override;
  using ZILKAttributeExporter::GetId;
  [[nodiscard]] ZILPResult GetId(const ZILKIdentifier& entity, ZILKString& id) override;
  // The line font as GetLineFont answers it; the caps and the join are left as they are.
  [[nodiscard]] ZILPResult GetLineStyle(const ZILKIdentifier& entity,
                                        ZILK_Attribute_Line_Font& font,
                                        ZILK_Attribute_Line_Cap& startCap,
                                        ZILK_Attribute_Line_Cap& endCap,
                                        ZILK_Attribute_Line_Join& join,
                                        ZILK_Attribute_Line_Cap& dashStartCap,
                                        ZILK_Attribute_Line_Cap& dashEndCap) override;
  // Never available.
  [[nodiscard]] ZILPResult GetLineWeight(const ZILKIdentifier& entity, int& weight) override;
  [[nodiscard]] ZILPResult GetFillPattern(const ZILKIdentifier& entity,
                                          ZILK_Attribute_Fill_Pattern& pattern) override;
  [[nodiscard]] ZILPResult GetPenPattern(const ZILKIdentifier& entity,
                                         ZILK_Attribute_Pen_Pattern& pattern) override;
  [[nodiscard]] ZILPResult GetOverlapControl(const ZILKIdentifier& entity,
                                             ZILK_Attribute_Overlap_Control& control) override;
  // Success only for a face (or a one-face body) recorded as an unbounded plane.
  [[nodiscard]] ZILPResult GetPlaneUnboundedness(const ZILKIdentifier& entity,
                                                 bool& unbounded) override;

  [[nodiscard]] ZILPResult GetXGenericFaceId(const ZILKIdentifier& entity, int& faceId) override;

  // Layer details by layer id (the first store layer with that id; kFailure when none) or by the
  // entity's layer object (kNullArgument when it has none).
  [[nodiscard]] ZILPResult GetLayerColor(int layer, double* rgba) const override;
  [[nodiscard]] ZILPResult GetLayerColor(const ZILKIdentifier& entity, double* rgba) const override;
  [[nodiscard]] ZILPResult GetLayerName(int layer, ZILKString& name) const override;
  // Without a layer object, the entity's layer-name attribute.
  [[nodiscard]] ZILPResult GetLayerName(const ZILKIdentifier& entity,
                                        ZILKString& name) const override;
  [[nodiscard]] ZILPResult GetLayerState(int layer, bool& current) const override;
  [[nodiscard]] ZILPResult GetLayerState(const ZILKIdentifier& entity,
                                         bool& current) const override;

  [[nodiscard]] ZILPResult GetLineType(const ZILKIdentifier& entity, int& lineType) override;
  [[nodiscard]] ZILPResult GetLineFont(const ZILKIdentifier& entity, int& lineFont) override;

 private:
  // The entity's layer object: the layer its pointer attribute names, answered only when that
  // layer is in the document's layer store (any other address counts as no layer object).
  // kNullArgument and null when there is none.
  [[nodiscard]] ZILPResult GetLayer(const ZILKIdentifier& entity, ZILKGenericLayer*& layer) const;
  // The first layer of the store with the id; kFailure and null when none has it.
  [[nodiscard]] ZILPResult GetLayer(int layerId, ZILKGenericLayer*& layer) const;
};
