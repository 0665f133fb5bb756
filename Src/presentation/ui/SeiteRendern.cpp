/*
 * Renders into a temporary folder, reads both results back into memory and only then writes them
 * to the caller's paths. The export and print calls are not asked for a status: a missing or empty
 * file is what counts as failure. Problems gather in one string, and its emptiness is the result.
 */
#include "presentation/ui/SeiteRendern.h"

#include "presentation/engine/RevoraraduzoStrings.h"

#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/ui/LayoutView.h"
#include "graphic-modules/ui/PictureExport.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/FileSystem.h"
#include "platform/ui/ViewPrinting.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// The whole file, or nothing when it is missing or empty.
std::string RenderedBytes(fs::path const& file) {
    std::ifstream in(file, std::ios::binary);
    // A stream that did not open yields nothing, so a missing file ends as an empty string without
    // an exception.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A private folder for the run's two files, removed with everything in it at the end.
class RenderFolder {
public:
    RenderFolder() {
        std::string pattern = (fs::temp_directory_path() / "revoraraduzo-render-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, hence the writable string. On
        // failure m_path stays empty, which the caller tests and the destructor skips.
        if (::mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~RenderFolder() {
        // The overload with an error code reports a failed removal without throwing out of the
        // destructor.
        std::error_code ignored;
        if (!m_path.empty())
            fs::remove_all(m_path, ignored);
    }
    // A copy would remove the same folder a second time, possibly while the other is still in use.
    RenderFolder(RenderFolder const&) = delete;
    RenderFolder& operator=(RenderFolder const&) = delete;
    fs::path const& Path() const { return m_path; }

private:
    fs::path m_path;
};

void AddProblem(CString& problems, unsigned id, CString const& file) {
    if (!problems.IsEmpty())
        problems += L"\n";
    problems += RevoraraduzoFormat(id, file);
}

}  // namespace

bool RevoraraduzoSeiteRendern(CLayoutViewContainer& page, CString const& png, CString const& pdf, CString& problem) {
    namespace text = revoraraduzo_text;
    problem.Empty();
    page.ShowView();
    auto* view = dynamic_cast<CLayoutView*>(page.View());
    RenderFolder folder;
    if (view == nullptr || folder.Path().empty()) {
        AddProblem(problem, text::RenderBildFehlt, png);
        AddProblem(problem, text::RenderDruckFehlt, pdf);
        return false;
    }
    fs::path const picture = folder.Path() / "page.png";
    fs::path const printed = folder.Path() / "page.pdf";
    orbelle::ExportModulePicture(page, 1, true, platform::FromNativePath(picture.string()));
    // The print call takes no file name, so the target goes through the default printer output,
    // which is put back right after printing.
    CString const printer = platform::ui::DefaultPrinterOutput();
    platform::ui::SetDefaultPrinterOutput(platform::FromNativePath(printed.string()));
    view->DirektDrucken(1);
    platform::ui::SetDefaultPrinterOutput(printer);

    std::string const pictureBytes = RenderedBytes(picture);
    std::string const printedBytes = RenderedBytes(printed);
    if (pictureBytes.empty())
        AddProblem(problem, text::RenderBildFehlt, png);
    if (printedBytes.empty())
        AddProblem(problem, text::RenderDruckFehlt, pdf);
    // Tested before either target is touched: an empty PDF also keeps a good picture from being
    // written.
    if (!problem.IsEmpty())
        return false;
    if (!platform::WriteFileAtomically(png, pictureBytes))
        AddProblem(problem, text::RenderBildFehlt, png);
    if (!platform::WriteFileAtomically(pdf, printedBytes))
        AddProblem(problem, text::RenderDruckFehlt, pdf);
    return problem.IsEmpty();
}
