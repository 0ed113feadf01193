#pragma once
// Fetches what a URL names with an HTTP or HTTPS GET, into a string or into a file, and reports the HTTP
// status and a status or error text. Each call blocks its caller until the reply has finished.
//
// The network objects belong to the GUI thread: the request is made there and the reply's notifications are
// handled there, where the reply's status, text and bytes are copied out once it has finished; the calling
// thread polls for that and then collects the copy. Called on the GUI thread itself, the wait runs the event
// loop so that the reply can make progress. One downloader serves one download at a time.

#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QSslError>

#include <atomic>
#include <memory>
#include <string>

#include "map.h"

class QNetworkAccessManager;

class GDownloader : public QObject {
    Q_OBJECT

public:
    GDownloader();
    ~GDownloader() override;

    std::string downloadAsString(const std::string& url);
    void downloadToFile(const std::string& url, const std::string& file);

    // The HTTP status of the last download when it lies in 100..599, else 0.
    int getHttpStatusCode() const;
    // The server's reason phrase, "Unable to connect to URL", or the network error's text.
    std::string getErrorMessage() const;
    bool hasError() const;

    // Headers are sent with every request, in name order; a name never set reads as "".
    std::string getHeader(const std::string& name) const;
    void setHeader(const std::string& name, const std::string& value);
    std::string getUserAgent() const;
    void setUserAgent(const std::string& userAgent);

    // The text for a toolkit network error code; "" for a code outside the table.
    static std::string qtNetworkErrorToString(QNetworkReply::NetworkError error);

private slots:
    void downloadInternal();
    void fileDownloadError(QNetworkReply::NetworkError error);
    void saveDownloadedData(const std::string& member, const std::string& filename = "");
    void sslErrors(const QList<QSslError>& errors);
    void waitForDownload();

private:
    friend struct GDownloaderTestAccess;  // shortens the transfer time-out in tests

    // What the GUI thread copies out of a finished reply, published by `finished`.
    struct Result {
        std::atomic<bool> finished{false};
        bool hasHttpStatus = false;
        int httpStatus = 0;
        std::string reasonPhrase;
        int networkError = 0;
        QByteArray body;
    };

    void download(const std::string& member, const std::string& url, const std::string& file);

    // How long a download may go without receiving anything before it ends with error 5 (milliseconds).
    static std::atomic<int> s_transferTimeoutMs;

    QNetworkAccessManager* _manager = nullptr;  // made on the GUI thread by the first download
    std::atomic<QNetworkReply*> _reply{nullptr};
    Map<std::string, std::string> _headers;
    int _httpStatusCode = 0;
    bool _downloadComplete = false;
    std::string _url;
    std::string _filename;
    std::string _lastDownloadedText;
    std::string _httpErrorMessage;
    std::shared_ptr<Result> _result;
};
