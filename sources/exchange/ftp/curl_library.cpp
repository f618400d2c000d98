#include "sources/exchange/ftp/curl_library.h"

#include "platform/base/exception.h"

#include <QLibrary>
#include <type_traits>

namespace {

// Each function of the library by its name; raises when one is missing.
TCurlLibrary LoadCurlLibrary()
{
    // Never unloaded: the sessions' threads may use it up to the program's end.
    static QLibrary library(QStringLiteral("curl"), 4);
    if (!library.load())
        throw EInOutError(QStringLiteral("The FTP client could not load libcurl: %1").arg(library.errorString()));
    const auto resolve = [](auto &Function, const char *Name) {
        Function = reinterpret_cast<std::remove_reference_t<decltype(Function)>>(library.resolve(Name));
        if (!Function)
            throw EInOutError(
                QStringLiteral("The FTP client could not load libcurl: %1 is missing").arg(QString::fromLatin1(Name)));
    };
    TCurlLibrary curl{};
    resolve(curl.GlobalInit, "curl_global_init");
    resolve(curl.GlobalCleanup, "curl_global_cleanup");
    resolve(curl.EasyInit, "curl_easy_init");
    resolve(curl.EasyCleanup, "curl_easy_cleanup");
    resolve(curl.EasyPerform, "curl_easy_perform");
    resolve(curl.EasySetopt, "curl_easy_setopt");
    resolve(curl.EasyGetinfo, "curl_easy_getinfo");
    resolve(curl.SlistAppend, "curl_slist_append");
    resolve(curl.SlistFreeAll, "curl_slist_free_all");
    return curl;
}

} // namespace

const TCurlLibrary &Curl()
{
    static const TCurlLibrary curl = LoadCurlLibrary();
    return curl;
}
