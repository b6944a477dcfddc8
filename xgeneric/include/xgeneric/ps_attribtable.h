// The table of the manufacturing and PMI attribute definitions and their accessors: one row per
// definition and one per accessor, expanded (X-macro fashion) into the singleton classes'
// declarations, their definitions in the library, the registration records, the tests that walk
// every accessor, and the forwarding functions of the public transfer interface.
//
// Definition rows, D(Class, Name, DefClass, Owners, Types, Names, Registration, Source, Lifetime):
//   Class         the singleton class that owns the definition
//   Name          the kernel definition name, stored with the parts in native files
//   DefClass      0: one attribute per owner; 5: several
//   Owners        (kernel entity classes that may own an attribute, in registration order)
//   Types         (field types, one per field; fields are numbered from 0)
//   Names         (stored field names) for a named-field definition; (nullptr) for a plain one. A
//                 list may hold more names than there are fields: the kernel keeps the names of
//                 real fields only.
//   Registration  Silent: a failed registration leaves the tag the kernel wrote; Asserting: any
//                 failure but "exists" reaches the error manager, reported at Source
//   Source        the source name an asserting registration reports (nullptr when silent)
//   Lifetime      Pointer: Instance/Clear over a static pointer, cleared at the end of the kernel
//                 session; Local: a function-local instance without Clear that follows the
//                 kernel session by itself
//
// Manufacturing rows add the one accessor pair of their class:
//   M(Class, Name, DefClass, Owners, Types, Names, Registration, Source, Lifetime,
//     Form, Field, PublicSet, PublicGet)
// and the PMI classes list theirs in ZILKGENERIC_ACCESSORS_<Class>(A), one row per accessor:
//   A(Class, Form, Field, Set, Get, Visibility, PublicSet, PublicGet)
//   Form          how the value is written and read (ps_attribdeclare.h gives each signature)
//   Field         the field the accessor serves (the first of a range for an indexed form)
//   Set, Get      the member names (None where the form has no such member)
//   Visibility    Public when the transfer interface forwards to the accessor, Internal when not
//   PublicSet, PublicGet  the forwarding functions' names (None where there is no such function)
//
// Forms. Manufacturing: MfgDouble, MfgInteger, MfgVector (a new attribute per write; a second
// write on an owner answers false and the first value stays), MfgFlag (writes 1; the reader sets
// true only), MfgText (1024 UTF-16 units), Counter and List (overwrite the owner's attribute).
// PMI, all overwriting the owner's attribute: Integer, IntegerList, Double, Vector, Text (1024
// UTF-16 units), LongText (sized to the text), FlagTrueOnly, FlagAssigning, OverLine (the double
// 1.0), Colour (three doubles), IndexedText (index 0 to 8 from Field), Height (the companion
// definition's double), Note (three fields at once), Extremities (two positions).
#pragma once

// clang-format off

