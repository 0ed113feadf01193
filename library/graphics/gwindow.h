#pragma once
// The part of the window that widgets rely on: which toolkit window was made last, so that a widget made
// without a parent gets that window as its toolkit parent. The full window class takes this record over
// and keeps these operations.

class QWidget;

class GWindow {
public:
    // The toolkit window of the most recently made window, or null when none was made or that one has been
    // destroyed.
    static QWidget* getLastWindow();

    // On the GUI thread, when a window's toolkit window has been made. The record clears itself when that
    // toolkit window is destroyed.
    static void recordLastWindow(QWidget* toolkitWindow);
    // Called by a window's destructor: clears the record only when it is still that window's.
    static void forgetLastWindow(QWidget* toolkitWindow);

private:
    GWindow() = delete;
};
