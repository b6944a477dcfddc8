// ZILKGenericAssemblyComponentDefinition: the common base of the two tag classes that can define
// an assembly component (an assembly or a body): is it an assembly, its name, its storage path,
// and whether it is the assembly that only groups a document's free parts.
#pragma once

#include "zilkbase/zilk_string.h"
#include "zilkbase/zilp_result.h"

class ZILKGenericAssemblyComponentDefinition {
 public:
  ZILKGenericAssemblyComponentDefinition(const ZILKGenericAssemblyComponentDefinition&) = delete;
  ZILKGenericAssemblyComponentDefinition& operator=(const ZILKGenericAssemblyComponentDefinition&) =
      delete;

  int GetTag() const;

  // True for an assembly (class 303); the null definition counts as an assembly. Use the static
  // form where the definition may be null.
  bool IsAssembly() const;
  static bool IsAssemblyTag(int definition);
  // The entity's name; a body's name loses a trailing ";version" (an assembly's never does).
  [[nodiscard]] ZILPResult GetName(ZILKString& name) const;
  [[nodiscard]] static ZILPResult GetNameOf(int definition, ZILKString& name);
  [[nodiscard]] ZILPResult GetStoragePath(ZILKString& path) const;
  [[nodiscard]] static ZILPResult GetStoragePathOf(int definition, ZILKString& path);
  // True when the part-definition text reads exactly "true": the assembly gathers free parts.
  bool IsPartDefinition() const;
  static bool IsPartDefinitionTag(int definition);

  // The entity's name as its name attributes hold it (the unicode one first), uncut.
  [[nodiscard]] static ZILPResult ReadEntityName(int entity, ZILKString& name);

  // The text before the first semicolon when one stands past the first character; else unchanged.
  static void CutVersionSuffix(ZILKString& name);

 protected:
  // Never constructed: the address is the kernel tag (a tag class holds no data, so that every
  // tag value is a valid address of it).
  ZILKGenericAssemblyComponentDefinition() = delete;
  ~ZILKGenericAssemblyComponentDefinition() = default;
};
