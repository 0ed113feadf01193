// Scroll panes: the policies of their scroll bars, stretching, and a pane around a widget larger than itself.
#include "gscrollpane.h"

#include "errormessage.h"
#include "gcontainer.h"
#include "gspacer.h"
#include "guitest.h"
#include "testwindows.h"
#include "widgettesthost.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <memory>

namespace {

// The cast holds because a pane's toolkit widget is a scroll area. The tests call this inside GUI
// calls, since what they read from the area belongs to that thread.
QScrollArea* areaOf(const GScrollPane& pane) {
    return static_cast<QScrollArea*>(pane.getWidget());
}

}  // namespace

TEST(GScrollPane, ShowsItsInteractorStretchedWithScrollBarsAsNeeded) {
    // Declared before the pane, so it is destroyed after it: the pane refers to this interactor
    // and does not own it.
    GSpacer inner(50, 50);
    GScrollPane pane(&inner);
    EXPECT_EQ(pane.getType(), "GScrollPane");
    EXPECT_EQ(pane.getInteractor(), &inner);
    EXPECT_TRUE(pane.isInteractorStretch());
    EXPECT_EQ(pane.getHorizontalScrollBarPolicy(), GScrollPane::SCROLLBAR_AS_NEEDED);
    EXPECT_EQ(pane.getVerticalScrollBarPolicy(), GScrollPane::SCROLLBAR_AS_NEEDED);
    // Stretching is the toolkit's widgetResizable flag, so the wrapper's answer and the area's
    // flag must agree both here and after the switch below.
    EXPECT_TRUE(guitest::onGui([&] { return areaOf(pane)->widgetResizable(); }));
    EXPECT_EQ(guitest::onGui([&] { return areaOf(pane)->widget(); }), inner.getWidget());
    // Being shown in a pane does not make the pane its container.
    EXPECT_EQ(inner.getContainer(), nullptr);

    pane.setInteractorStretch(false);
    EXPECT_FALSE(pane.isInteractorStretch());
    EXPECT_FALSE(guitest::onGui([&] { return areaOf(pane)->widgetResizable(); }));
}

TEST(GScrollPane, ANullInteractorRaisesAndMakesNoToolkitWidget) {
    WidgetHost host;
    const int childrenBefore = host.childCount();
    EXPECT_EQ(messageOf([&] { GScrollPane pane(nullptr, host.widget()); }),
              "GScrollPane::constructor: interactor must be non-null");
    // The refusal comes before a scroll area is made, so the host has gained no child.
    EXPECT_EQ(host.childCount(), childrenBefore);
}

