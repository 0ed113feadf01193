/*
 * Checks the static HttpServer functions in two groups. The lookups from extension to content
 * type, from status code to text and from URL to extension are pure table checks that need no
 * server. The response functions depend on a running state shared by the whole process, so their
 * test walks through stopped, started and stopped again, in that order. No request goes over the
 * network: a default-made GEvent stands in for one.
 */
#include "httpserver.h"

#include "errormessage.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

TEST(HttpServer, ContentTypeTableHoldsEveryExtension) {
    // Each row pairs a content type with the extensions that must map to it, so an extension added
    // to the library belongs in the row of its type.
    const std::vector<std::pair<const char*, std::vector<const char*>>> table = {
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
    for (const auto& row : table) {
        for (const char* extension : row.second) {
            // The trace puts the extension into a failure message, which would otherwise show only
            // the two content types.
            SCOPED_TRACE(extension);
            EXPECT_EQ(HttpServer::getContentType(extension), row.first);
        }
    }
}

TEST(HttpServer, ContentTypeLooksUpTheLastExtensionInAnyCase) {
    struct Case {
        const char* extension;
        const char* want;
    };
    // The text after the last dot is looked up without regard to case: "a.tar.gz" gives "gz" and
    // so application/x-gzip. Without a dot the whole text is the extension, so "README" is looked
    // up as it stands, is not found and falls back to text/html.
    const Case cases[] = {
        {"html", "text/html"},        {"HTML", "text/html"},
        {".html", "text/html"},       {"page.Html", "text/html"},
        {"gz", "application/x-gzip"}, {"a.tar.gz", "application/x-gzip"},
        {"notes.TXT", "text/plain"},  {"", "text/html"},
        {"xyz", "text/html"},         {"README", "text/html"},
        {"archive.", "text/html"},    {"mp3", "text/plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        EXPECT_EQ(HttpServer::getContentType(c.extension), c.want);
    }
}

TEST(HttpServer, StatusTextsAndTheUnknownForm) {
    const std::vector<std::pair<int, const char*>> table = {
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
    // Row 404 must give "HTTP ERROR 404: Not found": the number is part of the text, not just the
    // key.
    for (const auto& row : table) {
        EXPECT_EQ(HttpServer::getErrorMessage(row.first),
                  "HTTP ERROR " + std::to_string(row.first) + ": " + row.second);
    }
    // A code outside the table keeps its number in the text, even zero or a negative one, and does
    // not cause an error.
    EXPECT_EQ(HttpServer::getErrorMessage(418), "HTTP ERROR 418: Unknown error");
    EXPECT_EQ(HttpServer::getErrorMessage(-1), "HTTP ERROR -1: Unknown error");
    EXPECT_EQ(HttpServer::getErrorMessage(0), "HTTP ERROR 0: Unknown error");
}

TEST(HttpServer, UrlExtensionOfTheLastPathComponent) {
    struct Case {
        const char* url;
        const char* want;
    };
    const Case cases[] = {
        {"http://example.org/dir/File.TAR.GZ?x=1#top", "gz"},
        {"http://example.org/dir/readme", "readme"},
        {"http://example.org/dir/", ""},
        {"  http://example.org/a/page.HTML  ", "html"},
        {"http://example.org/a.b/c?d=e.f", "c"},
        {"http://example.org/x.png#frag.ment", "png"},
        {"a#b?c", "a"},  // the query is cut before the fragment
        {"http://host.com", "com"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(HttpServer::getUrlExtension(c.url), c.want);
    }
}

TEST(HttpServer, ResponsesNeedARunningServer) {
    const GEvent request;
    const std::string notRunning = "HttpServer::sendResponse: server is not running";
    // The running state belongs to the process, so this holds only if no earlier test has left the
    // server on.
    EXPECT_FALSE(HttpServer::isRunning());
    EXPECT_EQ(messageOf([&] { HttpServer::sendResponse(request, "hi", "text/plain"); }), notRunning);
    EXPECT_EQ(messageOf([&] { HttpServer::sendResponseFile(request, "/etc/hostname", "text/plain"); }),
              notRunning);
    // Unlike the other two response functions, the error response is accepted without a running
    // server.
    EXPECT_NO_THROW(HttpServer::sendResponseError(request, 404, "gone"));

    HttpServer::startServer(8080);
    // Starting again on the same port while running is allowed and leaves the server running.
    HttpServer::startServer(8080);
    EXPECT_TRUE(HttpServer::isRunning());
    // The request did not arrive through the server, yet once the server runs, responding to it
    // raises no error.
    EXPECT_NO_THROW(HttpServer::sendResponse(request, "hi", "text/plain"));
    EXPECT_NO_THROW(HttpServer::sendResponseFile(request, "/etc/hostname", "text/plain"));

    // Stopping brings the refusal back, and also leaves the shared state as the test found it.
    HttpServer::stopServer();
    EXPECT_FALSE(HttpServer::isRunning());
    EXPECT_EQ(messageOf([&] { HttpServer::sendResponse(request, "hi", "text/plain"); }), notRunning);
}
