// ZILPConverter: runs translations of public documents in a translation context.
#pragma once

#include "dravo/dravo_export.h"
#include "dravo/zilp_document.h"
#include "dravo/zilp_options.h"

class ZILKConverter;

class DRAVO_API ZILPConverter {
 public:
  // Works in the given context (not owned). A converter made without one makes its own.
  explicit ZILPConverter(ZILKConverter* converter);
  ZILPConverter();
  ZILPConverter(const ZILPConverter&) = delete;
  ZILPConverter& operator=(const ZILPConverter&) = delete;
  ~ZILPConverter();

  ZILKConverter* GetConverter() const { return converter_; }

  // Adds the options to the translation's user options.
  [[nodiscard]] ZILPResult AppendOptions(const ZILPOptions& options);

  // Translates the source document into the target. A public document that does not stand on a
  // framework document yet gets a new one of its type from the context's document factory (with
  // the source or target role); a new source document takes in the public document's native data,
  // and a target that carries native data gets the translated content written into it.
  [[nodiscard]] ZILPResult Convert(ZILPDocument& source, ZILPDocument& target);

 private:
  ZILKConverter* converter_;
  bool owned_;
};
