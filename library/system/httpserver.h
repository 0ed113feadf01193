#pragma once
// The library's HTTP vocabulary: file extension to content type, status code to status text, the extension
// of a URL, and the start/stop/response interface of an embedded web server that does not exist (starting
// it only sets a flag; no socket is opened and nothing is ever sent).

#include <string>

#include "gevent.h"

class HttpServer {
public:
    HttpServer() = delete;

    // "text/html" for an empty, unknown or missing extension; a name or ".ext" is looked up by its last part.
    static std::string getContentType(const std::string& extension);
    // "HTTP ERROR <code>: <text>", with "Unknown error" for a code outside the table.
    static std::string getErrorMessage(int httpErrorCode);
    // The lower-cased text after the last "." of the URL's last path component (query and fragment cut).
    static std::string getUrlExtension(const std::string& url);

    static bool isRunning();
    static void startServer(int port);
    static void stopServer();

    // Raise "HttpServer::sendResponse: server is not running" while stopped; otherwise send nothing.
    static void sendResponse(const GEvent& request, const std::string& responseText,
                             const std::string& contentType);
    static void sendResponseFile(const GEvent& request, const std::string& responseFilePath,
                                 const std::string& contentType);
    static void sendResponseError(const GEvent& request, int httpErrorCode, const std::string& errorMessage);

private:
    static bool& s_isRunning();
    static const std::string& s_CONTENT_TYPE_DEFAULT();
};
