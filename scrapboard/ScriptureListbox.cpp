#include "scrapboard/ScriptureListbox.h"

#include "platform/Guard.h"
#include "platform/Seams.h"

#include <QCursor>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QSignalBlocker>
#include <utility>

namespace {

// No cell is wider than this many characters on any screen; drawing more of a long scrap would
// only cost time.
constexpr qsizetype kShownCharacters = 1000;

// A cell that keeps its whole text for editing, sorting and reading, and shows a prefix of it.
class ScrapCell : public QTableWidgetItem {
public:
    explicit ScrapCell(const QString& text) : QTableWidgetItem(text), m_text(text) {}

    QTableWidgetItem* clone() const override { return new ScrapCell(*this); }

    QVariant data(int role) const override {
        if (role == Qt::DisplayRole && m_text.size() > kShownCharacters)
            return QString(m_text.left(kShownCharacters) + QChar(0x2026));
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return m_text;
        return QTableWidgetItem::data(role);
    }

    void setData(int role, const QVariant& value) override {
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            m_text = value.toString();
        QTableWidgetItem::setData(role, value);
    }

    bool operator<(const QTableWidgetItem& other) const override {
        return m_text.localeAwareCompare(other.data(Qt::EditRole).toString()) < 0;
    }

    const QString& fullText() const { return m_text; }

private:
    QString m_text;
};

} // namespace

ScriptureListbox::ScriptureListbox(QWidget* parent) : QTableWidget(0, 2, parent) {
    m_editableColumns = {false, false};
    setHorizontalHeaderLabels({QStringLiteral("Citation"), QStringLiteral("Scripture")});
    setSelectionBehavior(SelectRows);
    setSelectionMode(ExtendedSelection);
    setEditTriggers(DoubleClicked | EditKeyPressed);
    setSortingEnabled(false);
    // Tab leaves the list for the preview and the pop-ups instead of walking the cells.
    setTabKeyNavigation(false);

    // Rows move by dragging inside the list; what they carry means nothing anywhere else.
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setDropIndicatorShown(false);

    setShowGrid(true);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(20);
    QHeaderView* header = horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setSortIndicatorShown(false);
    setColumnWidth(0, 100);

    connect(this, &QTableWidget::itemSelectionChanged, this, &ScriptureListbox::Change);
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int column) { Guard::run([&] { headerClicked(column); }); });
}

void ScriptureListbox::Event_Open() {
    if (m_opened)
        return;
    m_opened = true;
    setColumnEditable(0, true);
    Q_EMIT Open();
}

bool ScriptureListbox::_EditCopy_Action() {
    Q_EMIT CopyEvent();
    return true;
}

QTableWidgetItem* ScriptureListbox::makeItem(int column, const QString& text) const {
    auto* item = new ScrapCell(text);
    // No drop-enabled flag: rows are dropped between rows, never onto one.
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
    if (isColumnEditable(column))
        flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    return item;
}

int ScriptureListbox::addRow(const QString& firstCell) {
    const int row = rowCount();
    insertRow(row);
    setItem(row, 0, makeItem(0, firstCell));
    setItem(row, 1, makeItem(1, QString()));
    m_lastAdded = row;
    return row;
}

void ScriptureListbox::appendRows(
    qsizetype count, const std::function<std::pair<QString, QString>(qsizetype)>& cellsOf) {
    if (count <= 0)
        return;
    const int first = rowCount();
    setRowCount(first + int(count));
    for (qsizetype k = 0; k < count; ++k) {
        const auto [citation, text] = cellsOf(k);
        setItem(first + int(k), 0, makeItem(0, citation));
        setItem(first + int(k), 1, makeItem(1, text));
    }
    m_lastAdded = rowCount() - 1;
}

QString ScriptureListbox::cell(int row, int column) const {
    if (const auto* it = dynamic_cast<const ScrapCell*>(item(row, column)))
        return it->fullText();
    const QTableWidgetItem* it = item(row, column);
    return it ? it->data(Qt::EditRole).toString() : QString();
}

