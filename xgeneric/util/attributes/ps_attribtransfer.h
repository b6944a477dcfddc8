// Ps_AttribTransfer: the one way the rest of the connector reads and writes the display and
// identity attributes of kernel entities. A class of static operations without state: a facade
// over the attribute singletons (texts go to the Unicode or the narrow attribute by the option
// "/XGeneric/EnableWideCharacter"), the copy of every attribute of one entity onto another, and
// the transfer of what a source connector's attribute exporter reports onto a new entity.
#pragma once

#include "zilkbase/zilk_string.h"

class ZILKAttributeExporter;
class ZILKIdentifier;

class Ps_AttribTransfer {
 public:
  Ps_AttribTransfer() = delete;

  // ---- Names, identifiers, aliases and strings -------------------------------------------------
  // The Unicode name when it reads and is not empty, else the narrow name; the result is that of
  // the last read tried, and the name is left as it was when nothing was read.
  [[nodiscard]] static bool GetAttName(int entity, ZILKString& name);
  // The Unicode name when wide characters are on, else the narrow name with the name fix.
  [[nodiscard]] static bool SetAttName(int entity, const ZILKString& name);
  // The narrow layer name when it reads and is not empty, else the Unicode one on the same terms.
  [[nodiscard]] static bool GetAttLayerName(int entity, ZILKString& name);
  [[nodiscard]] static bool SetAttLayerName(int entity, const ZILKString& name);
  // The narrow identifier when it reads and is not empty; else the read of the Unicode one.
  [[nodiscard]] static bool GetAttId(int entity, ZILKString& id);
  [[nodiscard]] static bool SetAttId(int entity, const ZILKString& id);
  [[nodiscard]] static bool SetAttAlias(int entity, const ZILKString& alias);
  // A text under a definition of the caller's choice (bound by the first call of the session).
  [[nodiscard]] static bool SetAttString(const char* definitionName, int entity,
                                         const ZILKString& text);

  // ---- Display, layer and entity data ----------------------------------------------------------
  [[nodiscard]] static bool GetAttColor(int entity, double rgb[3]);
  [[nodiscard]] static bool SetAttColor(int entity, const double rgb[3]);
  [[nodiscard]] static bool GetAttLayer(int entity, int& layer);
  [[nodiscard]] static bool SetAttLayer(int entity, int layer);
  [[nodiscard]] static bool GetAttPartDefinition(int entity, ZILKString& text);
  [[nodiscard]] static bool SetAttPartDefinition(int entity, const ZILKString& text);
  [[nodiscard]] static bool GetAttStoragePath(int entity, ZILKString& path);
  [[nodiscard]] static bool SetAttStoragePath(int entity, const ZILKString& path);
  [[nodiscard]] static bool GetAttMaterial(int entity, ZILKString& material);
  [[nodiscard]] static bool SetAttMaterial(int entity, const ZILKString& material);
  [[nodiscard]] static bool GetAttLineType(int entity, int& lineType);
  [[nodiscard]] static bool SetAttLineType(int entity, int lineType);
  [[nodiscard]] static bool GetAttPick(int entity, int& pick);
  [[nodiscard]] static bool SetAttPick(int entity, int pick);
  [[nodiscard]] static bool GetAttShow(int entity, int& show);
  [[nodiscard]] static bool SetAttShow(int entity, int show);
  [[nodiscard]] static bool GetAttSuppressed(int entity, int& suppressed);
  [[nodiscard]] static bool SetAttSuppressed(int entity, int suppressed);
  [[nodiscard]] static bool GetAttMockupSolid(int entity, int& mockup);
  [[nodiscard]] static bool SetAttMockupSolid(int entity, int mockup);
  // The thickness as a whole number and as a double, both held in one attribute.
  [[nodiscard]] static bool GetAttThickness(int entity, int& thickness);
  [[nodiscard]] static bool SetAttThickness(int entity, int thickness);
  [[nodiscard]] static bool GetAttThickness(int entity, double& thickness);
  [[nodiscard]] static bool SetAttThickness(int entity, double thickness);
  // With id null: whether the face carries an id.
  [[nodiscard]] static bool GetAttFaceId(int face, int* id);
  [[nodiscard]] static bool SetAttFaceId(int face, int id);
  [[nodiscard]] static bool SetPlaneUnboundedness(int entity);
  // For a face, or a body of exactly one face (then that face): whether the face's flag could be
  // read, with unbounded set to true when it is set. Another body answers false and leaves
  // unbounded alone; any other entity answers false with unbounded false.
  [[nodiscard]] static bool GetPlaneUnboundedness(int entity, bool& unbounded);

  // ---- Whole entities --------------------------------------------------------------------------
  // Copies every attribute of the source onto the target, field by field, each definition the
  // source carries replacing the target's attributes of it. Marker attributes stay where they
  // are (the target keeps its own, the source's are not copied) and pointer fields are left
  // empty: neither may be shared between two entities. False for a source or a target that is
  // not a kernel entity, when the source's definitions cannot be listed, or when the target
  // refused an attribute or a field (each refusal reported, the rest still copied). A source
  // equal to the target is left alone (true).
  [[nodiscard]] static bool CopyAttributes(int source, int target);

  // Writes onto the target the attributes the exporter reports for the source entity: layer and
  // layer name (only with transferLayer), colour (a body's also onto its faces), name, alias,
  // product identifier, show, identifier, thickness, line style and type, pick and mock-up flag.
  // Every attribute is tried on its own. False for target 0, an invalid identifier or no
  // exporter.
  [[nodiscard]] static bool TransferAttributes(const ZILKIdentifier& source, int target,
                                               ZILKAttributeExporter* exporter, bool transferLayer);

  // Names the entity "name;old name" (the ';' also without an old name). False for entity 0 or
  // an empty name; true whatever the write gives.
  [[nodiscard]] static bool PrependName(int entity, const ZILKString& name);
};
