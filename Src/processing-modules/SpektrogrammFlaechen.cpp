#include "processing-modules/SpektrogrammFlaechen.h"

#include "Dunmere/QtParamInstance.h"

#include "Bellcove/PrWin.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>

namespace {

bool FlaechenIsLetter(wchar_t c) { return std::iswalpha(static_cast<wint_t>(c)) != 0; }

bool FlaechenIsDelimiter(wchar_t c) { return c == L',' || c == L';' || c == L')' || c == L']'; }

// A number at `at` within [at, end); true with the number and the position behind it.
bool FlaechenReadNumber(std::wstring const& text, size_t& at, size_t end, float& number) {
    std::wstring const token = text.substr(at, end - at);
    wchar_t const* begin = token.c_str();
    wchar_t* stop = nullptr;
    double const value = std::wcstod(begin, &stop);
    if (stop == begin)
        return false;
    number = static_cast<float>(value);
    at += static_cast<size_t>(stop - begin);
    return true;
}

wchar_t const* FlaechenName(wchar_t const* name) { return name != nullptr ? name : L""; }

}  // namespace

namespace flaechen {

bool HasBrackets(wchar_t const* text) {
    if (text == nullptr)
        return false;
    std::wstring const s(text);
    size_t const open = s.find(L'[');
    if (open == std::wstring::npos)
        return false;
    size_t const close = s.find(L']');
    return close != std::wstring::npos && close >= open + 3;
}

bool ParseCoordinate(std::wstring const& text, size_t& position, float& value, float& factor, bool& series) {
    factor = 0.0f;
    value = 0.0f;
    float sign = 1.0f;
    size_t at = position;
    while (at < text.size() && text[at] == L' ')
        ++at;
    size_t end = at;
    while (end < text.size() && !FlaechenIsDelimiter(text[end]))
        ++end;
    if (end == at)
        return false;
    if (text[at] == L'H') {
        ++at;
        if (at < end && (text[at] == L'x' || text[at] == L'X')) {
            series = true;
            factor = 1.0f;
            ++at;
        } else {
            if (!FlaechenReadNumber(text, at, end, factor))
                return false;
            series = false;
        }
        while (at < end && text[at] != L'+' && text[at] != L'-')
            ++at;
        if (at < end) {
            if (text[at] == L'-')
                sign = -1.0f;
            ++at;
            if (at < end && (text[at] == L'O' || text[at] == L'M'))
                ++at;
        }
    }
    float number = 0.0f;
    bool const found = FlaechenReadNumber(text, at, end, number);
    if (found)
        value = number * sign;
    if (text.find(L'x', at) < end)
        return false;
    position = end;
    if (!found)
        return series || factor != 0.0f;
    return true;
}

bool ParsePart(SFlaechenTeil& part, std::wstring const& text, bool sectionJob) {
    part = SFlaechenTeil();
    size_t at = 0;
    while (at < text.size() && text[at] != L'[' && !FlaechenIsLetter(text[at]))
        ++at;
    if (text.compare(at, 7, L"Exclude") == 0 || text.compare(at, 7, L"exclude") == 0)
        part.exclusion = true;
    at = text.find(L'[', at);
    if (at == std::wstring::npos)
        return false;
    ++at;
    while (at < text.size() && text[at] == L' ')
        ++at;
    if (at >= text.size())
        return false;
    if (FlaechenIsLetter(text[at])) {
        size_t end = at;
        while (end < text.size() && std::iswalnum(static_cast<wint_t>(text[end])))
            ++end;
        part.location = CQtParamInstance(nullptr).LocationId(text.substr(at, end - at).c_str());
        if (part.location == -1)
            return false;
        at = end;
    }
    size_t const corner = text.find(L'(', at);
    if (corner != std::wstring::npos) {
        at = corner + 1;
        if (!ParseCoordinate(text, at, part.x0, part.hx0, part.x_series) || ++at > text.size() ||
            !ParseCoordinate(text, at, part.y0, part.hy0, part.y_series) || at >= text.size())
            return false;
        at = text.find(L'(', at);
        if (at == std::wstring::npos)
            return false;
        ++at;
        if (!ParseCoordinate(text, at, part.x1, part.hx1, part.x_series) || at >= text.size())
            return false;
        ++at;
        return ParseCoordinate(text, at, part.y1, part.hy1, part.y_series);
    }
    if (!sectionJob)
        return false;
    part.whole_first_axis = true;
    part.x0 = 0.0f;
    part.hx0 = part.hx1 = 0.0f;
    part.x1 = 10.0f;
    if (!ParseCoordinate(text, at, part.y0, part.hy0, part.y_series) || at >= text.size())
        return false;
    ++at;
    return ParseCoordinate(text, at, part.y1, part.hy1, part.y_series);
}

bool ParseDefinition(CFlaechenDefinition& job, wchar_t const* definition) {
    std::wstring const text(definition != nullptr ? definition : L"");
    job.definition = text.c_str();
    job.parts.clear();
    job.log = text.size() >= 3 && std::towlower(text[0]) == L'l' && std::towlower(text[1]) == L'o' &&
              std::towlower(text[2]) == L'g';
    size_t start = job.log ? 4 : 0;
    size_t end = text.find(L']');
    if (end == std::wstring::npos || start >= end) {
        job.valid = false;
        return false;
    }
    while (true) {
        // Parts beyond the limits are syntax errors, not cut off.
        if (end - start + 1 > CFlaechenDefinition::kMaxPartLength ||
            job.parts.size() == CFlaechenDefinition::kMaxParts) {
            job.valid = false;
            break;
        }
        job.parts.emplace_back();
        job.valid = ParsePart(job.parts.back(), text.substr(start, end - start + 1), job.SectionJob()) && job.valid;
        start = end + 1;
        if (start < text.size()) {
            end = text.find(L']', start);
            if (end == std::wstring::npos)
                job.valid = false;
        }
        if (start >= text.size() || !job.valid)
            break;
    }
    auto const& parts = job.parts;
    job.has_located_parts =
        std::any_of(parts.begin(), parts.end(), [](SFlaechenTeil const& p) { return p.location != -1; });
    job.has_exclusion_parts =
        std::any_of(parts.begin(), parts.end(), [](SFlaechenTeil const& p) { return p.exclusion; });
    if (std::all_of(parts.begin(), parts.end(), [](SFlaechenTeil const& p) { return p.exclusion; }))
        job.valid = false;
    return job.valid;
}

void PartRectangle(SFlaechenTeil const& part, SFlaechenRechteck& rectangle, unsigned h, unsigned k) {
    rectangle.x0 = part.x0;
    rectangle.y0 = part.y0;
    rectangle.x1 = part.x1;
    rectangle.y1 = part.y1;
    rectangle.exclusion = part.exclusion;
    if (part.location == -1 || part.base_order == 0.0f)
        return;
    float const fh = static_cast<float>(h);
    float const fk = static_cast<float>(k);
    rectangle.x0 = part.ratio * part.hx0 * fh + part.x0;
    rectangle.x1 = part.ratio * part.hx1 * fh + part.x1;
    rectangle.y0 = part.ratio * part.base_order * part.hy0 * fk + part.y0;
    rectangle.y1 = part.ratio * part.base_order * part.hy1 * fk + part.y1;
}

namespace {

void FlaechenAdd(CFlaechenDefinition& job, SFlaechenTeil const& part, unsigned h, unsigned k) {
    if (job.rectangles.size() >= CFlaechenDefinition::kMaxRectangles)
        return;
    job.rectangles.emplace_back();
    PartRectangle(part, job.rectangles.back(), h, k);
}

// Looks the order source of a part up; false (reported) when it is not available.
bool FlaechenLocate(CFlaechenDefinition const& job, SFlaechenTeil& part, int mode) {
    CQtParamInstance params(nullptr);
    CString const instrumentParam = FlaechenName(params.InstrumentParamName(job.key.InstrParam()));
    CString const modeName = params.VirtModeName(mode);
    part.base_order = params.BaseOrder(mode, part.location);
    if (part.base_order == 0.0f) {
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleLine,
                      L"SpektrogrammFlächen %s Auftrag %s %s: Ordnungsgeber '%s' nicht verfügbar in Mode %s.\n",
                      FlaechenName(params.InstrumentName(job.source_instrument)),
                      FlaechenName(params.InstrumentName(job.key.Instrument())), instrumentParam.GetString(),
                      FlaechenName(params.LocationName(part.location)), modeName.GetString());
        return false;
    }
    part.ratio = 1.0f;
    if (job.location != -1) {
        part.ratio = std::fabs(params.FrequencyRatioToGeneratingRotor(mode, job.location, part.location));
        if (part.ratio == 0.0f) {
            PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleLine,
                          L"SpektrogrammFlächen %s Auftrag %s %s: Ordnungsgeber '%s' nicht verfügbar für Rotor %s in "
                          L"Mode %s.\n",
                          FlaechenName(params.InstrumentName(job.source_instrument)),
                          FlaechenName(params.InstrumentName(job.key.Instrument())), instrumentParam.GetString(),
                          FlaechenName(params.LocationName(part.location)),
                          FlaechenName(params.LocationName(job.location)), modeName.GetString());
            return false;
        }
    }
    return true;
}

}  // namespace

