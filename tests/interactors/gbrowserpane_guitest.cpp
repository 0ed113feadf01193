// The browser pane, driven from the program thread as a program drives it, on pages written to a temporary
// folder; toolkit state is read and mouse events are sent on the GUI thread.
#include "gbrowserpane.h"
#include "gbrowserpane_internal.h"

#include "clicktesting.h"
#include "errormessage.h"
#include "gevent.h"
#include "gtextresources.h"
#include "guitest.h"
#include "tempfolder.h"
#include "testwindows.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

QTextBrowser* browserOf(const GBrowserPane& pane) {
    return static_cast<QTextBrowser*>(pane.getWidget());
}

std::string plainTextOf(const GBrowserPane& pane) {
    return guitest::onGui([&] { return browserOf(pane)->toPlainText().toStdString(); });
}

// A PNG of the given size, as bytes.
QByteArray pngBytes(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The size of the image the document ended up with for the name, after laying it out and painting it (which
// is when the toolkit loads a page's images).
QSize loadedImageSize(const GBrowserPane& pane, const QString& name) {
    return guitest::onGui([&] {
        QTextBrowser* browser = browserOf(pane);
        browser->document()->size();
        browser->viewport()->grab();
        const QUrl url = browser->document()->baseUrl().resolved(QUrl(name));
        return browser->document()->resource(QTextDocument::ImageResource, url).value<QImage>().size();
    });
}

// Where a click lands on the first character of the link to href, in the viewport's coordinates.
QPoint linkPoint(const GBrowserPane& pane, const QString& href) {
    return guitest::onGui([&] {
        QTextBrowser* browser = browserOf(pane);
        for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (fragment.charFormat().anchorHref() == href) {
                    QTextCursor cursor(browser->document());
                    cursor.setPosition(fragment.position());
                    const QRect left = browser->cursorRect(cursor);
                    cursor.setPosition(fragment.position() + 1);
                    const QRect right = browser->cursorRect(cursor);
                    return QPoint((left.x() + right.x()) / 2, left.center().y());
                }
            }
        }
        return QPoint(-1, -1);
    });
}

void press(const GBrowserPane& pane, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    guitest::onGui([&] {
        QMouseEvent event(QEvent::MouseButtonPress, at, button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(browserOf(pane)->viewport(), &event);
    });
}

void release(const GBrowserPane& pane, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    guitest::onGui([&] {
        QMouseEvent event(QEvent::MouseButtonRelease, at, button, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(browserOf(pane)->viewport(), &event);
    });
}

void click(const GBrowserPane& pane, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    press(pane, at, button);
    release(pane, at, button);
}

const char* const kPage =
    "<html><body><p>First page: <a href='other.html'>other</a> and <a href='second.html'>second</a> and "
    "<a href='http://127.0.0.1:9/remote.html'>remote</a></p><p><img src='pic.png'></p></body></html>";

// A working folder holding a page that links to two local pages and a remote one and shows a picture, the
// same in a subfolder, a FIFO and files the guard refuses.
class GBrowserPaneFiles : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        ASSERT_EQ(mkdir("site", 0700), 0);
        for (const std::string folder : {".", "site"}) {
            writeFile(folder + "/page.html", kPage);
            writeFile(folder + "/other.html",
                      "<html><body><p>Other page of " + folder + "</p></body></html>");
            writeFile(folder + "/second.html", "<html><body><p>Second page</p></body></html>");
        }
        const QByteArray png = pngBytes(3, 2);
        writeFile("pic.png", std::string(png.constData(), static_cast<size_t>(png.size())));
        const QByteArray sitePng = pngBytes(7, 6);
        writeFile("site/pic.png", std::string(sitePng.constData(), static_cast<size_t>(sitePng.size())));
        writeFile("notes.xyz", "plain notes");
        writeFile("notes.txt", "plain notes");
        ASSERT_EQ(::mkfifo("fifo.html", 0600), 0);
        QFile huge("huge.html");  // sparse: no disk space taken
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(GTextResources::MAX_RESOURCE_BYTES + 1));
    }
};

// Shown in a window of its own size, so that its document is laid out and mouse events count.
class ShownPane {
public:
    explicit ShownPane(const std::string& url = "")
        : _host(testwindows::openWindow(420, 320)), pane(std::make_unique<GBrowserPane>(url, _host)) {
        guitest::onGui([this] {
            pane->getWidget()->resize(400, 300);
            pane->getWidget()->show();
        });
    }
    ~ShownPane() {
        pane.reset();
        testwindows::closeWindow(_host);
    }

private:
    QWidget* _host;

public:
    std::unique_ptr<GBrowserPane> pane;
};