#define ZILKGENERIC_MFG_DEFINITIONS(M) \
  M(Ps_AttHoleDiameter, "ZILATTRIB_HLDIA", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldDoubles), (nullptr), Silent, nullptr, Pointer, MfgDouble, 0, SetAttHoleDiameter, GetAttHoleDiameter) \
  M(Ps_AttHoleDepth, "ZILATTRIB_HLDPTH", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldDoubles), (nullptr), Silent, nullptr, Pointer, MfgDouble, 0, SetAttHoleDepth, GetAttHoleDepth) \
  M(Ps_AttHoleTipAngle, "ZILATTRIB_HLTIPANG", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldDoubles), (nullptr), Silent, nullptr, Pointer, MfgDouble, 0, SetAttHoleTipAngle, GetAttHoleTipAngle) \
  M(Ps_AttHoleDiaMaxTol, "ZILATTRIB_HLDIAMXTL", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldDoubles), (nullptr), Silent, nullptr, Pointer, MfgDouble, 0, SetAttHoleDiaMaxTol, GetAttHoleDiaMaxTol) \
  M(Ps_AttHoleDiaMinTol, "ZILATTRIB_HLDIAMNTL", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldDoubles), (nullptr), Silent, nullptr, Pointer, MfgDouble, 0, SetAttHoleDiaMinTol, GetAttHoleDiaMinTol) \
  M(Ps_AttHolePosition, "ZILATTRIB_HLPOS", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldVectors, zilkmil::kFieldPositions, zilkmil::kFieldDirections), (nullptr), Silent, nullptr, Pointer, MfgVector, 1, SetAttHolePosition, GetAttHolePosition) \
  M(Ps_AttHoleDirection, "ZILATTRIB_HLDIR", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldVectors), (nullptr), Silent, nullptr, Pointer, MfgVector, 0, SetAttHoleDirection, GetAttHoleDirection) \
  M(Ps_AttHoleTaperAngle, "ZILATTRIB_HLTAPANG", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldDoubles), (nullptr), Silent, nullptr, Pointer, MfgDouble, 0, SetAttHoleTaperAngle, GetAttHoleTaperAngle) \
  M(Ps_AttHoleCBDiameter, "ZILATTRIB_HLCBDIA", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldDoubles), (nullptr), Silent, nullptr, Pointer, MfgDouble, 0, SetAttHoleCBDiameter, GetAttHoleCBDiameter) \
  M(Ps_AttHoleCBDepth, "ZILATTRIB_HLCBDPTH", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldDoubles), (nullptr), Silent, nullptr, Pointer, MfgDouble, 0, SetAttHoleCBDepth, GetAttHoleCBDepth) \
  M(Ps_AttHoleCBDiaMaxTol, "ZILATTRIB_HLCBDIAMXTL", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldDoubles), (nullptr), Silent, nullptr, Pointer, MfgDouble, 0, SetAttHoleCBDiaMaxTol, GetAttHoleCBDiaMaxTol) \
  M(Ps_AttHoleCBDiaMinTol, "ZILATTRIB_HLCBDIAMNTL", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldDoubles), (nullptr), Silent, nullptr, Pointer, MfgDouble, 0, SetAttHoleCBDiaMinTol, GetAttHoleCBDiaMinTol) \
  M(Ps_AttHoleCSDiameter, "ZILATTRIB_HLCSDIA", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldDoubles), (nullptr), Silent, nullptr, Pointer, MfgDouble, 0, SetAttHoleCSDiameter, GetAttHoleCSDiameter) \
  M(Ps_AttHoleCSTaperAngle, "ZILATTRIB_HLCSTAPANG", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldDoubles), (nullptr), Silent, nullptr, Pointer, MfgDouble, 0, SetAttHoleCSTaperAngle, GetAttHoleCSTaperAngle) \
  M(Ps_AttHoleCSDiaMaxTol, "ZILATTRIB_HLCSDIAMXTL", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldDoubles), (nullptr), Silent, nullptr, Pointer, MfgDouble, 0, SetAttHoleCSDiaMaxTol, GetAttHoleCSDiaMaxTol) \
  M(Ps_AttHoleCSDiaMinTol, "ZILATTRIB_HLCSDIAMNTL", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldDoubles), (nullptr), Silent, nullptr, Pointer, MfgDouble, 0, SetAttHoleCSDiaMinTol, GetAttHoleCSDiaMinTol) \
  M(Ps_AttHoleCDDiameter1, "ZILATTRIB_HLCDDIA1", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldDoubles), (nullptr), Silent, nullptr, Pointer, MfgDouble, 0, SetAttHoleCDDiameter1, GetAttHoleCDDiameter1) \
  M(Ps_AttHoleCDDiameter2, "ZILATTRIB_HLCDDIA2", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldDoubles), (nullptr), Silent, nullptr, Pointer, MfgDouble, 0, SetAttHoleCDDiameter2, GetAttHoleCDDiameter2) \
  M(Ps_AttHoleCDDepth, "ZILATTRIB_HLCDDPTH", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldDoubles), (nullptr), Silent, nullptr, Pointer, MfgDouble, 0, SetAttHoleCDDepth, GetAttHoleCDDepth) \
  M(Ps_AttHoleCDTaperAngle, "ZILATTRIB_HLCDTAPANG", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldDoubles), (nullptr), Silent, nullptr, Pointer, MfgDouble, 0, SetAttHoleCDTaperAngle, GetAttHoleCDTaperAngle) \
  M(Ps_AttHoleCDDiaMaxTol, "ZILATTRIB_HLCDDIAMXTL", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldDoubles), (nullptr), Silent, nullptr, Pointer, MfgDouble, 0, SetAttHoleCDDiaMaxTol, GetAttHoleCDDiaMaxTol) \
  M(Ps_AttHoleCDDiaMinTol, "ZILATTRIB_HLCDDIAMNTL", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldDoubles), (nullptr), Silent, nullptr, Pointer, MfgDouble, 0, SetAttHoleCDDiaMinTol, GetAttHoleCDDiaMinTol) \
  M(Ps_AttHoleThreaded, "ZILATTRIB_HASTHREAD", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldIntegers), (nullptr), Silent, nullptr, Local, MfgFlag, 0, SetAttHoleHasThread, GetAttHoleHasThread) \
  M(Ps_AttHoleThreadType, "ZILATTRIB_HLTHRDTYPE", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldUnicodeString), (nullptr), Silent, nullptr, Pointer, MfgText, 0, SetAttHoleThreadType, GetAttHoleThreadType) \
  M(Ps_AttHoleThreadDiameter, "ZILATTRIB_HLTHRDDIA", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldDoubles), (nullptr), Silent, nullptr, Pointer, MfgDouble, 0, SetAttHoleThreadDiameter, GetAttHoleThreadDiameter) \
  M(Ps_AttHoleThreadPitch, "ZILATTRIB_HLTHRDPTCH", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldDoubles), (nullptr), Silent, nullptr, Pointer, MfgDouble, 0, SetAttHoleThreadPitch, GetAttHoleThreadPitch) \
  M(Ps_AttHoleThreadDepth, "ZILATTRIB_HLTHRDDPTH", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldDoubles), (nullptr), Silent, nullptr, Pointer, MfgDouble, 0, SetAttHoleThreadDepth, GetAttHoleThreadDepth) \
  M(Ps_AttHoleThreadMaxTol, "ZILATTRIB_HLTHRDMXTL", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldDoubles), (nullptr), Silent, nullptr, Pointer, MfgDouble, 0, SetAttHoleThreadMaxTol, GetAttHoleThreadMaxTol) \
  M(Ps_AttHoleThreadMinTol, "ZILATTRIB_HLTHRDMNTL", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldDoubles), (nullptr), Silent, nullptr, Pointer, MfgDouble, 0, SetAttHoleThreadMinTol, GetAttHoleThreadMinTol) \
  M(Ps_AttHoleThreadDirection, "ZILATTRIB_HLTHRDDIR", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldIntegers), (nullptr), Silent, nullptr, Pointer, MfgInteger, 0, SetAttHoleThreadDirection, GetAttHoleThreadDirection) \
  M(Ps_AttHoleTopFace, "ZILATTRIB_HLTOPFACE", zilkmil::kAttribDefClassSingle, (zilkmil::kClassBody, zilkmil::kClassFace, zilkmil::kClassSurface), (zilkmil::kFieldIntegers), (nullptr), Silent, nullptr, Pointer, Counter, 0, SetAttHoleTopFace, GetAttHoleTopFace) \
  M(Ps_AttPatternAnchorPoint, "ZILATTRIB_PATANCHPT", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldVectors), (nullptr), Silent, nullptr, Pointer, MfgVector, 0, SetAttPatternAnchorPoint, GetAttPatternAnchorPoint) \
  M(Ps_AttRectangularPatternFirstDir, "ZILATTRIB_RECPATFDIR", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldVectors), (nullptr), Silent, nullptr, Pointer, MfgVector, 0, SetAttRectangularPatternFirstDir, GetAttRectangularPatternFirstDir) \
  M(Ps_AttRectangularPatternSecondDir, "ZILATTRIB_RECPATSDIR", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldVectors), (nullptr), Silent, nullptr, Pointer, MfgVector, 0, SetAttRectangularPatternSecondDir, GetAttRectangularPatternSecondDir) \
  M(Ps_AttPatternOriginalPosInFirstDir, "ZILATTRIB_PATFDIRPOS", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldIntegers), (nullptr), Silent, nullptr, Pointer, MfgInteger, 0, SetAttPatternOriginalPosInFirstDir, GetAttPatternOriginalPosInFirstDir) \
  M(Ps_AttPatternOriginalPosInSecondDir, "ZILATTRIB_PATSDIRPOS", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldIntegers), (nullptr), Silent, nullptr, Pointer, MfgInteger, 0, SetAttPatternOriginalPosInSecondDir, GetAttPatternOriginalPosInSecondDir) \
  M(Ps_AttPatternNumberOfDuplicationsInFirstDir, "ZILATTRIB_PATFDIRCNT", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldIntegers), (nullptr), Silent, nullptr, Pointer, MfgInteger, 0, SetAttPatternNumberOfDuplicationsInFirstDir, GetAttPatternNumberOfDuplicationsInFirstDir) \
  M(Ps_AttPatternNumberOfDuplicationsInSecondDir, "ZILATTRIB_PATSDIRCNT", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldIntegers), (nullptr), Silent, nullptr, Pointer, MfgInteger, 0, SetAttPatternNumberOfDuplicationsInSecondDir, GetAttPatternNumberOfDuplicationsInSecondDir) \
  M(Ps_AttPatternStepInFirstDir, "ZILATTRIB_PATFDIRSTP", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldDoubles), (nullptr), Silent, nullptr, Pointer, MfgDouble, 0, SetAttPatternStepInFirstDir, GetAttPatternStepInFirstDir) \
  M(Ps_AttPatternStepInSecondDir, "ZILATTRIB_PATSDIRSTP", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldDoubles), (nullptr), Silent, nullptr, Pointer, MfgDouble, 0, SetAttPatternStepInSecondDir, GetAttPatternStepInSecondDir) \
  M(Ps_AttCircularPatternCenterOfRotation, "ZILATTRIB_CIRPATCENOFROT", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldVectors), (nullptr), Silent, nullptr, Pointer, MfgVector, 0, SetAttCircularPatternCenterOfRotation, GetAttCircularPatternCenterOfRotation) \
  M(Ps_AttCircularPatternAxisOfRotation, "ZILATTRIB_CIRPATAXSOFROT", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldVectors), (nullptr), Silent, nullptr, Pointer, MfgVector, 0, SetAttCircularPatternAxisOfRotation, GetAttCircularPatternAxisOfRotation) \
  M(Ps_AttCircularPatternInstRot, "ZILATTRIB_CIRPATINSTROT", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldIntegers), (nullptr), Silent, nullptr, Pointer, MfgInteger, 0, SetAttCircularPatternInstRot, GetAttCircularPatternInstRot) \
  M(Ps_AttPatternFeatureOriginalHole, "ZILATTRIB_PATRTHL", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldIntegers), (nullptr), Silent, nullptr, Pointer, MfgInteger, 0, SetAttPatternFeatureOriginalHole, GetAttPatternFeatureOriginalHole) \
  M(Ps_AttMfgType, "ZILATTRIB_MFGTYPE", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), (zilkmil::kFieldIntegers), (nullptr), Silent, nullptr, Pointer, MfgInteger, 0, SetAttMfgType, GetAttMfgType) \
  M(Ps_AttManfEntity, "ZILATTRIB_MFGENTS", zilkmil::kAttribDefClassSingle, (zilkmil::kClassAssembly, zilkmil::kClassInstance, zilkmil::kClassBody, zilkmil::kClassRegion, zilkmil::kClassShell, zilkmil::kClassFace, zilkmil::kClassLoop, zilkmil::kClassEdge, zilkmil::kClassVertex, zilkmil::kClassGroup, zilkmil::kClassSurface, zilkmil::kClassCurve, zilkmil::kClassPoint), (zilkmil::kFieldIntegers), (nullptr), Silent, nullptr, Pointer, List, 0, SetAttManfEntity, GetAttManfEntity) \
  M(Ps_AttMIPointBody, "ZILATTRIB_MI_BODY", zilkmil::kAttribDefClassSingle, (zilkmil::kClassBody), (zilkmil::kFieldIntegers), (nullptr), Silent, nullptr, Local, MfgFlag, 0, SetAttMIPointBody, GetAttMIPointBody)

