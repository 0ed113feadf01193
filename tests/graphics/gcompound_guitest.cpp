// A compound wired to a shown toolkit widget the way a canvas wires its own: which changes repaint and how
// much of the widget, shapes destroyed while listed, and the shape lock that paints and changes share.
#include "gcompound.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include "guitest.h"

namespace {

// A stand-in for a canvas's widget: paints the compound and counts its paints.
class ShapeWidget : public QWidget {
public:
    explicit ShapeWidget(GCompound* shapes) : _shapes(shapes) {
        resize(200, 200);
        // Destroying the last shown window would otherwise end the toolkit's event loop, and with it the
        // tests that follow.
        setAttribute(Qt::WA_QuitOnClose, false);
    }

    std::atomic<int> paints{0};
    QRect lastPainted;  // written and read on the GUI thread

protected:
    void paintEvent(QPaintEvent* event) override {
        lastPainted = event->rect();
        QPainter painter(this);
        _shapes->draw(&painter);
        paints++;
    }

private:
    GCompound* _shapes;
};

class WiredCompound : public ::testing::Test {
protected:
    void SetUp() override {
        widget = guitest::onGui([this] {
            auto* shown = new ShapeWidget(&compound);
            shown->show();
            return shown;
        });
        ASSERT_TRUE(guitest::waitUntil([this] { return widget->paints > 0; }));
        compound.setWidget(widget);
        settle();
    }

    void TearDown() override {
        compound.setWidget(nullptr);
        guitest::onGui([this] { delete widget; });
        widget = nullptr;
    }

    // Lets every paint the window system asks for on its own happen (a newly shown widget can be painted
    // again a little later on a loaded machine), then starts counting from zero.
    void settle() {
        do {
            widget->paints = 0;
            guitest::onGui([] {});
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        } while (widget->paints != 0);
    }

    int paints() const { return widget->paints; }
    QRect lastPainted() const {
        return guitest::onGui([this] { return widget->lastPainted; });
    }

    GCompound compound;
    ShapeWidget* widget = nullptr;
};

}  // namespace

TEST_F(WiredCompound, AddingRepaintsTheChildsRegionOnceOnly) {
    EXPECT_EQ(compound.getWidget(), widget);
    GRect rect(10, 10, 20, 20);
    compound.add(rect);
    EXPECT_EQ(paints(), 1);
    // The bounds grown by half of the line width plus one on every side.
    EXPECT_EQ(lastPainted(), QRect(9, 9, 22, 22));
    compound.add(rect);
    EXPECT_EQ(paints(), 1);

    rect.setLineWidth(5);
    EXPECT_EQ(paints(), 2);
    compound.remove(rect);
    EXPECT_EQ(paints(), 3);
    EXPECT_EQ(lastPainted(), QRect(7, 7, 26, 26));

    // Widths below 1 still draw the thinnest line, so they repaint as much as a width of 1 does.
    for (double thin : {0.0, 0.5, -3.0}) {
        SCOPED_TRACE(thin);
        rect.setLineWidth(thin);
        compound.add(rect);
        EXPECT_EQ(lastPainted(), QRect(9, 9, 22, 22));
        compound.remove(rect);
    }
}

TEST_F(WiredCompound, TransformedChildrenAndRestackingRepaintEverything) {
    GRect back(0, 0, 10, 10);
    GRect front(5, 5, 10, 10);
    front.rotate(10);
    compound.add(back);
    compound.add(front);
    EXPECT_EQ(lastPainted(), QRect(0, 0, 200, 200));
    back.sendToFront();
    EXPECT_EQ(paints(), 3);
    EXPECT_EQ(lastPainted(), QRect(0, 0, 200, 200));
    back.sendToFront();
    EXPECT_EQ(paints(), 3);
}

TEST_F(WiredCompound, ChangesRepaintUntilTheShapeLeavesOrAutoRepaintIsOff) {
    GOval oval(0, 0, 10, 10);
    compound.add(oval);
    settle();
    oval.setColor("red");
    oval.move(1, 1);
    EXPECT_EQ(paints(), 2);

    compound.setAutoRepaint(false);
    oval.setFillColor("blue");
    compound.removeAll();
    EXPECT_EQ(paints(), 2);
    compound.setAutoRepaint(true);
    compound.repaint();
    EXPECT_EQ(paints(), 3);

    oval.setColor("green");
    compound.removeAll();
    EXPECT_EQ(paints(), 3);
}

TEST_F(WiredCompound, NestedCompoundsRepaintOnlyThroughTheTop) {
    GCompound nested;
    GRect rect(0, 0, 10, 10);
    compound.add(nested);
    settle();
    nested.add(rect);
    EXPECT_EQ(paints(), 0);
    rect.setColor("red");
    EXPECT_EQ(paints(), 1);
    nested.setVisible(false);
    EXPECT_EQ(paints(), 1);
    compound.setLocation(3, 3);
    EXPECT_EQ(paints(), 2);
}

TEST_F(WiredCompound, ADestroyedShapeLeavesThePictureAndRepaintsItsPlace) {
    auto rect = std::make_unique<GRect>(40, 40, 10, 10);
    compound.add(rect.get());
    settle();
    rect.reset();
    EXPECT_EQ(paints(), 1);
    EXPECT_EQ(lastPainted(), QRect(39, 39, 12, 12));
    EXPECT_TRUE(compound.isEmpty());
    compound.repaint();
    EXPECT_EQ(paints(), 2);
}

TEST_F(WiredCompound, RepaintsNothingOnceTheToolkitDestroyedTheWidget) {
    guitest::onGui([this] { delete widget; });
    widget = nullptr;
    EXPECT_EQ(compound.getWidget(), nullptr);
    GRect rect(0, 0, 10, 10);
    compound.add(rect);
    rect.setColor("red");
    compound.repaintRegion(0, 0, 5, 5);
    compound.conditionalRepaint();
}

TEST(ShapeLock, APaintWaitsForWhoeverHoldsTheShapeLock) {
    GCompound compound;
    GRect rect(0, 0, 10, 10);
    compound.add(rect);
    std::atomic<bool> painted{false};
    {
        std::lock_guard<std::recursive_mutex> hold(GObject::shapeLock());
        GThread::runOnQtGuiThreadAsync([&] {
            QImage image(20, 20, QImage::Format_ARGB32);
            QPainter painter(&image);
            compound.draw(&painter);
            painted = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(painted);
    }
    EXPECT_TRUE(guitest::waitUntil([&] { return painted.load(); }));
}

TEST(ShapeLock, SettersWaitForAPaintInProgress) {
    GRect rect(0, 0, 10, 10);
    std::atomic<bool> changed{false};
    std::thread setter;
    {
        // Held here the way a paint holds it.
        std::lock_guard<std::recursive_mutex> hold(GObject::shapeLock());
        setter = std::thread([&] {
            rect.setColor("red");
            changed = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(changed);
        EXPECT_EQ(rect.getColor(), "");
    }
    setter.join();
    EXPECT_EQ(rect.getColor(), "red");
}
