#include "gdownloader.h"

#include "errorexception.h"
#include "gthread.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

#include <iostream>

namespace {

const char* const USER_AGENT_HEADER = "User-Agent";
const long POLL_MS = 10;

}  // namespace

// A server that accepts the connection and then sends nothing would otherwise keep the caller waiting for
// ever; a slow server that keeps sending is never cut off.
std::atomic<int> GDownloader::s_transferTimeoutMs{60000};

GDownloader::GDownloader() = default;

GDownloader::~GDownloader() {
    // The manager lives on the GUI thread; deleteLater may be called from any thread.
    if (_manager != nullptr) {
        _manager->deleteLater();
    }
}

std::string GDownloader::downloadAsString(const std::string& url) {
    download("downloadAsString", url, "");
    return _lastDownloadedText;
}

void GDownloader::downloadToFile(const std::string& url, const std::string& file) {
    download("downloadToFile", url, file);
}

void GDownloader::download(const std::string& member, const std::string& url, const std::string& file) {
    _url = url;
    _filename = file;
    _httpStatusCode = 0;
    _httpErrorMessage.clear();
    _downloadComplete = false;
    // A failed download must not read as the text of the one before it.
    _lastDownloadedText.clear();
    _result = std::make_shared<Result>();
    downloadInternal();
    saveDownloadedData(member, _filename);
}

void GDownloader::downloadInternal() {
    // Everything the closure needs is copied: the caller's fields may change once it has returned.
    const std::shared_ptr<Result> result = _result;
    const Map<std::string, std::string> headers = _headers;
    const std::string url = _url;
    GThread::runOnQtGuiThreadAsync([this, result, headers, url]() {
        if (_manager == nullptr) {
            _manager = new QNetworkAccessManager();
        }
        QNetworkRequest request(QUrl(QString::fromStdString(url), QUrl::TolerantMode));
        request.setSslConfiguration(QSslConfiguration::defaultConfiguration());
        request.setTransferTimeout(s_transferTimeoutMs.load());
        for (const std::string& name : headers) {
            request.setRawHeader(QByteArray::fromStdString(name),
                                 QByteArray::fromStdString(headers.get(name)));
        }
        QNetworkReply* reply = _manager->get(request);
        _reply = reply;
        // Direct connections: the reply notifies on the GUI thread, where this object's own thread (the
        // caller's) may run no event loop at all.
        connect(reply, &QNetworkReply::errorOccurred, this, &GDownloader::fileDownloadError,
                Qt::DirectConnection);
        connect(reply, &QNetworkReply::sslErrors, this, &GDownloader::sslErrors, Qt::DirectConnection);
        connect(reply, &QNetworkReply::finished, _manager, [reply, result]() {
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            result->hasHttpStatus = status.isValid();
            result->httpStatus = status.toInt();
            result->reasonPhrase =
                reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().toStdString();
            result->networkError = reply->error();
            // A reply ended by the time-out is closed already, and reading it would only print a warning.
            if (reply->isOpen()) {
                result->body = reply->readAll();
            }
            reply->deleteLater();
            result->finished.store(true, std::memory_order_release);
        });
    });
    waitForDownload();
}

void GDownloader::waitForDownload() {
    const std::shared_ptr<Result> result = _result;
    if (GThread::iAmRunningOnTheQtGuiThread()) {
        // The reply only makes progress while this thread's event loop runs.
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&loop, result]() {
            if (result->finished.load(std::memory_order_acquire)) {
                loop.quit();
            }
        });
        poll.start(POLL_MS);
        if (!result->finished.load(std::memory_order_acquire)) {
            loop.exec();
        }
    } else {
        while (!result->finished.load(std::memory_order_acquire)) {
            GThread::getCurrentThread()->sleep(POLL_MS);
        }
    }
    _downloadComplete = true;
    if (result->hasHttpStatus) {
        _httpStatusCode = result->httpStatus;
        _httpErrorMessage = result->reasonPhrase;
    } else {
        _httpStatusCode = -1;
        _httpErrorMessage = "Unable to connect to URL";
    }
}

void GDownloader::saveDownloadedData(const std::string& member, const std::string& filename) {
    // The reply was released on the GUI thread once its data had been copied out.
    _reply = nullptr;
    const std::shared_ptr<Result> result = _result;
    if (!result || !result->finished) {
        return;
    }
    _downloadComplete = true;
    if (result->networkError != QNetworkReply::NoError) {
        _httpErrorMessage =
            qtNetworkErrorToString(static_cast<QNetworkReply::NetworkError>(result->networkError));
        return;
    }
    if (filename.empty()) {
        _lastDownloadedText = result->body.toStdString();
        return;
    }
    // A regular file is written to a temporary file first and renamed over the target, so a failed write
    // keeps the old file; where no temporary file can be made beside it (a folder without write access) it
    // is written in place. Anything else (a device, a named pipe) is written in place, never replaced.
    const QString name = QString::fromStdString(filename);
    const QFileInfo target(name);
    std::unique_ptr<QFileDevice> file;
    if (target.exists() && !target.isFile()) {
        file = std::make_unique<QFile>(name);
    } else {
        auto saveFile = std::make_unique<QSaveFile>(name);
        saveFile->setDirectWriteFallback(true);
        file = std::move(saveFile);
    }
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error("GDownloader::" + member + ": cannot open file " + filename + " for writing");
    }
    // Flushed here, since a short or failed write shows only when the buffered bytes reach the file.
    bool written = file->write(result->body) == result->body.size() && file->flush();
    if (auto* saveFile = qobject_cast<QSaveFile*>(file.get())) {
        // QSaveFile's commit overlooks a failed flush: cancelled, the shortened file never replaces the old.
        if (!written) {
            saveFile->cancelWriting();
        }
        written = saveFile->commit() && written;
    } else {
        file->close();
        written = written && file->error() == QFileDevice::NoError;
    }
    if (!written) {
        error("GDownloader::" + member + ": cannot write file " + filename);
    }
}

