#pragma once
// The object through which an interactor mirrors its toolkit widget's state for its getters: an event filter
// on the toolkit widget and a child of it, so it lives exactly as long as the widget. GUI thread only.

#include <functional>

#include <QObject>

class GInteractor;
class _Internal_QWidget;

// For destructors: runs the closure on the GUI thread, or here when there is none (the process is ending and
// nobody else uses the toolkit); raises nothing.
void runOnGuiQuietly(const std::function<void()>& func);

class _Internal_StateWatcher : public QObject {
public:
    _Internal_StateWatcher(GInteractor* owner, _Internal_QWidget* internalWidget, QWidget* widget);
    ~_Internal_StateWatcher() override;

    // Cuts both links (to the owner and to the toolkit side), so nothing is mirrored any more and neither
    // side points at this object.
    void detach();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GInteractor* _owner;
    _Internal_QWidget* _internalWidget;
};

// Library sizes and positions are doubles, the toolkit's whole pixels: truncated toward zero, and values no
// int can hold (NaN, or beyond the range) clamped rather than converted, which would be undefined.
int toWholePixels(double value);
