// A program built the way a learner's is: its main function opens a window with a few widgets in its
// regions, saves a screenshot of the window as it is on screen to the PNG file VELTRAM_SCREENSHOT names, has
// the window closed a moment later and returns at once. The process must then end by itself, when the
// window closes after the main function has returned.
#include "gbutton.h"
#include "glabel.h"
#include "gtextarea.h"
#include "gtextfield.h"
#include "gthread.h"
#include "gwindow.h"

#include <QGuiApplication>
#include <QPixmap>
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
    auto* area = new GTextArea("Centre text area\nsecond line");
    window->addToRegion(area, "center");
    window->addMenu("&File");
    window->addMenuItem("File", "&Quit");
    window->addToolbarItem("Tool");
    window->center();

    for (int i = 0; i < 500 && !isExposed(window); i++) {
        GThread::getCurrentThread()->sleep(10);
    }
    // Time for the window to paint itself on the server.
    GThread::getCurrentThread()->sleep(500);
    bool saved = false;
    const char* path = std::getenv("VELTRAM_SCREENSHOT");
    GThread::runOnQtGuiThread([window, path, &saved]() {
        QScreen* screen = QGuiApplication::primaryScreen();
        const QPixmap shot = screen->grabWindow(window->getWidget()->winId());
        saved = path != nullptr && shot.save(QString::fromLocal8Bit(path), "PNG");
    });
    std::cout << "platform=" << QGuiApplication::platformName().toStdString() << " saved=" << saved
              << " size=" << window->getWidth() << "x" << window->getHeight() << std::endl;

    // Closed by the GUI thread once this function has long returned.
    GThread::runOnQtGuiThreadAsync([window]() { QTimer::singleShot(300, [window]() { window->close(); }); });
    return 0;
}
