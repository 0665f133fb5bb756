// The XPath document wrapper on any text (bytes taken as UTF-8): read, every node visited with
// every value conversion, then written and read again, which must give the same element tree.
#include "Fundrel/DescriptionTree.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <string>
#include <string_view>

namespace {

class Document : public xmldoc {
public:
    using xmldoc::root;
};

std::wstring Text(const _bstr_t& text) {
    return text.GetBSTR() ? std::wstring(text.GetBSTR(), text.length()) : std::wstring();
}

template <class T>
void Convert(const xmlnode& node) {
    try {
        static_cast<void>(static_cast<T>(node));
    } catch (const _com_error&) {
    }
}

// Names of the elements below `node` in document order, nested in brackets; every node's value
// goes through each conversion on the way.
std::wstring Walk(xmlnode node, int depth) {
    std::wstring shape;
    if (depth > 64)
        return shape;
    node.List();
    for (xmlnode child = node++; !!child; child = node++) {
        Convert<_variant_t>(child);
        Convert<float>(child);
        Convert<double>(child);
        Convert<short>(child);
        Convert<unsigned short>(child);
        Convert<int>(child);
        Convert<unsigned int>(child);
        Convert<long>(child);
        Convert<unsigned long>(child);
        Convert<long long>(child);
        Convert<unsigned long long>(child);
        Convert<bool>(child);
        std::wstring const name = Text(child.Name());
        if (name.empty() || name[0] == L'#')
            continue;
        shape += L"<" + name + L">" + Walk(child, depth + 1) + L"</>";
    }
    return shape;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CString const text = platform::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    Document doc;
    if (!doc.read_string(text))
        return 0;
    std::wstring const shape = Walk(doc.root(), 0);

    std::filesystem::path const path = fuzz::ScratchFolder() / "document.xml";
    FUZZ_CHECK(doc.write(CString(path.c_str())));
    Document again;
    FUZZ_CHECK(again.read(CString(path.c_str())));
    FUZZ_CHECK(Walk(again.root(), 0) == shape);
    return 0;
}
