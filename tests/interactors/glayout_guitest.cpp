// Layout helpers and the border layout, on plain toolkit widgets (all of it runs on the GUI thread).
#include "glayout.h"

#include "errormessage.h"
#include "guitest.h"
#include "testwindows.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace {

// A widget whose size hint is fixed, to measure with.
class HintWidget : public QWidget {
public:
    // The parent goes to QWidget, so a widget built with one is destroyed by it, while line-local
    // ones without a parent go with their scope.
    HintWidget(QSize hint, QWidget* parent = nullptr) : QWidget(parent), _hint(hint) {}
    // A plain QWidget with no layout answers an invalid hint. The override gives the measuring
    // helpers a number the test has chosen, such as the zero width below.
    QSize sizeHint() const override { return _hint; }

private:
    QSize _hint;
};

}  // namespace

// Each direction has two accepted words, for instance "north" and "TOP" both give NORTH, in either
// case of letters. Text that matches none gives CENTER instead of raising. The text is neither
// trimmed nor matched by its beginning: " north" and "northwest" both end as CENTER.
TEST(GLayoutHelpers, ToPositionComparesTheWholeUpperCasedText) {
    struct Case {
        const char* text;
        GLayout::Position want;
    };
    const Case cases[] = {{"north", GLayout::NORTH},     {"TOP", GLayout::NORTH},
                          {" north", GLayout::CENTER},   {"left", GLayout::WEST},
                          {"Bottom", GLayout::SOUTH},    {"right", GLayout::EAST},
                          {"northwest", GLayout::CENTER}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GLayout::toPosition(c.text), c.want);
    }
}

TEST(GLayoutHelpers, ClearLayoutEmptiesWithoutHidingAndContainsLooksOnlyAtDirectItems) {
    guitest::onGui([] {
        // The window is made and destroyed inside the one GUI call, because toolkit widgets may be
        // touched on that thread alone. Its destruction takes the child widgets and the box along.
        const std::unique_ptr<QWidget> window(testwindows::makeWindow());
        QWidget& host = *window;
        auto* box = new QHBoxLayout(&host);
        auto* inner = new QVBoxLayout();
        // Both widgets get the host as parent here, before they enter a layout. A layout does not
        // own the widgets it arranges, so taking them out later leaves their parent as it is.
        auto* direct = new QWidget(&host);
        auto* nested = new QWidget(&host);
        box->addStretch(1);
        box->addWidget(direct);
        box->addLayout(inner);
        inner->addWidget(nested);
        box->addStretch(1);
        host.show();
        EXPECT_TRUE(GLayout::contains(box, direct));
        EXPECT_FALSE(GLayout::contains(box, nested));
        // A null layout holds nothing, so the question is answered with false and no error is
        // raised.
        EXPECT_FALSE(GLayout::contains(nullptr, direct));
        GLayout::clearLayout(box);
        // Four items went in: two stretches, one widget and the inner layout. Spacer and layout
        // items have no widget, so the clearing has to cope with them too.
        EXPECT_EQ(box->count(), 0);
        EXPECT_EQ(direct->parentWidget(), &host);
        EXPECT_TRUE(direct->isVisible());
        EXPECT_EQ(inner->count(), 1);  // a nested layout is taken out, not destroyed
        // Clearing a null layout is accepted and does nothing; an error raised here would fail the
        // test.
        GLayout::clearLayout(nullptr);
    });
}

TEST(GLayoutHelpers, PreferredAndProperSizesFallBackPerDimension) {
    guitest::onGui([] {
        // The zero width in the hint is what forces a fallback. Preferred size takes the hint and
        // replaces its unusable width by the current one, giving 120 x 40. Proper size takes the
        // current 120 x 30 and leaves the hint's 40 aside.
        HintWidget widget(QSize(0, 40));
        widget.setGeometry(0, 0, 120, 30);
        EXPECT_EQ(GLayout::getPreferredSize(&widget), QSize(120, 40));
        EXPECT_EQ(GLayout::getProperSize(&widget), QSize(120, 30));
    });
    // A null widget is refused with an error that names the operation, and this call is made
    // outside the GUI block.
    EXPECT_NE(messageOf([] { GLayout::getPreferredSize(nullptr); }).find("GLayout::getPreferredSize"),
              std::string::npos);
    // The cast chooses the layout overload, which a bare nullptr could not do. The message must
    // then speak of a layout.
    EXPECT_NE(messageOf([] { GLayout::getProperSize(static_cast<QLayout*>(nullptr)); }).find("layout"),
              std::string::npos);
}

