// The resource guard's limits on images: what one file may decode to, frame by frame, what one document's
// images may take together, and that the rich text of labels, dialog messages and tooltips loads through it
// too.

#include "gtextresources.h"

#include "childprocess.h"
#include "dialoganswerer.h"
#include "gbrowserpane.h"
#include "gbutton.h"
#include "glabel.h"
#include "goptionpane.h"
#include "guitest.h"
#include "gwindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QHelpEvent>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <functional>
#include <iostream>
#include <map>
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

namespace {

// What the child tests show as images: the test's FIFO, a device and a GIF of a gigabyte.
std::vector<std::string> refusedSources() {
    const QUrl hugeGif = dataUrl(gifBytes(60000, 4000, {QRect(0, 0, 1, 1)}), "image/gif");
    return {std::getenv("VELTRAM_TEST_FIFO"), "/dev/zero", hugeGif.toString().toStdString()};
}

std::string paragraphOfImages(const std::vector<std::string>& sources) {
    std::string html = "<p>look";
    for (const std::string& source : sources) {
        html += " <img src='" + source + "'>";
    }
    return html + "</p>";
}

}  // namespace

// The child's part of the test below: labels and message boxes showing HTML that names a FIFO, a device
// and a GIF of a gigabyte; without the guard the first would block the GUI thread for good.
TEST(DISABLED_RichTextThroughTheGuardChild, LabelsAndMessages) {
    const std::vector<std::string> sources = refusedSources();
    const std::string html = paragraphOfImages(sources);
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

namespace {

// Runs the disabled child test the filter names in a process of its own, with VELTRAM_TEST_FIFO naming a
// fresh FIFO and the settings given, and expects it to finish within the time limit: a hang fails.
void expectChildFinishes(const std::string& filter, const std::map<std::string, std::string>& settings = {}) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string fifo = folder.filePath("picture.png").toStdString();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ChildProcess child = ChildProcess::thisTestExecutable(filter);
    child.set("VELTRAM_TEST_FIFO", fifo).withTimeLimit(std::chrono::seconds(30));
    for (const auto& [name, value] : settings) {
        child.set(name, value);
    }
    const ChildOutcome outcome = child.run();
    EXPECT_EQ(outcome.exitCode, 0) << outcome.out << outcome.err;
    EXPECT_NE(outcome.out.find("finished"), std::string::npos) << outcome.out;
}

}  // namespace

TEST(RichTextThroughTheGuard, LabelsAndMessagesNeitherBlockNorDecodeWithoutLimits) {
    expectChildFinishes("DISABLED_RichTextThroughTheGuardChild.*");
}

TEST(TooltipsThroughTheGuard, TextThatLoadsNothingIsKeptAsItIs) {
    const char* const texts[] = {"Save", "h\xC3\xA9llo", "a < b and c > d", "<b>Save</b> <i>now</i>",
                                 "<p>two</p><p>paragraphs &amp; a <a href='x.png'>link</a></p>"};
    for (const char* text : texts) {
        const QString tooltip = QString::fromUtf8(text);
        EXPECT_EQ(guitest::onGui([&] { return GTextResources::safeTooltip(tooltip); }), tooltip) << text;
    }
}

namespace {

// The names of the images the document shows, in order.
std::vector<QString> imageNames(const QTextDocument* document) {
    std::vector<QString> names;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            for (int copy = 0; format.isImageFormat() && copy < it.fragment().length(); copy++) {
                names.push_back(format.toImageFormat().name());
            }
        }
    }
    return names;
}

}  // namespace

namespace {

// A tooltip naming a FIFO, a device, a GIF of a gigabyte and a picture, in images, backgrounds and a style
// sheet, and what hovering over a widget that has it must show.
class HoveredTooltip {
public:
    HoveredTooltip() {
        const std::string fifo = std::getenv("VELTRAM_TEST_FIFO");
        const std::string picture = std::getenv("VELTRAM_TEST_PICTURE");
        _picture = QImage(QString::fromStdString(picture));
        std::vector<std::string> sources = _refused;
        sources.push_back(picture);
        html = paragraphOfImages(sources) + "<table background='" + fifo +
               "'><tr><td background='/dev/zero'>cell</td><td style='background-image: url(" + fifo +
               ")'>styled</td></tr></table><link rel='stylesheet' href='" + fifo + "'>";
    }

