// The OpenGL array views without a display: colour maps and surfaces against the numpy model of
// testdata/ogl_surface.py, the ticks, navigation with the mouse, the view values and their
// settings, and bad input. The drawing calls go to a recorder.

#include "TrivoltTestSupport.h"

#include "spectrogram-3d/ui/GOglViewPP.h"
#include "spectrogram-3d/ui/OglAxis.h"
#include "spectrogram-3d/ui/OglContainer.h"

#include "graphic-modules/GSigCurvePlot.h"

#include "Bellcove/ResourceSea.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using trivolttest::Curve;

// Lines of numbers from a reference file of testdata.
std::vector<std::vector<double>> ReadNumbers(char const* file) {
    // The folder comes from the environment, otherwise it is "testdata" below the working
    // directory. A file that cannot be opened gives no lines and no error here, so callers must
    // check the line count before they rely on the contents.
    char const* folder = std::getenv("SONVARA_TESTDATA");
    std::ifstream in(std::string(folder != nullptr ? folder : "testdata") + "/" + file);
    std::vector<std::vector<double>> lines;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<double> numbers;
        std::string word;
        // Reading words first and converting them with strtod lets "nan" and "inf" through, which
        // extraction into a double would reject. A word that is no number becomes 0 without
        // notice.
        while (fields >> word)
            numbers.push_back(std::strtod(word.c_str(), nullptr));
        // A blank line still adds an empty entry, so the line counts the tests assert include
        // blank lines.
        lines.push_back(std::move(numbers));
    }
    return lines;
}

// A 4 x 4 matrix as OpenGL multiplies them (column vectors).
struct Matrix {
    // Starts as the identity, so the factories below set only the elements that differ. The
    // translation sits at 3, 7 and 11, the last column.
    std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // row-major
    double operator()(int r, int c) const { return m[static_cast<size_t>(r * 4 + c)]; }
    Matrix operator*(Matrix const& o) const {
        Matrix p;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                double sum = 0;
                for (int k = 0; k < 4; ++k)
                    sum += (*this)(r, k) * o(k, c);
                // The product starts as an identity too, but all 16 elements are overwritten, so
                // nothing of it remains.
                p.m[static_cast<size_t>(r * 4 + c)] = sum;
            }
        return p;
    }
    static Matrix Translation(double x, double y, double z) {
        Matrix t;
        t.m[3] = x;
        t.m[7] = y;
        t.m[11] = z;
        return t;
    }
    static Matrix Scaling(double x, double y, double z) {
        Matrix t;
        t.m[0] = x;
        t.m[5] = y;
        t.m[10] = z;
        return t;
    }
    // About a coordinate axis only (the drawing code turns about x, y or z).
    static Matrix Rotation(double degrees, double x, double y, double /*z*/) {
        double const a = degrees * 3.14159265358979323846 / 180.0;
        double const c = std::cos(a), s = std::sin(a);
        Matrix t;
        // Row i and column j are the two axes that turn, taken in cyclic order: (y, z) about x,
        // (z, x) about y, (x, y) about z. That order lets one sign pattern serve all three. About
        // z by 90 degrees, m[1] = -1 and m[4] = 1, so the x axis turns onto y.
        int const i = x != 0 ? 1 : y != 0 ? 2 : 0;
        int const j = x != 0 ? 2 : y != 0 ? 0 : 1;
        t.m[static_cast<size_t>(i * 4 + i)] = c;
        t.m[static_cast<size_t>(i * 4 + j)] = -s;
        t.m[static_cast<size_t>(j * 4 + i)] = s;
        t.m[static_cast<size_t>(j * 4 + j)] = c;
        return t;
    }
};

// Notes what is drawn: emitted vertices per primitive, list calls, state changes.
class Recorder : public COglGL {
public:
    // Ids below firstFree count as taken. Both counters start at 300, so ids from GenLists look
    // free at first; raising firstFree alone makes them look occupied.
    bool IsList(unsigned id) override { return id < firstFree; }
    // Zero is the failure result, as with glGenLists. Otherwise the counter moves on by the whole
    // count, so two blocks never overlap.
    unsigned GenLists(int count) override {
        if (exhausted)
            return 0;
        unsigned const id = next;
        next += static_cast<unsigned>(count);
        return id;
    }
    void DeleteLists(unsigned first, int) override { deleted.push_back(first); }
    void NewList(unsigned id) override { compiling = id; }
    void EndList() override { compiling = 0; }
    void CallList(unsigned id) override { called.push_back(id); }
    // The text and the matrix in force are stored together, so texts[k] and placements[k] describe
    // the same string. The list base is not kept.
    void CallLists(unsigned, std::u16string const& text) override {
        texts.push_back(text);
        placements.push_back(current);
    }
    void Begin(Primitive primitive) override { primitives.push_back(primitive); }
    void End() override {}
    // Emitted vertices and plain Vertex calls go to separate vectors, so the surface tests count
    // `vertices` and the grid tests count `lines` without mixing them.
    void Emit(CVertex const& vertex) override { vertices.push_back(vertex); }
    void Colour(float, float, float) override {}
    void Vertex(float x, float y, float z) override { lines.push_back({x, y, z}); }
    void Lighting(bool) override {}
    void SmoothShading() override {}
    void ColourMaterial(bool) override {}
    void Blending(bool on) override { blending.push_back(on); }
    void PushLightingAttributes() override {}
    void PopAttributes() override {}
    void FrontSpecular(float const*, float) override {}
    // The two font calls return fixed bases that are not zero and lie apart from each other. The
    // faces are noted in the order of the requests, which the label test compares.
    unsigned OutlineFont(std::wstring const& face, float extrusion) override {
        fonts.push_back(face);
        this->extrusion = extrusion;
        return 1000;
    }
    unsigned BitmapFont(std::wstring const& face) override {
        fonts.push_back(face);
        return 2000;
    }
    // Leaves `current` alone, so transforms add up over the life of a recorder. A test that
    // compares placements needs a new recorder for each drawing.
    void LoadIdentity() override {}
    void PushMatrix() override { matrices.push_back(current); }
    // Needs a matching push before it, since back() on an empty vector is undefined. What remains
    // in `matrices` after drawing is the number of pushes without a pop.
    void PopMatrix() override {
        current = matrices.back();
        matrices.pop_back();
    }
    // The new transform is multiplied on the right, as OpenGL does it, so the call made last acts
    // first on a vertex. Multiplying on the left would give other placements as soon as a rotation
    // and a translation meet.
    void Translate(float x, float y, float z) override { current = current * Matrix::Translation(x, y, z); }
    void Rotate(float degrees, float x, float y, float z) override {
        current = current * Matrix::Rotation(degrees, x, y, z);
    }
    void Scale(float x, float y, float z) override { current = current * Matrix::Scaling(x, y, z); }

