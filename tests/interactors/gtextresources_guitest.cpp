// The resource guard's limits on images: what one file may decode to, frame by frame, what one document's
// images may take together, and that the rich text of labels and dialog messages loads through it too.

#include "gtextresources.h"

#include "childprocess.h"
#include "dialoganswerer.h"
#include "gbrowserpane.h"
#include "glabel.h"
#include "goptionpane.h"
#include "guitest.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// One bit per pixel and one colour: a few kilobytes that decode to many pixels.
QByteArray blankPng(int width, int height) {
    QImage image(width, height, QImage::Format_Mono);
    image.fill(0);
    return encoded(image, "PNG");
}

void appendLittleEndian16(QByteArray& bytes, int value) {
    bytes.append(static_cast<char>(value & 0xff));
    bytes.append(static_cast<char>((value >> 8) & 0xff));
}

void appendLittleEndian32(QByteArray& bytes, quint32 value) {
    appendLittleEndian16(bytes, static_cast<int>(value & 0xffff));
    appendLittleEndian16(bytes, static_cast<int>(value >> 16));
}

// A GIF with a two-colour global table and one tiny block of image data per frame.
QByteArray gifBytes(int screenWidth, int screenHeight, const std::vector<QRect>& frames) {
    QByteArray bytes("GIF89a");
    appendLittleEndian16(bytes, screenWidth);
    appendLittleEndian16(bytes, screenHeight);
    bytes.append(QByteArray("\x80\x00\x00\x00\x00\x00\xff\xff\xff", 9));
    for (const QRect& frame : frames) {
        bytes.append('\x2c');
        appendLittleEndian16(bytes, frame.x());
        appendLittleEndian16(bytes, frame.y());
        appendLittleEndian16(bytes, frame.width());
        appendLittleEndian16(bytes, frame.height());
        bytes.append(QByteArray("\x00\x02\x02\x44\x01\x00", 6));
    }
    bytes.append('\x3b');
    return bytes;
}

// An icon file of one entry whose directory says 32 x 32, holding the PNG given.
QByteArray iconBytes(const QByteArray& png) {
    QByteArray bytes(QByteArray("\x00\x00\x01\x00\x01\x00", 6));
    bytes.append(QByteArray("\x20\x20\x00\x00\x01\x00\x20\x00", 8));
    appendLittleEndian32(bytes, static_cast<quint32>(png.size()));
    appendLittleEndian32(bytes, 22);
    return bytes + png;
}

QUrl dataUrl(const QByteArray& bytes, const char* type, int copy = 0) {
    return QUrl(QString("data:%1;base64,%2#%3").arg(type, QString::fromLatin1(bytes.toBase64())).arg(copy));
}

QSize brokenSize() {
    return guitest::onGui([] {
        return GTextResources::load(QTextDocument::ImageResource, QUrl("http://example.com/a.png"))
            .value<QImage>()
            .size();
    });
}

}  // namespace

TEST(ImageGuard, MeasuresEveryFrameAsTheDecoderLaysItOut) {
    const QSize broken = brokenSize();
    ASSERT_EQ(broken, QSize(16, 16));
    const int side = 6000;  // side * side is above the cap
    ASSERT_GT(static_cast<qint64>(side) * side, GTextResources::MAX_IMAGE_PIXELS);
    struct Case {
        const char* what;
        QUrl url;
        QSize want;
    };
    const Case cases[] = {
        {"small GIF", dataUrl(gifBytes(3, 2, {QRect(0, 0, 3, 2)}), "image/gif"), QSize(3, 2)},
        {"GIF frame small, logical screen huge",
         dataUrl(gifBytes(side, side, {QRect(0, 0, 1, 1)}), "image/gif"), broken},
        {"GIF second frame huge",
         dataUrl(gifBytes(3, 2, {QRect(0, 0, 3, 2), QRect(0, 0, side, side)}), "image/gif"), broken},
        {"GIF frame placed far out", dataUrl(gifBytes(1, 1, {QRect(side, side, 1, 1)}), "image/gif"), broken},
        {"icon holding a PNG of its size", dataUrl(iconBytes(blankPng(32, 32)), "image/x-icon"),
         QSize(32, 32)},
        {"icon holding a huge PNG", dataUrl(iconBytes(blankPng(side, side)), "image/x-icon"), broken},
        {"truncated GIF", dataUrl(gifBytes(3, 2, {QRect(0, 0, 3, 2)}).left(11), "image/gif"), broken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QSize size = guitest::onGui(
            [&] { return GTextResources::load(QTextDocument::ImageResource, c.url).value<QImage>().size(); });
        EXPECT_EQ(size, c.want);
    }
}

// Six names for one PNG of a quarter of the document budget: the document decodes four of them, and gets
// its budget back when its text is replaced. Another document has a budget of its own.
TEST(ImageGuard, EachDocumentsImagesShareOneBudgetThatAReplacedTextGivesBack) {
    const int side = 4096;
    const qint64 onePicture = static_cast<qint64>(side) * side;
    ASSERT_EQ(onePicture * 4, GTextResources::MAX_DOCUMENT_IMAGE_PIXELS);
    const QByteArray png = blankPng(side, side);
    std::vector<QUrl> names;
    std::string page = "<p>";
    for (int copy = 0; copy < 6; copy++) {
        names.push_back(dataUrl(png, "image/png", copy));
        page += "<img src='" + names.back().toString().toStdString() + "'>";
    }
    page += "</p>";

    struct Loaded {
        int full = 0;
        int broken = 0;
        qint64 held = 0;
    };
    auto loaded = [&](GBrowserPane& pane) {
        return guitest::onGui([&] {
            QTextDocument* document = qobject_cast<QTextBrowser*>(pane.getWidget())->document();
            document->size();  // lays the page out, which loads its images
            Loaded counts;
            for (const QUrl& name : names) {
                const QSize size =
                    document->resource(QTextDocument::ImageResource, name).value<QImage>().size();
                counts.full += size == QSize(side, side) ? 1 : 0;
                counts.broken += size == QSize(16, 16) ? 1 : 0;
            }
            counts.held = GTextResources::imagePixelsHeldBy(document);
            return counts;
        });
    };

    GBrowserPane first;
    GBrowserPane second;
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round);
        first.setText(page);
        const Loaded shown = loaded(first);
        EXPECT_EQ(shown.full, 4);
        EXPECT_EQ(shown.broken, 2);
        EXPECT_EQ(shown.held, GTextResources::MAX_DOCUMENT_IMAGE_PIXELS);
        second.setText(page);
        EXPECT_EQ(loaded(second).full, 4);
        first.setText("<p>no pictures</p>");
        second.clearText();
        // Asked for by name, the pictures would load again: only the count is read.
        for (GBrowserPane* pane : {&first, &second}) {
            EXPECT_EQ(guitest::onGui([pane] {
                          QTextDocument* document =
                              qobject_cast<QTextBrowser*>(pane->getWidget())->document();
                          document->size();
                          return GTextResources::imagePixelsHeldBy(document);
                      }),
                      0);
        }
    }
}

