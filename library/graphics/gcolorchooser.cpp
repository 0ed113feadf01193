/*
 * Shows the toolkit's colour picker and turns the answer into colour text. The overloads differ
 * only in how the parent window and the starting colour are given; they all end in the one that
 * takes a widget and colour text.
 */
#include "gcolorchooser.h"

#include "gcolor.h"
#include "gdialogs_internal.h"
#include "gthread.h"
#include "terminaldialogs_internal.h"

#include <QColor>
#include <QColorDialog>

// The cast picks the widget overload; a bare nullptr would fit the GWindow one equally well.
std::string GColorChooser::showDialog(const std::string& title, const std::string& initialColor) {
    return showDialog(static_cast<QWidget*>(nullptr), title, initialColor);
}

std::string GColorChooser::showDialog(QWidget* parent, const std::string& title,
                                      const std::string& initialColor) {
    // Settled before any dialog is built, because a toolkit widget cannot exist without a GUI
    // application.
    if (terminal_dialogs::askOnTheTerminal()) {
        return terminal_dialogs::cannotChoose("colour", title);
    }
    const QColor start = initialColor.empty() ? QColor(Qt::white) : GColor::toQColor(initialColor);
    QColor chosen;
    // The dialog must be built and run on the GUI thread. Capturing by reference is sound because
    // the caller waits here until chosen has been set.
    GThread::runOnQtGuiThread([&]() {
        auto* dialog = new QColorDialog(start, parent);
        dialogs_internal::prepare(dialog, title);
        dialog->setOption(QColorDialog::DontUseNativeDialog);
        // A cancelled dialog gives an invalid colour.
        chosen = dialogs_internal::runModal(dialog, QColor(),
                                            [](QColorDialog& shown, bool) { return shown.selectedColor(); });
    });
    return chosen.isValid() ? GColor::convertQColorToColor(chosen) : "";
}

std::string GColorChooser::showDialog(GWindow* parent, const std::string& title,
                                      const std::string& initialColor) {
    return showDialog(dialogs_internal::toolkitParent(parent), title, initialColor);
}

std::string GColorChooser::showDialog(const std::string& title, int initialColor) {
    return showDialog(static_cast<QWidget*>(nullptr), title, initialColor);
}

std::string GColorChooser::showDialog(QWidget* parent, const std::string& title, int initialColor) {
    return showDialog(parent, title, GColor::convertRGBToColor(initialColor));
}

std::string GColorChooser::showDialog(GWindow* parent, const std::string& title, int initialColor) {
    return showDialog(dialogs_internal::toolkitParent(parent), title, initialColor);
}