    unsigned firstFree = 300;
    unsigned next = 300;
    bool exhausted = false;
    unsigned compiling = 0;
    std::vector<unsigned> called, deleted;
    std::vector<Primitive> primitives;
    std::vector<CVertex> vertices;
    // Holds single end points, so a grid line takes two entries.
    std::vector<std::array<float, 3>> lines;
    std::vector<bool> blending;
    std::vector<std::u16string> texts;
    std::vector<Matrix> placements;
    std::vector<std::wstring> fonts;
    float extrusion = 0.0F;
    Matrix current;
    std::vector<Matrix> matrices;
};

// 4 curves of 6 points over [0, 600) at 10 ... 40: (7 i mod 13) + 3 row, one value NaN (as the
// numpy model has them).
std::unique_ptr<CSigCurveArray> ModelArray() {
    // Row 0 holds 0, 7, 1, 8, 2, 9 and row 3 the same plus 9, so the largest value is 18 and stays
    // inside the window 0 .. 20 of FixWindows. No value is clamped at the upper end that way.
    auto array = std::make_unique<CSigCurveArray>(4);
    array->Expandieren(4);
    for (unsigned row = 0; row < 4; ++row) {
        std::vector<float> values;
        for (unsigned i = 0; i < 6; ++i)
            values.push_back(static_cast<float>((7 * i) % 13 + 3 * row));
        // The NaN replaces the value 14 (8 + 3 * 2) in the middle of a row, so it has neighbours
        // on all sides and affects their normals as well as its own vertex.
        if (row == 2)
            values[3] = std::numeric_limits<float>::quiet_NaN();
        auto curve = Curve(values, 0.0F, 600.0F, 10.0F * static_cast<float>(row + 1));
        array->KurveSetzen(row, curve.get());
    }
    return array;
}

class Ogl : public trivolttest::TrivoltPage {
protected:
    template <class T>
    T* Module(wchar_t const* className, wchar_t const* name) {
        // The page is made on first use and then shared by the modules of one test. A test that
        // passes `page` on directly must therefore have called Module before.
        if (page == nullptr)
            page = PageFromLines({});
        return Make<T>(page, className, name);
    }
    // Windows x 0 .. 600 step 100, values 0 .. 20 step 5, z 10 .. 40 step 10, all fixed.
    static void FixWindows(COglManager& module) {
        // Windows and steps are fixed before the numbers are set, so the values below are meant to
        // hold as given and not be replaced by automatic ones.
        for (auto axis : {CGArrayVisualizer::kX, CGArrayVisualizer::kValue, CGArrayVisualizer::kZ}) {
            module.SetWindowFixed(axis, true);
            module.SetStepFixed(axis, true);
        }
        module.SetSteps(100.0F, 5.0F, 10.0F);
        module.Ausschnitt(0.0F, 600.0F, 0.0F, 20.0F, 10.0F, 40.0F);
        // The steps are given again after the window, so the ticks are counted with 100, 5 and 10
        // whatever the window change does to them.
        module.SetSteps(100.0F, 5.0F, 10.0F);
        // Counts the ticks anew from these windows: 600 / 100 = 6, 20 / 5 = 4 and 30 / 10 = 3. The
        // expected grid line counts further down are built on these three numbers.
        module.GetAllTicks();
    }
    CLayoutViewContainer* page = nullptr;
};

TEST(OglColourMaps, EveryMapAgreesWithTheModelAtAThousandAndOneValues) {
    auto const lines = ReadNumbers("ogl_colour_maps.txt");
    // Six maps with 1001 values apiece. Without this check a missing file would leave the loop
    // with nothing to compare and the test would pass.
    ASSERT_EQ(lines.size(), 6U * 1001U);
    for (auto const& line : lines) {
        ASSERT_EQ(line.size(), 5U);
        // A reference line holds the map, the value and then red, green and blue. The alpha of 77
        // only has to come back unchanged, whatever the map.
        auto const colour = COglSurface::MapColour(static_cast<int>(line[0]), static_cast<float>(line[1]), 77);
        ASSERT_EQ(colour[0], line[2]) << "map " << line[0] << " x " << line[1];
        ASSERT_EQ(colour[1], line[3]) << "map " << line[0] << " x " << line[1];
        ASSERT_EQ(colour[2], line[4]) << "map " << line[0] << " x " << line[1];
        ASSERT_EQ(colour[3], 77);
    }
}

