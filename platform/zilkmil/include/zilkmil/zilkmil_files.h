// Native files: the text transmit form (.x_t) and its binary twin. Paths are UTF-16.
#pragma once

#include "zilkmil/zilkmil_export.h"
#include "zilkmil/zilkmil_options.h"

// Saves n parts (bodies or assemblies, in that order); with n 0 the file holds no part (parts may
// be null then). 130 when the version asked cannot hold the data.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILSave(int n, const int* parts, const char16_t* path,
                                                    const ZILKMILFileSaveOpt* options);
// Reads a file; *parts lists the parts read in save order. A failed read leaves nothing in the
// session. 135 asks the caller to read again with the retry field set. Otherwise a failure says
// why: 131 the file cannot be opened or read, 132 its bytes are no well-formed native file, 133
// it is a native file of another format, 134 its version is one this kernel cannot read, 47 it
// holds values outside the modelling size, 5 (strict reads) an attribute definition of the file
// clashes with the session's of the same name.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILRead(const char16_t* path,
                                                    const ZILKMILFileReadOpt* options, int* n,
                                                    int** parts);
// Reads a file as ZILKMILRead does, in the format its header names (options->format is not
// used), and answers that header, opening the file once: *format and *version are set whenever
// the header is well-formed, whatever the read's result; they are left as they were when the file
// cannot be opened (131) or has no well-formed header (132).
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILReadWithHeader(const char16_t* path,
                                                              const ZILKMILFileReadOpt* options,
                                                              int* format,
                                                              ZILKMILNativeSystemVersion* version,
                                                              int* n, int** parts);
// Reads only the header's version (131, 132 and 133 as for a read).
[[nodiscard]] ZILKMIL_API ZILKMILResult
ZILKMILPartReceiveVersion(const char16_t* path, int format, ZILKMILNativeSystemVersion* version);
