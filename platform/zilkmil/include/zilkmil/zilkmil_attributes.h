// Attribute definitions and attributes. A definition has a name, a class (0: one attribute per
// owner, 5: several), owner classes and typed fields; an attribute belongs to one owner and one
// definition. Fields are numbered from 0; arrays handed out are released with ZILKMILMemoryRelease.
#pragma once

#include "zilkmil/zilkmil_export.h"
#include "zilkmil/zilkmil_options.h"

// 5 when a definition of that name exists (*def is then its tag).
[[nodiscard]] ZILKMIL_API ZILKMILResult
ZILKMILCreateAttribDef(const ZILKMILAttribDefnDef* description, int* def);
[[nodiscard]] ZILKMIL_API ZILKMILResult
ZILKMILCreateAttribDef_2(const ZILKMILAttribDef2ndDef* description, int* def);
// *def 0 when no definition has the name.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILGetAttribDefByName(const char* name, int* def);
// Fills the description; its name and arrays are released with ZILKMILMemoryRelease.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILGetAttribDef(int def,
                                                            ZILKMILAttribDefnDef* description);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILPartGetAllAttribDefs(int entity, int* n, int** defs);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILEntityCanOwnAttribDefn(int entity, int def,
                                                                      ZILKMILLogical* can_own);

// Callbacks: one registration with six slots and six flags (copy, delete, split, merge, transmit,
// receive). ZILKMILAttribDefRegisterCallbacks and ZILKMILAttribDefRegisterCB are two entry points
// to it; the second also takes registration options (flags of the registered slots, session-only
// attributes).
[[nodiscard]] ZILKMIL_API ZILKMILResult
ZILKMILAttribDefRegisterCallbacks(int def, const ZILKMILAttribDefCallbackFunctions* functions);
[[nodiscard]] ZILKMIL_API ZILKMILResult
ZILKMILAttribDefRegisterCB(int def, const ZILKMILAttribDefCallbackFunctions* functions,
                           const ZILKMILAttDefRegisterCB* options);
[[nodiscard]] ZILKMIL_API ZILKMILResult
ZILKMILAttribDefSetCallbacksFlags(int def, const ZILKMILAttribDefCallbackFlags* flags);

// 9 when the owner already has its one attribute of a single-class definition.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCreateEmptyAttrib(int owner, int def, int* attrib);
// *attrib 0 when the owner has no attribute of the definition.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILEntityGetFirstAttrib(int owner, int def,
                                                                    int* attrib);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILEntityGetAttribs(int owner, int def, int* n,
                                                                int** attribs);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILEntityDeleteAttribs(int owner, int def,
                                                                   int* n_deleted);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILAttribGetAttribDef(int attrib, int* def);

// Field writers (replace the field's values) and readers.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILAttribSetIntegers(int attrib, int field, int n,
                                                                 const int* values);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILAttribSetDoubles(int attrib, int field, int n,
                                                                const double* values);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILAttribSetString(int attrib, int field,
                                                               const char* text);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILAttribSetUniCodeString(int attrib, int field,
                                                                      const char16_t* text);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILAttribSetVector(int attrib, int field, int n,
                                                               const ZILKMILVector* values);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILAttribSetAxes(int attrib, int field, int n,
                                                             const ZILKMILSingleAxisDef* axes);
// Pointers are meaningful only in the running process; they are never written to a file. The
// same holds for whole attributes of a session-only definition (registered with that option of
// ZILKMILAttDefRegisterCB): a save leaves them and their definition out, and a read drops those
// of a file whose definition is session-only here.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILAttribSetPointers(int attrib, int field, int n,
                                                                 void* const* values);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILAttribGetIntegers(int attrib, int field, int* n,
                                                                 int** values);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILAttribGetIthInteger(int attrib, int field, int index,
                                                                   int* value);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILAttribGetDoubles(int attrib, int field, int* n,
                                                                double** values);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILAttribGetIthDouble(int attrib, int field, int index,
                                                                  double* value);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILAttribGetString(int attrib, int field, char** text);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILAttribGetUniCodeString(int attrib, int field,
                                                                      char16_t** text);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILAttribGetVectors(int attrib, int field, int* n,
                                                                ZILKMILVector** values);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILAttribGetIthVector(int attrib, int field, int index,
                                                                  ZILKMILVector* value);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILAttribGetAxes(int attrib, int field, int* n,
                                                             ZILKMILSingleAxisDef** axes);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILAttribGetPointers(int attrib, int field, int* n,
                                                                 void*** values);
