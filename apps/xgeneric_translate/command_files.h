// The command's checks of its files, made before any work: what OUT's extension asks for, whether
// IN can be read and OUT written, and whether the two name one file. None of them opens a file.
#pragma once

#include <filesystem>

// The peer document kind of a translation's output, from its extension; null for any other.
const char* TranslationKindOf(const std::filesystem::path& out);
// The peer document kind of an import's input, from its extension (.step, .stp, .iges, .igs,
// .brep); null for any other.
const char* ImportKindOf(const std::filesystem::path& in);
// The kernel's save mode of a part file, from its extension (.x_t text, .x_b binary); -1 for
// any other.
int PartFileModeOf(const std::filesystem::path& out);
// A regular file the process may read.
bool ReadableFile(const std::filesystem::path& in);
// The folder OUT goes into exists and takes new files, and OUT is not a folder.
bool WritablePlace(const std::filesystem::path& out);
// IN and OUT are one file (the same path, or links to one file).
bool SameFile(const std::filesystem::path& in, const std::filesystem::path& out);
