// The format engine with the Windows meaning of format strings.

#include "platform/core/WindowsFormat.h"

#include "platform/core/CodePage.h"
#include "platform/core/internal/StringConvert.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <cwchar>

namespace platform {

namespace {

using strings::BoundedLength;
using strings::Convert;
using strings::Str;
using strings::View;

struct Spec {
    bool left = false, plus = false, space = false, alt = false, zero = false;
    int width = -1;
    int precision = -1;
    enum class Size {
        None,
        Char,
        Short,
        Long,
        LongLong,
        Ptr,
        LongDouble,
        Wide
    } size = Size::None;
    wchar_t conversion = 0;
};

// Widths beyond this are taken as a broken format rather than a request for megabytes of blanks.
constexpr int kMaxWidth = 100000;

template <typename TChar>
class Formatter {
public:
    Formatter(Str<TChar>& out, va_list args) : m_out(out) { va_copy(m_args, args); }
    ~Formatter() { va_end(m_args); }
    Formatter(const Formatter&) = delete;
    Formatter& operator=(const Formatter&) = delete;

    void Run(const TChar* format) {
        if (!format)
            return;
        const TChar* p = format;
        while (*p) {
            if (*p != '%') {
                m_out += *p++;
                continue;
            }
            const TChar* start = p++;
            if (*p == '%') {
                m_out += *p++;
                continue;
            }
            Spec spec;
            if (!Parse(p, spec) || !Convert(spec)) {
                // Unknown or broken: the text of the conversion stays as written.
                m_out.append(start, p);
            }
        }
    }

private:
    // Reads flags, width, precision, size and conversion; p ends after what it read.
    bool Parse(const TChar*& p, Spec& spec) {
        for (;; ++p) {
            if (*p == '-')
                spec.left = true;
            else if (*p == '+')
                spec.plus = true;
            else if (*p == ' ')
                spec.space = true;
            else if (*p == '#')
                spec.alt = true;
            else if (*p == '0')
                spec.zero = true;
            else
                break;
        }
        if (*p == '*') {
            ++p;
            spec.width = va_arg(m_args, int);
            if (spec.width < 0) {
                spec.left = true;
                spec.width = spec.width == INT32_MIN ? kMaxWidth + 1 : -spec.width;
            }
        } else if (!ReadNumber(p, spec.width))
            return false;
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                ++p;
                spec.precision = va_arg(m_args, int);
                if (spec.precision < 0)
                    spec.precision = -1;
            } else {
                spec.precision = 0;
                if (!ReadNumber(p, spec.precision))
                    return false;
            }
        }
        if (spec.width > kMaxWidth || spec.precision > kMaxWidth)
            return false;
        if (!ReadSize(p, spec))
            return false;
        if (!*p)
            return false;
        spec.conversion = static_cast<wchar_t>(*p++);
        return true;
    }

    static bool ReadNumber(const TChar*& p, int& value) {
        if (*p < '0' || *p > '9')
            return true;
        long long n = 0;
        while (*p >= '0' && *p <= '9') {
            n = n * 10 + (*p++ - '0');
            if (n > kMaxWidth)
                return false;
        }
        value = static_cast<int>(n);
        return true;
    }

    static bool ReadSize(const TChar*& p, Spec& spec) {
        using Size = Spec::Size;
        switch (*p) {
        case 'h':
            ++p;
            spec.size = Size::Short;
            if (*p == 'h') {
                ++p;
                spec.size = Size::Char;
            }
            return true;
        case 'l':
            ++p;
            spec.size = Size::Long;
            if (*p == 'l') {
                ++p;
                spec.size = Size::LongLong;
            }
            return true;
        case 'w':
            ++p;
            spec.size = Size::Wide;
            return true;
        case 'L':
            ++p;
            spec.size = Size::LongDouble;
            return true;
        case 'j':
        case 'q':
            ++p;
            spec.size = Size::LongLong;
            return true;
        case 'z':
        case 't':
            ++p;
            spec.size = Size::Ptr;
            return true;
        case 'I':
            ++p;
            if (p[0] == '6' && p[1] == '4') {
                p += 2;
                spec.size = Size::LongLong;
            } else if (p[0] == '3' && p[1] == '2') {
                p += 2;
                spec.size = Size::None;
            } else
                spec.size = Size::Ptr;
            return true;
        default: return true;
        }
    }

    bool Convert(const Spec& spec) {
        switch (spec.conversion) {
        case 'd':
        case 'i': return Signed(spec);
        case 'u':
        case 'x':
        case 'X':
        case 'o': return Unsigned(spec);
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G':
        case 'a':
        case 'A': return Floating(spec);
        case 'p': return Pointer(spec);
        case 's':
        case 'S': return String(spec);
        case 'c':
        case 'C': return Character(spec);
        default: return false;
        }
    }

    // Whether a %s/%c conversion takes narrow text: h forces narrow, l and w wide; otherwise the
    // lower-case letter means the format's own type and the capital the other one.
    static bool TakesNarrow(const Spec& spec) {
        if (spec.size == Spec::Size::Short)
            return true;
        if (spec.size == Spec::Size::Long || spec.size == Spec::Size::Wide)
            return false;
        const bool own = spec.conversion == 's' || spec.conversion == 'c';
        return own == std::is_same_v<TChar, char>;
    }