void GDownloader::fileDownloadError(QNetworkReply::NetworkError /*error*/) {
    // The failure reaches the caller through the status and message collected when the reply finishes.
}

void GDownloader::sslErrors(const QList<QSslError>& /*errors*/) {
    std::cout << "  DEBUG: sslErrors" << std::endl;
}

int GDownloader::getHttpStatusCode() const {
    return (_httpStatusCode >= 100 && _httpStatusCode <= 599) ? _httpStatusCode : 0;
}

std::string GDownloader::getErrorMessage() const {
    return _httpErrorMessage;
}

bool GDownloader::hasError() const {
    if (_httpStatusCode != 0) {
        return _httpStatusCode < 200 || _httpStatusCode > 299;
    }
    return _httpErrorMessage.empty();
}

std::string GDownloader::getHeader(const std::string& name) const {
    return _headers.containsKey(name) ? _headers.get(name) : "";
}

void GDownloader::setHeader(const std::string& name, const std::string& value) {
    _headers.put(name, value);
}

std::string GDownloader::getUserAgent() const {
    return getHeader(USER_AGENT_HEADER);
}

void GDownloader::setUserAgent(const std::string& userAgent) {
    setHeader(USER_AGENT_HEADER, userAgent);
}

std::string GDownloader::qtNetworkErrorToString(QNetworkReply::NetworkError error) {
    switch (static_cast<int>(error)) {
        case 1:
            return "the remote server refused the connection (the server is not accepting requests)";
        case 2:
            return "the remote server closed the connection prematurely, before the entire reply was "
                   "received "
                   "and processed";
        case 3:
            return "the remote host name was not found (invalid hostname)";
        case 4:
            return "the connection to the remote server timed out";
        case 5:
            return "the operation was canceled via calls to abort() or close() before it was finished.";
        case 6:
            return "the SSL/TLS handshake failed and the encrypted channel could not be established. The "
                   "sslErrors() signal should have been emitted.";
        case 7:
            return "the connection was broken due to disconnection from the network, however the system has "
                   "initiated roaming to another access point. The request should be resubmitted and will be "
                   "processed as soon as the connection is re-established.";
        case 8:
            return "the connection was broken due to disconnection from the network or failure to start the "
                   "network.";
        case 9:
            return "the background request is not currently allowed due to platform policy.";
        case 10:
            return "while following redirects, the maximum limit was reached. The limit is by default set to "
                   "50 "
                   "or as set by QNetworkRequest::setMaxRedirectsAllowed(). (This value was introduced in "
                   "5.6.)";
        case 11:
            return "while following redirects, the network access API detected a redirect from a encrypted "
                   "protocol (https) to an unencrypted one (http). (This value was introduced in 5.6.)";
        case 99:
            return "an unknown network-related error was detected";
        case 101:
            return "the connection to the proxy server was refused (the proxy server is not accepting "
                   "requests)";
        case 102:
            return "the proxy server closed the connection prematurely, before the entire reply was received "
                   "and processed";
        case 103:
            return "the proxy host name was not found (invalid proxy hostname)";
        case 104:
            return "the connection to the proxy timed out or the proxy did not reply in time to the request "
                   "sent";
        case 105:
            return "the proxy requires authentication in order to honour the request but did not accept any "
                   "credentials offered (if any)";
        case 199:
            return "an unknown proxy-related error was detected";
        case 201:
            return "access denied";
        case 202:
            return "the operation requested on the remote content is not permitted";
        case 203:
            return "the remote content was not found at the server";
        case 204:
            return "the remote server requires authentication to serve the content but the credentials "
                   "provided "
                   "were not accepted (if any)";
        case 205:
            return "the request needed to be sent again, but this failed for example because the upload data "
                   "could not be read a second time.";
        case 206:
            return "the request could not be completed due to a conflict with the current state of the "
                   "resource.";
        case 207:
            return "the requested resource is no longer available at the server.";
        case 299:
            return "an unknown error related to the remote content was detected";
        case 301:
            return "the Network Access API cannot honor the request because the protocol is not known";
        case 302:
            return "the requested operation is invalid for this protocol";
        case 399:
            return "a breakdown in protocol was detected (parsing error, invalid or unexpected responses, "
                   "etc.)";
        case 401:
            return "the server encountered an unexpected condition which prevented it from fulfilling the "
                   "request.";
        case 402:
            return "the server does not support the functionality required to fulfill the request.";
        case 403:
            return "the server is unable to handle the request at this time.";
        case 499:
            return "unknown server error";
        default:
            return "";
    }
}
