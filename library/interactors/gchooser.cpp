/*
 * Offers a drop-down list whose items, selection and editable flag live in the toolkit's combo
 * box, with a copy for the getters. Setters change only the combo box; captureToolkitState then
 * brings the copy up to date. A new selected index refreshes that copy before "change" is fired,
 * while typing into an editable chooser refreshes it without an event. The item list is copied
 * again only after the combo box's model has announced a change to it.
 */
#include "gchooser.h"
#include "gchooser_internal.h"

#include "gthread.h"
#include "require.h"
#include "widgetevents_internal.h"

#include <QKeyEvent>

GChooser::GChooser(QWidget* parent) {
    GThread::runOnQtGuiThread([this, parent]() {
        _iqcomboBox = new _Internal_QComboBox(this, getInternalParent(parent));
        attachToolkitWidget(_iqcomboBox);
    });
    setVisible(false);
}

// The delegated constructor has made the widget by the time the items are added.
GChooser::GChooser(std::initializer_list<std::string> items, QWidget* parent) : GChooser(parent) {
    addItems(items);
}

GChooser::GChooser(const Vector<std::string>& items, QWidget* parent) : GChooser(parent) {
    addItems(items);
}

GChooser::~GChooser() {
    releaseToolkitWidget();
    _iqcomboBox = nullptr;
}

// Takes no lock itself, so the caller has to hold it for writing: the getters read these fields
// under it.
void GChooser::captureToolkitState() {
    GInteractor::captureToolkitState();
    if (_iqcomboBox == nullptr) {
        return;
    }
    // Copying every text costs time in proportion to the list, so a mere change of selection skips
    // it.
    if (_iqcomboBox->takeItemsChanged()) {
        _items.clear();
        for (int i = 0; i < _iqcomboBox->count(); i++) {
            _items.push_back(_iqcomboBox->itemText(i).toStdString());
        }
    }
    _selectedIndex = _iqcomboBox->currentIndex();
    // In an editable chooser this is the text in the edit field, which need not be one of the
    // items.
    _selectedItem = _iqcomboBox->currentText().toStdString();
    _editable = _iqcomboBox->isEditable();
}

// A negative max stands for the last item: with 3 items it becomes 2. With none it becomes -1, so
// no index from 0 up is in range.
void GChooser::checkIndex(const std::string& member, int index, int min, int max) const {
    if (max < 0) {
        max = size() - 1;
    }
    require::inRange(index, min, max, member, "index");
}

void GChooser::addItem(const std::string& item) {
    // A single empty item is refused here, whereas addItems silently drops empty ones.
    require::nonEmpty(item, "GChooser::addItem", "item");
    appendItems({item});
}

void GChooser::addItems(std::initializer_list<std::string> items) {
    appendItems(std::vector<std::string>(items));
}

void GChooser::addItems(const Vector<std::string>& items) {
    std::vector<std::string> texts;
    for (const std::string& item : items) {
        texts.push_back(item);
    }
    appendItems(texts);
}

// Filters before touching the widget: "a", "", "b" adds two items, and a list of only empty texts
// changes nothing.
void GChooser::appendItems(const std::vector<std::string>& items) {
    std::vector<QString> texts;
    for (const std::string& item : items) {
        if (!item.empty()) {
            texts.push_back(QString::fromStdString(item));
        }
    }
    if (texts.empty()) {
        return;
    }
    changeToolkitWidget([this, &texts]() {
        for (const QString& text : texts) {
            // Inserting at the current count appends and keeps the given order. When the list was
            // empty, the toolkit makes the first item current, which counts as a change of
            // selection.
            _iqcomboBox->insertItem(_iqcomboBox->count(), text);
        }
    });
}

void GChooser::clearItems() {
    if (isEmpty()) {
        return;
    }
    changeToolkitWidget([this]() { _iqcomboBox->clear(); });
}

// With no command set, the answer follows the selection, including text typed into an editable
// chooser.
std::string GChooser::getActionCommand() const {
    const std::string actionCommand = GInteractor::getActionCommand();
    return actionCommand.empty() ? getSelectedItem() : actionCommand;
}

std::string GChooser::getActionEventType() const {
    return "change";
}

_Internal_QWidget* GChooser::getInternalWidget() const {
    return _iqcomboBox;
}

std::string GChooser::getItem(int index) const {
    QReadLocker locker(lock());  // one read, so the list cannot change between the check and the answer
    checkIndex("GChooser::getItem", index);
    return _items[static_cast<std::size_t>(index)];
}

int GChooser::getItemCount() const {
    QReadLocker locker(lock());
    return static_cast<int>(_items.size());
}

int GChooser::getSelectedIndex() const {
    QReadLocker locker(lock());
    return _selectedIndex;
}

std::string GChooser::getSelectedItem() const {
    QReadLocker locker(lock());
    return _selectedItem;
}

std::string GChooser::getType() const {
    return "GChooser";
}

