// The console's menus, toolbar and dialogs, and the compiled-in images they show.

#include "guitest.h"

#include <QPixmap>
#include <QString>

#include <gtest/gtest.h>

namespace {

const char* const kIconNames[] = {":/save",
                                  ":/save_as",
                                  ":/print",
                                  ":/load_input_script",
                                  ":/compare_output",
                                  ":/quit",
                                  ":/cut",
                                  ":/copy",
                                  ":/paste",
                                  ":/select_all",
                                  ":/clear_console",
                                  ":/font",
                                  ":/background_color",
                                  ":/text_color",
                                  ":/about"};

}  // namespace

TEST(ConsoleIcons, EveryMenuAndToolbarImageIsCompiledIn) {
    for (const char* name : kIconNames) {
        SCOPED_TRACE(name);
        const QSize size = guitest::onGui([name] { return QPixmap(QString(name)).size(); });
        EXPECT_EQ(size, QSize(32, 32));
    }
}
