#include "gfontchooser.h"

#include "gdialogs_internal.h"
#include "gfont.h"
#include "gthread.h"

#include <QFont>
#include <QFontDialog>

std::string GFontChooser::showDialog(const std::string& title, const std::string& initialFont) {
    return showDialog(static_cast<QWidget*>(nullptr), title, initialFont);
}

std::string GFontChooser::showDialog(QWidget* parent, const std::string& title,
                                     const std::string& initialFont) {
    const QFont start = GFont::toQFont(initialFont);
    std::string result;
    GThread::runOnQtGuiThread([&]() {
        auto* dialog = new QFontDialog(start, parent);
        dialogs_internal::prepare(dialog, title);
        dialog->setOption(QFontDialog::DontUseNativeDialog);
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