QWidget* GChooser::getWidget() const {
    return _iqcomboBox;
}

bool GChooser::isEditable() const {
    QReadLocker locker(lock());
    return _editable;
}

bool GChooser::isEmpty() const {
    return getItemCount() == 0;
}

void GChooser::setEditable(bool editable) {
    if (isEditable() == editable) {
        return;
    }
    // Nothing is stored here: _editable is written only by captureToolkitState, from the widget.
    changeToolkitWidget([this, editable]() { _iqcomboBox->setEditable(editable); });
}

void GChooser::setItem(int index, const std::string& item) {
    checkIndex("GChooser::setItem", index);
    if (getItem(index) == item) {
        return;
    }
    changeToolkitWidget(
        [this, index, item]() { _iqcomboBox->setItemText(index, QString::fromStdString(item)); });
}

void GChooser::setSelectedIndex(int index) {
    checkIndex("GChooser::setSelectedIndex", index);
    // Selecting the current item again stops here, so it causes no event.
    if (getSelectedIndex() == index) {
        return;
    }
    changeToolkitWidget([this, index]() { _iqcomboBox->setCurrentIndex(index); });
}

// The first of several equal items wins: in "a", "b", "b" the text "b" selects index 1. A text
// that is not in the list leaves the selection alone.
void GChooser::setSelectedItem(const std::string& item) {
    int found = -1;
    {
        QReadLocker locker(lock());
        for (std::size_t i = 0; i < _items.size(); i++) {
            if (_items[i] == item) {
                found = static_cast<int>(i);
                break;
            }
        }
    }
    // The lock is released before this call, because setSelectedIndex reads the copy again and its
    // change leads to the copy being rewritten under the same lock.
    if (found >= 0) {
        setSelectedIndex(found);
    }
}

int GChooser::size() const {
    return getItemCount();
}

// ---- _Internal_QComboBox ----

_Internal_QComboBox::_Internal_QComboBox(GChooser* chooser, QWidget* parent)
    : QComboBox(parent), _gchooser(chooser) {
    require::nonNull(chooser, "_Internal_QComboBox::constructor");
    setObjectName(QString::fromStdString("_Internal_QComboBox_" + std::to_string(chooser->getID())));
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &_Internal_QComboBox::handleChange);
    // The getters follow what the user types into an editable chooser, and the items its edit field adds.
    connect(this, &QComboBox::currentTextChanged, this, [this]() {
        if (_gchooser != nullptr) {
            _gchooser->refreshToolkitState();
        }
    });
    // The signals sent before a change are used where they exist. The combo box reacts to the
    // later ones first and may emit currentIndexChanged from there; the refresh this starts must
    // already find the mark, or it would pair the new index with the old items.
    const auto markItemsChanged = [this]() { _itemsChanged = true; };
    QAbstractItemModel* items = model();
    connect(items, &QAbstractItemModel::rowsAboutToBeInserted, this, markItemsChanged);
    connect(items, &QAbstractItemModel::rowsAboutToBeRemoved, this, markItemsChanged);
    connect(items, &QAbstractItemModel::rowsAboutToBeMoved, this, markItemsChanged);
    connect(items, &QAbstractItemModel::modelAboutToBeReset, this, markItemsChanged);
    connect(items, &QAbstractItemModel::layoutAboutToBeChanged, this, markItemsChanged);
    connect(items, &QAbstractItemModel::dataChanged, this, markItemsChanged);
}

void _Internal_QComboBox::detach() {
    _gchooser = nullptr;
}

void _Internal_QComboBox::handleChange() {
    if (_gchooser == nullptr) {
        return;
    }
    // Refreshed first, so a listener that asks for the selection gets the new one.
    _gchooser->refreshToolkitState();
    widgetevents::fireChange(_gchooser);
}

void _Internal_QComboBox::keyPressEvent(QKeyEvent* event) {
    // A key taken by the listener does not reach the combo box, so an arrow key, for example, then
    // leaves the selection as it is.
    if (!widgetevents::keyTakenByListener(_gchooser, event, KEY_PRESSED, "keypress",
                                          "_Internal_QComboBox::keyPressEvent")) {
        QComboBox::keyPressEvent(event);
    }
}

void _Internal_QComboBox::keyReleaseEvent(QKeyEvent* event) {
    if (!widgetevents::keyTakenByListener(_gchooser, event, KEY_RELEASED, "keyrelease",
                                          "_Internal_QComboBox::keyReleaseEvent")) {
        QComboBox::keyReleaseEvent(event);
    }
}

QSize _Internal_QComboBox::sizeHint() const {
    return preferredSizeOr(QComboBox::sizeHint());
}

// Reading clears the mark, so captureToolkitState should stay its only caller: any other would
// swallow a change and leave the copied items out of date.
bool _Internal_QComboBox::takeItemsChanged() {
    const bool changed = _itemsChanged;
    _itemsChanged = false;
    return changed;
}