// A field's number is its position in Types. Ps_AttPMIDimension has integers at 0 to 3, doubles at
// 4 to 7 and strings at 8 to 10, and its accessor rows rely on those numbers. Inserting or
// reordering a type shifts every later number and changes a layout whose name is already stored in
// native files. Names pair with Types by position too: Ps_AttPMIText has 12 types but 13 names, so
// "Height" lands on field 11 and "Color" gets no field. Parentheses keep each list one macro
// argument. Rows have no separator between them, so the expansion passed as D must supply its own.
#define ZILKGENERIC_PMI_DEFINITIONS(D) \
  D(Ps_AttDatum, "ZILATTRIB_PMI_DATUM", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), \
    (zilkmil::kFieldIntegers, zilkmil::kFieldIntegers, zilkmil::kFieldUnicodeString), \
    ("DatumGeometryTags", "DatumTargetTags", "DatumLabel"), Asserting, "ps_attdatum.cpp", Pointer) \
  D(Ps_AttDatumReference, "ZILATTRIB_PMI_DREF", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), \
    (zilkmil::kFieldIntegers, zilkmil::kFieldIntegers, zilkmil::kFieldUnicodeString), \
    ("DatumTagArray", "DatumModifierArray", "Label"), Asserting, "ps_attdatumreference.cpp", Pointer) \
  D(Ps_AttDatumReferenceFrame, "ZILATTRIB_PMI_DRF", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), \
    (zilkmil::kFieldIntegers, zilkmil::kFieldUnicodeString), \
    ("DatumReferenceTagArray", "DatumReferenceFramNote"), Asserting, "ps_attdatumrefframe.cpp", Pointer) \
  D(Ps_AttDatumTarget, "ZILATTRIB_PMI_DATUMTGT", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), \
    (zilkmil::kFieldIntegers, zilkmil::kFieldIntegers, zilkmil::kFieldPositions, zilkmil::kFieldPositions, \
     zilkmil::kFieldUnicodeString, zilkmil::kFieldUnicodeString), \
    ("DatumTargetGeometryTag", "DatumTargetType", "Position1", "Position2", "TargetName", "TargetNote"), \
    Asserting, "ps_attdatumtarget.cpp", Pointer) \
  D(Ps_AttPMIDisplay, "ZILATTRIB_PMI_DISPLAY", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), \
    (zilkmil::kFieldPositions, zilkmil::kFieldDirections, zilkmil::kFieldDirections, zilkmil::kFieldIntegers, \
     zilkmil::kFieldDoubles), \
    ("Display Point", "Display Plane Normal", "Primary Direction", "Leaders", "Text Height"), \
    Silent, nullptr, Pointer) \
  D(Ps_AttPMILeaderPoints, "ZILATTRIB_PMI_LEADER_POINTS", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), \
    (zilkmil::kFieldPositions, zilkmil::kFieldPositions), ("Head Point", "Tail Point"), Silent, nullptr, Pointer) \
  D(Ps_AttNote, "ZILATTRIB_NOTE", zilkmil::kAttribDefClassMultiple, (zilkmil::kClassGroup), \
    (zilkmil::kFieldUnicodeString, zilkmil::kFieldUnicodeString, zilkmil::kFieldIntegers), \
    ("Param Name", "Param Value", "Param Value Type"), Silent, nullptr, Pointer) \
  D(ZILKGenericFlagNotePMIAttrib, "ZILATTRIB_PMI_FLAGNOTE", zilkmil::kAttribDefClassMultiple, (zilkmil::kClassGroup), \
    (zilkmil::kFieldUnicodeString, zilkmil::kFieldUnicodeString, zilkmil::kFieldIntegers, zilkmil::kFieldUnicodeString), \
    ("Text", "Flag Text", "Number Of URLs", "URL Array"), Silent, nullptr, Pointer) \
  D(ZILKGenericAttribDimensionExtremities, "ZILATTRIB_DIMENSION_EXTREMITIES", zilkmil::kAttribDefClassSingle, \
    (zilkmil::kClassGroup), (zilkmil::kFieldPositions), ("Dimension Line Extremities"), Silent, nullptr, Pointer) \
  D(Ps_AttPMIDimension, "ZILATTRIB_PMI_DIMENSION", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), \
    (zilkmil::kFieldIntegers, zilkmil::kFieldIntegers, zilkmil::kFieldIntegers, zilkmil::kFieldIntegers, \
     zilkmil::kFieldDoubles, zilkmil::kFieldDoubles, zilkmil::kFieldDoubles, zilkmil::kFieldDoubles, \
     zilkmil::kFieldUnicodeString, zilkmil::kFieldUnicodeString, zilkmil::kFieldUnicodeString), \
    ("FirstEntityTag", "SecondEntityTag", "DimensionType", "SubDimensionType", "DimensionValue", \
     "DimTolUpperLimit", "DimTolLowerLimit", "Precision", "AlphaNumTolUpperVal", "AlphaNumTolLowerVal", "Note"), \
    Asserting, "ps_attpmidim.cpp", Pointer) \
  D(Ps_AttGeomTol, "ZILATTRIB_PMI_GEOM_TOL", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), \
    (zilkmil::kFieldIntegers, zilkmil::kFieldIntegers, zilkmil::kFieldIntegers, zilkmil::kFieldDoubles, \
     zilkmil::kFieldDoubles, zilkmil::kFieldDoubles, zilkmil::kFieldDoubles, zilkmil::kFieldIntegers, \
     zilkmil::kFieldIntegers, zilkmil::kFieldDoubles, zilkmil::kFieldDoubles, zilkmil::kFieldIntegers, \
     zilkmil::kFieldIntegers, zilkmil::kFieldIntegers, zilkmil::kFieldIntegers, zilkmil::kFieldDoubles, \
     zilkmil::kFieldDoubles, zilkmil::kFieldDoubles, zilkmil::kFieldIntegers, zilkmil::kFieldIntegers, \
     zilkmil::kFieldUnicodeString), \
    ("EntityTags", "TolType", "ModDiaType", "TolMagnitude", "RefinementTol", "RateUnit1", "RateUnit2", \
     "ZoneModifierType1", "ZoneModifierType2", "ProjectedMagnitude", "ProfileShift", "AllARound", \
     "DatumReferenceFrame", "Composite", "CompositeDiaType", "CompositeTolMagnitude", \
     "CompositeTolRateUnit1", "CompositeTolRateUnit2", "CompositeZoneModifierType", \
     "CompositeDatumReferenceFrame", "Note"), \
    Asserting, "ps_attpmigeomtol.cpp", Pointer) \
  D(Ps_AttPMIText, "ZILATTRIB_PMI_TEXT", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), \
    (zilkmil::kFieldIntegers, zilkmil::kFieldUnicodeString, zilkmil::kFieldIntegers, zilkmil::kFieldIntegers, \
     zilkmil::kFieldIntegers, zilkmil::kFieldIntegers, zilkmil::kFieldIntegers, zilkmil::kFieldIntegers, \
     zilkmil::kFieldDoubles, zilkmil::kFieldDoubles, zilkmil::kFieldDoubles, zilkmil::kFieldDoubles), \
    ("EntityTags", "Text", "FontType", "IsFixedPitch", "IsBold", "IsItalics", "IsUnderLine", \
     "IsStrikeThrough", "IsOverLine", "Ratio", "Slant", "Height", "Color"), \
    Asserting, "ps_attpmitext.cpp", Pointer) \
  D(Ps_AttRoughness, "ZILATTRIB_PMI_ROUGHNESS", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), \
    (zilkmil::kFieldIntegers, zilkmil::kFieldIntegers, zilkmil::kFieldIntegers, zilkmil::kFieldIntegers, \
     zilkmil::kFieldUnicodeString, zilkmil::kFieldUnicodeString, zilkmil::kFieldUnicodeString, \
     zilkmil::kFieldUnicodeString, zilkmil::kFieldUnicodeString, zilkmil::kFieldUnicodeString, \
     zilkmil::kFieldUnicodeString, zilkmil::kFieldUnicodeString, zilkmil::kFieldUnicodeString, \
     zilkmil::kFieldDoubles), \
    ("EntityTags", "RoughnessObtentionType", "RoughnessApplicabilityType", "RoughnessFieldsCount", \
     "RoughnessField0", "RoughnessField1", "RoughnessField2", "RoughnessField3", "RoughnessField4", \
     "RoughnessField5", "RoughnessField6", "RoughnessField7", "RoughnessField8", "ScaleFactor"), \
    Asserting, "ps_attroughness.cpp", Pointer)

