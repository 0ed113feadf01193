/*
 * Compares two pictures in a window, either blended, with a slider setting how strongly the second
 * covers the first, or with the differing pixels painted in a highlight colour. The constructor
 * takes images from both canvases, counts the differences, builds the controls and draws once;
 * after that the listeners do the work. Changes to the slider, the check box or the colour end in
 * drawImages, which clears the canvas and chooses the view. Most listeners use this object, so the
 * destructor detaches those.
 */
#include "gdiffimage.h"

#include "gbutton.h"
#include "gcanvas.h"
#include "gcheckbox.h"
#include "gcolor.h"
#include "gcolorchooser.h"
#include "gcontainer.h"
#include "gdialogs_internal.h"
#include "gevent.h"
#include "gfont.h"
#include "gimage.h"
#include "glabel.h"
#include "gslider.h"
#include "gspacer.h"
#include "gthread.h"
#include "gwindow.h"
#include "require.h"

#include <QImage>

#include <algorithm>

const std::string GDiffImage::HIGHLIGHT_COLOR_DEFAULT = "#e000e0";

namespace {

const std::string WINDOW_TITLE = "Compare Graphical Output";
const std::string COLOR_CHOOSER_TITLE = "Choose a highlight color";
const double WINDOW_WIDTH = 800;
const double WINDOW_HEIGHT = 600;
const int SLIDER_MIN = 0;
const int SLIDER_MAX = 100;
// Has to agree with the opacity the constructor gives the second image: 50 / 100.0 is 0.5.
const int SLIDER_START = 50;
const int ESCAPE_KEY_CHAR = 27;

// Cuts the fraction off towards zero: 12.9 gives 12, and -0.5 gives 0.
int wholePixels(double value) {
    return static_cast<int>(value);
}

// The pixel of the toolkit image, or 0 where the image does not reach.
QRgb pixelOrZero(const QImage* image, int width, int height, int x, int y) {
    // Tested against both the size the caller measured and the toolkit image's own, since pixel()
    // may only be asked for a valid position.
    if (image == nullptr || x >= width || y >= height || !image->valid(x, y)) {
        return 0;
    }
    return image->pixel(x, y);
}

}  // namespace

void GDiffImage::showDialog(const std::string& name1, GCanvas* image1, const std::string& name2,
                            GCanvas* image2) {
    // Made on the heap because the listeners go on using the object after this call returns; a
    // local one would be destroyed here and its listeners detached.
    new GDiffImage(name1, image1, name2, image2);
}

void GDiffImage::showDialog(const std::string& name1, const std::string& file1, const std::string& name2,
                            const std::string& file2) {
    auto* canvas1 = new GCanvas(file1);
    auto* canvas2 = new GCanvas(file2);
    showDialog(name1, canvas1, name2, canvas2);
}

