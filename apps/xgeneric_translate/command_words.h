// The command's words: result codes, the steps of a translation and why one failed, counts with
// their plurals, and the summary of what a written file holds.
#pragma once

#include <string>

#include "zilkbase/zilp_result.h"

struct ZILKPeerContents;

// The code in hexadecimal ("0x100000d").
std::string CodeText(ZILPResult result);
// A count with its noun: "1 solid", "17 solids", "0 warnings".
std::string Counted(long long count, const char* one, const char* many);
// What a step of the translation does, for a failure line ("the transfer of the bodies").
std::string StepInWords(const std::string& step);
// Why a step failed or went through only in part, from its result: "the file could not be
// written".
std::string ReasonInWords(const std::string& step, ZILPResult result);
// Whether a load's result refuses what a file holds, which was read whole (nothing to import, or
// more than the reader takes), rather than the file.
bool LoadRefusesContent(ZILPResult loaded);
// The summary's counts: solids always, sheets, free edges, assemblies and instances when there
// are any, then faces and edges ("17 solids, 63 faces, 121 edges").
std::string ContentsText(const ZILKPeerContents& contents);