// The PMI text's height lives in a definition of its own on the same group: the text's field 11,
// named "Height", holds the colour, and the stored text definition keeps its 12 fields.
#define ZILKGENERIC_PMI_COMPANION_DEFINITIONS(D) \
  D(Ps_AttPMITextHeight, "ZILATTRIB_PMI_TEXT_HEIGHT", zilkmil::kAttribDefClassSingle, (zilkmil::kClassGroup), \
    (zilkmil::kFieldDoubles), ("Height"), Asserting, "ps_attpmitext.cpp", Pointer)

// The form of a row has to suit the type its definition gives that field: IntegerList on fields 0
// and 1, which are integers, and Text on field 2, a Unicode string. The preprocessor compares
// neither, so a wrong pairing passes through the expansion unnoticed. Field 0 is Internal and has
// None in both public columns, so the transfer interface forwards only to the targets and the
// label. Exposing the geometry tags would mean changing three columns together: Visibility,
// PublicSet and PublicGet. The class name is repeated in every row because an expansion sees one
// row at a time, without the macro's own suffix.
#define ZILKGENERIC_ACCESSORS_Ps_AttDatum(A) \
  A(Ps_AttDatum, IntegerList, 0, SetDatumGeometryTags, GetDatumGeometryTags, Internal, None, None) \
  A(Ps_AttDatum, IntegerList, 1, SetDatumTargets, GetDatumTargets, Public, SetAttDatumTargets, GetAttDatumTargets) \
  A(Ps_AttDatum, Text, 2, SetDatumLabel, GetDatumLabel, Public, SetAttDatumLabel, GetAttDatumLabel)

