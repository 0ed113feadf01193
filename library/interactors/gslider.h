#pragma once
// A slider over a range of whole numbers, with one tick interval, that fires a "change" event whenever its
// value changes, by the user or by the program.

#include <string>

#include "ginteractor.h"

class _Internal_QSlider;

class GSlider : public GInteractor {
public:
    enum Orientation { HORIZONTAL = 0, VERTICAL = 1 };

    // Both forms raise unless min <= value <= max.
    explicit GSlider(int min = 0, int max = 100, int value = 50, QWidget* parent = nullptr);
    GSlider(Orientation orientation, int min, int max, int value, QWidget* parent = nullptr);
    ~GSlider() override;

    // The one tick interval; the minor spacing is the same.
    virtual int getMajorTickSpacing() const;
    virtual int getMax() const;
    virtual int getMin() const;
    virtual int getMinorTickSpacing() const;
    virtual Orientation getOrientation() const;
    // Always false: the slider paints no labels.
    virtual bool getPaintLabels() const;
    // Whether tick marks are painted.
    virtual bool getPaintTicks() const;
    // Always true.
    virtual bool getSnapToTicks() const;
    virtual int getValue() const;
    virtual void setMajorTickSpacing(int value);
    // A bound that leaves the value outside moves the value in, which fires a change.
    virtual void setMax(int max);
    virtual void setMin(int min);
    virtual void setMinorTickSpacing(int value);
    // Does nothing.
    virtual void setPaintLabels(bool value);
    // On both sides of the slider, or none.
    virtual void setPaintTicks(bool value);
    virtual void setRange(int min, int max);
    // Does nothing.
    virtual void setSnapToTicks(bool value);
    virtual void setState(int min, int max, int value);
    virtual void setValue(int value);

    // "change".
    std::string getActionEventType() const override;
    _Internal_QWidget* getInternalWidget() const override;
    std::string getType() const override;
    QWidget* getWidget() const override;

protected:
    void captureToolkitState() override;

private:
    friend class _Internal_QSlider;

    // What every constructor does: checks the range, makes the toolkit slider on it, hides the slider.
    void init(Qt::Orientation orientation, int min, int max, int value, QWidget* parent);

    _Internal_QSlider* _iqslider = nullptr;  // owned by its toolkit parent
    // Copied from the toolkit slider on the GUI thread, for the getters.
    int _min = 0;
    int _max = 0;
    int _value = 0;
    int _tickInterval = 0;
    bool _vertical = false;
    bool _paintTicks = false;
};