    // Hovers over the widget and checks the toolkit's tooltip: its text is there, the refused images show
    // as broken and the picture as itself.
    void expectShownSafelyBy(QWidget* widget) const {
        ASSERT_FALSE(_picture.isNull());
        const QPoint inside(2, 2);
        QHelpEvent event(QEvent::ToolTip, inside, widget->mapToGlobal(inside));
        QApplication::sendEvent(widget, &event);
        ASSERT_TRUE(QToolTip::isVisible());
        QLabel* tip = nullptr;
        for (QWidget* topLevel : QApplication::topLevelWidgets()) {
            if (topLevel->objectName() == QLatin1String("qtooltip_label") && topLevel->isVisible()) {
                tip = qobject_cast<QLabel*>(topLevel);
            }
        }
        ASSERT_NE(tip, nullptr);
        tip->grab();  // lays the text out and paints it
        const QTextDocument* document = tip->findChild<QTextDocument*>();
        ASSERT_NE(document, nullptr);
        EXPECT_NE(document->toPlainText().indexOf(QLatin1String("styled")), -1);
        const std::vector<QString> names = imageNames(document);
        ASSERT_EQ(names.size(), _refused.size() + 1);
        for (size_t image = 0; image < names.size(); image++) {
            const QVariant resource = document->resource(QTextDocument::ImageResource, QUrl(names[image]));
            const QImage shown = resource.userType() == QMetaType::QPixmap
                                     ? resource.value<QPixmap>().toImage()
                                     : resource.value<QImage>();
            if (image < _refused.size()) {
                EXPECT_TRUE(shown.isNull() || shown.size() == _broken) << _refused[image].substr(0, 40);
            } else {
                EXPECT_EQ(shown.size(), _picture.size()) << "the picture still shows";
            }
        }
        QToolTip::hideText();
    }

    std::string html;

private:
    std::vector<std::string> _refused = refusedSources();
    QImage _picture;
    QSize _broken = brokenSize();
};

}  // namespace

// The children of the test below. Without the rewrite the FIFO blocks the GUI thread inside the toolkit's
// QToolTip::showText for good.
TEST(DISABLED_TooltipsThroughTheGuardChild, Widget) {
    const HoveredTooltip tooltip;
    GButton button("hover");
    button.setTooltip(tooltip.html);
    guitest::onGui([&] { tooltip.expectShownSafelyBy(button.getWidget()); });
    std::cout << "finished" << std::endl;
}

TEST(DISABLED_TooltipsThroughTheGuardChild, ToolbarItems) {
    const HoveredTooltip tooltip;
    GWindow window(300, 200);
    window.addToolbarItem(tooltip.html, ":/no-such-image");
    window.addToolbarItem("<b>" + tooltip.html + "</b>");  // an item without an icon shows its name
    guitest::onGui([&] {
        int hovered = 0;
        for (QToolButton* button : window.getWidget()->findChild<QToolBar*>()->findChildren<QToolButton*>()) {
            if (button->defaultAction() != nullptr) {
                tooltip.expectShownSafelyBy(button);
                hovered++;
            }
        }
        EXPECT_EQ(hovered, 2);
    });
    std::cout << "finished" << std::endl;
}

TEST(TooltipsThroughTheGuard, WidgetsAndToolbarItemsNeitherBlockNorDecodeWithoutLimits) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString picture = folder.filePath("small.png");
    QImage small(7, 5, QImage::Format_RGB32);
    small.fill(Qt::red);
    ASSERT_TRUE(small.save(picture, "PNG"));
    for (const char* child : {"Widget", "ToolbarItems"}) {
        SCOPED_TRACE(child);
        expectChildFinishes(std::string("DISABLED_TooltipsThroughTheGuardChild.") + child,
                            {{"VELTRAM_TEST_PICTURE", picture.toStdString()}});
    }
}
