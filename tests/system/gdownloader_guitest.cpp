/*
 * Checks GDownloader against a small HTTP server inside the test process, so status codes, reason
 * phrases and bodies are known exactly. The fixture creates and deletes that server on the GUI
 * thread, whose event loop answers the requests, while the test bodies mostly make blocking
 * download calls from outside it. Within a test one downloader serves several downloads, which
 * shows whether a result of an earlier call leaks into a later one. File tests also change
 * process-wide state, such as the file size limit, and put it back before checking. The last tests
 * need no server and look at the slot table and the error texts.
 */
#include "gdownloader.h"

#include "errorexception.h"
#include "guitest.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QMetaMethod>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

namespace {

// The length is given because a plain C string would end at the first NUL and leave "one". The 16
// bytes are 3 + 1 + 3 + 1 for the words and NULs, 1 for 0xff, 2 for the line break and 5 for
// "three".
const std::string BINARY_BODY("one\0two\0\xff\r\nthree", 16);

// A small HTTP server on 127.0.0.1 that lives on the GUI thread and answers by path: /ok, /reason (a reason
// phrase of its own), /bin (bytes with NULs), /missing (404), /redirect (302 to /ok) and /echo (the request
// it received, as the body). To /silent it never answers, keeping the connection open.
class LocalHttpServer : public QTcpServer {
public:
    LocalHttpServer() {
        // Port 0 lets the system pick a free port, so parallel runs do not collide; url() reads
        // the chosen one back.
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this]() {
            // One newConnection signal can stand for several waiting connections, so the queue is
            // emptied until it yields null.
            while (QTcpSocket* socket = nextPendingConnection()) {
                // A request may arrive in several pieces. Each connection gathers them in its own
                // buffer, which the handler's capture keeps alive as long as the socket's
                // connection exists.
                auto request = std::make_shared<QByteArray>();
                connect(socket, &QTcpSocket::readyRead, socket, [socket, request]() {
                    request->append(socket->readAll());
                    // The blank line ends the request headers, and nothing is answered before it.
                    // The space after /silent makes the match cover the whole path.
                    if (request->contains("\r\n\r\n") && !request->startsWith("GET /silent ")) {
                        socket->write(respond(*request));
                        // Closing is delayed by Qt until the bytes just written have been sent, so
                        // the reply is not cut off.
                        socket->disconnectFromHost();
                    }
                });
                // The socket is still emitting this signal, so it must not be deleted directly;
                // deletion waits for the event loop.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(serverPort()) + path;
    }

private:
    static QByteArray respond(const QByteArray& request) {
        // The second word of the request line is the path: "GET /ok HTTP/1.1" gives "/ok". With no
        // second word value(1) yields an empty array, and such a request, like one for an unlisted
        // path, gets the default 200 reply.
        const std::string path = request.split(' ').value(1).toStdString();
        std::string status = "200 OK";
        std::string body = "hello, world";
        std::string extra;
        if (path == "/reason") {
            status = "200 Fine Thanks";
        } else if (path == "/bin") {
            body = BINARY_BODY;
        } else if (path == "/missing") {
            status = "404 Not Found";
            body = "nothing here";
        } else if (path == "/redirect") {
            status = "302 Found";
            extra = "Location: /ok\r\n";
            body = "moved";
        } else if (path == "/echo") {
            body = request.toStdString();
        }
        // The length is taken from the body itself, so /missing announces 12 and /bin 16, NULs
        // included. The extra header carries its own line break, so the blank line before the body
        // comes out right with or without it.
        const std::string response = "HTTP/1.1 " + status +
                                     "\r\nContent-Length: " + std::to_string(body.size()) +
                                     "\r\nConnection: close\r\n" + extra + "\r\n" + body;
        return QByteArray::fromStdString(response);
    }
};

// A folder of the test's own under /tmp, removed with what it holds.
class ScratchFolder {
public:
    ScratchFolder() {
        char pattern[] = "/tmp/veltram-download-XXXXXX";
        // mkdtemp replaces the X's in the pattern itself. On failure the path stays empty, which
        // the tests assert against before using the folder.
        if (mkdtemp(pattern) != nullptr) {
            path = pattern;
        }
    }
    ~ScratchFolder() {
        // rmdir refuses a folder that still has entries, so the files go first. A name that was
        // handed out but never created just makes remove fail, which does no harm.
        for (const std::string& name : made) {
            std::remove(name.c_str());
        }
        rmdir(path.c_str());
    }
    // Creates nothing: it hands out a full path and remembers it for the destructor. A file made
    // in the folder without this call would keep the folder from being removed.
    std::string file(const std::string& name) {
        made.push_back(path + "/" + name);
        return made.back();
    }

