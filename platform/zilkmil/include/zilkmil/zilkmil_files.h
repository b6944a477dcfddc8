// Native files: the text transmit form (.x_t) and its binary twin. Paths are UTF-16.
#pragma once

#include "zilkmil/zilkmil_export.h"
#include "zilkmil/zilkmil_options.h"

// Saves n parts (bodies or assemblies, in that order). 130 when the version asked cannot hold the
// data.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILSave(int n, const int* parts, const char16_t* path,
                                                    const ZILKMILFileSaveOpt* options);
// Reads a file; *parts lists the parts read in save order. A failed read leaves nothing in the
// session. 135 asks the caller to read again with the retry field set.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILRead(const char16_t* path,
                                                    const ZILKMILFileReadOpt* options, int* n,
                                                    int** parts);
// Reads only the header's version.
[[nodiscard]] ZILKMIL_API ZILKMILResult
ZILKMILPartReceiveVersion(const char16_t* path, int format, ZILKMILNativeSystemVersion* version);
