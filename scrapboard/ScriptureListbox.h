#pragma once

#include "scrapboard/ScrapListModel.h"
#include "scrapboard/ScriptureListDocument.h"

#include <QAccessible>
#include <QPersistentModelIndex>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <memory>
#include <utility>

class QDropEvent;
class QMimeData;

// The scrapboard's two-column list, one scrap per row: citation, then scripture. A view of a
// document's scraps (its own empty document until it is given one). On top of a plain table
// it offers what a document list needs: cells addressed by row and column, an editable-column
// switch, several rows selected at once, rows reordered by dragging them inside the list (never
// out of it), a sort when a heading is pressed unless the window consumes the press, raw-data
// drops by type name, and the Copy command answered by the list itself.
class ScriptureListbox : public QTableView {
    Q_OBJECT
public:
    explicit ScriptureListbox(QWidget* parent = nullptr);
    ~ScriptureListbox() override;
    using QTableView::edit;

    // The list shows this document's scraps from now on (the list's own document before).
    // The caller keeps the document alive while the list shows it.
    void setDocument(ScriptureListDocument* doc);
    // The document's scraps were, or are about to be, replaced wholesale by change.
    void resetDocument(const std::function<void()>& change = {});
    ScriptureListDocument* document() const;
    ScrapListModel* scrapModel() const { return m_model; }

    // The list has opened with its window: makes the citation column editable, then raises Open.
    // Runs once; later calls do nothing.
    void Event_Open();
    // Edit > Copy reached the list: raises CopyEvent and takes the command.
    bool _EditCopy_Action();
    // Edit > Select All reached the list: selects every row and takes the command.
    bool _EditSelectAll_Action();

    // Rows. Row and column numbers count from 0 in display order.
    int rowCount() const;
    int columnCount() const { return 2; }
    // Appends a scrap; returns its row.
    int addRow(const QString& citation, const QString& text = QString());
    int lastIndex() const { return m_lastAdded; }
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    void setCurrentCell(int row, int column);
    bool isRowSelected(int row) const;
    void setRowSelected(int row, bool selected);
    int selCount() const;
    bool hasSelectedRows() const;
    // The selected rows as runs [first, last], ascending and merged, however the selection was
    // made: one walk over them visits every selected row once.
    QList<std::pair<int, int>> selectedRuns() const;
    // Removes the selected rows, as one change.
    void removeSelectedRows();
    void deleteAllRows();

    // Whether the user can edit the cells of a column in place.
    void setColumnEditable(int column, bool editable);
    bool isColumnEditable(int column) const;

    // Drops of raw data offered under this type name are accepted and reported by DropObject.
    void acceptRawDataDrop(const QString& typeName);

    // Moves the selected rows, in their order, to stand before the row at index target (the row
    // count for the end); they stay selected. This is what dropping dragged rows does. A move of
    // kManyRows rows or more is prepared in the background with its progress shown.
    void moveSelectedRows(int target);
    static constexpr int kManyRows = 65536;
    // Sorts the rows by a column, as pressing its heading does when nothing consumes the press.
    // A sort of many rows runs in the background with its progress shown; false when the user
    // cancelled it, and then nothing changed.
    bool sortRows(int column, Qt::SortOrder order);

    // Commits and ends the cell editing in progress, if any, as leaving the cell would.
    void finishEditing();
    bool isEditing() const { return state() == EditingState && m_editing.isValid(); }

    // What a drag of this list's rows carries: a type no other list or program takes. The list
    // takes it only from a drag that started on the list itself (QDropEvent::source()).
    static const char* rowsMimeType();
    QMimeData* rowsMimeData() const;

Q_SIGNALS:
    void CopyEvent();
    void Open();
    // The selection changed. A move that changes the order keeps the same scraps selected and
    // is told as RowsReordered alone.
    void Change();
    void DropObject(const QMimeData* data, qint64 action);
    void CellGotFocus(int row, int column);
    void CellLostFocus(int row, int column);
    // A heading was pressed; set *consumed to true to keep the list from sorting.
    void HeaderPressed(int column, bool* consumed);
    // A sort or a move changed the order of the rows.
    void RowsReordered();

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;

private:
    void headerClicked(int column);
    void announceSelection(const QItemSelection& change, QAccessible::Event type);
    void resetSort();
    void showSortArrow();
    bool isOwnRowsDrag(const QDropEvent* event) const;
    bool offersAcceptedRawData(const QMimeData* data) const;
    int dropRowAt(const QPoint& pos) const;
    void selectRun(int first, int last);

    std::unique_ptr<ScriptureListDocument> m_ownDocument;
    ScrapListModel* m_model = nullptr;
    QStringList m_rawDataTypes;
    QPersistentModelIndex m_editing;
    int m_lastAdded = -1;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_opened = false;
    bool m_quiet = false;        // while one change of selection is being made of several
    bool m_pressedOnRow = false; // the mouse button went down on a row and is still down
};