// Copies of the link events the pane fires (their toolkit event is gone by the time they are read).
class LinkRecorder {
public:
    explicit LinkRecorder(GBrowserPane& pane) {
        pane.setLinkListener([this](GEvent event) {
            std::lock_guard<std::mutex> guard(_mutex);
            _heard.push_back(event);
        });
    }
    std::vector<GEvent> take() {
        std::lock_guard<std::mutex> guard(_mutex);
        std::vector<GEvent> heard;
        heard.swap(_heard);
        return heard;
    }

private:
    std::mutex _mutex;
    std::vector<GEvent> _heard;
};

}  // namespace

TEST(GBrowserPaneConstruction, StartsHiddenEmptyReadOnlyAndWrappingNamedAfterItsId) {
    GBrowserPane pane;
    EXPECT_EQ(pane.getType(), "GBrowserPane");
    EXPECT_FALSE(pane.isVisible());
    EXPECT_EQ(pane.getPageUrl(), "");
    EXPECT_EQ(pane.getContentType(), "");
    EXPECT_FALSE(pane.isEditable());
    EXPECT_TRUE(pane.isLineWrap());
    EXPECT_EQ(plainTextOf(pane), "");
    guitest::onGui([&] {
        QTextBrowser* browser = browserOf(pane);
        EXPECT_EQ(browser->objectName().toStdString(),
                  "_Internal_QTextBrowser_" + std::to_string(pane.getID()));
        EXPECT_EQ(browser->focusPolicy(), Qt::StrongFocus);
        EXPECT_FALSE(browser->openLinks());
        EXPECT_FALSE(browser->openExternalLinks());
        EXPECT_EQ(static_cast<_Internal_QWidget*>(static_cast<_Internal_QTextBrowser*>(browser)),
                  pane.getInternalWidget());
    });
}

// ---- reading files and addresses ----

TEST_F(GBrowserPaneFiles, ReadingAFileStoresItsPathAndTheContentTypeOfItsExtension) {
    GBrowserPane pane;
    pane.readTextFromFile("page.html");
    EXPECT_EQ(pane.getPageUrl(), "page.html");
    EXPECT_EQ(pane.getContentType(), "text/html");
    EXPECT_NE(plainTextOf(pane).find("First page: other and second"), std::string::npos);
    EXPECT_NE(pane.getText().find("<a href=\"other.html\">"), std::string::npos);  // the toolkit's HTML

    pane.readTextFromFile("notes.txt");
    EXPECT_EQ(pane.getContentType(), "text/plain");
    EXPECT_EQ(plainTextOf(pane), "plain notes");
    pane.readTextFromFile("notes.xyz");  // unknown to the table: its default
    EXPECT_EQ(pane.getPageUrl(), "notes.xyz");
    EXPECT_EQ(pane.getContentType(), "text/html");

    // Text set directly and read from a stream leave address and type alone.
    pane.setContentType("text/plain");
    pane.setText("<p>set <b>directly</b></p>");
    EXPECT_EQ(plainTextOf(pane), "set directly");
    std::istringstream stream(u8"from a stream: \u00e9");
    pane.readTextFromFile(stream);
    EXPECT_EQ(plainTextOf(pane), u8"from a stream: \u00e9");
    EXPECT_EQ(pane.getPageUrl(), "notes.xyz");
    EXPECT_EQ(pane.getContentType(), "text/plain");
    pane.clearText();
    EXPECT_EQ(plainTextOf(pane), "");
    EXPECT_EQ(pane.getPageUrl(), "notes.xyz");
}

// A FIFO would block the reader for good, /dev/zero never ends, an oversized file would be read whole: each
// is refused like a missing file, and the pane keeps what it showed.
TEST_F(GBrowserPaneFiles, FilesTheGuardRefusesChangeNothingAndRaiseNothing) {
    GBrowserPane pane;
    pane.readTextFromFile("other.html");
    pane.setContentType("text/x-kept");
    const std::string shown = plainTextOf(pane);
    for (const char* path : {"missing.html", "/dev/zero", "fifo.html", "huge.html", "site", ""}) {
        SCOPED_TRACE(path);
        EXPECT_NO_THROW(pane.readTextFromFile(std::string(path)));
        EXPECT_EQ(pane.getPageUrl(), "other.html");
        EXPECT_EQ(pane.getContentType(), "text/x-kept");
        EXPECT_EQ(plainTextOf(pane), shown);
    }
}

// The page's own picture and links are the ones beside it, whether the page is named by a relative path, an
// absolute one or a file URL.
TEST_F(GBrowserPaneFiles, APageFromAnAddressShowsThePictureBesideIt) {
    const std::string absolute = root + "/site/page.html";
    for (const std::string& url : {std::string("site/page.html"), absolute, "file://" + absolute}) {
        SCOPED_TRACE(url);
        GBrowserPane pane(url);
        EXPECT_EQ(pane.getPageUrl(), url);
        EXPECT_NE(plainTextOf(pane).find("First page"), std::string::npos);
        EXPECT_EQ(loadedImageSize(pane, "pic.png"), QSize(7, 6));
    }
}