void ScriptureListbox::setCell(int row, int column, const QString& text) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    if (QTableWidgetItem* it = item(row, column))
        it->setText(text);
    else
        setItem(row, column, makeItem(column, text));
}

bool ScriptureListbox::isRowSelected(int row) const {
    return selectionModel()->isSelected(model()->index(row, 0));
}

void ScriptureListbox::setRowSelected(int row, bool selected) {
    const QModelIndex index = model()->index(row, 0);
    if (!index.isValid())
        return;
    selectionModel()->select(
        index, (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                   QItemSelectionModel::Rows);
}

int ScriptureListbox::selCount() const {
    return int(selectionModel()->selectedRows().size());
}

void ScriptureListbox::deleteAllRows() {
    setRowCount(0);
    m_lastAdded = -1;
}

void ScriptureListbox::setColumnEditable(int column, bool editable) {
    if (column < 0 || column >= m_editableColumns.size())
        return;
    m_editableColumns[column] = editable;
    for (int row = 0; row < rowCount(); ++row) {
        if (QTableWidgetItem* it = item(row, column))
            it->setFlags(editable ? it->flags() | Qt::ItemIsEditable
                                  : it->flags() & ~Qt::ItemIsEditable);
    }
}

bool ScriptureListbox::isColumnEditable(int column) const {
    return column >= 0 && column < m_editableColumns.size() && m_editableColumns[column];
}

void ScriptureListbox::acceptRawDataDrop(const QString& typeName) {
    if (!m_rawDataTypes.contains(typeName))
        m_rawDataTypes.append(typeName);
}

const char* ScriptureListbox::rowsMimeType() {
    return "application/x-lectoria-scripture-rows";
}

QMimeData* ScriptureListbox::rowsMimeData() const {
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(rowsMimeType()), QByteArray::number(quintptr(this)));
    return data;
}

bool ScriptureListbox::isOwnRowsDrag(const QMimeData* data) const {
    const QString type = QString::fromLatin1(rowsMimeType());
    return data && data->hasFormat(type) && data->data(type) == QByteArray::number(quintptr(this));
}

bool ScriptureListbox::offersAcceptedRawData(const QMimeData* data) const {
    if (!data)
        return false;
    for (const QString& type : m_rawDataTypes)
        if (data->hasFormat(type))
            return true;
    return false;
}

void ScriptureListbox::moveSelectedRows(int target) {
    QList<int> rows;
    for (int row = 0; row < rowCount(); ++row)
        if (isRowSelected(row))
            rows.append(row);
    if (rows.isEmpty())
        return;
    target = qBound(0, target, rowCount());

    // The rows' own items move, with all they carry.
    QList<std::pair<QTableWidgetItem*, QTableWidgetItem*>> moved;
    int before = 0; // selected rows that stood above the target
    for (int row : rows) {
        moved.append(std::pair(takeItem(row, 0), takeItem(row, 1)));
        if (row < target)
            ++before;
    }
    const int insertAt = target - before;
    // Dropping a block of rows back where it stood changes nothing.
    const bool inPlace = rows.last() - rows.first() + 1 == rows.size() && insertAt == rows.first();
    {
        // One change of selection for the whole move, not one per row.
        const QSignalBlocker block(this);
        for (qsizetype k = rows.size() - 1; k >= 0; --k)
            removeRow(rows[k]);
        clearSelection();
        for (int k = 0; k < moved.size(); ++k) {
            insertRow(insertAt + k);
            setItem(insertAt + k, 0, moved[k].first);
            setItem(insertAt + k, 1, moved[k].second);
        }
        for (int k = 0; k < moved.size(); ++k)
            setRowSelected(insertAt + k, true);
        selectionModel()->setCurrentIndex(model()->index(insertAt, 0),
                                          QItemSelectionModel::NoUpdate);
    }
    if (!inPlace)
        Q_EMIT RowsReordered();
    Q_EMIT Change();
}

void ScriptureListbox::sortRows(int column, Qt::SortOrder order) {
    QList<const QTableWidgetItem*> before;
    before.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row)
        before.append(item(row, 0));
    sortItems(column, order);
    for (int row = 0; row < rowCount(); ++row) {
        if (item(row, 0) != before[row]) {
            Q_EMIT RowsReordered();
            return;
        }
    }
}

