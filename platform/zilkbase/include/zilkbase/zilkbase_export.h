// The export marks of the toolkit's libraries. Each shared library is built with hidden symbols:
// only the classes and functions of its public headers, marked with its mark, are seen from
// outside; its inner code and the templates it instantiates (Open CASCADE's included) stay inside.
// ZILK_VISIBLE is the mark itself; ZILKBASE_API is this library's, and every library above has its
// own header that names its mark after it (gk/gk_export.h: GK_API). ZILK_HIDDEN keeps a private
// member template of a marked class inside, which would otherwise leave the library with each of
// its instances.
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define ZILK_VISIBLE __attribute__((visibility("default")))
#define ZILK_HIDDEN __attribute__((visibility("hidden")))
#else
#define ZILK_VISIBLE
#define ZILK_HIDDEN
#endif

#define ZILKBASE_API ZILK_VISIBLE
