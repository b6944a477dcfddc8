// The toolkit's printers in the command's words.
#include "printer_lines.h"

#include <cctype>
#include <cstdio>

// Turns the toolkit's printer reports into single lines of the command on the standard error for
// as long as a PrinterLines object lives. Each report loses its leading source position here:
// "a.cpp(48): failed" becomes "failed", while text with a blank before the parenthesis, or without
// digits in it, passes unchanged.
std::string WithoutSourcePlace(const std::string& text) {
  // "<path>(<digits>): " at the start, the path without blanks.
  const size_t open = text.find('(');
  if (open == std::string::npos || open == 0) return text;
  for (size_t i = 0; i < open; ++i)
    if (std::isspace(static_cast<unsigned char>(text[i]))) return text;
  size_t at = open + 1;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
  if (at == open + 1 || text.compare(at, 3, "): ") != 0) return text;
  return text.substr(at + 3);
}

PrinterLines::PrinterLines()
    : previous_(zilk_printer::SetSink([](zilk_printer::Kind kind, const std::string& text) {
        std::string line = WithoutSourcePlace(text);
        while (!line.empty() && line.back() == '\n') line.pop_back();
        std::fprintf(stderr, "xgeneric-translate: %s: %s\n",
                     kind == zilk_printer::Kind::kError ? "error" : "warning", line.c_str());
      })) {}

PrinterLines::~PrinterLines() {
  zilk_printer::SetSink(previous_);
}
