/*
 * Answers lookups from two fixed tables, file extension to content type and status code to text,
 * and keeps one process-wide running flag for the server calls. Each table is built by a helper on
 * the first lookup that needs it and then stays for the life of the process. getUrlExtension cuts
 * a URL down to a lower-case extension, which getContentType can take as it is. startServer and
 * stopServer only flip the flag, and sendResponse reads it, so a start must come before a
 * response.
 */
#include "httpserver.h"

#include "errorexception.h"
#include "map.h"
#include "stringlib.h"

namespace {

// Function-local statics made by a function: filled once, safely even when two threads ask first at once.
Map<std::string, std::string> makeContentTypeMap() {
    // One row groups the extensions that share a content type. The initializer_list doesn't own
    // its strings: the arrays behind it live as long as the local table below, so rows must not be
    // kept beyond this function.
    struct Entry {
        const char* contentType;
        std::initializer_list<const char*> extensions;
    };
    // Extensions are written in lower case without a dot, because getContentType lower-cases its
    // argument and cuts it after the last dot before looking it up; an entry such as "TXT" or
    // ".txt" would never match. Each extension stands in one row only, so the order of the rows
    // doesn't matter.
    const Entry entries[] = {
        {"text/plain",
         {"c", "cc", "cpp", "h", "hh", "hpp", "inf", "jav", "java", "mp3", "pl", "pm", "py", "rb", "sh",
          "txt"}},
        {"text/html", {"htm", "html", "htmls", "shtml"}},
        {"text/css", {"css"}},
        {"text/x-asm", {"s"}},
        {"image/bmp", {"bmp"}},
        {"image/gif", {"gif"}},
        {"image/x-icon", {"ico"}},
        {"image/jpeg", {"jpe", "jpeg", "jpg"}},
        {"image/x-pict", {"pct"}},
        {"image/x-pcx", {"pcx"}},
        {"image/tiff", {"tif", "tiff"}},
        {"image/xpm", {"xpm"}},
        {"audio/midi", {"mid", "midi"}},
        {"audio/mod", {"mod"}},
        {"audio/x-realaudio", {"ra"}},
        {"audio/voc", {"voc"}},
        {"audio/wav", {"wav"}},
        {"video/quicktime", {"mov", "qt"}},
        {"video/mpeg", {"mpg"}},
        {"application/x-bzip", {"bz"}},
        {"application/x-bzip2", {"bz2"}},
        {"application/octet-stream", {"com", "exe", "jar", "o", "psd"}},
        {"application/msword", {"doc", "dot"}},
        {"application/x-gzip", {"gz", "gzip"}},
        {"application/vnd.oasis.opendocument.chart", {"odc"}},
        {"application/vnd.oasis.opendocument.presentation", {"odp"}},
        {"application/vnd.oasis.opendocument.spreadsheet", {"ods"}},
        {"application/vnd.oasis.opendocument.text", {"odt"}},
        {"application/pdf", {"pdf"}},
        {"application/powerpoint", {"ppt"}},
        {"application/postscript", {"ps"}},
        {"application/vnd.rn-realmedia", {"rm"}},
        {"application/rtf", {"rtf"}},
        {"application/x-shockwave-flash", {"swf"}},
        {"application/x-tcl", {"tcl"}},
        {"application/x-tex", {"tex"}},
        {"application/x-compressed", {"tgz", "z"}},
        {"application/excel", {"xls", "xlt"}},
        {"application/zip", {"zip"}},
    };
    Map<std::string, std::string> map;
    for (const Entry& entry : entries) {
        for (const char* extension : entry.extensions) {
            map.put(extension, entry.contentType);
        }
    }
    return map;
}

Map<int, std::string> makeErrorMessageMap() {
    return {
        {200, "OK"},
        {201, "Created"},
        {202, "Accepted"},
        {204, "No content"},
        {301, "Moved permanently"},
        {302, "Found"},
        {303, "See other"},
        {304, "Not modified"},
        {305, "Use proxy"},
        {307, "Temporary redirect"},
        {308, "Permanent redirect"},
        {400, "Bad request"},
        {401, "Unauthorized"},
        {402, "Payment required"},
        {403, "Forbidden"},
        {404, "Not found"},
        {405, "Request method not allowed"},
        {406, "Not acceptable"},
        {407, "Proxy authentication failed"},
        {408, "Request timeout"},
        {409, "Conflict"},
        {410, "Gone"},
        {413, "Payload too large"},
        {415, "Unsupported media type"},
        {420, "Enhance your calm; hey whatever man"},
        {429, "Too many requests"},
        {500, "Internal server error"},
        {501, "Not implemented"},
        {502, "Bad gateway"},
        {503, "Service unavailable"},
        {504, "Gateway timeout"},
        {508, "Loop detected"},
        {511, "Network authentication required"},
    };
}

// Without the separator the whole text comes back, so a bare "txt" passes through unchanged. A
// separator at the very end gives an empty string.
std::string textAfterLast(const std::string& text, char separator) {
    const std::string::size_type at = text.rfind(separator);
    return at == std::string::npos ? text : text.substr(at + 1);
}

// When the separator is absent, find returns npos and substr then takes the whole text.
std::string textBeforeFirst(const std::string& text, char separator) {
    return text.substr(0, text.find(separator));
}

}  // namespace