bool ScriptureListbox::_EditSelectAll_Action() {
    selectAll();
    return true;
}

void ScriptureListbox::finishEditing() {
    if (state() != EditingState || !m_editing.isValid())
        return;
    // The open editor is the one visible widget on the viewport; closed ones are hidden at once.
    for (QWidget* editor : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (editor->isVisibleTo(viewport())) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
            return;
        }
    }
}

bool ScriptureListbox::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool alreadyEditing = state() == EditingState && m_editing == index;
    if (!QTableWidget::edit(index, trigger, event))
        return false;
    if (!alreadyEditing && state() == EditingState) {
        m_editing = index;
        Guard::run([&] { Q_EMIT CellGotFocus(index.row(), index.column()); });
    }
    return true;
}

void ScriptureListbox::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // The delegate has committed the text by now; the window sees the final cell.
    const QPersistentModelIndex ended = std::exchange(m_editing, QPersistentModelIndex());
    if (ended.isValid())
        Guard::run([&] { Q_EMIT CellLostFocus(ended.row(), ended.column()); });
    QTableWidget::closeEditor(editor, hint);
}

void ScriptureListbox::keyPressEvent(QKeyEvent* event) {
    // The table would put the current cell on the clipboard itself; Copy belongs to the command.
    if (event->matches(QKeySequence::Copy)) {
        Guard::run([&] { _EditCopy_Action(); });
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void ScriptureListbox::headerClicked(int column) {
    bool consumed = false;
    Q_EMIT HeaderPressed(column, &consumed);
    if (consumed)
        return;
    m_sortOrder = (column == m_sortColumn && m_sortOrder == Qt::AscendingOrder)
                      ? Qt::DescendingOrder
                      : Qt::AscendingOrder;
    m_sortColumn = column;
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(column, m_sortOrder);
    sortRows(column, m_sortOrder);
}

void ScriptureListbox::startDrag(Qt::DropActions) {
    Guard::run([&] {
        if (selCount() == 0)
            return;
        // The picture is the selected rows as they look on screen.
        QRect area;
        for (int row = 0; row < rowCount(); ++row)
            if (isRowSelected(row))
                area |= visualRect(model()->index(row, 0)) | visualRect(model()->index(row, 1));
        area &= viewport()->rect();
        QPixmap picture;
        if (!area.isEmpty())
            picture = viewport()->grab(area);
        Seams::runDrag(viewport(), rowsMimeData(), picture, area,
                       viewport()->mapFromGlobal(QCursor::pos()) - area.topLeft(), Qt::MoveAction);
    });
}

int ScriptureListbox::dropRowAt(const QPoint& pos) const {
    const int row = rowAt(pos.y());
    if (row < 0)
        return rowCount();
    const QRect rect = visualRect(model()->index(row, 0));
    return pos.y() > rect.center().y() ? row + 1 : row;
}

void ScriptureListbox::dragEnterEvent(QDragEnterEvent* event) {
    if (isOwnRowsDrag(event->mimeData())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        setState(DraggingState);
    } else if (offersAcceptedRawData(event->mimeData())) {
        event->acceptProposedAction();
        setState(DraggingState);
    } else {
        event->ignore();
    }
}

void ScriptureListbox::dragMoveEvent(QDragMoveEvent* event) {
    if (isOwnRowsDrag(event->mimeData())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else if (offersAcceptedRawData(event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
        return;
    }
    const int y = event->position().toPoint().y();
    if (y < autoScrollMargin() || y > viewport()->height() - autoScrollMargin())
        startAutoScroll();
}

void ScriptureListbox::dropEvent(QDropEvent* event) {
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
    const QMimeData* data = event->mimeData();
    if (isOwnRowsDrag(data)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        const int target = dropRowAt(event->position().toPoint());
        Guard::run([&] { moveSelectedRows(target); });
    } else if (offersAcceptedRawData(data)) {
        event->acceptProposedAction();
        Guard::run([&] { Q_EMIT DropObject(data, qint64(event->dropAction())); });
    } else {
        event->ignore();
    }
}
