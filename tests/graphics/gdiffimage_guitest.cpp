// The image comparison dialog, driven through its toolkit widgets: the count and the highlight of a known
// set of differing pixels (one rule for both), an identical pair, pictures of different sizes, the slider,
// the mouse readout, the colour button, Escape, and the window's compareToImage.
#include "gdiffimage.h"

#include "dialoganswerer.h"
#include "errormessage.h"
#include "gcanvas.h"
#include "gcanvas_internal.h"
#include "guitest.h"
#include "gwindow.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QToolButton>
#include <QSlider>

#include <string>
#include <vector>

namespace {

// These are opaque values in Qt's 0xAARRGGBB layout, so they compare directly with the pixels of a
// grabbed ARGB32 picture. HIGHLIGHT is the colour the dialog starts with.
const QRgb WHITE = 0xFFFFFFFFu;
const QRgb RED = 0xFFFF0000u;
const QRgb HIGHLIGHT = 0xFFE000E0u;

// The dialog most recently opened, found through its toolkit widgets.
struct Dialog {
    // The pointers are borrowed from the toolkit and stay null when no matching widget is found,
    // so tests that dereference them depend on the dialog having opened.
    QMainWindow* window = nullptr;
    QWidget* canvas = nullptr;
    QSlider* slider = nullptr;
    QCheckBox* highlight = nullptr;
    QToolButton* colorButton = nullptr;

    // Must be called right after the dialog is opened, because a window made later would be found
    // instead. The lookup runs through onGui since Qt widgets may be used only on the GUI thread.
    static Dialog latest() {
        return guitest::onGui([] {
            Dialog dialog;
            dialog.window = qobject_cast<QMainWindow*>(GWindow::getLastWindow());
            if (dialog.window != nullptr) {
                dialog.canvas = dialog.window->findChild<_Internal_QCanvas*>();
                dialog.slider = dialog.window->findChild<QSlider*>();
                dialog.highlight = dialog.window->findChild<QCheckBox*>();
                dialog.colorButton = dialog.window->findChild<QToolButton*>();
            }
            return dialog;
        });
    }

    // The labels' texts, top to bottom and left to right.
    std::vector<std::string> labels() const {
        // The texts are copied into standard strings inside the call, so callers can compare them
        // without touching a widget again.
        return guitest::onGui([this] {
            std::vector<std::string> texts;
            for (const QLabel* label : window->findChildren<QLabel*>()) {
                texts.push_back(label->text().toStdString());
            }
            return texts;
        });
    }
    // Gives the first label that begins with the prefix, or an empty string if there is none. The
    // count and the mouse readout both start with a parenthesis, and the count comes first in the
    // list, so "(" finds the count and "(x=" is needed for the readout.
    std::string labelStartingWith(const std::string& prefix) const {
        for (const std::string& text : labels()) {
            if (text.rfind(prefix, 0) == 0) {
                return text;
            }
        }
        return "";
    }

    // What the canvas shows.
    QImage picture() const {
        // Grabbing renders the widget itself, so the tests see the painted result rather than the
        // source canvases. The fixed format makes pixel values comparable whatever format the
        // screen uses.
        return guitest::onGui(
            [this] { return canvas->grab().toImage().convertToFormat(QImage::Format_ARGB32); });
    }
    // Counts only the top left width by height area, because the layout may make the canvas widget
    // larger than the pictures. The area must lie within the widget.
    int countOf(QRgb color, int width, int height) const {
        const QImage shown = picture();
        int count = 0;
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) {
                count += shown.pixel(x, y) == color ? 1 : 0;
            }
        }
        return count;
    }

    void toggleHighlight() const {
        guitest::onGui([this] { highlight->click(); });
    }
    void moveMouseTo(int x, int y) const {
        guitest::onGui([this, x, y] {
            // A move without buttons is a plain hover, in the canvas's own coordinates. sendEvent
            // delivers it directly, so the readout can be checked as soon as this returns.
            QMouseEvent move(QEvent::MouseMove, QPointF(x, y), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(canvas, &move);
        });
    }
    // The key goes straight to the given widget whatever has the focus, which lets a test try each
    // control in turn.
    void pressKey(QWidget* widget, int key, const QString& text = QString()) const {
        guitest::onGui([widget, key, text] {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
            QApplication::sendEvent(widget, &press);
        });
    }
    bool isShown() const {
        return guitest::onGui([this] { return window->isVisible(); });
    }
};

// A white canvas with the given pixels set.
struct Pixel {
    // The colour is a signed int while QRgb is unsigned, so callers cast: values with the top bit
    // set would otherwise be a narrowing conversion inside braces.
    int x, y, argb;
};
GCanvas* canvasWith(int width, int height, const std::vector<Pixel>& pixels = {}) {
    auto* canvas = new GCanvas(width, height, 0xffffff);
    for (const Pixel& pixel : pixels) {
        // The alpha byte is written along with the colour, which makes it possible to build a
        // pixel that differs from white in alpha alone.
        canvas->setPixelARGB(pixel.x, pixel.y, pixel.argb);
    }
    return canvas;
}
}  // namespace