bool& HttpServer::s_isRunning() {
    static bool running = false;
    return running;
}

const std::string& HttpServer::s_CONTENT_TYPE_DEFAULT() {
    // Allocated and never deleted, so the reference stays valid even for code that runs while
    // static objects are being destroyed at exit. The maps below are held the same way.
    static const std::string& contentType = *new std::string("text/html");
    return contentType;
}

std::string HttpServer::getContentType(const std::string& extension) {
    if (extension.empty()) {
        return s_CONTENT_TYPE_DEFAULT();
    }
    static const Map<std::string, std::string>& CONTENT_TYPE_MAP =
        *new Map<std::string, std::string>(makeContentTypeMap());
    // "Archive.tar.GZ" becomes "archive.tar.gz", then "gz", which gives "application/x-gzip".
    // "notes." leaves an empty key, which isn't in the table and falls back to the default.
    const std::string key = textAfterLast(toLowerCase(extension), '.');
    if (!CONTENT_TYPE_MAP.containsKey(key)) {
        return s_CONTENT_TYPE_DEFAULT();
    }
    return CONTENT_TYPE_MAP.get(key);
}

std::string HttpServer::getErrorMessage(int httpErrorCode) {
    static const Map<int, std::string>& ERROR_MESSAGE_MAP = *new Map<int, std::string>(makeErrorMessageMap());
    const std::string text =
        ERROR_MESSAGE_MAP.containsKey(httpErrorCode) ? ERROR_MESSAGE_MAP.get(httpErrorCode) : "Unknown error";
    return "HTTP ERROR " + std::to_string(httpErrorCode) + ": " + text;
}

// The query and fragment go before the search for the last slash, since they may hold slashes and
// dots themselves: "/Docs/Page.HTML?next=/a.txt" becomes "/docs/page.html", then "page.html", then
// "html". A last component without a dot comes back whole, so "/docs/readme" gives "readme", and a
// URL ending in a slash gives an empty string.
std::string HttpServer::getUrlExtension(const std::string& url) {
    std::string rest = toLowerCase(trim(url));
    rest = textBeforeFirst(rest, '?');
    rest = textBeforeFirst(rest, '#');
    return textAfterLast(textAfterLast(rest, '/'), '.');
}

bool HttpServer::isRunning() {
    return s_isRunning();
}

void HttpServer::startServer(int /*port*/) {
    s_isRunning() = true;
}

void HttpServer::stopServer() {
    s_isRunning() = false;
}

void HttpServer::sendResponse(const GEvent& /*request*/, const std::string& /*responseText*/,
                              const std::string& /*contentType*/) {
    if (!s_isRunning()) {
        error("HttpServer::sendResponse: server is not running");
    }
}

// Passes through sendResponse for its running check; the file path is never read, so a missing
// file goes unnoticed here.
void HttpServer::sendResponseFile(const GEvent& request, const std::string& /*responseFilePath*/,
                                  const std::string& contentType) {
    sendResponse(request, "", contentType);
}

void HttpServer::sendResponseError(const GEvent& /*request*/, int /*httpErrorCode*/,
                                   const std::string& /*errorMessage*/) {}