TEST(GLayoutHelpers, ForceUpdateLaysOutVisibleWidgetsAndShowsNoHiddenOne) {
    QWidget* window = testwindows::openWindow(300, 100);
    guitest::onGui([window] {
        auto* box = new QHBoxLayout(window);
        auto* shown = new HintWidget(QSize(50, 20), window);
        auto* hidden = new HintWidget(QSize(50, 20), window);
        // The Popup flag makes this child a window of its own although it has a parent. An update
        // that showed the children it visits would open it on the screen.
        auto* popup = new QWidget(window, Qt::Popup);
        box->addWidget(shown);
        box->addWidget(hidden);
        shown->show();
        // An explicit hide is remembered by the toolkit, so that later layout work has to respect
        // it.
        hidden->hide();
        GLayout::forceUpdate(window);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_FALSE(hidden->isVisible());
        EXPECT_FALSE(popup->isVisible());
        // The check sits in the same GUI call as the update, so the event loop has had no turn in
        // which to do the layout late.
        EXPECT_GT(shown->width(), 0);  // laid out at once, not on the next event
        GLayout::forceUpdate(static_cast<QWidget*>(nullptr));
    });
    testwindows::closeWindow(window);
}

TEST(GBorderLayoutTest, SizesAddUpFromMinusOne) {
    guitest::onGui([] {
        GBorderLayout layout;
        auto* centre = new QSpacerItem(100, 50);
        layout.add(centre, GLayout::CENTER);
        // The sum starts at -1 in both dimensions: -1 + 100 = 99 and -1 + 50 = 49. Code that
        // compares border layout sizes has to allow for that one pixel.
        EXPECT_EQ(layout.sizeHint(), QSize(99, 49));
        layout.add(new QSpacerItem(10, 20), GLayout::NORTH);
        layout.add(new QSpacerItem(30, 5), GLayout::WEST);
        // West adds its width and north its height. North's width of 10 and west's height of 5
        // leave the result unchanged.
        EXPECT_EQ(layout.sizeHint(), QSize(99 + 30, 49 + 20));
        EXPECT_EQ(layout.count(), 3);
        // Both ends just outside the valid range 0 to 2 are tried. Null is the toolkit's agreed
        // answer there, and code that walks a layout relies on it to stop.
        for (int index : {-1, 3}) {
            EXPECT_EQ(layout.itemAt(index), nullptr);
            EXPECT_EQ(layout.takeAt(index), nullptr);
        }
    });
    EXPECT_NE(messageOf([] {
                  // The error is raised on the GUI thread and has to travel back through onGui to
                  // be seen by messageOf.
                  guitest::onGui([] { GBorderLayout().addWidget(nullptr); });
              }).find("GBorderLayout::addWidget"),
              std::string::npos);
}

// North and south take the full width at their own heights, then west, centre and east divide the
// band between them. With a spacing of 5, the band starts at 20 + 5 = 25 and is 200 - 25 - 35 =
// 140 high; the centre starts at 45 and is 300 - 65 - 45 = 190 wide.
TEST(GBorderLayoutTest, SetGeometryStacksNorthSouthAndSharesTheMiddle) {
    guitest::onGui([] {
        GBorderLayout layout(5);
        auto* north = new QSpacerItem(10, 20);
        auto* south = new QSpacerItem(10, 30);
        auto* west = new QSpacerItem(40, 10);
        auto* east = new QSpacerItem(60, 10);
        auto* centre = new QSpacerItem(10, 10);
        layout.add(north, GLayout::NORTH);
        layout.add(south, GLayout::SOUTH);
        layout.add(west, GLayout::WEST);
        layout.add(east, GLayout::EAST);
        layout.add(centre, GLayout::CENTER);
        layout.setGeometry(QRect(0, 0, 300, 200));
        // The spacing is read back from the layout, so the expected rectangles follow whatever it
        // really uses.
        const int spacing = layout.spacing();
        EXPECT_EQ(north->geometry(), QRect(0, 0, 300, 20));
        // South is placed from the bottom edge upwards, so its top is the total height less its
        // own 30.
        EXPECT_EQ(south->geometry(), QRect(0, 200 - 30, 300, 30));
        const int middleTop = 20 + spacing;
        const int middleHeight = 200 - (20 + spacing) - (30 + spacing);
        EXPECT_EQ(west->geometry(), QRect(0, middleTop, 40, middleHeight));
        EXPECT_EQ(east->geometry(), QRect(300 - 60, middleTop, 60, middleHeight));
        // The centre gets what is left, whatever size it asked for: its own hint of 10 x 10 plays
        // no part here.
        EXPECT_EQ(centre->geometry(),
                  QRect(40 + spacing, middleTop, 300 - (60 + spacing) - (40 + spacing), middleHeight));
    });
}
