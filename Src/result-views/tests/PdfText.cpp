/*
 * Reads the text and page count of a PDF by running the poppler command-line tools and capturing
 * their standard output.
 */
#include "PdfText.h"

#include <cstdio>
#include <memory>

namespace ravelintest {

std::string CommandOutput(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    if (!pipe)
        return out;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0)
        out.append(buffer, n);
    return out;
}

std::string PdfText(const std::string& pdf) { return CommandOutput("pdftotext -layout '" + pdf + "' - 2>/dev/null"); }

// Gives 0 when the output has no "Pages:" line; `stoi` skips the blanks after the label and stops
// at the line end.
int PdfPages(const std::string& pdf) {
    const std::string info = CommandOutput("pdfinfo '" + pdf + "' 2>/dev/null");
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? 0 : std::stoi(info.substr(at + 6));
}

}  // namespace ravelintest