TEST(GDiffImage, CountsAndHighlightsTheDifferingPixelsByOneRule) {
    GCanvas* expected = canvasWith(40, 30);
    // Three pixels differ in colour; one differs in alpha alone, which neither the count nor the highlight
    // takes for a difference.
    GCanvas* actual = canvasWith(40, 30,
                                 {{1, 1, static_cast<int>(RED)},
                                  {10, 5, static_cast<int>(0xFF000000u)},
                                  {39, 29, static_cast<int>(0xFF0000FFu)},
                                  {20, 20, static_cast<int>(0x80FFFFFFu)}});
    GDiffImage::showDialog("mine", expected, "theirs", actual);
    const Dialog dialog = Dialog::latest();
    // These are assertions rather than expectations because the rest of the test dereferences all
    // four widgets.
    ASSERT_NE(dialog.canvas, nullptr);
    ASSERT_NE(dialog.slider, nullptr);
    ASSERT_NE(dialog.highlight, nullptr);
    ASSERT_NE(dialog.colorButton, nullptr);

    EXPECT_TRUE(dialog.isShown());
    EXPECT_EQ(guitest::onGui([&] { return dialog.window->windowTitle().toStdString(); }),
              "Compare Graphical Output");
    // The last label is the mouse readout, still empty because the mouse has not moved. The total
    // is 3 although four pixels were set, since the one at (20, 20) differs only in alpha.
    EXPECT_EQ(dialog.labels(), (std::vector<std::string>{"mine", "theirs", "(3 pixels differ)", ""}));
    EXPECT_TRUE(guitest::onGui([&] {
        for (const QLabel* label : dialog.window->findChildren<QLabel*>()) {
            if (label->text() == "(3 pixels differ)") {
                return label->font().bold();
            }
        }
        return false;
    }));
    EXPECT_EQ(guitest::onGui([&] { return dialog.slider->minimum(); }), 0);
    EXPECT_EQ(guitest::onGui([&] { return dialog.slider->maximum(); }), 100);
    EXPECT_EQ(guitest::onGui([&] { return dialog.slider->value(); }), 50);
    EXPECT_EQ(guitest::onGui([&] { return dialog.highlight->text().toStdString(); }),
              "&Highlight diffs in color: ");
    EXPECT_FALSE(guitest::onGui([&] { return dialog.highlight->isChecked(); }));
    EXPECT_EQ(guitest::onGui([&] { return dialog.colorButton->text().toStdString(); }), "&X");
    EXPECT_EQ(guitest::onGui([&] {
                  return dialog.colorButton->palette().color(dialog.colorButton->backgroundRole()).rgb();
              }),
              HIGHLIGHT);
    // The widget may be stretched by the layout, so the picture size is only a lower limit.
    EXPECT_GE(guitest::onGui([&] { return dialog.canvas->width(); }), 40);
    EXPECT_GE(guitest::onGui([&] { return dialog.canvas->height(); }), 30);

    // Both pictures, the second at half strength over the first.
    QImage shown = dialog.picture();
    // With the slider at 50 the red pixel is mixed with the white one beneath it, so (1, 1) is
    // neither colour, while pixels that agree stay white.
    EXPECT_EQ(shown.pixel(0, 0), WHITE);
    EXPECT_NE(shown.pixel(1, 1), WHITE);
    EXPECT_NE(shown.pixel(1, 1), RED);

    dialog.toggleHighlight();
    // Blending plays no part in the highlighted view, so the slider is disabled until the box is
    // cleared again.
    EXPECT_FALSE(guitest::onGui([&] { return dialog.slider->isEnabled(); }));
    shown = dialog.picture();
    // Only the coordinates matter here; the zero in each entry is not used.
    for (const Pixel& differing : std::vector<Pixel>{{1, 1, 0}, {10, 5, 0}, {39, 29, 0}}) {
        SCOPED_TRACE(std::to_string(differing.x) + "," + std::to_string(differing.y));
        EXPECT_EQ(shown.pixel(differing.x, differing.y), HIGHLIGHT);
    }
    EXPECT_EQ(shown.pixel(20, 20), WHITE);
    EXPECT_EQ(shown.pixel(0, 0), WHITE);
    // The checks above look at chosen points. Counting the whole 40 by 30 area also proves that no
    // other pixel was highlighted, so the picture agrees with the number in the label.
    EXPECT_EQ(dialog.countOf(HIGHLIGHT, 40, 30), 3);

    dialog.toggleHighlight();
    EXPECT_TRUE(guitest::onGui([&] { return dialog.slider->isEnabled(); }));
    guitest::onGui([&] { dialog.slider->setValue(0); });
    EXPECT_EQ(dialog.picture().pixel(1, 1), WHITE);  // the first picture alone
    guitest::onGui([&] { dialog.slider->setValue(100); });
    EXPECT_EQ(dialog.picture().pixel(1, 1), RED);  // the second fully over it
    EXPECT_EQ(dialog.countOf(HIGHLIGHT, 40, 30), 0);
}