bool ExpandRectangles(CFlaechenDefinition& job, int mode, float extent1, float extent2) {
    if (job.SectionJob())
        for (SFlaechenTeil& part : job.parts)
            if (part.whole_first_axis)
                part.x1 = extent1;
    job.rectangles.clear();
    if (job.parts.empty() || !job.valid)
        return false;
    for (SFlaechenTeil& part : job.parts) {
        if (job.rectangles.size() >= CFlaechenDefinition::kMaxRectangles)
            break;
        if (part.location == -1 || !job.has_located_parts) {
            FlaechenAdd(job, part, 1, 1);
            continue;
        }
        if (!FlaechenLocate(job, part, mode))
            continue;
        if (!part.x_series && !part.y_series) {
            FlaechenAdd(job, part, 1, 1);
            continue;
        }
        unsigned kx = 2;
        while (part.hx0 > 0.0f && extent1 > part.hx0 * part.ratio * static_cast<float>(kx) &&
               kx <= CFlaechenDefinition::kMaxRectangles)
            ++kx;
        unsigned jy = 2;
        while (part.hy0 > 0.0f && extent2 > part.hy0 * part.ratio * part.base_order * static_cast<float>(jy) &&
               jy <= CFlaechenDefinition::kMaxRectangles)
            ++jy;
        if (part.y_series && !part.x_series) {
            for (unsigned k = 1; k < jy; ++k)
                FlaechenAdd(job, part, 1, k);
        } else if (part.x_series && !part.y_series) {
            for (unsigned h = 1; h < kx; ++h)
                FlaechenAdd(job, part, h, 1);
        } else {
            for (unsigned h = 1; h < std::min(kx, 5u); ++h)
                for (unsigned k = 1; k < jy; ++k)
                    FlaechenAdd(job, part, h, k);
            for (unsigned k = 1; k < jy; ++k)
                for (unsigned h = 5; h < kx; ++h)
                    FlaechenAdd(job, part, h, k);
        }
    }
    return true;
}

}  // namespace flaechen
