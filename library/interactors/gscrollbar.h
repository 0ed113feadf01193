#pragma once
// A scroll bar over a range of whole numbers with an extent (the visible page), that asks for one pixel per
// value along its length and fires a "change" event whenever its value changes.

#include <string>

#include "ginteractor.h"

class _Internal_QScrollBar;

class GScrollBar : public GInteractor {
public:
    enum Orientation { HORIZONTAL = 0, VERTICAL = 1 };

    // Raises unless min <= value <= max.
    explicit GScrollBar(Orientation orientation = VERTICAL, int value = 0, int extent = 10, int min = 0,
                        int max = 100, QWidget* parent = nullptr);
    ~GScrollBar() override;

    virtual int getExtent() const;
    virtual int getMax() const;
    virtual int getMin() const;
    virtual Orientation getOrientation() const;
    virtual int getValue() const;
    // Unchecked; the size asked for stays.
    virtual void setExtent(int extent);
    // A bound that leaves the value outside moves the value in, which fires a change.
    virtual void setMax(int max);
    virtual void setMin(int min);
    virtual void setState(int value, int extent, int min, int max);
    virtual void setValue(int value);

    // Asks for max - min + 1 pixels along the bar and the toolkit's thickness across it.
    void updateSize();

    // "change".
    std::string getActionEventType() const override;
    _Internal_QWidget* getInternalWidget() const override;
    // "QGScrollBar".
    std::string getType() const override;
    QWidget* getWidget() const override;

protected:
    void captureToolkitState() override;

private:
    friend class _Internal_QScrollBar;

    _Internal_QScrollBar* _iqscrollBar = nullptr;  // owned by its toolkit parent
    // Copied from the toolkit scroll bar on the GUI thread, for the getters.
    int _min = 0;
    int _max = 0;
    int _value = 0;
    int _extent = 0;
    bool _vertical = false;
};