TEST(GDiffImage, AnIdenticalPairCountsNothingAndHighlightsAsTheFirstPicture) {
    // The shared red pixel distinguishes showing the first picture from showing a plain white
    // background when nothing differs.
    GCanvas* first = canvasWith(20, 10, {{3, 4, static_cast<int>(RED)}});
    GCanvas* second = canvasWith(20, 10, {{3, 4, static_cast<int>(RED)}});
    GDiffImage::showDialog("a", first, "b", second);
    const Dialog dialog = Dialog::latest();
    EXPECT_EQ(dialog.labelStartingWith("("), "(0 pixels differ)");
    dialog.toggleHighlight();
    const QImage shown = dialog.picture();
    EXPECT_EQ(dialog.countOf(HIGHLIGHT, 20, 10), 0);
    EXPECT_EQ(shown.pixel(3, 4), RED);
    EXPECT_EQ(shown.pixel(0, 0), WHITE);
}

TEST(GDiffImage, PicturesOfDifferentSizesCountAndHighlightWhatOnlyOneCovers) {
    // 30 by 20 against 20 by 30: each covers 200 pixels the other does not; (25, 25) is in neither.
    GCanvas* wide = canvasWith(30, 20);
    GCanvas* tall = canvasWith(20, 30);
    GDiffImage::showDialog("wide", wide, "tall", tall);
    const Dialog dialog = Dialog::latest();
    EXPECT_EQ(dialog.labelStartingWith("("), "(400 pixels differ)");
    EXPECT_GE(guitest::onGui([&] { return dialog.canvas->width(); }), 30);
    EXPECT_GE(guitest::onGui([&] { return dialog.canvas->height(); }), 30);

    dialog.toggleHighlight();
    const QImage shown = dialog.picture();
    // The 30 by 30 square encloses both pictures, so this covers every pixel that either has. The
    // 20 by 20 area they share stays white, and the corner beyond both is not highlighted.
    EXPECT_EQ(dialog.countOf(HIGHLIGHT, 30, 30), 400);
    EXPECT_EQ(shown.pixel(25, 5), HIGHLIGHT);
    EXPECT_EQ(shown.pixel(5, 25), HIGHLIGHT);
    EXPECT_EQ(shown.pixel(5, 5), WHITE);
    EXPECT_NE(shown.pixel(25, 25), HIGHLIGHT);

    dialog.moveMouseTo(25, 5);
    // Where a picture has no pixel the readout says (none) instead of a colour. The first picture
    // passed is the expected one and the second is the actual one.
    EXPECT_EQ(dialog.labelStartingWith("(x="), "(x=25, y=5) expected: white actual: (none)");
    dialog.moveMouseTo(5, 25);
    EXPECT_EQ(dialog.labelStartingWith("(x="), "(x=5, y=25) expected: (none) actual: white");
}

TEST(GDiffImage, TheMouseReadoutGivesBothColoursUnderIt) {
    // The names given here appear only in the labels above; the readout keeps its own words,
    // expected and actual.
    GDiffImage::showDialog("one", canvasWith(20, 20, {{5, 7, static_cast<int>(RED)}}), "two",
                           canvasWith(20, 20));
    const Dialog dialog = Dialog::latest();
    dialog.moveMouseTo(5, 7);
    EXPECT_EQ(dialog.labelStartingWith("(x="), "(x=5, y=7) expected: red actual: white");
}