GDiffImage::GDiffImage(const std::string& name1, GCanvas* image1, const std::string& name2, GCanvas* image2) {
    require::nonNull(image1, "GDiffImage::constructor", "image1");
    require::nonNull(image2, "GDiffImage::constructor", "image2");
    _image1 = image1->toGImage();
    _image2 = image2->toGImage();
    // Counted once, from the canvases themselves; the label made from it below is not updated
    // later.
    const int diffPixelCount = image1->countDiffPixels(image2);
    _image2->setOpacity(0.5);

    _window = new GWindow(WINDOW_WIDTH, WINDOW_HEIGHT, true);
    _window->setTitle(WINDOW_TITLE);
    // drawImages clears and draws in several steps and then repaints itself, so the steps in
    // between need not reach the screen.
    _window->setAutoRepaint(false);

    // Holds only the window: it keeps working whatever becomes of this object.
    GWindow* window = _window;
    // Shared by the window, the slider, the check box and the button, because a key press goes to
    // whichever of them has the focus.
    const GEventListener escapeCloses = [window](GEvent event) {
        if (event.getEventType() == KEY_PRESSED && event.getKeyChar() == ESCAPE_KEY_CHAR) {
            window->close();
        }
    };
    _window->setKeyListener(escapeCloses);

    _slider = new GSlider(SLIDER_MIN, SLIDER_MAX, SLIDER_START);
    _slider->setActionListener([this]() {
        // Dividing by 100.0 keeps the fraction: a slider at 25 gives an opacity of 0.25. At 0 only
        // the first picture shows, at 100 the second covers it fully.
        _image2->setOpacity(_slider->getValue() / 100.0);
        drawImages();
    });
    _slider->setKeyListener(escapeCloses);

    _highlightCheckBox = new GCheckBox("&Highlight diffs in color: ", false);
    _highlightCheckBox->setActionListener([this]() {
        // The slider sets only the opacity used by the blended view, so it is disabled while the
        // highlight is shown.
        _slider->setEnabled(!_highlightCheckBox->isChecked());
        drawImages();
    });
    _highlightCheckBox->setKeyListener(escapeCloses);

    // The colour and the button must both be set before showHighlightColorOnButton, which reads
    // the one and paints the other.
    _highlightColor = HIGHLIGHT_COLOR_DEFAULT;
    _colorButton = new GButton("&X");
    showHighlightColorOnButton();
    _colorButton->setActionListener([this]() { chooseHighlightColor(); });
    _colorButton->setKeyListener(escapeCloses);
    // The button's toolkit side turns no key presses into events: Escape reaches it through a filter.
    QWidget* buttonWidget = _colorButton->getWidget();
    // The filter becomes a child of the button's widget, and a toolkit object has to be created in
    // the thread its parent lives in.
    GThread::runOnQtGuiThread([buttonWidget, window]() {
        new dialogs_internal::EscapeKeyFilter(buttonWidget, [window]() { window->close(); });
    });

    _diffPixelsLabel = new GLabel("(" + std::to_string(diffPixelCount) + " pixels differ)");
    GFont::boldFont(_diffPixelsLabel);
    _image1Label = new GLabel(name1);
    _image2Label = new GLabel(name2);
    _pixelLabel = new GLabel("");

    auto* rows = new GContainer(GContainer::LAYOUT_FLOW_VERTICAL);
    auto* imagesRow = new GContainer(GContainer::LAYOUT_FLOW_HORIZONTAL);
    imagesRow->add(_image1Label);
    imagesRow->add(_slider);
    imagesRow->add(_image2Label);
    auto* highlightRow = new GContainer(GContainer::LAYOUT_FLOW_HORIZONTAL);
    highlightRow->add(_diffPixelsLabel);
    highlightRow->add(new GSpacer(20, 1));
    highlightRow->add(_highlightCheckBox);
    highlightRow->add(_colorButton);
    auto* pixelRow = new GContainer(GContainer::LAYOUT_FLOW_HORIZONTAL);
    pixelRow->add(_pixelLabel);
    rows->add(imagesRow);
    rows->add(highlightRow);
    rows->add(pixelRow);
    _window->addToRegion(rows, GWindow::REGION_SOUTH);

    _window->getCanvas()->setMouseListener([this](GEvent event) {
        if (event.getEventType() != MOUSE_MOVED) {
            return;
        }
        const int x = wholePixels(event.getX());
        const int y = wholePixels(event.getY());
        // Read from the two pictures and not from the canvas, so neither blending nor highlighting
        // alters the colours reported.
        _pixelLabel->setText("(x=" + std::to_string(x) + ", y=" + std::to_string(y) + ") expected: " +
                             getPixelString(_image1, x, y) + " actual: " + getPixelString(_image2, x, y));
    });

    // Width and height are chosen separately, so both pictures fit: 300 x 200 and 250 x 400 give a
    // canvas of 300 x 400.
    _window->setCanvasSize(std::max(_image1->getWidth(), _image2->getWidth()),
                           std::max(_image1->getHeight(), _image2->getHeight()));
    // Makes the canvas's pixel layer, which the pictures are stamped into.
    _window->drawPixel(0, 0, 0xffffff);
    // Has to come after the controls are built, since it asks the check box which view to draw.
    drawImages();
    _window->center();
    _window->show();
}

