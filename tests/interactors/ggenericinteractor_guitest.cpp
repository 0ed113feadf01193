// The generic interactor around a plain toolkit widget.
#include "ggenericinteractor.h"

#include "gcontainer.h"
#include "guitest.h"
#include "testwindows.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QSplitter>

#include <memory>

// A wrapper is put around a splitter that belongs to someone else: bounds pass through to the
// widget, a preferred size stays with the wrapper, and destroying the wrapper leaves the splitter
// under its parent. In a container the wrapper becomes visible when added and hidden when removed.
TEST(GGenericInteractorTest, WrapsAToolkitWidgetWithoutTakingItOver) {
    testwindows::Host host;
    QSplitter* splitter = guitest::onGui([&] { return new QSplitter(host.widget()); });
    // This temporary wrapper takes one id and is gone at the end of the statement, so the next
    // wrapper must get the id after it.
    const int idBefore = GGenericInteractor<QSplitter>(splitter).getID();
    auto wrapper = std::make_unique<GGenericInteractor<QSplitter>>(splitter);
    EXPECT_EQ(wrapper->getID(), idBefore + 1);
    // The 9 is the length of "QSplitter", as GCC and Clang write it in mangled type names.
    EXPECT_EQ(wrapper->getType(), "GGenericInteractor<9QSplitter>");
    EXPECT_EQ(wrapper->getWidget(), splitter);

    const QSize ownHint = guitest::onGui([&] { return splitter->sizeHint(); });
    EXPECT_EQ(wrapper->getPreferredSize(), GDimension(ownHint.width(), ownHint.height()));
    wrapper->setPreferredSize(50, 60);
    EXPECT_EQ(wrapper->getPreferredSize(), GDimension(50, 60));
    EXPECT_EQ(guitest::onGui([&] { return splitter->sizeHint(); }), ownHint);

    wrapper->setBounds(3, 4, 70, 80);
    EXPECT_EQ(guitest::onGui([&] { return splitter->geometry(); }), QRect(3, 4, 70, 80));
    EXPECT_EQ(wrapper->getBounds(), GRectangle(3, 4, 70, 80));

    // A QPointer turns null when its widget is deleted, so the check after the reset never touches
    // a dead splitter.
    QPointer<QSplitter> alive(splitter);
    wrapper.reset();
    EXPECT_TRUE(guitest::onGui([&] { return !alive.isNull() && alive->parentWidget() == host.widget(); }));
}

TEST(GGenericInteractorTest, SitsInAContainerLikeAnyInteractor) {
    GContainer row;
    testwindows::showAsWindow(row);
    QSplitter* splitter = guitest::onGui([] { return new QSplitter(); });
    GGenericInteractor<QSplitter> wrapper(splitter);
    wrapper.setVisible(true);  // in no container yet: stays as it is
    EXPECT_FALSE(wrapper.isVisible());
    row.add(wrapper);
    EXPECT_TRUE(guitest::waitUntil([&] { return wrapper.isVisible(); }));
    EXPECT_TRUE(row.contains(wrapper));
    row.remove(wrapper);
    EXPECT_FALSE(wrapper.isVisible());
    guitest::onGui([&] { delete splitter; });  // unparented by the removal: ours to free
}
