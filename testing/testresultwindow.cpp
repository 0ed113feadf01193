// The result window: opening it, showing a page in it (keeping the scroll position or following the end),
// and showing the pages of a run at a bounded rate while it goes on.
#include "testresultwindow.h"

#include "gbrowserpane.h"
#include "gthread.h"
#include "gwindow.h"
#include "testinggui.h"

#include <QCoreApplication>
#include <QFile>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <mutex>

// The runner's style sheet is compiled in from testing/simpletest.qrc. In a static library nothing refers to
// the generated registration code, so it is called by name, outside any namespace as the toolkit's macro
// requires.
static void registerRunnerResources() {
    Q_INIT_RESOURCE(simpletest);
}

namespace {

// Every result window ever opened, with its pane: they stay open after their run (closing one ends the
// program) and are never destroyed.
Vector<std::pair<GWindow*, GBrowserPane*>>& resultWindows() {
    static auto& windows = *new Vector<std::pair<GWindow*, GBrowserPane*>>();
    return windows;
}

// The toolkit lays a long page out in steps after it has been set, so the scroll bar's range still grows
// once the page is shown. A page shown at its end stays at its end while that goes on: the follower, a child
// of the scroll bar, moves it along until the user scrolls or the next page comes. GUI thread only.
const char* const END_FOLLOWER_NAME = "veltramEndFollower";

void followTheEnd(QScrollBar* scrollBar) {
    auto* follower = new QObject(scrollBar);
    follower->setObjectName(END_FOLLOWER_NAME);
    QObject::connect(scrollBar, &QScrollBar::rangeChanged, follower, [scrollBar](int, int maximum) {
        scrollBar->setValue(maximum);
        scrollBar->setSliderPosition(maximum);
    });
    // Cut at once rather than at the deletion: a layout still under way may change the range again before
    // the event loop gets to it, and would take the user back to the end.
    QObject::connect(scrollBar, &QScrollBar::actionTriggered, follower, [scrollBar, follower]() {
        QObject::disconnect(scrollBar, nullptr, follower, nullptr);
        follower->deleteLater();
    });
}

}  // namespace

namespace SimpleTest {

// The runner's own style sheet, the one beside its sources.
std::string compiledInStyleSheet() {
    static std::once_flag registered;
    std::call_once(registered, registerRunnerResources);
    QFile file(QStringLiteral(":/testing/styles.css"));
    if (!file.open(QIODevice::ReadOnly)) {
        return "";
    }
    return file.readAll().toStdString();
}

GBrowserPane* openResultWindow() {
    auto* window = new GWindow(700, 600, true);
    auto* pane = new GBrowserPane("");
    const std::string applicationName =
        GThread::callOnQtGuiThread([]() { return QCoreApplication::applicationName().toStdString(); });
    window->setTitle("SimpleTest " + applicationName);
    window->setExitOnClose(true);
    window->add(pane);
    window->setVisible(true);
    window->requestFocus();
    resultWindows().add({window, pane});
    return pane;
}

std::string displayResults(GBrowserPane* pane, const std::string& styleSheet, const Vector<TestGroup>& groups,
                           int passed, int total) {
    const std::string praise = praiseFor(passed, total);
    if (pane != nullptr) {
        setTextPreserveScroll(pane, ResultPage(styleSheet, groups).html(passed, total, praise), total == -1);
    }
    return praise;
}

void setTextPreserveScroll(GBrowserPane* pane, const std::string& html, bool keepScrollPosition) {
    GThread::runOnQtGuiThread([pane, &html, keepScrollPosition]() {
        auto* browser = qobject_cast<QTextBrowser*>(pane->getWidget());
        QScrollBar* scrollBar = browser->verticalScrollBar();
        delete scrollBar->findChild<QObject*>(END_FOLLOWER_NAME, Qt::FindDirectChildrenOnly);
        int position = scrollBar->value();
        browser->setHtml(QString::fromUtf8(html.data(), static_cast<int>(html.size())));
        if (!keepScrollPosition) {
            position = scrollBar->maximum();
        }
        scrollBar->setValue(position);
        scrollBar->setSliderPosition(position);
        // After the moves above: moving the slider counts as the user's scrolling, which ends the following.
        if (!keepScrollPosition) {
            followTheEnd(scrollBar);
        }
    });
}

// ---- showing pages while the run goes on ----

struct PageRefresher::State {
    std::function<void(const std::string&, bool)> show;
    std::mutex mutex;  // over the fields below
    std::string latest;
    bool scheduled = false;  // a showing of the latest page is on its way
    bool finished = false;
    std::chrono::steady_clock::time_point lastShown;  // GUI thread only
};

void PageRefresher::showLatest(const std::shared_ptr<State>& state) {
    std::string html;
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        if (state->finished) {
            return;
        }
        html = std::move(state->latest);
        state->scheduled = false;
    }
    state->show(html, false);
    // Measured after showing, so that the GUI thread has the interval free for other work however long a
    // page takes to render.
    state->lastShown = std::chrono::steady_clock::now();
}

PageRefresher::PageRefresher(std::function<void(const std::string& html, bool final)> show)
    : _state(std::make_shared<State>()) {
    _state->show = std::move(show);
}

void PageRefresher::post(std::string html) {
    {
        std::lock_guard<std::mutex> lock(_state->mutex);
        _state->latest = std::move(html);
        if (_state->scheduled || _state->finished) {
            return;
        }
        _state->scheduled = true;
    }
    GThread::runOnQtGuiThreadAsync([state = _state]() {
        using namespace std::chrono;
        const auto due = state->lastShown + milliseconds(MINIMUM_INTERVAL_MS);
        const long long wait = duration_cast<milliseconds>(due - steady_clock::now()).count();
        QTimer::singleShot(static_cast<int>(std::max(0LL, wait)), [state]() { showLatest(state); });
    });
}

void PageRefresher::finish(const std::string& html) {
    {
        std::lock_guard<std::mutex> lock(_state->mutex);
        _state->finished = true;
    }
    GThread::runOnQtGuiThread([this, &html]() { _state->show(html, true); });
}

}  // namespace SimpleTest
