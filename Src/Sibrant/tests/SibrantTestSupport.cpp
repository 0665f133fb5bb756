#include "SibrantTestSupport.h"

#include "platform/core/Resources.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace sibranttest {

namespace {

// Every test sees the English texts, whatever the environment says.
struct English {
    English() { platform::SetDefaultResourceLanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT)); }
} g_english;

}  // namespace

CSetPoint GoldenSetPoint() {
    CSetPoint sp;
    sp[0] = 1500.0f;
    sp.def(0, 7);
    sp[3] = 12.5f;
    sp.def(3, 2);
    sp[15] = -1.0f;
    sp.def(15, 0);
    return sp;
}

void FillGoldenHead(CMeasuringResultBase& r) {
    CClavis(1, 2, 3, 4, 5, 6).Store(r.clavis().pod());
    r.set_point() = GoldenSetPoint();
    r.set_id(0x01020304);
    r.CMeasuringResultBase::pod().u64(SMeasuringResultBasePOD::at_block_counter, 0x100000000u);
    r.expire() = static_cast<SignalBase::measuring_expire_t>(3);
    r.trigger() = 5;
    r.cell() = -2;
}

CDescription Shape(int points, unsigned channels) {
    CDescription d;
    d.XDims(1);
    d.X(0).size(points);
    d.YDims(channels);
    for (unsigned j = 0; j < channels; ++j) {
        d.Y(j).AppSigId(static_cast<int>(100 + j));
        d.Y(j).unit() = CMeasuringUnit(CMeasuringUnit::muPascal, static_cast<short>(3 * j));
    }
    return d;
}

ReportCatcher::ReportCatcher() {
    m_previous = PrWin::InstallOutputHandler([this](PrWin::Category c, PrWin::Style s, wchar_t const* text) {
        m_reports.push_back({c, s, text});
    });
}

ReportCatcher::~ReportCatcher() {
    if (m_previous)
        PrWin::InstallOutputHandler(m_previous);
    else
        PrWin::UninstallOutputHandler();
}

std::vector<uint8_t> Golden(char const* name) {
    char const* folder = std::getenv("SONVARA_TESTDATA");
    std::filesystem::path path = std::filesystem::path(folder != nullptr ? folder : "testdata") / name;
    std::error_code failed;
    // Thrown, so that the test stops here with the file's name (GoogleTest reports the exception).
    if (!std::filesystem::is_regular_file(path, failed))
        throw std::runtime_error("test data missing: " + path.string());
    return platform::testing::ReadBytesAs<std::vector<uint8_t>>(path);
}

std::string TempPath(char const* name) {
    // One folder for the whole program, removed when it ends.
    static platform::testing::TempFolder const folder("sibrant-tests");
    return (folder / name).string();
}

CVisDataVector MakeVector(std::vector<float> const& samples, float xmin, float xstep) {
    CVisDataVector vector;
    vector.CopyCurve(samples.data(), static_cast<unsigned>(samples.size()), xmin, xstep);
    return vector;
}

std::vector<float> Samples(CVisDataVector const& vector) {
    return std::vector<float>(vector.FData(), vector.FData() + vector.DLen());
}

std::vector<std::pair<float, float>> PointsOf(CVisDataPolygon const& polygon) {
    std::vector<std::pair<float, float>> points;
    for (unsigned i = 0; i < polygon.NPoints(); ++i)
        points.emplace_back(polygon.Point(i), polygon.Value(i));
    return points;
}

}  // namespace sibranttest
