#pragma once
// A minimal widget written the way every library widget is (see ginteractor.h), for tests of the base:
// a plain toolkit widget on the toolkit side that fires "click" action events when told to.

#include "gevent.h"
#include "ginteractor.h"
#include "gthread.h"
#include "require.h"

#include <QWidget>

#include <string>

class TestInteractor;

class _Internal_QTestWidget : public QWidget, public _Internal_QWidget {
public:
    _Internal_QTestWidget(TestInteractor* owner, QWidget* parent);

    void detach() override { _owner = nullptr; }
    QSize sizeHint() const override { return preferredSizeOr(QSize(40, 20)); }
    // What a toolkit signal's slot does: on the GUI thread, only while attached.
    void notifyClicked();

    TestInteractor* owner() const { return _owner; }

private:
    TestInteractor* _owner;
};

class TestInteractor : public GInteractor {
public:
    explicit TestInteractor(QWidget* parent = nullptr) {
        GThread::runOnQtGuiThread([this, parent]() {
            _iqwidget = new _Internal_QTestWidget(this, getInternalParent(parent));
            attachToolkitWidget(_iqwidget);
        });
        setVisible(false);
    }
    ~TestInteractor() override {
        releaseToolkitWidget();
        _iqwidget = nullptr;
    }

    std::string getType() const override { return "TestInteractor"; }
    QWidget* getWidget() const override { return _iqwidget; }
    _Internal_QWidget* getInternalWidget() const override { return _iqwidget; }
    _Internal_QTestWidget* testWidget() const { return _iqwidget; }

private:
    _Internal_QTestWidget* _iqwidget = nullptr;
};

inline _Internal_QTestWidget::_Internal_QTestWidget(TestInteractor* owner, QWidget* parent)
    : QWidget(parent), _owner(owner) {
    require::nonNull(owner, "_Internal_QTestWidget::constructor");
    setObjectName(QString::fromStdString("_Internal_QTestWidget_" + std::to_string(owner->getID())));
}

inline void _Internal_QTestWidget::notifyClicked() {
    if (_owner == nullptr) {
        return;
    }
    GEvent event(ACTION_EVENT, ACTION_PERFORMED, "click", _owner);
    event.setActionCommand(_owner->getActionCommand());
    _owner->fireEvent(event);
}