GDiffImage::~GDiffImage() {
    // The controls stay on screen; their listeners would otherwise reach a destroyed object.
    if (_window != nullptr && _window->getCanvas() != nullptr) {
        // The key listeners can stay, because they hold the window pointer and not this object.
        _window->getCanvas()->removeMouseListener();
    }
    // The casts give the three controls one common type, which the braced list needs.
    for (GInteractor* control :
         {static_cast<GInteractor*>(_slider), static_cast<GInteractor*>(_highlightCheckBox),
          static_cast<GInteractor*>(_colorButton)}) {
        if (control != nullptr) {
            control->removeActionListener();
        }
    }
    // Only the pointers are dropped; the window and the controls are not deleted here.
    _window = nullptr;
    _slider = nullptr;
    _highlightCheckBox = nullptr;
    _colorButton = nullptr;
}

void GDiffImage::drawImages() {
    // The second picture may be translucent, so without clearing, the earlier drawing would shine
    // through the new one.
    _window->clearCanvas();
    if (_highlightCheckBox->isChecked()) {
        GThread::runOnQtGuiThreadAsync([this]() { drawHighlight(); });
    } else {
        // The first picture goes underneath; the second is laid over it at the slider's opacity.
        _window->draw(_image1);
        _window->draw(_image2);
    }
    _window->repaint();
}

void GDiffImage::drawHighlight() {
    const int w1 = wholePixels(_image1->getWidth());
    const int h1 = wholePixels(_image1->getHeight());
    const int w2 = wholePixels(_image2->getWidth());
    const int h2 = wholePixels(_image2->getHeight());
    const int width = std::max(w1, w2);
    const int height = std::max(h1, h2);
    // Made on first use and then reused. The pictures do not change after construction, so its
    // size stays right, and the loop below sets its pixels anew each time.
    if (_highlightImage == nullptr) {
        _highlightImage = new GImage(width, height);
    }
    // The colour text converts to 0xRRGGBB without alpha, so full alpha is added: #e000e0 becomes
    // 0xFFE000E0.
    const QRgb highlight = 0xFF000000u | static_cast<QRgb>(GColor::convertColorToRGB(_highlightColor));
    const QImage* first = _image1->getQImage();
    const QImage* second = _image2->getQImage();
    QImage* target = _highlightImage->getQImage();
    for (int y = 0; y < height && y < target->height(); y++) {
        for (int x = 0; x < width && x < target->width(); x++) {
            // Pictures of different sizes leave areas only one of them covers, and those count as
            // different. With 100 x 50 against 80 x 60, pixel (90, 10) lies only in the first and
            // is highlighted, while (90, 55) lies in neither and stays 0.
            const bool inFirst = x < w1 && y < h1;
            const bool inSecond = x < w2 && y < h2;
            const QRgb p1 = pixelOrZero(first, w1, h1, x, y);
            const QRgb p2 = pixelOrZero(second, w2, h2, x, y);
            // The rule the count follows, so that no highlighted pixel goes uncounted.
            const bool differ = inFirst != inSecond ||
                                (inFirst && !GCanvas::isSameRgb(static_cast<int>(p1), static_cast<int>(p2)));
            // Pixels that match keep the first picture's colour, so the differences stand out
            // against it.
            target->setPixel(x, y, differ ? highlight : p1);
        }
    }
    _window->draw(_highlightImage);
}

void GDiffImage::chooseHighlightColor() {
    const std::string color = GColorChooser::showDialog(_window, COLOR_CHOOSER_TITLE, _highlightColor);
    // Empty means that no colour was chosen, so the previous one stays and nothing is redrawn.
    if (color.empty()) {
        return;
    }
    _highlightColor = color;
    showHighlightColorOnButton();
    drawImages();
}

void GDiffImage::showHighlightColorOnButton() {
    // Text and background in one colour: the button shows a plain swatch.
    _colorButton->setBackground(_highlightColor);
    _colorButton->setForeground(_highlightColor);
}

std::string GDiffImage::getPixelString(GImage* image, int x, int y) const {
    // The canvas is as large as the larger picture in each direction, so the mouse can be over one
    // picture and outside the other.
    if (x < 0 || y < 0 || x >= wholePixels(image->getWidth()) || y >= wholePixels(image->getHeight())) {
        return "(none)";
    }
    return GColor::convertRGBToColor(image->getPixel(x, y));
}