TEST(OglColourMaps, TheEndsAndNamesOfTheMaps) {
    EXPECT_EQ(COglSurface::MapColour(2, 1.0F, 255), (std::array<unsigned char, 4>{255, 255, 200, 255}));
    EXPECT_EQ(COglSurface::MapColour(2, 0.0F, 255), (std::array<unsigned char, 4>{40, 30, 30, 255}));
    EXPECT_EQ(COglSurface::MapColour(0, 0.0F, 255), (std::array<unsigned char, 4>{0, 5, 0, 255}));
    // A value that is no number is coloured as the minimum.
    EXPECT_EQ(COglSurface::MapColour(3, std::nanf(""), 255), COglSurface::MapColour(3, 0.0F, 255));
    EXPECT_STREQ(COglSurface::MapName(0), L"Standard");
    EXPECT_STREQ(COglSurface::MapName(5), L"Grayscale");
    // An index past the last map gives an empty string and not a null pointer; EXPECT_STREQ tells
    // the two apart.
    EXPECT_STREQ(COglSurface::MapName(6), L"");
}

TEST(OglColourMaps, NormalisationClampsAndTakesNaNAsTheMinimum) {
    EXPECT_FLOAT_EQ(COglSurface::Normalise(-5.0F, 0.0F, 0.05F), 0.0F);
    EXPECT_FLOAT_EQ(COglSurface::Normalise(30.0F, 0.0F, 0.05F), 1.0F);
    // The third argument is a factor, the reciprocal of the window's width: 0.05 for a width of
    // 20, so 10 becomes 0.5. The 30 above would be 1.5 and is cut to 1.
    EXPECT_FLOAT_EQ(COglSurface::Normalise(10.0F, 0.0F, 0.05F), 0.5F);
    // NaN fails every ordered comparison, so a clamp made of comparisons alone could pass it on to
    // the colour calculation. It has to end at 0, while the infinities go to their own ends.
    EXPECT_FLOAT_EQ(COglSurface::Normalise(std::nanf(""), 0.0F, 0.05F), 0.0F);
    EXPECT_FLOAT_EQ(COglSurface::Normalise(std::numeric_limits<float>::infinity(), 0.0F, 0.05F), 1.0F);
    EXPECT_FLOAT_EQ(COglSurface::Normalise(-std::numeric_limits<float>::infinity(), 0.0F, 0.05F), 0.0F);
}

TEST(OglTicks, WholeStepsAtLeastOneAndStepZeroRefused) {
    struct Case {
        float min, max, step;
        int ticks;
    };
    // A part step counts as a whole one: 11 / 2 gives 6. A zero or negative step, a reversed
    // window and a NaN give 1, and 1e9 steps stop at kMaxTicks. The decimal cases guard the
    // rounding: the exact quotient of the floats 0.3 and 0.1 lies just above 3, that of 0.7 and
    // 0.1 just below 7, and neither may gain or lose a tick.
    for (Case const& c :
         {Case{0, 0, 3, 1}, Case{0, 10, 2, 5}, Case{0, 11, 2, 6}, Case{5, 5, 1, 1}, Case{0, 10, 0, 1},
          Case{0, 10, -2, 1}, Case{10, 0, 2, 1}, Case{0, 1e9F, 1, COglManager::kMaxTicks}, Case{0, std::nanf(""), 1, 1},
          Case{0, 1, 0.25F, 4}, Case{-1, 1, 0.3F, 7}, Case{0, 0.3F, 0.1F, 3}, Case{0, 1.1F, 0.1F, 11},
          Case{0, 2.2F, 0.2F, 11}, Case{0, 0.6F, 0.2F, 3}, Case{0, 0.7F, 0.1F, 7}}) {
        SCOPED_TRACE(testing::Message() << c.min << " " << c.max << " " << c.step);
        EXPECT_EQ(COglManager::GetTicks(c.min, c.max, c.step), c.ticks);
    }
    // The step alone chooses the decimals: two for 0.05, one for 0.5, none for 2. The width of 4
    // is why the label test expects "   0" with three blanks.
    EXPECT_STREQ(COglAxis::LabelFormat(0.05F), "%4.2f");
    EXPECT_STREQ(COglAxis::LabelFormat(0.5F), "%4.1f");
    EXPECT_STREQ(COglAxis::LabelFormat(2.0F), "%4.0f");
}

