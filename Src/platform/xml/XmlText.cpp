#include "platform/xml/XmlText.h"

#include "platform/xml/internal/Engine.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/FileSystem.h"

namespace platform::xml {

using namespace engine;

namespace {

// No network, no messages of the engine's own. Neither entity substitution (XML_PARSE_NOENT)
// nor loading of document type definitions (XML_PARSE_DTDLOAD) is asked for.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

xmlParserCtxtPtr NewParser() {
    Init();
    xmlParserCtxtPtr parser = xmlNewParserCtxt();
    // Options apply only once a read has opened its input: a file that cannot be opened would
    // still be reported on the console without this.
    if (parser && parser->sax)
        parser->sax->serror = SilentStructured;
    return parser;
}

ParseResult Take(xmlParserCtxtPtr parser, xmlDocPtr parsed) {
    ParseResult result;
    if (!parsed || !parser->wellFormed) {
        if (const xmlError* error = xmlCtxtGetLastError(parser)) {
            std::string message = error->message ? error->message : "";
            while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
                message.pop_back();
            result.error = ParseError{std::move(message), error->line, error->int2};
        }
        xmlFreeDoc(parsed);
        xmlFreeParserCtxt(parser);
        return result;
    }
    // The engine tells a declaration by the standalone field, which stays -1 only without one.
    result.declaration = parsed->standalone != -1;
    result.document.reset(Out(parsed));
    xmlFreeParserCtxt(parser);
    return result;
}

ParseResult NoParser() {
    ParseResult result;
    result.outOfMemory = true;
    return result;
}

}  // namespace

ParseResult ParseFile(const std::string& path) {
    xmlParserCtxtPtr parser = NewParser();
    if (!parser)
        return NoParser();
    return Take(parser, xmlCtxtReadFile(parser, path.c_str(), nullptr, kParseOptions));
}

ParseResult ParseText(std::string_view text) {
    xmlParserCtxtPtr parser = NewParser();
    if (!parser)
        return NoParser();
    return Take(parser,
                xmlCtxtReadMemory(parser, text.data(), static_cast<int>(text.size()), nullptr, "UTF-8", kParseOptions));
}

std::optional<std::string> Serialize(const Doc* doc) {
    xmlChar* text = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(In(doc), &text, &size, "UTF-8", 0);
    if (!text)
        return std::nullopt;
    std::string result(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
    xmlFree(text);
    return result;
}

bool SaveFile(const Doc* doc, const std::string& path) {
    const std::optional<std::string> text = Serialize(doc);
    return text && platform::WriteFileAtomically(platform::FromNativePath(path), *text);
}

}  // namespace platform::xml