// The two integer lists sit in fields 0 and 1 and are written by separate calls. Nothing in the
// rows ties their lengths together, so a caller that pairs entries by index has to keep the lists
// in step itself. The public names are not derived from the member names: SetDatumTags is
// forwarded from SetAttDatumRefDatumAnnotTags, while SetLabel is forwarded from
// SetAttDatumRefLabel. That is why the table spells out both pairs, and renaming a member leaves
// the public name alone as long as only the Set or Get column changes.
#define ZILKGENERIC_ACCESSORS_Ps_AttDatumReference(A) \
  A(Ps_AttDatumReference, IntegerList, 0, SetDatumTags, GetDatumTags, Public, SetAttDatumRefDatumAnnotTags, GetAttDatumRefDatumAnnotTags) \
  A(Ps_AttDatumReference, IntegerList, 1, SetDatumModifiers, GetDatumModifiers, Public, SetAttDatumRefDatumModifiers, GetAttDatumRefDatumModifiers) \
  A(Ps_AttDatumReference, Text, 2, SetLabel, GetLabel, Public, SetAttDatumRefLabel, GetAttDatumRefLabel)

// This definition has just two fields, so its text is field 1, not field 2 as in Ps_AttDatum and
// Ps_AttDatumReference. A text row copied from either of those would point past the last field.
// The member names SetNote and GetNote also occur in Ps_AttPMIDimension and Ps_AttGeomTol, where
// the class scope keeps them apart. The forwarding functions belong to one shared interface, so
// their names carry the class part, as in SetAttDatumRefFrameNote. The row holds the field's
// number and not its stored name, so the spelling "DatumReferenceFramNote" matters to the
// definition row alone.
#define ZILKGENERIC_ACCESSORS_Ps_AttDatumReferenceFrame(A) \
  A(Ps_AttDatumReferenceFrame, IntegerList, 0, SetDatumReferenceTags, GetDatumReferenceTags, Public, SetAttDatumRefFrameDatumReferenceTags, GetAttDatumRefFrameDatumReferenceTags) \
  A(Ps_AttDatumReferenceFrame, Text, 1, SetNote, GetNote, Public, SetAttDatumRefFrameNote, GetAttDatumRefFrameNote)

