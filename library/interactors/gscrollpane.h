#pragma once
// A widget that shows one other interactor inside a scrolling area, with a scroll-bar policy for each
// direction and, unless told otherwise, the inner interactor stretched to the visible area. It fires no
// events of its own.

#include <string>

#include "ginteractor.h"

class _Internal_QScrollArea;

class GScrollPane : public GInteractor {
public:
    // Based on int: the setters take any other value too (shown as needed) and keep it for the getters.
    enum ScrollBarPolicy : int { SCROLLBAR_AS_NEEDED = 0, SCROLLBAR_ALWAYS = 1, SCROLLBAR_NEVER = 2 };

    // The interactor is shown for the pane's whole life but stays the caller's: the pane never deletes it.
    // A null interactor raises and makes nothing.
    explicit GScrollPane(GInteractor* interactor, QWidget* parent = nullptr);
    ~GScrollPane() override;

    virtual ScrollBarPolicy getHorizontalScrollBarPolicy() const;
    virtual ScrollBarPolicy getVerticalScrollBarPolicy() const;
    virtual GInteractor* getInteractor() const;
    // Whether the inner interactor is resized to fill the visible area.
    virtual bool isInteractorStretch() const;
    virtual void setHorizontalScrollBarPolicy(ScrollBarPolicy policy);
    // Both directions.
    virtual void setScrollBarPolicy(ScrollBarPolicy policy);
    virtual void setVerticalScrollBarPolicy(ScrollBarPolicy policy);
    virtual void setInteractorStretch(bool stretch);

    _Internal_QWidget* getInternalWidget() const override;
    std::string getType() const override;
    QWidget* getWidget() const override;

    // A value outside the enumeration is as needed.
    static Qt::ScrollBarPolicy toQtScrollBarPolicy(ScrollBarPolicy policy);

protected:
    void captureToolkitState() override;

private:
    _Internal_QScrollArea* _iqscrollArea = nullptr;  // owned by its toolkit parent
    GInteractor* _interactor;
    ScrollBarPolicy _horizontalScrollBarPolicy = SCROLLBAR_AS_NEEDED;
    ScrollBarPolicy _verticalScrollBarPolicy = SCROLLBAR_AS_NEEDED;
    // Copied from the toolkit scroll area on the GUI thread, for the getter.
    bool _interactorStretch = false;
};
