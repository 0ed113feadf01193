// Test bodies run on the program thread while the GUI thread runs the toolkit's event loop.
#include "gclipboard.h"

#include "guitest.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QThread>

#include <string>

namespace {

std::string toolkitClipboardText() {
    return guitest::onGui([] { return QGuiApplication::clipboard()->text().toStdString(); });
}

}  // namespace

TEST(GClipboardText, RoundTripsUtf8BytesFromTheProgramThread) {
    const std::string texts[] = {
        "plain ASCII",
        "h\xC3\xA9llo w\xC3\xB6rld \xE2\x9C\x93 \xE6\x97\xA5\xE6\x9C\xAC",  // héllo wörld ✓ 日本
        "two\nlines\tand a tab",
        "",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        GClipboard::set(text);
        EXPECT_EQ(GClipboard::get(), text);
        EXPECT_EQ(toolkitClipboardText(), text);  // what other programs would be offered
    }
}

TEST(GClipboardText, TouchesTheClipboardOnlyOnTheGuiThread) {
    ASSERT_NE(QThread::currentThread(), qApp->thread());  // the body runs on the program thread
    QThread* changedOn = nullptr;
    QMetaObject::Connection connection;
    guitest::onGui([&]() {
        connection = QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged,
                                      [&changedOn]() { changedOn = QThread::currentThread(); });
    });
    GClipboard::set("from the program thread");
    guitest::onGui([&]() { QObject::disconnect(connection); });
    EXPECT_EQ(changedOn, qApp->thread());
}

TEST(GClipboardText, ContentWithoutTextReadsAsEmpty) {
    GClipboard::set("old text");
    guitest::onGui([]() {
        auto* data = new QMimeData();  // the clipboard takes ownership
        data->setData("application/octet-stream", QByteArray("\x01\x02", 2));
        QGuiApplication::clipboard()->setMimeData(data);
    });
    EXPECT_EQ(GClipboard::get(), "");
}