    bool String(const Spec& spec) {
        const size_t max = spec.precision < 0 ? SIZE_MAX : static_cast<size_t>(spec.precision);
        Str<TChar> text;
        if (TakesNarrow(spec))
            text = Take<char>(va_arg(m_args, const char*), max);
        else
            text = Take<wchar_t>(va_arg(m_args, const wchar_t*), max);
        Pad(text, spec, spec.zero);
        return true;
    }

    // Up to max units of a string argument (Windows prints a null pointer as "(null)"); a multi-byte
    // sequence cut by the precision is dropped whole.
    template <typename From>
    static Str<TChar> Take(const From* arg, size_t max) {
        static constexpr From kNull[] = {'(', 'n', 'u', 'l', 'l', ')', 0};
        if (!arg)
            arg = kNull;
        size_t n = BoundedLength(arg, max);
        if constexpr (std::is_same_v<From, char>) {
            if (n == max)
                n = platform::Utf8PrefixLength(arg, n);
        }
        return strings::Convert<TChar, From>(View<From>(arg, n));
    }

    bool Character(const Spec& spec) {
        Str<TChar> text;
        if (TakesNarrow(spec)) {
            const char c = static_cast<char>(va_arg(m_args, int));
            text = strings::Convert<TChar, char>(View<char>(&c, 1));
        } else {
            const wchar_t c = static_cast<wchar_t>(va_arg(m_args, wint_t));
            text = strings::Convert<TChar, wchar_t>(View<wchar_t>(&c, 1));
        }
        Pad(text, spec, false);
        return true;
    }

    void Pad(Str<TChar>& text, const Spec& spec, bool zeros) {
        const size_t width = spec.width < 0 ? 0 : static_cast<size_t>(spec.width);
        if (text.size() >= width) {
            m_out += text;
            return;
        }
        const Str<TChar> fill(width - text.size(), zeros && !spec.left ? TChar('0') : TChar(' '));
        m_out += spec.left ? text + fill : fill + text;
    }

    bool Signed(const Spec& spec) {
        long long value = 0;
        switch (spec.size) {
        case Spec::Size::Char: value = static_cast<signed char>(va_arg(m_args, int)); break;
        case Spec::Size::Short: value = static_cast<short>(va_arg(m_args, int)); break;
        case Spec::Size::LongLong: value = va_arg(m_args, long long); break;
        case Spec::Size::Ptr: value = va_arg(m_args, ptrdiff_t); break;
        // long is 32 bits in the formats this code was written for.
        default: value = va_arg(m_args, int); break;
        }
        return Printf(spec, "ll", value);
    }

    bool Unsigned(const Spec& spec) {
        unsigned long long value = 0;
        switch (spec.size) {
        case Spec::Size::Char: value = static_cast<unsigned char>(va_arg(m_args, unsigned)); break;
        case Spec::Size::Short: value = static_cast<unsigned short>(va_arg(m_args, unsigned)); break;
        case Spec::Size::LongLong: value = va_arg(m_args, unsigned long long); break;
        case Spec::Size::Ptr: value = va_arg(m_args, size_t); break;
        default: value = va_arg(m_args, unsigned); break;
        }
        return Printf(spec, "ll", value);
    }

    bool Floating(const Spec& spec) {
        if (spec.size == Spec::Size::LongDouble)
            return Printf(spec, "L", va_arg(m_args, long double));
        return Printf(spec, "", va_arg(m_args, double));
    }

    // Windows shows a pointer as upper-case hexadecimal digits of the pointer's full width.
    bool Pointer(const Spec& spec) {
        const auto value = reinterpret_cast<uintptr_t>(va_arg(m_args, void*));
        char digits[2 * sizeof(void*) + 1];
        std::snprintf(digits, sizeof digits, "%0*llX", static_cast<int>(2 * sizeof(void*)),
                      static_cast<unsigned long long>(value));
        Str<TChar> text(digits, digits + std::strlen(digits));
        Pad(text, spec, false);
        return true;
    }

    // Numbers go through the C library with a narrow format built from the parsed spec.
    template <typename T>
    bool Printf(const Spec& spec, const char* size, T value) {
        std::string format = "%";
        if (spec.left)
            format += '-';
        if (spec.plus)
            format += '+';
        if (spec.space)
            format += ' ';
        if (spec.alt)
            format += '#';
        if (spec.zero)
            format += '0';
        if (spec.width >= 0)
            format += std::to_string(spec.width);
        if (spec.precision >= 0)
            format += '.' + std::to_string(spec.precision);
        format += size;
        format += static_cast<char>(spec.conversion);

        std::array<char, 128> small{};
        int n = std::snprintf(small.data(), small.size(), format.c_str(), value);
        if (n < 0)
            return false;
        if (static_cast<size_t>(n) < small.size()) {
            m_out.append(small.data(), small.data() + n);
            return true;
        }
        std::string large(static_cast<size_t>(n) + 1, '\0');
        n = std::snprintf(large.data(), large.size(), format.c_str(), value);
        if (n < 0)
            return false;
        m_out.append(large.data(), large.data() + n);
        return true;
    }

    Str<TChar>& m_out;
    va_list m_args;
};

}  // namespace

std::wstring FormatWindowsV(const wchar_t* format, va_list args) {
    std::wstring result;
    Formatter<wchar_t>(result, args).Run(format);
    return result;
}

std::string FormatWindowsV(const char* format, va_list args) {
    std::string result;
    Formatter<char>(result, args).Run(format);
    return result;
}

}  // namespace platform