TEST(GDiffImage, TheColourButtonRepaintsTheSwatchAndTheHighlightAndCancellingChangesNothing) {
    GDiffImage::showDialog("one", canvasWith(10, 10, {{2, 2, static_cast<int>(RED)}}), "two",
                           canvasWith(10, 10));
    const Dialog dialog = Dialog::latest();
    // Highlighting is switched on first so that a newly chosen colour has a differing pixel, (2,
    // 2), on which to show.
    dialog.toggleHighlight();
    auto swatch = [&dialog] {
        return guitest::onGui(
            [&] { return dialog.colorButton->palette().color(dialog.colorButton->backgroundRole()).rgb(); });
    };

    {
        // The answerer has to be in place before the click that opens the colour dialog. It also
        // checks that the dialog starts from the current highlight before choosing green. The
        // block ends its life before the next answerer is made.
        dialoganswerer::DialogAnswerer answerer([](QWidget* shown) {
            if (auto* colors = qobject_cast<QColorDialog*>(shown)) {
                EXPECT_EQ(colors->windowTitle().toStdString(), "Choose a highlight color");
                EXPECT_EQ(colors->currentColor().rgb(), HIGHLIGHT);
                colors->setCurrentColor(QColor(0, 0xff, 0));
                colors->accept();
            }
        });
        guitest::onGui([&] { dialog.colorButton->click(); });
        EXPECT_TRUE(answerer.answered());
    }
    EXPECT_EQ(swatch(), 0xFF00FF00u);
    EXPECT_EQ(dialog.picture().pixel(2, 2), 0xFF00FF00u);

    {
        dialoganswerer::DialogAnswerer answerer(dialoganswerer::pressEscape());
        guitest::onGui([&] { dialog.colorButton->click(); });
        EXPECT_TRUE(answerer.answered());
    }
    // Green, the colour accepted earlier, must survive: a cancelled choice brings back neither the
    // starting colour nor any other value.
    EXPECT_EQ(swatch(), 0xFF00FF00u);
    EXPECT_EQ(dialog.picture().pixel(2, 2), 0xFF00FF00u);
}

TEST(GDiffImage, EscapeOnTheControlsOrTheCanvasHidesTheWindowAndOtherKeysDoNothing) {
    for (int control = 0; control < 4; control++) {
        SCOPED_TRACE(control);
        // Each pass needs a new dialog because Escape hides the one before.
        GDiffImage::showDialog("one", canvasWith(10, 10), "two", canvasWith(10, 10));
        const Dialog dialog = Dialog::latest();
        QWidget* widgets[] = {dialog.slider, dialog.highlight, dialog.colorButton, dialog.canvas};
        // An ordinary key is tried first, while the window is still visible; after Escape a
        // wrongly handled key could no longer be noticed.
        dialog.pressKey(widgets[control], Qt::Key_A, "a");
        EXPECT_TRUE(dialog.isShown());
        dialog.pressKey(widgets[control], Qt::Key_Escape);
        EXPECT_FALSE(dialog.isShown());
    }
}

TEST(GDiffImage, ANullCanvasOrAnUnreadableFileRaisesBeforeAnyWindowIsMade) {
    GCanvas* canvas = canvasWith(5, 5);
    // Remembered so that the end of the test can show that none of the failing calls registered a
    // new window.
    QWidget* before = GWindow::getLastWindow();
    EXPECT_EQ(messageOf([&] { GDiffImage::showDialog("a", nullptr, "b", canvas); }),
              "GDiffImage::constructor: image1 must be non-null");
    EXPECT_EQ(messageOf([&] { GDiffImage::showDialog("a", canvas, "b", nullptr); }),
              "GDiffImage::constructor: image2 must be non-null");
    // Both files are absent and the message names the first, so the pictures are loaded in
    // argument order and the first failure stops the call.
    EXPECT_EQ(messageOf([&] { GDiffImage::showDialog("a", "/no/such/one.png", "b", "/no/such/two.png"); }),
              "GCanvas::load: file not found: /no/such/one.png");
    EXPECT_EQ(GWindow::getLastWindow(), before);
}

class GDiffImageFiles : public TempFolderTest {};

TEST_F(GDiffImageFiles, AWindowComparesItsCanvasWithAnImageFile) {
    GWindow window(200, 100);
    window.setPixel(4, 4, 0x000000);
    guitest::onGui([] {
        // The picture has the window's size, because any area covered by only one of them would
        // add to the count. The single black pixel is then the whole difference.
        QImage picture(200, 100, QImage::Format_ARGB32);
        picture.fill(WHITE);
        picture.save("expected.png", "PNG");
    });
    window.compareToImage("expected.png");
    const Dialog dialog = Dialog::latest();
    // If no dialog had opened, the last window would be the compared window itself and the label
    // checks would search the wrong widgets.
    ASSERT_NE(dialog.window, window.getWidget());
    EXPECT_EQ(dialog.labels(),
              (std::vector<std::string>{"expected output", "your output", "(1 pixels differ)", ""}));
    // The file is the expected side and the window's canvas the actual one, matching the order of
    // the two labels.
    dialog.moveMouseTo(4, 4);
    EXPECT_EQ(dialog.labelStartingWith("(x="), "(x=4, y=4) expected: white actual: black");

    GDiffImage::showDialog("file", "expected.png", "again", "expected.png");
    EXPECT_EQ(Dialog::latest().labelStartingWith("("), "(0 pixels differ)");

    EXPECT_EQ(messageOf([&] { window.compareToImage("missing.png"); }),
              "GCanvas::load: file not found: missing.png");
    window.close();
}
