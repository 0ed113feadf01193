#pragma once
// An empty widget of a fixed size that leaves room in a container; it fires no events.

#include <string>

#include "ginteractor.h"

class _Internal_QSpacer;

class GSpacer : public GInteractor {
public:
    // Sizes are whole pixels, the fraction dropped; a negative size raises and makes nothing.
    GSpacer(double width, double height, QWidget* parent = nullptr);
    ~GSpacer() override;

    _Internal_QWidget* getInternalWidget() const override;
    std::string getType() const override;
    QWidget* getWidget() const override;

private:
    _Internal_QSpacer* _iqspacer = nullptr;  // owned by its toolkit parent
};
