#pragma once
// The toolkit side of GWindow, for the library sources and the tests that reach its toolkit window.

#include <QMainWindow>

#include "gwindow.h"
#include "set.h"

// The toolkit window behind a GWindow. GUI thread only.
class _Internal_QMainWindow : public QMainWindow {
    Q_OBJECT

public:
    _Internal_QMainWindow(GWindow* window, QWidget* parent = nullptr);
    ~_Internal_QMainWindow() override;

    // Cuts the link to the window object: later events reach no window.
    void detach();

    // A negative id stands for any timer.
    virtual bool timerExists(int id = -1);
    // Returns the toolkit timer's id.
    virtual int timerStart(double ms);
    // A negative id stands for the smallest running one; an unknown id is ignored.
    virtual void timerStop(int id = -1);

public slots:
    void handleMenuAction(const std::string& menu, const std::string& item);

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    GWindow* _owner;
    Set<int> _timerIds;
};