    std::string path;

private:
    std::vector<std::string> made;
};

}  // namespace

// Reaches the downloader's transfer time-out, which a test shortens so as not to wait a minute.
struct GDownloaderTestAccess {
    // The exchange stores the new limit and yields the old one in one step. The limit is static
    // and so applies to every downloader until this object is destroyed, which is why it must stay
    // in scope during the download.
    explicit GDownloaderTestAccess(int timeoutMs)
        : saved(GDownloader::s_transferTimeoutMs.exchange(timeoutMs)) {}
    ~GDownloaderTestAccess() { GDownloader::s_transferTimeoutMs = saved; }
    int saved;
};

namespace {

class Downloader : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps a proxy configured in the environment from taking the requests meant for the
        // loopback address.
        setenv("no_proxy", "127.0.0.1,localhost", 1);
        // A QObject belongs to the thread that creates it, so building the server there makes its
        // signals run in the GUI event loop.
        server = guitest::onGui([] { return new LocalHttpServer(); });
        // A fatal failure here skips the test body, but TearDown still runs and deletes the
        // server.
        ASSERT_TRUE(guitest::onGui([this] { return server->isListening(); }));
    }
    void TearDown() override {
        // Deleted on the thread it belongs to, as its sockets and notifiers must not be destroyed
        // from another one.
        guitest::onGui([this] { delete server; });
    }

    LocalHttpServer* server = nullptr;
    GDownloader downloader;
};

}  // namespace

TEST_F(Downloader, SuccessfulDownloadsIntoAStringAndIntoAFile) {
    EXPECT_EQ(downloader.downloadAsString(server->url("/ok")), "hello, world");
    EXPECT_EQ(downloader.getHttpStatusCode(), 200);
    EXPECT_EQ(downloader.getErrorMessage(), "OK");
    EXPECT_FALSE(downloader.hasError());

    // The phrase differs from the usual "OK", which shows that the message comes from the reply's
    // status line and not from a fixed text for code 200.
    downloader.downloadAsString(server->url("/reason"));
    EXPECT_EQ(downloader.getErrorMessage(), "Fine Thanks");

    char name[] = "/tmp/veltram-download-XXXXXX";
    // mkstemp creates the file, so the download meets an existing empty one. The descriptor is
    // closed because just the name is needed.
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    downloader.downloadToFile(server->url("/bin"), name);
    EXPECT_EQ(readFile(name), BINARY_BODY);
    EXPECT_FALSE(downloader.hasError());
    std::remove(name);
}

TEST_F(Downloader, EachDownloadReportsItsOwnResult) {
    EXPECT_EQ(downloader.downloadAsString(server->url("/ok")), "hello, world");
    EXPECT_EQ(downloader.downloadAsString(server->url("/missing")), "") << "never the previous text";
    EXPECT_EQ(downloader.getHttpStatusCode(), 404);
    // For a 404 the message is the text of the network error, not the server's phrase "Not Found".
    EXPECT_EQ(downloader.getErrorMessage(), "the remote content was not found at the server");
    EXPECT_TRUE(downloader.hasError());

    // A file that cannot be opened is the download's own failure; the next download starts afresh.
    try {
        downloader.downloadToFile(server->url("/ok"), "/nonexistent-veltram-folder/f.txt");
        ADD_FAILURE() << "no error for a file that cannot be opened";
    } catch (const ErrorException& ex) {
        EXPECT_STREQ(
            ex.what(),
            "GDownloader::downloadToFile: cannot open file /nonexistent-veltram-folder/f.txt for writing");
    }
    // Using /reason again makes leftovers visible: a stale message would be the 404 text, not
    // "Fine Thanks".
    EXPECT_EQ(downloader.downloadAsString(server->url("/reason")), "hello, world");
    EXPECT_EQ(downloader.getErrorMessage(), "Fine Thanks");

    char name[] = "/tmp/veltram-download-XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "old", 3), 3);
    close(fd);
    downloader.downloadToFile(server->url("/missing"), name);
    EXPECT_TRUE(downloader.hasError());
    EXPECT_EQ(readFile(name), "old") << "an error reply writes nothing";
    std::remove(name);
}