TEST(GScrollPane, PoliciesReachTheirOwnScrollBars) {
    GSpacer inner(50, 50);
    GScrollPane pane(&inner);
    // The general setter writes both directions, and each is checked in the wrapper as well as in
    // the toolkit.
    pane.setScrollBarPolicy(GScrollPane::SCROLLBAR_NEVER);
    EXPECT_EQ(pane.getHorizontalScrollBarPolicy(), GScrollPane::SCROLLBAR_NEVER);
    EXPECT_EQ(pane.getVerticalScrollBarPolicy(), GScrollPane::SCROLLBAR_NEVER);
    EXPECT_EQ(guitest::onGui([&] { return areaOf(pane)->horizontalScrollBarPolicy(); }),
              Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(guitest::onGui([&] { return areaOf(pane)->verticalScrollBarPolicy(); }),
              Qt::ScrollBarAlwaysOff);

    // Only the vertical bar may change now. The horizontal checks that follow would catch a setter
    // that writes to the wrong bar or to both.
    pane.setVerticalScrollBarPolicy(GScrollPane::SCROLLBAR_ALWAYS);
    EXPECT_EQ(pane.getHorizontalScrollBarPolicy(), GScrollPane::SCROLLBAR_NEVER);
    EXPECT_EQ(guitest::onGui([&] { return areaOf(pane)->horizontalScrollBarPolicy(); }),
              Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(guitest::onGui([&] { return areaOf(pane)->verticalScrollBarPolicy(); }), Qt::ScrollBarAlwaysOn);

    // A number that is not in the list is translated to as-needed. The conversion is static and
    // needs no pane.
    EXPECT_EQ(GScrollPane::toQtScrollBarPolicy(static_cast<GScrollPane::ScrollBarPolicy>(7)),
              Qt::ScrollBarAsNeeded);
}

// Under the sanitizer, keeping a value outside the list in a narrower enumeration ends the process.
TEST(GScrollPane, APolicyOutsideTheListIsKeptAndShownAsNeeded) {
    GSpacer inner(50, 50);
    GScrollPane pane(&inner);
    // The numbers are spread so that a narrower store would show: 1 << 20 cut to 16 bits becomes
    // 0, and 255 kept in a signed byte reads back as -1.
    for (const int value : {3, 7, 8, 255, -1, 1 << 20}) {
        SCOPED_TRACE(value);
        // Starting from "never" makes the as-needed result below prove something. Without it, a
        // call that did nothing would pass, because as-needed is also the initial policy.
        pane.setScrollBarPolicy(GScrollPane::SCROLLBAR_NEVER);
        pane.setScrollBarPolicy(static_cast<GScrollPane::ScrollBarPolicy>(value));
        EXPECT_EQ(static_cast<int>(pane.getHorizontalScrollBarPolicy()), value);
        EXPECT_EQ(static_cast<int>(pane.getVerticalScrollBarPolicy()), value);
        EXPECT_EQ(guitest::onGui([&] { return areaOf(pane)->horizontalScrollBarPolicy(); }),
                  Qt::ScrollBarAsNeeded);
        EXPECT_EQ(guitest::onGui([&] { return areaOf(pane)->verticalScrollBarPolicy(); }),
                  Qt::ScrollBarAsNeeded);
    }
}

TEST(GScrollPane, ScrollsAWidgetLargerThanItself) {
    // Declared first, so the window's container is the last to go, after the pane and the spacer
    // inside it.
    GContainer region(GContainer::LAYOUT_BORDER);
    testwindows::showAsWindow(region, 300, 200);
    GSpacer inner(600, 400);
    GScrollPane pane(&inner);
    region.addToRegion(pane, "Center");
    // The bars appear once the layout has been worked through by the event loop, so the test
    // waits. It stops here on failure, because the sizes below would mean nothing without that
    // layout.
    ASSERT_TRUE(guitest::waitUntil(
        [&] { return guitest::onGui([&] { return areaOf(pane)->horizontalScrollBar()->isVisible(); }); }));

    const QSize viewport = guitest::onGui([&] { return areaOf(pane)->viewport()->size(); });
    EXPECT_LT(viewport.width(), 600);
    EXPECT_LT(viewport.height(), 400);
    // A bar can move by as much as the viewport fails to show. Were the viewport 280 wide, the
    // maximum would be 600 - 280 = 320.
    EXPECT_EQ(guitest::onGui([&] { return areaOf(pane)->horizontalScrollBar()->maximum(); }),
              600 - viewport.width());
    EXPECT_EQ(guitest::onGui([&] { return areaOf(pane)->verticalScrollBar()->maximum(); }),
              400 - viewport.height());
    EXPECT_EQ(inner.getSize(), GDimension(600, 400));  // stretching never shrinks it below its fixed size
    EXPECT_TRUE(inner.isVisible());

    // Hiding the bars must not make the widget fit: it stays 600 x 400 and is merely cut off.
    pane.setScrollBarPolicy(GScrollPane::SCROLLBAR_NEVER);
    EXPECT_FALSE(guitest::onGui([&] { return areaOf(pane)->horizontalScrollBar()->isVisible(); }));
    EXPECT_EQ(inner.getSize(), GDimension(600, 400));
}

TEST(GScrollPane, ThePaneGoingAwayLeavesItsInteractorToItsOwner) {
    auto inner = std::make_unique<GSpacer>(20, 20);
    // A QPointer turns null by itself when its object is destroyed, so the widget's fate can be
    // asked without touching freed memory. It is made and read on the GUI thread, where the widget
    // is deleted.
    QPointer<QWidget> innerWidget = guitest::onGui([&] { return QPointer<QWidget>(inner->getWidget()); });
    auto pane = std::make_unique<GScrollPane>(inner.get());
    pane.reset();  // never placed: its area goes with it, the inner widget does not
    EXPECT_FALSE(guitest::onGui([&] { return innerWidget.isNull(); }));
    // The interactor still answers, so its toolkit widget was released by the pane in a usable
    // state.
    EXPECT_EQ(inner->getWidth(), 20);
    // The spacer was never placed in a parent of its own, so its widget goes together with it.
    inner.reset();
    EXPECT_TRUE(guitest::onGui([&] { return innerWidget.isNull(); }));
}