// Fields 0 and 1 both have the integer type, yet one row uses IntegerList and the other Integer:
// the form, not the field type, decides whether a whole list or a single value is handled. The two
// positions are separate fields, 2 and 3, with one Vector row each. The names and notes use Text,
// whose limit counts UTF-16 units and not characters; a character outside the basic plane takes
// two units, so 1024 units hold at most 512 of those. The forwarding names for the positions lack
// the Att of their neighbours and are spelled "Postion", so search for them exactly as written.
#define ZILKGENERIC_ACCESSORS_Ps_AttDatumTarget(A) \
  A(Ps_AttDatumTarget, IntegerList, 0, SetDatumTargetGeometryTag, GetDatumTargetGeometryTag, Internal, None, None) \
  A(Ps_AttDatumTarget, Integer, 1, SetDatumTargetType, GetDatumTargetType, Public, SetAttDatumTargetType, GetAttDatumTargetType) \
  A(Ps_AttDatumTarget, Vector, 2, SetDatumTargetPosition1, GetDatumTargetPosition1, Public, SetDatumTargetPostion1, GetDatumTargetPostion1) \
  A(Ps_AttDatumTarget, Vector, 3, SetDatumTargetPosition2, GetDatumTargetPosition2, Public, SetDatumTargetPostion2, GetDatumTargetPostion2) \
  A(Ps_AttDatumTarget, Text, 4, SetDatumTargetName, GetDatumTargetName, Public, SetAttDatumTargetName, GetAttDatumTargetName) \
  A(Ps_AttDatumTarget, Text, 5, SetDatumTargetNote, GetDatumTargetNote, Public, SetAttDatumTargetNote, GetAttDatumTargetNote)

// One form, Vector, serves fields of two kinds here: field 0 is declared as a position, fields 1
// and 2 as directions. The difference between a point and a direction is therefore held by the
// definition's type list alone, and swapping field numbers between these rows would store a
// direction as a point without any complaint from the preprocessor. Field 3 is a list, so one call
// writes all the leader tags. The definition registers silently: a failure is not reported to the
// error manager, and these accessors are then left with whatever tag the kernel wrote.
#define ZILKGENERIC_ACCESSORS_Ps_AttPMIDisplay(A) \
  A(Ps_AttPMIDisplay, Vector, 0, SetDisplayPoint, GetDisplayPoint, Public, SetAttPMIDisplayPoint, GetAttPMIDisplayPoint) \
  A(Ps_AttPMIDisplay, Vector, 1, SetPlaneNormal, GetPlaneNormal, Public, SetAttPMIDisplayPlaneNormal, GetAttPMIDisplayPlaneNormal) \
  A(Ps_AttPMIDisplay, Vector, 2, SetPrimaryDirection, GetPrimaryDirection, Public, SetAttPMIPrimaryDirection, GetAttPMIPrimaryDirection) \
  A(Ps_AttPMIDisplay, IntegerList, 3, SetLeaderTags, GetLeaderTags, Public, SetAttPMILeaderTags, GetAttPMILeaderTags)

// Head and tail are two fields with one position each, so each has its own Vector row and is
// written by its own call. Compare ZILKGenericAttribDimensionExtremities, which keeps both of its
// positions in a single field and handles them in one call. The definition allows one attribute
// per owner and a Vector row handles one value, so a group holds one head and one tail; writing
// the head again replaces the earlier one. Several leaders therefore need several groups.
#define ZILKGENERIC_ACCESSORS_Ps_AttPMILeaderPoints(A) \
  A(Ps_AttPMILeaderPoints, Vector, 0, SetHeadPoint, GetHeadPoint, Public, SetAttLeaderHeadPoint, GetAttLeaderHeadPoint) \
  A(Ps_AttPMILeaderPoints, Vector, 1, SetTailPoint, GetTailPoint, Public, SetAttLeaderTailPoint, GetAttLeaderTailPoint)

// A single row covers the whole definition: from field 0 on, the Note form writes the name string,
// the value string and the integer value type in one call, so the three are stored together and no
// caller can leave one of them out by skipping a call. The reader column is None, and so are both
// public columns. An expansion that generates members, or walks every accessor, must therefore
// cope with a row that has a writer but no reader. The Internal visibility keeps the transfer
// interface from forwarding to it.
#define ZILKGENERIC_ACCESSORS_Ps_AttNote(A) \
  A(Ps_AttNote, Note, 0, Set, None, Internal, None, None)

// The single row serves field 0, the string stored as "Text". The three types after it in the
// definition still matter, because they are part of the layout registered under the definition's
// name, and removing them would change it. The definition permits several attributes per owner,
// but the Text form overwrites, so a second SetText on the same group replaces the first string
// and does not add another flag note. The macro's suffix is the full class name, which here does
// not begin with Ps_Att, and it must match exactly for an expansion that builds the macro name
// from the class.
#define ZILKGENERIC_ACCESSORS_ZILKGenericFlagNotePMIAttrib(A) \
  A(ZILKGenericFlagNotePMIAttrib, Text, 0, SetText, GetText, Public, SetAttPMIFlagNoteTextString, GetAttPMIFlagNoteTextString)

// The Field column counts fields, not values: both positions live in field 0, so one row is
// enough, and there is no field 1 to name. The row is Public although PublicSet is None, which
// means the transfer interface forwards the reader but offers no writer. An expansion that
// generates forwarding functions must therefore test each public name for None and cannot rely on
// Visibility alone. The member writer still exists, so code that uses the class directly can store
// the two positions in one call.
#define ZILKGENERIC_ACCESSORS_ZILKGenericAttribDimensionExtremities(A) \
  A(ZILKGenericAttribDimensionExtremities, Extremities, 0, SetDimensionLineExtremities, GetDimensionLineExtremities, Public, None, GetAttDimensionLineExtremities)