// The child's part of the test below: labels and message boxes showing HTML that names a FIFO, a device
// and a GIF of a gigabyte; without the guard the first would block the GUI thread for good.
TEST(DISABLED_RichTextThroughTheGuardChild, LabelsAndMessages) {
    const std::string fifo = std::getenv("VELTRAM_TEST_FIFO");
    const QUrl hugeGif = dataUrl(gifBytes(60000, 4000, {QRect(0, 0, 1, 1)}), "image/gif");
    const std::vector<std::string> sources = {fifo, "/dev/zero", hugeGif.toString().toStdString()};
    std::string html = "<p>look";
    for (const std::string& source : sources) {
        html += " <img src='" + source + "'>";
    }
    html += "</p>";
    const QSize broken = brokenSize();
    auto expectBrokenImages = [&](QLabel* label) {
        QTextDocument* document = label->findChild<QTextDocument*>();
        ASSERT_NE(document, nullptr);
        label->grab();  // lays the text out and paints it
        for (const std::string& source : sources) {
            EXPECT_EQ(document->resource(QTextDocument::ImageResource, QUrl(QString::fromStdString(source)))
                          .value<QImage>()
                          .size(),
                      broken)
                << source.substr(0, 40);
        }
    };

    GLabel label("plain first");
    label.setText(html);
    guitest::onGui([&] { expectBrokenImages(qobject_cast<QLabel*>(label.getWidget())); });
    label.setText("plain again");
    label.setText(html + " ");  // a new document for the label's new rich text
    guitest::onGui([&] { expectBrokenImages(qobject_cast<QLabel*>(label.getWidget())); });

    auto checkMessage = [&](QWidget* dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            expectBrokenImages(box->findChild<QLabel*>("qt_msgbox_label"));
        } else if (auto* input = qobject_cast<QInputDialog*>(dialog)) {
            expectBrokenImages(input->findChild<QLabel*>());
        } else {
            ADD_FAILURE() << "no message dialog";
        }
    };
    struct Dialog {
        const char* button;  // the one that closes it
        std::function<void()> show;
    };
    const Dialog dialogs[] = {
        {"OK", [&] { GOptionPane::showMessageDialog(html, "Rich", GOptionPane::MESSAGE_WARNING); }},
        {"OK", [&] { GOptionPane::showMessageDialog(html, "About", GOptionPane::MESSAGE_ABOUT); }},
        {"Yes", [&] { GOptionPane::showConfirmDialog(html, "Rich", GOptionPane::CONFIRM_YES_NO); }},
        {"one",
         [&] {
             GOptionPane::showOptionDialog(html, {"one", "two"}, "Rich");
         }},
        {"OK", [&] { GOptionPane::showInputDialog(html, "Rich"); }},
    };
    for (const Dialog& dialog : dialogs) {
        SCOPED_TRACE(dialog.button);
        dialoganswerer::DialogAnswerer answerer(
            dialoganswerer::after(checkMessage, dialoganswerer::pressButton(dialog.button)));
        dialog.show();
        EXPECT_TRUE(answerer.answered());
    }
    std::cout << "finished" << std::endl;
}

TEST(RichTextThroughTheGuard, LabelsAndMessagesNeitherBlockNorDecodeWithoutLimits) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string fifo = folder.filePath("picture.png").toStdString();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    char self[PATH_MAX] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    const ChildOutcome outcome = ChildProcess(std::string(self, static_cast<size_t>(length)))
                                     .withArguments({"--gtest_filter=DISABLED_RichTextThroughTheGuardChild.*",
                                                     "--gtest_also_run_disabled_tests"})
                                     .set("VELTRAM_TEST_FIFO", fifo)
                                     .withTimeLimit(std::chrono::seconds(30))
                                     .run();
    EXPECT_EQ(outcome.exitCode, 0) << outcome.out << outcome.err;
    EXPECT_NE(outcome.out.find("finished"), std::string::npos) << outcome.out;
}
