#include "gfontchooser.h"

#include "gdialogs_internal.h"
#include "gfont.h"
#include "gthread.h"
#include "terminaldialogs_internal.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontDialog>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <tuple>

namespace {

// How far the family's style lies from the wanted weight and slant, slant first; a stretched style (a
// condensed one beside the plain one of the same weight) comes after the plain one.
std::tuple<bool, int, int> styleDistance(const QFont& style, const QFont& wanted) {
    const bool slanted = style.style() != QFont::StyleNormal;
    const bool wantSlanted = wanted.style() != QFont::StyleNormal;
    const int stretch = style.stretch() == QFont::AnyStretch ? QFont::Unstretched : style.stretch();
    return {slanted != wantSlanted, std::abs(style.weight() - wanted.weight()),
            std::abs(stretch - QFont::Unstretched)};
}

// On the GUI thread: the dialog set to the font's family (as the dialog found it in its list) in the
// family's own style of the font's weight and slant. The dialog looks its starting style up by name, so a
// family that calls its upright style "Roman" or "Book" would otherwise start at whichever style matched
// the name the toolkit made up, and accepting the dialog unchanged would answer another font.
void startAt(QFontDialog* dialog, const QFont& font) {
    dialog->setCurrentFont(font);
    const QString family = dialog->currentFont().family();
    QFontDatabase fonts;
    QString bestStyle;
    std::tuple<bool, int, int> bestDistance;
    for (const QString& style : fonts.styles(family)) {
        const std::tuple<bool, int, int> distance =
            styleDistance(fonts.font(family, style, font.pointSize()), font);
        if (bestStyle.isEmpty() || distance < bestDistance) {
            bestStyle = style;
            bestDistance = distance;
        }
    }
    if (bestStyle.isEmpty()) {
        return;  // a family the database has no styles for: the dialog's own choice stands
    }
    QFont start = font;
    start.setFamily(family);
    start.setStyleName(bestStyle);
    dialog->setCurrentFont(start);
}

}  // namespace

std::string GFontChooser::showDialog(const std::string& title, const std::string& initialFont) {
    return showDialog(static_cast<QWidget*>(nullptr), title, initialFont);
}

std::string GFontChooser::showDialog(QWidget* parent, const std::string& title,
                                     const std::string& initialFont) {
    if (terminal_dialogs::askOnTheTerminal()) {
        return terminal_dialogs::cannotChoose("font", title);
    }
    const QFont start = GFont::toQFont(initialFont);
    std::string result;
    GThread::runOnQtGuiThread([&]() {
        auto* dialog = new QFontDialog(parent);
        dialogs_internal::prepare(dialog, title);
        dialog->setOption(QFontDialog::DontUseNativeDialog);
        startAt(dialog, start);
        result = dialogs_internal::runModal(dialog, std::string(), [](QFontDialog& shown, bool accepted) {
            return accepted ? GFont::toFontString(shown.selectedFont()) : std::string();
        });
    });
    return result;
}

std::string GFontChooser::showDialog(GWindow* parent, const std::string& title,
                                     const std::string& initialFont) {
    return showDialog(dialogs_internal::toolkitParent(parent), title, initialFont);
}