// The forms follow the three blocks of the definition: Integer on 0 to 3, Double on 4 to 7,
// LongText on 8 to 10. Each entity tag has a field of its own here, so the tags use Integer, not
// the IntegerList that Ps_AttGeomTol uses for its entity tags. Precision is a double field and
// must keep the Double form even where callers think of it as a whole number. LongText is sized to
// the text, so a note of 1500 units fits; changing a row to Text would cap it at 1024. Each public
// name puts AttPMIDimension after the Set or Get of the member name.
#define ZILKGENERIC_ACCESSORS_Ps_AttPMIDimension(A) \
  A(Ps_AttPMIDimension, Integer, 0, SetFirstEntityTag, GetFirstEntityTag, Public, SetAttPMIDimensionFirstEntityTag, GetAttPMIDimensionFirstEntityTag) \
  A(Ps_AttPMIDimension, Integer, 1, SetSecondEntityTag, GetSecondEntityTag, Public, SetAttPMIDimensionSecondEntityTag, GetAttPMIDimensionSecondEntityTag) \
  A(Ps_AttPMIDimension, Integer, 2, SetDimensionType, GetDimensionType, Public, SetAttPMIDimensionDimensionType, GetAttPMIDimensionDimensionType) \
  A(Ps_AttPMIDimension, Integer, 3, SetSubDimensionType, GetSubDimensionType, Public, SetAttPMIDimensionSubDimensionType, GetAttPMIDimensionSubDimensionType) \
  A(Ps_AttPMIDimension, Double, 4, SetDimensionValue, GetDimensionValue, Public, SetAttPMIDimensionDimensionValue, GetAttPMIDimensionDimensionValue) \
  A(Ps_AttPMIDimension, Double, 5, SetDimTolUpperLimit, GetDimTolUpperLimit, Public, SetAttPMIDimensionDimTolUpperLimit, GetAttPMIDimensionDimTolUpperLimit) \
  A(Ps_AttPMIDimension, Double, 6, SetDimTolLowerLimit, GetDimTolLowerLimit, Public, SetAttPMIDimensionDimTolLowerLimit, GetAttPMIDimensionDimTolLowerLimit) \
  A(Ps_AttPMIDimension, Double, 7, SetPrecision, GetPrecision, Public, SetAttPMIDimensionPrecision, GetAttPMIDimensionPrecision) \
  A(Ps_AttPMIDimension, LongText, 8, SetAlphaNumTolUpperVal, GetAlphaNumTolUpperVal, Public, SetAttPMIDimensionAlphaNumTolUpperVal, GetAttPMIDimensionAlphaNumTolUpperVal) \
  A(Ps_AttPMIDimension, LongText, 9, SetAlphaNumTolLowerVal, GetAlphaNumTolLowerVal, Public, SetAttPMIDimensionAlphaNumTolLowerVal, GetAttPMIDimensionAlphaNumTolLowerVal) \
  A(Ps_AttPMIDimension, LongText, 10, SetNote, GetNote, Public, SetAttPMIDimensionNote, GetAttPMIDimensionNote)

// The definition's 21 fields, 0 to 20, change type in short runs: after the tag list come integers
// at 1 and 2, doubles at 3 to 6, integers at 7 and 8, doubles at 9 and 10, integers at 11 to 14,
// doubles at 15 to 17, integers at 18 and 19, and text at 20. The composite fields have no fixed
// offset from their plain counterparts: magnitude goes from 3 to 15, but the first rate unit from
// 5 to 16 and the datum frame from 12 to 19. The two flag readers start with Is, so a reader's
// name cannot be derived from its writer's.
#define ZILKGENERIC_ACCESSORS_Ps_AttGeomTol(A) \
  A(Ps_AttGeomTol, IntegerList, 0, SetEntityTags, GetEntityTags, Internal, None, None) \
  A(Ps_AttGeomTol, Integer, 1, SetTolType, GetTolType, Public, SetAttGeomTolTolType, GetAttGeomTolTolType) \
  A(Ps_AttGeomTol, Integer, 2, SetModDiaType, GetModDiaType, Public, SetAttGeomTolModDiaType, GetAttGeomTolModDiaType) \
  A(Ps_AttGeomTol, Double, 3, SetTolMagnitude, GetTolMagnitude, Public, SetAttGeomTolTolMagnitude, GetAttGeomTolTolMagnitude) \
  A(Ps_AttGeomTol, Double, 4, SetRefinementTol, GetRefinementTol, Public, SetAttGeomTolRefinementTol, GetAttGeomTolRefinementTol) \
  A(Ps_AttGeomTol, Double, 5, SetRateUnit1, GetRateUnit1, Public, SetAttGeomTolRateUnit1, GetAttGeomTolRateUnit1) \
  A(Ps_AttGeomTol, Double, 6, SetRateUnit2, GetRateUnit2, Public, SetAttGeomTolRateUnit2, GetAttGeomTolRateUnit2) \
  A(Ps_AttGeomTol, Integer, 7, SetZoneModifierType1, GetZoneModifierType1, Public, SetAttGeomTolZoneModifierType1, GetAttGeomTolZoneModifierType1) \
  A(Ps_AttGeomTol, Integer, 8, SetZoneModifierType2, GetZoneModifierType2, Public, SetAttGeomTolZoneModifierType2, GetAttGeomTolZoneModifierType2) \
  A(Ps_AttGeomTol, Double, 9, SetProjectedMagnitude, GetProjectedMagnitude, Public, SetAttGeomTolProjectedMagnitude, GetAttGeomTolProjectedMagnitude) \
  A(Ps_AttGeomTol, Double, 10, SetProfileShift, GetProfileShift, Public, SetAttGeomTolProfileShift, GetAttGeomTolProfileShift) \
  A(Ps_AttGeomTol, FlagAssigning, 11, SetAllARound, IsAllARound, Public, SetAttGeomTolAllARound, IsAttGeomTolAllARound) \
  A(Ps_AttGeomTol, Integer, 12, SetDatumReferenceFrame, GetDatumReferenceFrame, Public, SetAttGeomTolDatumReferenceFrame, GetAttGeomTolDatumReferenceFrame) \
  A(Ps_AttGeomTol, FlagAssigning, 13, SetComposite, IsComposite, Public, SetAttGeomTolComposite, IsAttGeomTolComposite) \
  A(Ps_AttGeomTol, Integer, 14, SetCompositeDiaType, GetCompositeDiaType, Public, SetAttGeomTolCompositeDiaType, GetAttGeomTolCompositeDiaType) \
  A(Ps_AttGeomTol, Double, 15, SetCompositeTolMagnitude, GetCompositeTolMagnitude, Public, SetAttGeomTolCompositeTolMagnitude, GetAttGeomTolCompositeTolMagnitude) \
  A(Ps_AttGeomTol, Double, 16, SetCompositeTolRateUnit1, GetCompositeTolRateUnit1, Public, SetAttGeomTolCompositeTolRateUnit1, GetAttGeomTolCompositeTolRateUnit1) \
  A(Ps_AttGeomTol, Double, 17, SetCompositeTolRateUnit2, GetCompositeTolRateUnit2, Public, SetAttGeomTolCompositeTolRateUnit2, GetAttGeomTolCompositeTolRateUnit2) \
  A(Ps_AttGeomTol, Integer, 18, SetCompositeZoneModifierType, GetCompositeZoneModifierType, Public, SetAttGeomTolCompositeZoneModifierType, GetAttGeomTolCompositeZoneModifierType) \
  A(Ps_AttGeomTol, Integer, 19, SetCompositeDatumReferenceFrame, GetCompositeDatumReferenceFrame, Public, SetAttGeomTolCompositeDatumReferenceFrame, GetAttGeomTolCompositeDatumReferenceFrame) \
  A(Ps_AttGeomTol, Text, 20, SetNote, GetNote, Public, SetAttGeomTolNote, GetAttGeomTolNote)