TEST_F(GBrowserPaneFiles, AddressesOutsideTheGuardLeaveThePaneEmpty) {
    const std::string urls[] = {
        "http://127.0.0.1:9/page.html",
        "https://127.0.0.1:9/",
        "ftp://127.0.0.1:9/page.html",
        "file:///dev/zero",
        "/dev/zero",
        "fifo.html",
        "file://" + root + "/huge.html",
        "missing.html",
    };
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        GBrowserPane pane("page.html");
        pane.readTextFromUrl(url);
        EXPECT_EQ(pane.getPageUrl(), url);
        EXPECT_EQ(plainTextOf(pane), "");
    }
}

// An image named in HTML given to the pane, through the toolkit's own layout and painting.
TEST_F(GBrowserPaneFiles, ImagesLoadFromDataUrlsAndRegularFilesOnly) {
    const QSize broken(16, 16);  // the toolkit's missing-image icon
    const QString dataPng = "data:image/png;base64," + QString::fromLatin1(pngBytes(5, 4).toBase64());
    struct Case {
        QString src;
        QSize want;
    };
    const Case cases[] = {
        {"pic.png", QSize(3, 2)},
        {"file://" + QString::fromStdString(root) + "/site/pic.png", QSize(7, 6)},
        {dataPng, QSize(5, 4)},
        {"data:image/png;base64,bm90IGFuIGltYWdl", broken},  // "not an image"
        {"data:image/png;base64,@@@", broken},
        {"file:///dev/zero", broken},
        {"fifo.html", broken},
        {"huge.html", broken},
        {"http://127.0.0.1:9/pic.png", broken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.src.toStdString());
        GBrowserPane pane;
        pane.setText("<p>a <img src='" + c.src.toStdString() + "'> b</p>");
        EXPECT_EQ(loadedImageSize(pane, c.src), c.want);
        EXPECT_EQ(plainTextOf(pane), "a \xEF\xBF\xBC b");  // the image is one object character
    }
}

// ---- selection and cursor ----

TEST(GBrowserPaneSelection, PositionsIndexThePlainTextOfTheDocument) {
    GBrowserPane pane;
    pane.setText(u8"<p>one</p><p>tw\u00f6 \U0001F600!</p>");
    EXPECT_EQ(pane.getSelectionStart(), -1);
    EXPECT_EQ(pane.getSelectionEnd(), -1);
    EXPECT_EQ(pane.getSelectionLength(), 0);
    EXPECT_EQ(pane.getSelectedText(), "");

    struct Case {
        int start;
        int length;
        const char* want;
        int end;
    };
    const Case cases[] = {
        {2, 3, "e\nt", 5},                   // the paragraph break is one character
        {5, 4, u8"w\u00f6 \U0001F600", 10},  // the emoji takes two positions but one step
        {8, 100, u8"\U0001F600!", 11},       // stops at the end of the document
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        pane.select(c.start, c.length);
        EXPECT_EQ(pane.getSelectionStart(), c.start);
        EXPECT_EQ(pane.getSelectionEnd(), c.end);
        EXPECT_EQ(pane.getSelectionLength(), c.end - c.start);
        EXPECT_EQ(pane.getSelectedText(), c.want);
    }

    pane.setCursorPosition(1);
    pane.setCursorPosition(9, true);  // between the emoji's two halves: the text keeps it whole
    EXPECT_EQ(pane.getCursorPosition(), 9);
    EXPECT_EQ(pane.getSelectedText(), u8"ne\ntw\u00f6 \U0001F600");
    pane.clearSelection();
    EXPECT_EQ(pane.getSelectionStart(), -1);
    EXPECT_EQ(pane.getCursorPosition(), 9);

    pane.selectAll();
    EXPECT_EQ(pane.getSelectedText(), plainTextOf(pane));
    pane.moveCursorToStart();
    EXPECT_EQ(pane.getCursorPosition(), 0);
    EXPECT_EQ(pane.getSelectionLength(), 0);
    pane.moveCursorToEnd();
    EXPECT_EQ(pane.getCursorPosition(), 11);

    // Refused before anything changes.
    pane.select(1, 2);
    EXPECT_EQ(messageOf([&] { pane.select(-1, 2); }),
              "GBrowserPane::select: startIndex must be non-negative but was -1");
    EXPECT_EQ(messageOf([&] { pane.select(0, -1); }),
              "GBrowserPane::select: length must be non-negative but was -1");
    EXPECT_EQ(messageOf([&] { pane.setCursorPosition(-1, false); }),
              "TextArea::setCursorPosition: index must be non-negative but was -1");
    EXPECT_EQ(pane.getSelectedText(), "ne");
}