TEST_F(Downloader, RedirectIsReportedAsItIsAndNotFollowed) {
    // Following the redirect would have given "hello, world" and 200. Here the 302 reply's own
    // body comes back, yet hasError() is true, unlike the 404 case, where the text is empty.
    EXPECT_EQ(downloader.downloadAsString(server->url("/redirect")), "moved");
    EXPECT_EQ(downloader.getHttpStatusCode(), 302);
    EXPECT_EQ(downloader.getErrorMessage(), "Found");
    EXPECT_TRUE(downloader.hasError());
}

TEST_F(Downloader, WithoutAnHttpResponseTheNetworkErrorIsTheMessage) {
    // The probe gets a free port and releases it when the lambda ends, leaving a port number where
    // nothing is expected to listen.
    const quint16 closedPort = guitest::onGui([] {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    });
    struct Case {
        std::string url;
        const char* message;
    };
    // Three ways to fail before any HTTP status exists: a refused connection, a name under
    // .invalid, which is reserved so as never to resolve, and a scheme the network classes do not
    // handle.
    const Case cases[] = {
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/",
         "the remote server refused the connection (the server is not accepting requests)"},
        {"http://no-such-host.invalid/", "the remote host name was not found (invalid hostname)"},
        {"gopher://127.0.0.1/",
         "the Network Access API cannot honor the request because the protocol is not known"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(downloader.downloadAsString(c.url), "");
        EXPECT_EQ(downloader.getHttpStatusCode(), 0);
        EXPECT_EQ(downloader.getErrorMessage(), c.message);
        EXPECT_TRUE(downloader.hasError());
    }
}

TEST_F(Downloader, SendsItsHeadersInNameOrder) {
    EXPECT_EQ(downloader.getHeader("X-Never"), "");
    EXPECT_EQ(downloader.getUserAgent(), "");
    // Set out of order and with X-B given twice, so the request must show both sorting by name and
    // replacement of the first value.
    downloader.setHeader("X-B", "2");
    downloader.setHeader("A", "1");
    downloader.setUserAgent("vtl/1");
    downloader.setHeader("X-B", "3");
    EXPECT_EQ(downloader.getHeader("X-B"), "3");
    EXPECT_EQ(downloader.getUserAgent(), "vtl/1");

    const std::string request = downloader.downloadAsString(server->url("/echo"));
    // Searching with the line breaks on both sides matches a whole header line, so "A: 1" cannot
    // be found inside another header.
    const size_t a = request.find("\r\nA: 1\r\n");
    const size_t b = request.find("\r\nX-B: 3\r\n");
    ASSERT_NE(a, std::string::npos) << request;
    ASSERT_NE(b, std::string::npos) << request;
    EXPECT_LT(a, b);
    EXPECT_NE(request.find("\r\nUser-Agent: vtl/1\r\n"), std::string::npos) << request;
    // Asking for a header that was never set must not add an empty one to the request.
    EXPECT_EQ(request.find("X-Never"), std::string::npos);
}

TEST_F(Downloader, DownloadStartedOnTheGuiThreadDoesNotHang) {
    const std::string url = server->url("/ok");
    // The server needs this same thread's event loop to answer, so a download that blocked it
    // without processing events would wait for itself.
    EXPECT_EQ(guitest::onGui([&] { return downloader.downloadAsString(url); }), "hello, world");
    EXPECT_EQ(downloader.getHttpStatusCode(), 200);
}

