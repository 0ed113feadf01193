#pragma once
// Makes any toolkit widget an interactor, so that a widget the library has no class for can sit in
// containers and window regions and be moved, sized, coloured and shown like every other one. It wraps the
// given widget itself (no toolkit-side class of its own) and bridges none of its signals to events.

#include <string>
#include <typeinfo>

#include "ginteractor.h"
#include "gthread.h"

template <typename T>
class GGenericInteractor : public GInteractor {
public:
    // The widget is neither reparented nor hidden, and stays its toolkit parent's. Meant to be made where the
    // widget may be touched (on the GUI thread); from another thread the mirror of its state is set up
    // through the hand-off.
    explicit GGenericInteractor(T* widget) : _iqwidget(new _Internal_QWidget()), _widget(widget) {
        if (_widget != nullptr) {
            GThread::runOnQtGuiThread([this]() { attachToolkitWidget(_widget); });
        }
    }

    // Leaves the wrapped widget alive and in its toolkit parent.
    ~GGenericInteractor() override {
        releaseToolkitWidget(/* deleteIfOrphaned */ false);
        delete _iqwidget;
        _iqwidget = nullptr;
    }

    // "GGenericInteractor<", the platform's type name of T, ">".
    std::string getType() const override {
        return std::string("GGenericInteractor<") + typeid(T).name() + ">";
    }
    QWidget* getWidget() const override { return _widget; }
    // A size record of its own: the preferred size set here is what containers read through the
    // interactor, while the wrapped widget's own size hint stays the toolkit's.
    _Internal_QWidget* getInternalWidget() const override { return _iqwidget; }

private:
    _Internal_QWidget* _iqwidget;
    T* _widget;
};