TEST_F(Ogl, ModulesAreMadeByNameWithTheirDefaults) {
    auto* flat = Module<COglManager>(L"COglManager", L"F");
    auto* deep = Module<COglContainer>(L"COglContainer", L"D");
    ASSERT_NE(flat, nullptr);
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(flat->ModuleName(), CString(L"Open-GL 2D"));
    EXPECT_EQ(deep->ModuleName(), CString(L"Open-GL 3D"));
    EXPECT_TRUE(flat->Surface().Flat());
    EXPECT_FALSE(deep->Surface().Flat());
    EXPECT_EQ(deep->LimitSurface().Precision(), 9);
    // The prefix is the module's name followed by the surface's part, so the settings of two
    // modules on one page do not collide, nor do the two surfaces of one module.
    EXPECT_EQ(flat->Surface().Prefix(), CString(L"FSurface"));
    EXPECT_EQ(deep->LimitSurface().Prefix(), CString(L"DLimits"));
    EXPECT_EQ(deep->SupportedDataSource() & 1U, 1U);
    EXPECT_GT(deep->InstanceNumber(), flat->InstanceNumber());
    EXPECT_FLOAT_EQ(flat->scale[1], 0.0001F);
    EXPECT_EQ(flat->rotation, (std::array<int, 3>{90, 90, 0}));
    // The 3D module's view comes from its page's defaults.
    EXPECT_EQ(deep->rotation, (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(deep->scale, (std::array<float, 3>{1.0F, 1.0F, 1.0F}));
    CGraphModCommand title(L"SetTextStr", 0);
    EXPECT_EQ(deep->ProcessGMCommand(&title, L"Hochlauf"), 0);
    EXPECT_EQ(deep->TitleText(), CString(L"Hochlauf"));
}

TEST_F(Ogl, SurfacesEqualTheNumpyModelFlatAndIn3D) {
    auto const reference = ReadNumbers("ogl_surface.txt");
    // Two kinds of module with 4 rows of 6 points. A line holds the flat flag, row, point,
    // position, normal and colour, in that order.
    ASSERT_EQ(reference.size(), 48U);
    auto data = ModelArray();
    for (int flat : {0, 1}) {
        SCOPED_TRACE(flat);
        COglManager* module =
            flat != 0 ? Module<COglManager>(L"COglManager", L"F") : Module<COglManager>(L"COglContainer", L"D");
        ASSERT_NE(module, nullptr);
        // Plotting comes first and the windows are fixed afterwards, so the comparison does not
        // depend on windows that plotting may have chosen.
        module->PlotSigCurveArray(data.get(), nullptr);
        FixWindows(*module);
        ASSERT_FLOAT_EQ(module->ZMin(), 10.0F);
        ASSERT_FLOAT_EQ(module->ZMax(), 40.0F);
        ASSERT_FLOAT_EQ(module->DX(), 100.0F);
        ASSERT_EQ(module->Ticks(), (std::array<int, 3>{6, 4, 3}));
        Recorder gl;
        COglSurface& surface = module->Surface();
        surface.SetData(&gl, data.get());
        EXPECT_EQ(surface.Lists().size(), 4U);
        surface.Draw(gl, false);
        EXPECT_FALSE(surface.Dirty());
        for (auto const& line : reference) {
            if (static_cast<int>(line[0]) != flat)
                continue;
            // The row pointer is checked before use because a row that was not computed has no
            // vertices to compare.
            auto const* row = surface.Row(static_cast<int>(line[1]));
            ASSERT_NE(row, nullptr);
            CGridVertex const& v = (*row)[static_cast<size_t>(line[2])];
            SCOPED_TRACE(testing::Message() << "row " << line[1] << " point " << line[2]);
            for (int e = 0; e < 3; ++e) {
                EXPECT_NEAR(v.position[e], line[3 + e], 1e-6);
                EXPECT_NEAR(v.normal[e], line[6 + e], 1e-6);
                // Colours are whole bytes and must agree exactly; positions and normals are floats
                // against decimal text and get a tolerance.
                EXPECT_EQ(v.colour[e], line[9 + e]);
            }
        }
        // The visible bands are listed; flat modules start with band 0 (row 0 before curve 0).
        EXPECT_EQ(surface.FirstBand(), flat != 0 ? 0 : 1);
        // The last band counts too: bands 1 to 3 make three list calls in 3D, bands 0 to 3 make
        // four when flat.
        EXPECT_EQ(surface.LastBand(), 3);
        EXPECT_EQ(gl.called.size(), flat != 0 ? 4U : 3U);
        // Repainting calls only the lists; nothing is emitted again.
        size_t const emitted = gl.vertices.size();
        surface.Draw(gl, false);
        EXPECT_EQ(gl.vertices.size(), emitted);
    }
}

TEST_F(Ogl, PrecisionThinsTheBandsAndAStoredTwentyDrawsAsFifteen) {
    auto data = trivolttest::Array({64, 64, 64}, 0.0F, 640.0F);
    auto* module = Module<COglContainer>(L"COglContainer", L"D");
    module->PlotSigCurveArray(data.get(), nullptr);
    struct Case {
        int precision, stored;
        size_t perBand;
    };
    // The points drawn are 64 / precision rounded up: 64 for 1, 8 for 9 (72 / 9) and 5 for 15 (78
    // / 15). A 20 taken literally would give 4, so the last case shows that 15 is really used.
    for (Case const& c : {Case{1, 1, 64}, Case{9, 9, 8}, Case{20, 15, 5}}) {
        SCOPED_TRACE(c.precision);
        Recorder gl;
        module->Surface().SetPrecision(c.precision);
        module->Surface().SetData(&gl, data.get());
        // The point range is read before Draw, so it has to be computed explicitly here.
        module->Surface().ComputeVisibleRange();
        int const first = module->Surface().FirstPoint();
        // EndPoint is one past the last point, so end - first is the number of points.
        int const end = module->Surface().EndPoint();
        module->Surface().Draw(gl, true);
        EXPECT_EQ(module->Surface().Precision(), c.stored);
        size_t const points = static_cast<size_t>((end - first + c.stored - 1) / c.stored);
        EXPECT_EQ(first, 0);
        EXPECT_EQ(end, 64);
        EXPECT_EQ(points, c.perBand);
        size_t const bands = static_cast<size_t>(module->Surface().LastBand() - module->Surface().FirstBand() + 1);
        // A band is a strip between two neighbouring rows and so takes two vertices per point.
        EXPECT_EQ(gl.vertices.size(), bands * 2 * points);
    }
}

TEST_F(Ogl, TransparencyBlendsAndModesChooseThePrimitive) {
    auto data = trivolttest::Array({8, 8, 8});
    auto* module = Module<COglContainer>(L"COglContainer", L"D");
    module->PlotSigCurveArray(data.get(), nullptr);
    COglSurface& surface = module->Surface();
    surface.SetTransparency(50.0F);
    // The alpha is cut, not rounded: half of 255 is 127.5 and gives 127. Likewise 0.1 percent
    // leaves 254.745 and gives 254.
    EXPECT_EQ(surface.Alpha(), 127);
    surface.SetTransparency(0.1F);
    EXPECT_EQ(surface.Alpha(), 254);
    struct Case {
        float transparency;
        int mode;
        COglGL::Primitive primitive;
        bool blends;
    };
    // The middle case has an alpha of 254 and still must not blend, so a test for alpha below 255
    // would be wrong here. Where blending is used, it has to be switched off again after the
    // surface, hence the pair true, false.
    for (Case const& c : {Case{50.0F, 0, COglGL::kTriangleStrip, true}, Case{0.1F, 1, COglGL::kLineStrip, false},
                          Case{0.0F, 2, COglGL::kPoints, false}}) {
        Recorder gl;
        surface.SetTransparency(c.transparency);
        surface.SetDisplayMode(c.mode);
        surface.SetData(&gl, data.get());
        surface.Draw(gl, false);
        ASSERT_FALSE(gl.primitives.empty());
        EXPECT_EQ(gl.primitives.front(), c.primitive);
        EXPECT_EQ(gl.blending, c.blends ? (std::vector<bool>{true, false}) : std::vector<bool>{});
        if (c.transparency == 50.0F) {
            EXPECT_EQ(gl.vertices.front().colour[3], 127);
        }
    }
}

TEST_F(Ogl, OneCurveIsOneLineAndNothingIsReadPastShortRows) {
    auto* module = Module<COglContainer>(L"COglContainer", L"D");
    auto single = trivolttest::Array({16});
    module->PlotSigCurveArray(single.get(), nullptr);
    Recorder gl;
    module->Surface().SetData(&gl, single.get());
    module->Surface().Draw(gl, false);
    // A single curve has no neighbour to form a band with, so its 16 points are drawn once as a
    // line, although the display mode was left alone.
    ASSERT_EQ(gl.primitives.size(), 1U);
    EXPECT_EQ(gl.primitives[0], COglGL::kLineStrip);
    EXPECT_EQ(gl.vertices.size(), 16U);
    for (CVertex const& v : gl.vertices)
        EXPECT_TRUE(std::isfinite(v.position[2]));
    // An array whose rows are shorter than the surface's length: the missing points are the
    // minimum, nothing beyond a row is read (AddressSanitizer would see it).
    auto ragged = trivolttest::Array({40, 3, 40, 0});
    // The first recorder still holds the vertices of the single curve, so the uneven rows get
    // their own. Their lengths of 3 and 0 stand beside rows of 40, which covers a row that ends
    // early and one without points.
    Recorder gl2;
    module->PlotSigCurveArray(ragged.get(), nullptr);
    module->Surface().SetData(&gl2, ragged.get());
    module->Surface().Draw(gl2, false);
    for (CVertex const& v : gl2.vertices)
        for (float e : v.position)
            EXPECT_TRUE(std::isfinite(e));
}

TEST_F(Ogl, ExhaustedListIdsLeaveTheSurfaceEmptyWithAMessage) {
    auto* module = Module<COglContainer>(L"COglContainer", L"D");
    auto data = trivolttest::Array({8, 8});
    module->PlotSigCurveArray(data.get(), nullptr);
    Recorder gl;
    // GenLists still counts from 300, so the ids it hands out are reported as taken until 200000
    // is passed. The surface has to give up its search and end without data.
    gl.firstFree = 200000;
    module->Surface().SetData(&gl, data.get());
    EXPECT_FALSE(module->Surface().HasData());
    Recorder none;
    none.exhausted = true;
    module->Surface().SetData(&none, data.get());
    EXPECT_FALSE(module->Surface().HasData());
    // Drawing after the failure must be harmless: no vertex may be emitted from rows that have no
    // lists.
    module->Surface().Draw(none, false);
    EXPECT_TRUE(none.vertices.empty());
}

TEST_F(Ogl, DraggingTurnsMovesAndScalesTheView) {
    auto* module = Module<COglContainer>(L"COglContainer", L"D");
    Recorder gl;
    // 400 pixels to the right without keys: rotation Y 0 -> 40.
    module->MouseMove(0, CPoint(10, 10));
    // A result of 1 means here that the drag was taken. The move to the same point just before
    // sets the place from which the distance is measured.
    EXPECT_EQ(module->LButtonDown(0, CPoint(10, 10)), 1);
    module->MouseMove(0, CPoint(410, 10));
    module->Viewpoint(gl);
    // One pixel turns by one degree, and 400 wraps round to 40. The rotation is checked after
    // Viewpoint, which is where the mouse movement is turned into view values.
    EXPECT_EQ(module->rotation[1], 40);
    EXPECT_EQ(module->rotation[0], 0);
    module->MouseMove(0, CPoint(410, 0));
    // The button is released before Viewpoint runs, so the last ten pixels upwards are still
    // waiting. They turn X by -10, kept as 350.
    module->LButtonUp(0, CPoint(410, 0));
    module->Viewpoint(gl);
    EXPECT_EQ(module->rotation[0], 350) << "the last move counts, then the drag ends";
    EXPECT_FALSE(module->Dragging());
    // The moves reach the settings.
    int rx = -1, ry = -1, rz = -1;
    // The key is the module's name followed by the setting. The variables start at -1, so a
    // missing entry cannot be taken for a stored 0.
    module->TheSea()->Lookup(lookup::readonly, L"D_3D-Rotation", L"%d %d %d", &rx, &ry, &rz);
    EXPECT_EQ(rx, 350);
    EXPECT_EQ(ry, 40);
    // Shift+control right drag downwards: the Y scale stops at 0.
    unsigned const keys = COglContainer::kShift | COglContainer::kControl;
    // A move without a button brings the last position back to the start of the new drag.
    // Otherwise the distance could include the way from the end of the previous one.
    module->MouseMove(keys, CPoint(0, 0));
    EXPECT_EQ(module->RButtonDown(keys, CPoint(0, 0)), 0);
    module->MouseMove(keys, CPoint(0, 100));
    module->Viewpoint(gl);
    EXPECT_FLOAT_EQ(module->scale[1], 0.0F);
    module->RButtonUp(keys, CPoint(0, 100));
    // One more Viewpoint after the release finishes the drag, so the next one with other keys
    // starts afresh.
    module->Viewpoint(gl);
    // Shift right drag: translation Z by dy / 4; shift left drag: translation X, Y by 1/20.
    module->MouseMove(COglContainer::kShift, CPoint(0, 0));
    module->RButtonDown(COglContainer::kShift, CPoint(0, 0));
    module->MouseMove(COglContainer::kShift, CPoint(0, 40));
    module->Viewpoint(gl);
    // 40 pixels / 4 = 10.
    EXPECT_FLOAT_EQ(module->translation[2], 10.0F);
    module->RButtonUp(0, CPoint(0, 40));
    module->Viewpoint(gl);
    module->MouseMove(COglContainer::kShift, CPoint(0, 0));
    module->LButtonDown(COglContainer::kShift, CPoint(0, 0));
    module->MouseMove(COglContainer::kShift, CPoint(40, 20));
    module->Viewpoint(gl);
    EXPECT_FLOAT_EQ(module->translation[0], 2.0F);
    // Screen y grows downwards while the view's y grows upwards, so 20 pixels down give -20 / 20 =
    // -1.
    EXPECT_FLOAT_EQ(module->translation[1], -1.0F);
    module->LButtonUp(0, CPoint(40, 20));
    module->Viewpoint(gl);
    // A plain right click opens the menu and starts no drag.
    EXPECT_EQ(module->RButtonDown(0, CPoint(5, 5)), 1);
    EXPECT_FALSE(module->Dragging());
    // The wheel zooms.
    float const z = module->translation[2];
    // One notch of 120 moves Z by a hundredth of that, 1.2. Unlike a drag, the wheel acts at once
    // and needs no Viewpoint.
    EXPECT_EQ(module->OnMouseWheel(0, 120, CPoint(0, 0)), 1);
    EXPECT_FLOAT_EQ(module->translation[2], z - 1.2F);
}

TEST_F(Ogl, TheViewValuesAreBroughtIntoRangeAndStored) {
    auto* module = Module<COglContainer>(L"COglContainer", L"D");
    CGOglViewPP& view = module->ViewPage();
    // Angles are brought into 0 .. 359: 725 is two turns plus 5, -30 becomes 330, and 360 becomes
    // 0.
    view.rotation = {725, -30, 360};
    // A negative distortion loses its sign, so -2 is applied as 2 and the drawing is never
    // mirrored by this path.
    view.distortion = {-2.0F, 3.0F, -0.5F};
    view.position = {1.0F, -2.0F, 3.5F};
    view.labelPosition = {1, 0, 1};
    view.orientation = 0;
    view.ApplyToModule();
    EXPECT_EQ(module->rotation, (std::array<int, 3>{5, 330, 0}));
    EXPECT_EQ(module->scale, (std::array<float, 3>{2.0F, 3.0F, 0.5F}));
    EXPECT_EQ(module->labelPosition, (std::array<int, 3>{1, 0, 1}));
    EXPECT_EQ(module->Orientation(), 0);
    // The axes keep an orientation of their own, so it has to be passed on to them as well as to
    // the module.
    EXPECT_EQ(module->Axes().Orientation(), 0);
    CResourceSea* sea = module->TheSea();
    int r[3] = {}, o = -1, l[3] = {};
    float d[3] = {}, p[3] = {};
    // What is stored are the values after correction, so 5 and 330 are read back and not the 725
    // and -30 that were entered.
    sea->Lookup(lookup::readonly, L"D_3D-Rotation", L"%d %d %d", &r[0], &r[1], &r[2]);
    sea->Lookup(lookup::readonly, L"D_3D-Scaling", L"%f %f %f", &d[0], &d[1], &d[2]);
    sea->Lookup(lookup::readonly, L"D_3D-Viewpoint", L"%f %f %f", &p[0], &p[1], &p[2]);
    sea->Lookup(lookup::readonly, L"D_3D-Orientation", L"%d", &o);
    sea->Lookup(lookup::readonly, L"D_3D-AxisPosition", L"%d %d %d", &l[0], &l[1], &l[2]);
    EXPECT_EQ(r[0], 5);
    EXPECT_EQ(r[1], 330);
    EXPECT_FLOAT_EQ(d[0], 2.0F);
    EXPECT_FLOAT_EQ(p[2], 3.5F);
    EXPECT_EQ(o, 0);
    EXPECT_EQ(l[2], 1);
    // Reset: rotation (30, 50, 0) with orientation 0, (30, 300, 0) with 1; distortion 2.
    view.Reset();
    EXPECT_EQ(module->rotation, (std::array<int, 3>{30, 50, 0}));
    view.orientation = 1;
    // The new orientation is applied before Reset, so page and module agree on it when the
    // rotation that goes with it is chosen.
    view.ApplyToModule();
    view.Reset();
    EXPECT_EQ(module->rotation, (std::array<int, 3>{30, 300, 0}));
    EXPECT_EQ(module->scale, (std::array<float, 3>{2.0F, 2.0F, 2.0F}));
    EXPECT_EQ(module->translation, (std::array<float, 3>{0.0F, 0.0F, 0.0F}));
    sea->Lookup(lookup::readonly, L"D_3D-Rotation", L"%d %d %d", &r[0], &r[1], &r[2]);
    EXPECT_EQ(r[1], 300);
    // A second module of the same name reads them back.
    CGOglViewPP again;
    // Attach alone fills the page with the current values; ApplyToModule is not needed for it.
    again.Attach(module);
    EXPECT_EQ(again.rotation, (std::array<int, 3>{30, 300, 0}));
}

TEST_F(Ogl, TheGridFollowsTheTicksAndTheLabelPlaces) {
    auto data = ModelArray();
    auto* module = Module<COglContainer>(L"COglContainer", L"D");
    module->PlotSigCurveArray(data.get(), nullptr);
    FixWindows(*module);
    // tx 6, ty 4, tz 3: (7 + 4) + (7 + 5) + (5 + 4) lines of two points.
    size_t const box = 2U * (11 + 12 + 9);
    // Sections inside the array but shown in no plot draw no planes.
    CGArraySectionExporter::SectionChoice choice = module->LoadSectionChoice();
    // Both positions lie inside the windows: 150 of 0 .. 600 is 0.25 and 25 of 10 .. 40 is 0.5,
    // the coordinates at which the planes are expected below.
    choice.xPosition = 150.0F;
    choice.zPosition = 25.0F;
    choice.first = choice.second = nullptr;
    module->ApplySectionChoice(choice);
    // The position alone decides these two flags. They are true although no plot is set, so
    // DrawGrid must look at the plots as well.
    ASSERT_TRUE(module->ShowSchnittX());
    ASSERT_TRUE(module->ShowSchnittZ());
    Recorder unplotted;
    module->Axes().DrawGrid(unplotted);
    EXPECT_EQ(unplotted.lines.size(), box);
    // With their plots, the section planes in half steps: Z (13 + 9 lines at zs 0.5),
    // X (9 + 7 lines at xs 0.25); the Z plot alone gives only the Z plane.
    auto* plotX = Make<CGSigCurvePlot>(page, L"CGSigCurvePlot", L"PX");
    auto* plotZ = Make<CGSigCurvePlot>(page, L"CGSigCurvePlot", L"PZ");
    ASSERT_NE(plotX, nullptr);
    ASSERT_NE(plotZ, nullptr);
    // `second` belongs to the Z section and `first` to the X section.
    choice.second = plotZ;
    module->ApplySectionChoice(choice);
    Recorder zOnly;
    module->Axes().DrawGrid(zOnly);
    // The Z plane spans x and value in half steps: 2 * 6 + 1 = 13 lines and 2 * 4 + 1 = 9 lines
    // make the 22.
    ASSERT_EQ(zOnly.lines.size(), box + 2U * 22);
    for (size_t i = box; i < zOnly.lines.size(); ++i)
        EXPECT_FLOAT_EQ(zOnly.lines[i][2], 0.5F);
    choice.first = plotX;
    module->ApplySectionChoice(choice);
    Recorder gl;
    module->Axes().DrawGrid(gl);
    size_t const zLines = 2U * 22;
    // The X plane spans value and z: 9 + 7 = 16 lines. It is drawn after the Z plane, and the
    // index ranges of the two loops depend on that order.
    ASSERT_EQ(gl.lines.size(), box + zLines + 2U * 16);
    for (size_t i = box + zLines; i < gl.lines.size(); ++i)
        EXPECT_FLOAT_EQ(gl.lines[i][0], 0.25F);
    for (auto const& point : gl.lines)
        for (float e : point) {
            // Everything is drawn in the unit cube; the module's scale and translation act outside
            // these coordinates.
            EXPECT_GE(e, 0.0F);
            EXPECT_LE(e, 1.0F);
        }
    // The XZ grid lies at y = 0, or at y = 1 with the Y labels at the upper end.
    EXPECT_FLOAT_EQ(gl.lines[0][1], 0.0F);
    // The places are read at each drawing, so setting the member is enough and no settings have to
    // be written.
    module->labelPosition = {0, 1, 0};
    Recorder upper;
    module->Axes().DrawGrid(upper);
    EXPECT_FLOAT_EQ(upper.lines[0][1], 1.0F);
}

}  // namespace

namespace {

TEST_F(Ogl, LabelsAndUnitNamesArePlacedAsTheModelSaysForEveryFlagCombination) {
    auto const reference = ReadNumbers("ogl_labels.txt");
    // Three flags and the orientation give 16 combinations with 11 texts apiece: eight tick labels
    // and three unit names.
    ASSERT_EQ(reference.size(), 16U * 11U);
    auto data = ModelArray();
    auto* module = Module<COglContainer>(L"COglContainer", L"D");
    module->PlotSigCurveArray(data.get(), nullptr);
    for (auto axis : {CGArrayVisualizer::kX, CGArrayVisualizer::kValue, CGArrayVisualizer::kZ}) {
        module->SetWindowFixed(axis, true);
        module->SetStepFixed(axis, true);
    }
    module->SetSteps(1.0F, 1.0F, 1.0F);
    module->Ausschnitt(0.0F, 2.0F, 0.0F, 3.0F, 0.0F, 1.0F);
    module->SetSteps(1.0F, 1.0F, 1.0F);
    module->GetAllTicks();
    // Three different small counts, so a mix-up of two axes would change the number or order of
    // the labels.
    ASSERT_EQ(module->Ticks(), (std::array<int, 3>{2, 3, 1}));
    module->SetUnitTexts(L"Hz", L"Pa", L"s");
    for (int o : {0, 1})
        for (int flags = 0; flags < 8; ++flags) {
            // The flags are the bits of one number, X first: 5 is binary 101 and gives lx 1, ly 0,
            // lz 1.
            int const lx = (flags >> 2) & 1, ly = (flags >> 1) & 1, lz = flags & 1;
            SCOPED_TRACE(testing::Message() << "flags " << lx << ly << lz << " orientation " << o);
            module->labelPosition = {lx, ly, lz};
            module->OrientLiRe(o);
            Recorder gl;
            // The fonts must exist before any text is drawn; the title test shows that nothing
            // appears without them.
            module->SetDefaultFonts(gl);
            EXPECT_EQ(gl.fonts, (std::vector<std::wstring>{L"Arial", L""}));
            EXPECT_FLOAT_EQ(gl.extrusion, 0.1F);
            module->Axes().DrawTickLabels(gl);
            module->Axes().DrawAxisNames(gl);
            ASSERT_EQ(gl.placements.size(), 11U);
            EXPECT_TRUE(gl.matrices.empty()) << "every push popped";
            size_t k = 0;
            for (auto const& line : reference) {
                if (line[0] != lx || line[1] != ly || line[2] != lz || line[3] != o)
                    continue;
                // The 16 matrix elements follow five leading fields and are row-major like Matrix.
                // The reference lines of a combination must stand in drawing order, because k
                // simply counts the matches.
                for (int e = 0; e < 16; ++e)
                    ASSERT_NEAR(gl.placements[k].m[static_cast<size_t>(e)], line[5 + static_cast<size_t>(e)], 1e-5)
                        << "text " << k << " element " << e;
                ++k;
            }
            // Without this a combination absent from the reference would pass with nothing
            // compared.
            EXPECT_EQ(k, 11U);
            EXPECT_EQ(gl.texts[0], u"   0");
            EXPECT_EQ(gl.texts[2], u"   2");
            EXPECT_EQ(gl.texts[5], u"   3") << "the value labels run down from the upper end";
            // The values run 3, 2, 1 at places 5 to 7; the 0 gets no label. That is why the axes
            // with 2, 3 and 1 ticks give 3 + 3 + 2 labels.
            EXPECT_EQ(gl.texts[7], u"   1");
            EXPECT_EQ(gl.texts[8], u"Hz");
            EXPECT_EQ(gl.texts[9], u"s");
            EXPECT_EQ(gl.texts[10], u"Pa");
        }
}

TEST_F(Ogl, TitlesDrawOnlyWithTextAndCharactersAbove255AreLeftOut) {
    auto* module = Module<COglContainer>(L"COglContainer", L"D");
    Recorder gl;
    module->Axes().DrawTitle(gl);
    EXPECT_TRUE(gl.texts.empty()) << "no fonts, no title";
    module->SetDefaultFonts(gl);
    module->Axes().DrawTitle(gl);
    EXPECT_TRUE(gl.texts.empty()) << "an empty title draws nothing";
    CGraphModCommand title(L"SetTextStr", 0);
    module->ProcessGMCommand(&title, L"Last \x20AC\x00E4 \x4E2D");
    module->Axes().DrawTitle(gl);
    ASSERT_EQ(gl.texts.size(), 1U);
    // Only the two characters above 255 go; the blanks around them stay, so the result ends with
    // one. The a umlaut is 0xE4 and is kept.
    EXPECT_EQ(gl.texts[0], u"Last \x00E4 ");
    // A context that went takes its lists along.
    module->ContextGone(gl, false);
    // The count stays at the one title drawn earlier: after ContextGone there are no fonts, and
    // DrawTitle returns to drawing nothing as at the start.
    module->Axes().DrawTitle(gl);
    EXPECT_EQ(gl.texts.size(), 1U);
}

}  // namespace
