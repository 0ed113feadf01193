#pragma once
// The toolkit side of GSlider, for the library sources and the tests that reach its toolkit widget.

#include <QSlider>

#include "gslider.h"

// The toolkit side: the toolkit slider, on the GUI thread only.
class _Internal_QSlider : public QSlider, public _Internal_QWidget {
    Q_OBJECT

public:
    _Internal_QSlider(GSlider* slider, Qt::Orientation orientation = Qt::Horizontal,
                      QWidget* parent = nullptr);

    void detach() override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    QSize sizeHint() const override;

public slots:
    void handleChange(int);

private:
    GSlider* _gslider;
};
