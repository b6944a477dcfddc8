// Attribute definitions and attributes. A definition has a name, a class (0: one attribute per
// owner, 5: several), owner classes and typed fields; an attribute belongs to one owner and one
// definition. Fields are numbered from 0; arrays handed out are released with ZILKMILMemoryRelease.
#pragma once

#include "zilkmil/zilkmil_options.h"

// 5 when a definition of that name exists (*def is then its tag).
ZILKMILResult ZILKMILCreateAttribDef(const ZILKMILAttribDefnDef* description, int* def);
ZILKMILResult ZILKMILCreateAttribDef_2(const ZILKMILAttribDef2ndDef* description, int* def);
// *def 0 when no definition has the name.
ZILKMILResult ZILKMILGetAttribDefByName(const char* name, int* def);
// Fills the description; its name and arrays are released with ZILKMILMemoryRelease.
ZILKMILResult ZILKMILGetAttribDef(int def, ZILKMILAttribDefnDef* description);
ZILKMILResult ZILKMILPartGetAllAttribDefs(int entity, int* n, int** defs);
ZILKMILResult ZILKMILEntityCanOwnAttribDefn(int entity, int def, ZILKMILLogical* can_own);

// Callbacks: one registration with six slots and six flags (copy, delete, split, merge, transmit,
// receive). ZILKMILAttribDefRegisterCallbacks and ZILKMILAttribDefRegisterCB are two entry points
// to it; the second also takes registration options.
ZILKMILResult ZILKMILAttribDefRegisterCallbacks(int def,
                                                const ZILKMILAttribDefCallbackFunctions* functions);
ZILKMILResult ZILKMILAttribDefRegisterCB(int def,
                                         const ZILKMILAttribDefCallbackFunctions* functions,
                                         const ZILKMILAttDefRegisterCB* options);
ZILKMILResult ZILKMILAttribDefSetCallbacksFlags(int def,
                                                const ZILKMILAttribDefCallbackFlags* flags);

// 9 when the owner already has its one attribute of a single-class definition.
ZILKMILResult ZILKMILCreateEmptyAttrib(int owner, int def, int* attrib);
// *attrib 0 when the owner has no attribute of the definition.
ZILKMILResult ZILKMILEntityGetFirstAttrib(int owner, int def, int* attrib);
ZILKMILResult ZILKMILEntityGetAttribs(int owner, int def, int* n, int** attribs);
ZILKMILResult ZILKMILEntityDeleteAttribs(int owner, int def, int* n_deleted);
ZILKMILResult ZILKMILAttribGetAttribDef(int attrib, int* def);

// Field writers (replace the field's values) and readers.
ZILKMILResult ZILKMILAttribSetIntegers(int attrib, int field, int n, const int* values);
ZILKMILResult ZILKMILAttribSetDoubles(int attrib, int field, int n, const double* values);
ZILKMILResult ZILKMILAttribSetString(int attrib, int field, const char* text);
ZILKMILResult ZILKMILAttribSetUniCodeString(int attrib, int field, const char16_t* text);
ZILKMILResult ZILKMILAttribSetVector(int attrib, int field, int n, const ZILKMILVector* values);
ZILKMILResult ZILKMILAttribSetAxes(int attrib, int field, int n, const ZILKMILSingleAxisDef* axes);
// Pointers are meaningful only in the running process; they are never written to a file.
ZILKMILResult ZILKMILAttribSetPointers(int attrib, int field, int n, void* const* values);
ZILKMILResult ZILKMILAttribGetIntegers(int attrib, int field, int* n, int** values);
ZILKMILResult ZILKMILAttribGetIthInteger(int attrib, int field, int index, int* value);
ZILKMILResult ZILKMILAttribGetDoubles(int attrib, int field, int* n, double** values);
ZILKMILResult ZILKMILAttribGetIthDouble(int attrib, int field, int index, double* value);
ZILKMILResult ZILKMILAttribGetString(int attrib, int field, char** text);
ZILKMILResult ZILKMILAttribGetUniCodeString(int attrib, int field, char16_t** text);
ZILKMILResult ZILKMILAttribGetVectors(int attrib, int field, int* n, ZILKMILVector** values);
ZILKMILResult ZILKMILAttribGetIthVector(int attrib, int field, int index, ZILKMILVector* value);
ZILKMILResult ZILKMILAttribGetAxes(int attrib, int field, int* n, ZILKMILSingleAxisDef** axes);
ZILKMILResult ZILKMILAttribGetPointers(int attrib, int field, int* n, void*** values);
