#pragma once
// Text and page count of a PDF file, read by poppler's pdftotext and pdfinfo.

#include <string>

namespace ravelintest {

// The text of the PDF in reading order ("-layout"); empty when it cannot be read.
std::string PdfText(const std::string& pdf);
int PdfPages(const std::string& pdf);
// The output of a shell command.
std::string CommandOutput(const std::string& command);

}  // namespace ravelintest
