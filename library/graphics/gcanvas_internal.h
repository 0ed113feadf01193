#pragma once
// The toolkit side of GCanvas, for the library sources and the tests that reach its toolkit widget.

#include <QRect>
#include <QTimer>
#include <QWidget>

#include "gcanvas.h"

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
    // Builds and fires the event when the canvas is attached and accepts the name.
    template <typename ToolkitEvent>
    void fireIfAccepted(ToolkitEvent* event, EventType eventType, const char* eventName);

    GCanvas* _gcanvas;     // not owned; null once detached
    QRect _pixelsToPaint;  // the bounds of the pixels marked since the last update
    // The event loop's next turn. A timer rather than update() per pixel: the hand-off delivers posted
    // events between two closures, so each pixel's update request would paint on its own.
    QTimer _pixelPaintTimer;
};
