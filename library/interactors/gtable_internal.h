#pragma once
// The toolkit side of GTable, for the library sources and the tests that reach its toolkit widget.

#include <string>

#include <QPointer>
#include <QSize>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include "gtable.h"

class QItemSelection;
class QKeyEvent;

// The table's item delegate: remembers the cell editor it has open. Made without a toolkit parent.
class _Internal_QItemDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit _Internal_QItemDelegate(QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    // The editor open at the moment, or null.
    virtual QWidget* getEditor() const;

private:
    // The toolkit creates and destroys editors through const operations.
    mutable QPointer<QWidget> _editor;
};

// The toolkit side of GTable: turns cell changes, selection changes, the opening and closing of editors and
// the Delete, cut, copy and paste keys into table events while it has its owner.
class _Internal_QTableWidget : public QTableWidget, public _Internal_QWidget {
    Q_OBJECT

public:
    _Internal_QTableWidget(GTable* gtable, int rows, int columns, QWidget* parent = nullptr);

    ~_Internal_QTableWidget() override;

    using QTableWidget::edit;  // the one-index form stays callable beside the override below

    void detach() override;
    virtual QWidget* getEditor() const;
    virtual _Internal_QItemDelegate* getItemDelegate() const;
    virtual bool isEditing() const;
    QSize sizeHint() const override;

    // With row and column both negative the event carries the selected cell.
    void fireTableEvent(EventType eventType, const std::string& eventName, int row = -1, int column = -1);

protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

public slots:
    void handleCellChange(int row, int column);
    void handleCellDoubleClick(int row, int column);
    void handleSelectionChange(const QItemSelection& selected, const QItemSelection& deselected);

private:
    GTable* _gtable;
    _Internal_QItemDelegate* _delegate = nullptr;
    int _lastKeyPressed = 0;  // a toolkit key code; 0 for none
};