// Height is the one row whose field does not belong to this class's own definition: its 0 is field
// 0 of the companion Ps_AttPMITextHeight, not the entity tags served by the first row. Text and
// height are thus two attributes on the same group, and code that copies or deletes just the text
// attribute leaves the height behind. Field 11 takes the Colour form. Field 8 is a double, unlike
// the integer flags at 3 to 7, so SetOverLine needs the OverLine form, which stores 1.0. These
// flags use FlagTrueOnly and those of Ps_AttGeomTol use FlagAssigning, so the forms are not
// interchangeable.
#define ZILKGENERIC_ACCESSORS_Ps_AttPMIText(A) \
  A(Ps_AttPMIText, IntegerList, 0, SetEntityTags, GetEntityTags, Internal, None, None) \
  A(Ps_AttPMIText, Text, 1, SetText, GetText, Public, SetAttPMITextString, GetAttPMITextString) \
  A(Ps_AttPMIText, Integer, 2, SetFontType, GetFontType, Public, SetAttPMITextFontType, GetAttPMITextFontType) \
  A(Ps_AttPMIText, FlagTrueOnly, 3, SetFixedPitch, IsFixedPitch, Public, SetAttPMITextFixedPitch, IsAttPMITextFixedPitch) \
  A(Ps_AttPMIText, FlagTrueOnly, 4, SetBold, IsBold, Public, SetAttPMITextBold, IsAttPMITextBold) \
  A(Ps_AttPMIText, FlagTrueOnly, 5, SetItalics, IsItalics, Public, SetAttPMITextItalics, IsAttPMITextItalics) \
  A(Ps_AttPMIText, FlagTrueOnly, 6, SetUnderLine, IsUnderLine, Public, SetAttPMITextUnderLine, IsAttPMITextUnderLine) \
  A(Ps_AttPMIText, FlagTrueOnly, 7, SetStrikeThrough, IsStrikeThrough, Public, SetAttPMITextStrikeThrough, IsAttPMITextStrikeThrough) \
  A(Ps_AttPMIText, OverLine, 8, SetOverLine, IsOverLine, Public, SetAttPMITextOverLine, IsAttPMITextOverLine) \
  A(Ps_AttPMIText, Double, 9, SetRatio, GetRatio, Public, SetAttPMITextRatio, GetAttPMITextRatio) \
  A(Ps_AttPMIText, Double, 10, SetSlant, GetSlant, Public, SetAttPMITextSlant, GetAttPMITextSlant) \
  A(Ps_AttPMIText, Height, 0, SetHeight, GetHeight, Public, SetAttPMITextHeight, GetAttPMITextHeight) \
  A(Ps_AttPMIText, Colour, 11, SetColor, GetColor, Public, SetAttPMITextColorRGB, GetAttPMITextColorRGB)

// The IndexedText row stands for nine fields: the index is added to 4, so index 0 reaches field 4
// and index 8 reaches field 12. Index 9 would land on field 13, the scale factor, which is a
// double and not a string, so the range must end at 8. Callers pass the index and not the field
// number. The count has a row of its own at field 3. A tenth text could not simply be added after
// the ninth: it would push the scale factor from 13 to 14, changing both its row and the layout
// registered under this definition's name.
#define ZILKGENERIC_ACCESSORS_Ps_AttRoughness(A) \
  A(Ps_AttRoughness, IntegerList, 0, SetEntityTags, GetEntityTags, Internal, None, None) \
  A(Ps_AttRoughness, Integer, 1, SetObtentionType, GetObtentionType, Public, SetAttRoughnessObtentionType, GetAttRoughnessObtentionType) \
  A(Ps_AttRoughness, Integer, 2, SetApplicabilityType, GetApplicabilityType, Public, SetAttRoughnessApplicabilityType, GetAttRoughnessApplicabilityType) \
  A(Ps_AttRoughness, Integer, 3, SetFieldCount, GetFieldCount, Public, SetAttRoughnessFieldCount, GetAttRoughnessFieldCount) \
  A(Ps_AttRoughness, IndexedText, 4, SetFieldAt, GetFieldAt, Public, SetAttRoughnessFieldAt, GetAttRoughnessFieldAt) \
  A(Ps_AttRoughness, Double, 13, SetScaleFactor, GetScaleFactor, Public, SetAttRoughnessScaleFactor, GetAttRoughnessScaleFactor)

// The companion has no accessors of its own: the PMI text's height reaches it.
#define ZILKGENERIC_ACCESSORS_Ps_AttPMITextHeight(A)

// clang-format on

// Helpers for the expansions: a parenthesised list without its parentheses.
#define ZILKGENERIC_LIST(...) __VA_ARGS__
