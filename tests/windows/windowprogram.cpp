// A program built the way a learner's is: its main function opens a window with a few widgets in its
// regions and a few shapes and a label on its canvas, saves a screenshot of the window as it is on screen to
// the PNG file VELTRAM_SCREENSHOT names, has the window closed a moment later and returns at once. The
// process must then end by itself, when the window closes after the main function has returned.
#include "gbutton.h"
#include "gcanvas.h"
#include "glabel.h"
#include "gobjects.h"
#include "gtext.h"
#include "gtextarea.h"
#include "gtextfield.h"
#include "gthread.h"
#include "gwindow.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

bool isExposed(GWindow* window) {
    bool exposed = false;
    GThread::runOnQtGuiThread([window, &exposed]() {
        QWindow* handle = window->getWidget()->windowHandle();
        exposed = handle != nullptr && handle->isExposed();
    });
    return exposed;
}

}  // namespace

int studentMain() {
    // Never deleted: a program's windows live until the process ends.
    auto* window = new GWindow(420, 260);
    window->setTitle("Window test");
    window->setBackground(0xdde8ff);
    window->addToRegion(new GLabel("North label"), "north");
    window->addToRegion(new GButton("South button"), "south");
    window->addToRegion(new GTextField("east field", 10), "east");
    window->addToRegion(new GTextArea("West text area\nsecond line"), "west");

    window->addMenu("&File");
    window->addMenuItem("File", "&Quit");
    window->addToolbarItem("Tool");
    window->pack();
    window->center();

    // The canvas in the centre, once the window has its final size (the pixel layer follows the canvas's
    // size): pixels stamped into it, retained shapes over them, and a label that goes onto it as its text
    // shape.
    window->setColor("#2060c0");
    window->fillRect(10, 10, 80, 50);
    window->drawLine(0, 0, 200, 150);
    auto* oval = new GOval(110, 20, 70, 70);
    oval->setFilled(true);
    oval->setFillColor("orange");
    window->add(oval);
    auto* rect = new GRect(30, 90, 120, 40);
    rect->setColor("green");
    rect->setLineWidth(3);
    window->add(rect);
    auto* label = new GLabel("Label on the canvas");
    label->ensureGText();
    label->getGText()->setLocation(20, 160);
    window->addToRegion(label, "center");

    for (int i = 0; i < 500 && !isExposed(window); i++) {
        GThread::getCurrentThread()->sleep(10);
    }
    // Time for the window to paint itself on the server.
    GThread::getCurrentThread()->sleep(500);
    bool saved = false;
    std::string stamped;
    std::string retained;
    const char* path = std::getenv("VELTRAM_SCREENSHOT");
    GThread::runOnQtGuiThread([window, path, &saved, &stamped, &retained]() {
        QScreen* screen = QGuiApplication::primaryScreen();
        const QPixmap shot = screen->grabWindow(window->getWidget()->winId());
        saved = path != nullptr && shot.save(QString::fromLocal8Bit(path), "PNG");
        // What the screen shows at two canvas points: inside the stamped rectangle and the retained oval.
        const QImage image = shot.toImage();
        const QPoint canvasOrigin =
            window->getCanvas()->getWidget()->mapTo(window->getWidget(), QPoint(0, 0));
        auto colourAt = [&image, canvasOrigin](int x, int y) {
            return convertRGBToColor(static_cast<int>(image.pixel(canvasOrigin + QPoint(x, y)) & 0xFFFFFF));
        };
        stamped = colourAt(20, 20);
        retained = colourAt(145, 55);
    });
    std::cout << "platform=" << QGuiApplication::platformName().toStdString() << " saved=" << saved
              << " size=" << window->getWidth() << "x" << window->getHeight() << std::endl;
    std::cout << "stamped=" << stamped << " retained=" << retained << std::endl;

    // Closed by the GUI thread once this function has long returned.
    GThread::runOnQtGuiThreadAsync([window]() { QTimer::singleShot(300, [window]() { window->close(); }); });
    return 0;
}
