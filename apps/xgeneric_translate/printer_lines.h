// The toolkit's error and warning printers as the command shows them: a line of the command's
// own, without the source position the toolkit's reports carry ("/.../file.cpp(48): ").
#pragma once

#include <string>

#include "zilkbase/zilk_error.h"

// The text without a leading source position: "ps_createbody.cpp(48): assertion failed" reads
// "assertion failed"; a text without one is as it was.
std::string WithoutSourcePlace(const std::string& text);

// Routes the printers through the command while it lives, onto the standard error (where the
// engines' output is held and shown with the progress); the sink before it is put back after.
class PrinterLines {
 public:
  PrinterLines();
  ~PrinterLines();
  PrinterLines(const PrinterLines&) = delete;
  PrinterLines& operator=(const PrinterLines&) = delete;

 private:
  zilk_printer::Sink previous_;
};
