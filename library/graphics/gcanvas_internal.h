#pragma once
// The toolkit side of GCanvas, and what the canvas's own sources share (the two sides of its lock, the image
// and painter helpers), for the library sources and the tests that reach its toolkit widget.

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include "gcanvas.h"
#include "gthread.h"

// The toolkit widget behind a canvas: paints it, tells it of new sizes and turns the toolkit's mouse, key,
// wheel, enter and leave notifications into events fired through it, for the names it accepts. GUI thread
// only; detached when the canvas goes, it paints only its plain background and fires nothing.
class _Internal_QCanvas : public QWidget, public _Internal_QWidget {
    Q_OBJECT

public:
    _Internal_QCanvas(GCanvas* gcanvas, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    void detach() override;
    // Makes the two values, truncated, the widget's minimum size.
    virtual void setCanvasSize(double width, double height);
    // Marks the pixel for a paint at the event loop's next turn, together with every pixel marked before it.
    void markPixelForPaint(int x, int y);

signals:
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Not owned; null once detached. A listener may destroy the canvas between two events of one toolkit
    // notification, so each event reads it afresh.
    GCanvas* _gcanvas;
    QRect _pixelsToPaint;  // the bounds of the pixels marked since the last update
    // The event loop's next turn. A timer rather than update() per pixel: the hand-off delivers posted
    // events between two closures, so each pixel's update request would paint on its own.
    QTimer _pixelPaintTimer;
};

// The exclusive side, on the GUI thread only; a step inside another (a resize reported within a locked step)
// does not ask again.
class GCanvas::WriteLock {
public:
    explicit WriteLock(const GCanvas& canvas) : _canvas(canvas) {
        if (_canvas._layerLock.writeDepth++ == 0) {
            _canvas._layerLock.mutex.lock();
        }
    }
    ~WriteLock() {
        if (--_canvas._layerLock.writeDepth == 0) {
            _canvas._layerLock.mutex.unlock();
        }
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    const GCanvas& _canvas;
};

// The shared side, or nothing on the GUI thread: every write runs there, so none can be under way meanwhile.
class GCanvas::ReadLock {
public:
    explicit ReadLock(const GCanvas& canvas) : ReadLock(canvas, nullptr) {}
    // The same for a second canvas read beside the first, unless it is that one: the shared side asked twice
    // on one thread could wait behind a writer queued between the two.
    ReadLock(const GCanvas& canvas, const GCanvas& alreadyLocked) : ReadLock(canvas, &alreadyLocked) {}
    ~ReadLock() {
        if (_locked) {
            _canvas._layerLock.mutex.unlock_shared();
        }
    }
    ReadLock(const ReadLock&) = delete;
    ReadLock& operator=(const ReadLock&) = delete;

private:
    ReadLock(const GCanvas& canvas, const GCanvas* alreadyLocked)
        : _canvas(canvas), _locked(&canvas != alreadyLocked && !GThread::iAmRunningOnTheQtGuiThread()) {
        if (_locked) {
            _canvas._layerLock.mutex.lock_shared();
        }
    }

    const GCanvas& _canvas;
    const bool _locked;
};

namespace canvasinternal {

// The canvas image is always 32-bit ARGB, so a row is an array of 0xAARRGGBB values: reading and writing
// through it skips the toolkit's per-pixel format dispatch and its range warnings.
inline QRgb* rowOf(QImage& image, int y) {
    return reinterpret_cast<QRgb*>(image.scanLine(y));
}

inline const QRgb* rowOf(const QImage& image, int y) {
    return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

// Shapes stamped into the pixels, composed for saving and painted on the screen all follow the shapes'
// anti-aliasing setting.
inline void setRenderHints(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, GObject::isAntiAliasing());
    painter.setRenderHint(QPainter::TextAntialiasing, GObject::isAntiAliasing());
}

}  // namespace canvasinternal
