#pragma once

#include <QPersistentModelIndex>
#include <QStringList>
#include <QTableWidget>
#include <functional>
#include <utility>

class QMimeData;

// The scrapboard's two-column list, one scrap per row: citation, then scripture. On top of a
// plain table it offers what a document list needs: cells addressed by row and column, an
// editable-column switch, several rows selected at once, rows reordered by dragging them inside
// the list (never out of it), a sort when a heading is pressed unless the window consumes the
// press, raw-data drops by type name, and the Copy command answered by the list itself.
class ScriptureListbox : public QTableWidget {
    Q_OBJECT
public:
    explicit ScriptureListbox(QWidget* parent = nullptr);
    using QTableWidget::edit;

    // The list has opened with its window: makes the citation column editable, then raises Open.
    // Runs once; later calls do nothing.
    void Event_Open();
    // Edit > Copy reached the list: raises CopyEvent and takes the command.
    bool _EditCopy_Action();
    // Edit > Select All reached the list: selects every row and takes the command.
    bool _EditSelectAll_Action();

    // Rows. Row and column numbers count from 0 in display order.
    int addRow(const QString& firstCell); // returns the new row's index
    // Appends count rows at once, cells given by row; far faster than one row at a time.
    void appendRows(qsizetype count,
                    const std::function<std::pair<QString, QString>(qsizetype)>& cellsOf);
    int lastIndex() const { return m_lastAdded; }
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    bool isRowSelected(int row) const;
    void setRowSelected(int row, bool selected);
    int selCount() const;
    void deleteAllRows();

    // Whether the user can edit the cells of a column in place.
    void setColumnEditable(int column, bool editable);
    bool isColumnEditable(int column) const;

    // Drops of raw data offered under this type name are accepted and reported by DropObject.
    void acceptRawDataDrop(const QString& typeName);

    // Moves the selected rows, in their order, to stand before the row at index target (the row
    // count for the end); they stay selected. This is what dropping dragged rows does.
    void moveSelectedRows(int target);
    // Sorts the rows by a column, as pressing its heading does when nothing consumes the press.
    void sortRows(int column, Qt::SortOrder order);

    // Commits and ends the cell editing in progress, if any, as leaving the cell would.
    void finishEditing();
    bool isEditing() const { return state() == EditingState && m_editing.isValid(); }

    // What a drag of this list's rows carries; only this very list takes it back.
    static const char* rowsMimeType();
    QMimeData* rowsMimeData() const;

Q_SIGNALS:
    void CopyEvent();
    void Open();
    // The selection changed.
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
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void headerClicked(int column);
    bool isOwnRowsDrag(const QMimeData* data) const;
    bool offersAcceptedRawData(const QMimeData* data) const;
    int dropRowAt(const QPoint& pos) const;
    QTableWidgetItem* makeItem(int column, const QString& text) const;

    QList<bool> m_editableColumns;
    QStringList m_rawDataTypes;
    QPersistentModelIndex m_editing;
    int m_lastAdded = -1;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_opened = false;
};
