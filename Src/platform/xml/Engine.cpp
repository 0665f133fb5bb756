/*
 * Prepares libxml2, libxslt and libexslt once per process and holds the empty callbacks that
 * swallow their messages. Concurrent first callers of Init wait in call_once until the setup is
 * complete.
 */
#include "platform/xml/internal/Engine.h"

#include <libexslt/exslt.h>
#include <libxslt/security.h>
#include <libxslt/xsltutils.h>

#include <mutex>

namespace platform::xml::engine {

void Silent(void*, const char*, ...) {}

void SilentStructured(void*, xmlErrorPtr) {}

void Init() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        exsltRegisterAll();
        xsltSetGenericErrorFunc(nullptr, Silent);
        // A style sheet may read documents but never write files or reach the network.
        xsltSecurityPrefsPtr prefs = xsltNewSecurityPrefs();
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
        // libxslt keeps this pointer and hands it to transform contexts made later, so prefs is
        // not freed here.
        xsltSetDefaultSecurityPrefs(prefs);
    });
}

}  // namespace platform::xml::engine