TEST_F(Downloader, AServerThatSendsNothingEndsTheDownload) {
    // Lives to the end of the test, so the last download below must also finish within 300 ms.
    const GDownloaderTestAccess shortTimeout(300);
    testing::internal::CaptureStderr();
    EXPECT_EQ(downloader.downloadAsString(server->url("/silent")), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "no toolkit warning";
    EXPECT_EQ(downloader.getHttpStatusCode(), 0);
    EXPECT_EQ(downloader.getErrorMessage(),
              "the operation was canceled via calls to abort() or close() before it was finished.");
    EXPECT_TRUE(downloader.hasError());
    EXPECT_EQ(downloader.downloadAsString(server->url("/ok")), "hello, world")
        << "the next one starts afresh";
}

TEST_F(Downloader, FileTargetsThatAreNotRegularFilesAreWrittenInPlace) {
    ScratchFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::string pipe = folder.file("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // The reading end is open first, so that opening the pipe for writing does not wait for a reader.
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    downloader.downloadToFile(server->url("/ok"), pipe);
    char buffer[64] = {};
    // The 12 bytes wait in the pipe's buffer because the reading end stayed open, so they can be
    // read after the download returned.
    const ssize_t got = read(reader, buffer, sizeof(buffer));
    close(reader);
    EXPECT_EQ(std::string(buffer, got > 0 ? got : 0), "hello, world");
    struct stat info = {};
    ASSERT_EQ(stat(pipe.c_str(), &info), 0);
    // Writing to a temporary file and renaming it over the target would leave a regular file here.
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the pipe was replaced by a file";
}

TEST_F(Downloader, AFailedWriteIsAnErrorAndKeepsTheOldFile) {
    ScratchFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::string name = folder.file("f.txt");
    // The temporary stream closes at the end of the statement, so the 3 bytes are on file before
    // the limit is set.
    std::ofstream(name) << "old";
    // Files may grow to 4 bytes only, and reaching the limit fails the write instead of ending the process.
    rlimit saved = {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Lowering just the soft limit allows it to be raised again later without privileges. The
    // 12-byte body exceeds 4 bytes, so the write has to fail.
    small.rlim_cur = 4;
    // By default this signal ends the process; when it is ignored, the write returns an error
    // instead.
    void (*savedHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string message = "no error";
    try {
        downloader.downloadToFile(server->url("/ok"), name);
    } catch (const ErrorException& ex) {
        message = ex.what();
    }
    // Both settings are restored before the checks, since the limit holds for every file the
    // process writes, including any test report.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);
    EXPECT_EQ(message, "GDownloader::downloadToFile: cannot write file " + name);
    EXPECT_EQ(readFile(name), "old");
}

TEST(DownloaderSlots, AreInvokableByNameInTheirOrder) {
    GDownloader downloader;
    const QMetaObject* meta = downloader.metaObject();
    std::vector<std::string> slotNames;
    // Starting at methodOffset() leaves out the methods inherited from the base classes.
    for (int i = meta->methodOffset(); i < meta->methodCount(); i++) {
        if (meta->method(i).methodType() == QMetaMethod::Slot) {
            slotNames.push_back(meta->method(i).methodSignature().toStdString());
        }
    }
    const std::vector<std::string> want = {"downloadInternal()",
                                           "fileDownloadError(QNetworkReply::NetworkError)",
                                           "saveDownloadedData(std::string,std::string)",
                                           "saveDownloadedData(std::string)",
                                           "sslErrors(QList<QSslError>)",
                                           "waitForDownload()"};
    EXPECT_EQ(slotNames, want);

    testing::internal::CaptureStdout();
    // A direct connection runs the slot in the calling thread before returning, so its output is
    // already captured.
    EXPECT_TRUE(QMetaObject::invokeMethod(&downloader, "sslErrors", Qt::DirectConnection,
                                          Q_ARG(QList<QSslError>, QList<QSslError>())));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "  DEBUG: sslErrors\n");
}

TEST(DownloaderErrors, TextsOfNetworkErrorCodes) {
    EXPECT_EQ(GDownloader::qtNetworkErrorToString(QNetworkReply::NoError), "");
    // The cast makes a value the enumeration does not define; such a code gives the same empty
    // text as NoError.
    EXPECT_EQ(GDownloader::qtNetworkErrorToString(static_cast<QNetworkReply::NetworkError>(12)), "");
    EXPECT_EQ(GDownloader::qtNetworkErrorToString(QNetworkReply::UnknownServerError), "unknown server error");
    EXPECT_EQ(GDownloader::qtNetworkErrorToString(QNetworkReply::ContentNotFoundError),
              "the remote content was not found at the server");
    GDownloader fresh;
    EXPECT_EQ(fresh.getHttpStatusCode(), 0);
    EXPECT_TRUE(fresh.hasError()) << "before any download the message is empty";
}
