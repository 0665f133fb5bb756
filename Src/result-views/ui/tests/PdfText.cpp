/*
 * Runs the poppler tools through the shell and reads their standard output, with errors discarded.
 */
#include "PdfText.h"

#include "platform/testing/Processes.h"

namespace ravelintest {

std::string CommandOutput(const std::string& command) { return platform::testing::CommandOutput(command); }

std::string PdfText(const std::string& pdf) { return CommandOutput("pdftotext -layout '" + pdf + "' - 2>/dev/null"); }

int PdfPages(const std::string& pdf) {
    const std::string info = CommandOutput("pdfinfo '" + pdf + "' 2>/dev/null");
    const size_t at = info.find("Pages:");
    // Skips the six characters of "Pages:"; stoi passes over the blanks after it.
    return at == std::string::npos ? 0 : std::stoi(info.substr(at + 6));
}

}  // namespace ravelintest