TEST(GBrowserPaneSettings, EditableWrapAndScrollingReachTheWidget) {
    ShownPane shown;
    GBrowserPane& pane = *shown.pane;
    pane.setEditable(true);
    pane.setLineWrap(false);
    EXPECT_TRUE(pane.isEditable());
    EXPECT_FALSE(pane.isLineWrap());
    guitest::onGui([&] {
        EXPECT_FALSE(browserOf(pane)->isReadOnly());
        EXPECT_EQ(browserOf(pane)->lineWrapMode(), QTextEdit::NoWrap);
    });
    pane.setEditable(false);
    pane.setLineWrap(true);
    EXPECT_FALSE(pane.isEditable());
    EXPECT_TRUE(pane.isLineWrap());

    std::string lines;
    for (int i = 0; i < 200; i++) {
        lines += "line " + std::to_string(i) + "\n";
    }
    pane.setText(lines);
    pane.scrollToBottom();
    const auto scroll = [&] {
        return guitest::onGui([&] {
            const QScrollBar* bar = browserOf(pane)->verticalScrollBar();
            return std::make_pair(bar->value(), bar->maximum());
        });
    };
    EXPECT_GT(scroll().second, 0);
    EXPECT_EQ(scroll().first, scroll().second);
    pane.scrollToTop();
    EXPECT_EQ(scroll().first, 0);
}

// ---- link clicks ----

TEST_F(GBrowserPaneFiles, AClickOnALinkFiresLinkclickWithItsAddressAndStaysOnThePage) {
    ShownPane shown("page.html");
    GBrowserPane& pane = *shown.pane;
    pane.setActionCommand("navigate");
    LinkRecorder recorder(pane);
    const std::string html = pane.getText();
    const QPoint other = linkPoint(pane, "other.html");
    const QPoint second = linkPoint(pane, "second.html");
    const QPoint remote = linkPoint(pane, "http://127.0.0.1:9/remote.html");
    ASSERT_GE(other.x(), 0);
    ASSERT_GE(second.x(), 0);
    ASSERT_GE(remote.x(), 0);

    click(pane, other);
    std::vector<GEvent> heard = recorder.take();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].getEventClass(), HYPERLINK_EVENT);
    EXPECT_EQ(heard[0].getEventType(), HYPERLINK_CLICKED);
    EXPECT_EQ(heard[0].getName(), "linkclick");
    EXPECT_EQ(heard[0].getRequestURL(), "other.html");
    EXPECT_EQ(heard[0].getActionCommand(), "navigate");
    EXPECT_EQ(heard[0].getButton(), static_cast<int>(Qt::LeftButton));
    EXPECT_EQ(heard[0].getX(), other.x());
    EXPECT_EQ(heard[0].getY(), other.y());
    EXPECT_EQ(heard[0].getSource(), &pane);

    click(pane, remote);
    heard = recorder.take();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].getRequestURL(), "http://127.0.0.1:9/remote.html");

    // Pressed on one link and released on another, or clicked with another button: no link click, and the
    // toolkit, which would follow the link pressed on, follows nothing either.
    press(pane, other);
    release(pane, second);
    click(pane, second, Qt::RightButton);
    EXPECT_TRUE(recorder.take().empty());

    EXPECT_EQ(pane.getText(), html);
    EXPECT_EQ(pane.getPageUrl(), "page.html");
}

TEST_F(GBrowserPaneFiles, WithoutAListenerLocalLinksAreFollowedAndOthersAreNot) {
    ShownPane shown("site/page.html");
    GBrowserPane& pane = *shown.pane;
    click(pane, linkPoint(pane, "http://127.0.0.1:9/remote.html"));
    EXPECT_NE(plainTextOf(pane).find("First page"), std::string::npos);

    click(pane, linkPoint(pane, "other.html"));  // beside the page, not in the working folder
    EXPECT_EQ(plainTextOf(pane), "Other page of site");

    // A listener that comes and goes leaves the toolkit to it again.
    shown.pane->setLinkListener([] {});
    shown.pane->removeLinkListener();
    pane.readTextFromUrl("page.html");
    click(pane, linkPoint(pane, "second.html"));
    EXPECT_EQ(plainTextOf(pane), "Second page");
}

TEST_F(GBrowserPaneFiles, ADestroyedPaneLeavesABrowserThatFiresNothing) {
    ShownPane shown("page.html");
    int heard = 0;
    shown.pane->setLinkListener([&heard] { heard++; });
    const QPoint other = linkPoint(*shown.pane, "other.html");
    QTextBrowser* browser = browserOf(*shown.pane);
    shown.pane.reset();
    guitest::onGui([&] {
        clicktesting::click(browser->viewport(), other);
        EXPECT_EQ(browser->source().fileName(), "other.html");  // a plain browser, following the local link
    });
    EXPECT_EQ(heard, 0);
}
