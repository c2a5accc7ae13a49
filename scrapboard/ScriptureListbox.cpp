#include "scrapboard/ScriptureListbox.h"

#include "platform/BackgroundWork.h"
#include "platform/Guard.h"
#include "platform/Seams.h"

#include <QCursor>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <algorithm>
#include <utility>

ScriptureListbox::ScriptureListbox(QWidget* parent)
    : QTableView(parent), m_ownDocument(std::make_unique<ScriptureListDocument>()),
      m_model(new ScrapListModel(m_ownDocument.get(), this)) {
    setModel(m_model);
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
    // The headings show no selection, yet Qt's header asks of each heading it draws whether its
    // whole column is selected, which looks at every row: after a Select All of a million rows,
    // each repaint would. The headings are given a selection of their own that stays empty.
    header->setSelectionModel(new QItemSelectionModel(m_model, header));
    setColumnWidth(0, 100);

    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_quiet)
            Q_EMIT Change();
    });
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int column) { Guard::run([&] { headerClicked(column); }); });
    // The header turns its arrow on any press, also of a heading that does not sort.
    connect(header, &QHeaderView::sortIndicatorChanged, this, [this] { showSortArrow(); });
}

ScriptureListbox::~ScriptureListbox() {
    // A list that is going tells nothing: an edit still open ends as its editor is taken away,
    // and whoever would hear of it may be going too. The model goes first: it refers to the
    // list's own document.
    const QSignalBlocker quiet(this);
    m_quiet = true;
    setModel(nullptr);
    delete m_model;
}

void ScriptureListbox::setDocument(ScriptureListDocument* doc) {
    resetSort();
    m_model->resetDocument(doc ? doc : m_ownDocument.get());
}

void ScriptureListbox::resetDocument(const std::function<void()>& change) {
    resetSort();
    m_model->resetDocument(nullptr, change);
}

// A document shown anew stands in its own order: no heading shows it sorted.
void ScriptureListbox::resetSort() {
    m_lastAdded = -1;
    m_sortColumn = -1;
    m_sortOrder = Qt::AscendingOrder;
    showSortArrow();
}

// The arrow says how the rows were last sorted, and nothing else.
void ScriptureListbox::showSortArrow() {
    QHeaderView* header = horizontalHeader();
    header->setSortIndicatorShown(m_sortColumn >= 0);
    if (m_sortColumn >= 0 && (header->sortIndicatorSection() != m_sortColumn ||
                              header->sortIndicatorOrder() != m_sortOrder))
        header->setSortIndicator(m_sortColumn, m_sortOrder);
}

ScriptureListDocument* ScriptureListbox::document() const {
    return m_model->document();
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

int ScriptureListbox::rowCount() const {
    return m_model->rowCount();
}

int ScriptureListbox::addRow(const QString& citation, const QString& text) {
    m_lastAdded = m_model->appendScrap(citation, text);
    return m_lastAdded;
}

QString ScriptureListbox::cell(int row, int column) const {
    return m_model->cellText(row, column);
}

void ScriptureListbox::setCell(int row, int column, const QString& text) {
    const QModelIndex index = m_model->index(row, column);
    if (index.isValid())
        m_model->setData(index, text, Qt::EditRole);
}

void ScriptureListbox::setCurrentCell(int row, int column) {
    setCurrentIndex(m_model->index(row, column));
}

bool ScriptureListbox::isRowSelected(int row) const {
    return selectionModel()->isSelected(m_model->index(row, 0));
}

void ScriptureListbox::setRowSelected(int row, bool selected) {
    const QModelIndex index = m_model->index(row, 0);
    if (!index.isValid())
        return;
    selectionModel()->select(
        index, (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                   QItemSelectionModel::Rows);
}

QList<std::pair<int, int>> ScriptureListbox::selectedRuns() const {
    QList<std::pair<int, int>> ranges;
    const QItemSelection selection = selectionModel()->selection();
    ranges.reserve(selection.size());
    // A row counts as selected by its citation cell, as isRowSelected says.
    for (const QItemSelectionRange& range : selection)
        if (range.isValid() && range.left() == 0)
            ranges.append({range.top(), range.bottom()});
    std::sort(ranges.begin(), ranges.end());
    QList<std::pair<int, int>> runs;
    for (const auto& range : ranges) {
        if (!runs.isEmpty() && range.first <= runs.last().second + 1)
            runs.last().second = qMax(runs.last().second, range.second);
        else
            runs.append(range);
    }
    return runs;
}

bool ScriptureListbox::hasSelectedRows() const {
    return selectionModel()->hasSelection();
}

int ScriptureListbox::selCount() const {
    int count = 0;
    for (const auto& [first, last] : selectedRuns())
        count += last - first + 1;
    return count;
}

void ScriptureListbox::removeSelectedRows() {
    const auto runs = selectedRuns();
    if (runs.isEmpty())
        return;
    // The caller rebuilds what follows the selection once, not once per removed run.
    m_quiet = true;
    const auto loud = qScopeGuard([this] { m_quiet = false; });
    m_model->removeRuns(runs);
    m_lastAdded = -1;
}

void ScriptureListbox::deleteAllRows() {
    if (rowCount() > 0) {
        m_quiet = true;
        const auto loud = qScopeGuard([this] { m_quiet = false; });
        m_model->removeRuns({{0, rowCount() - 1}});
    }
    m_lastAdded = -1;
}

void ScriptureListbox::setColumnEditable(int column, bool editable) {
    m_model->setEditableColumn(column, editable);
}

bool ScriptureListbox::isColumnEditable(int column) const {
    return m_model->isEditableColumn(column);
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
    data->setData(QString::fromLatin1(rowsMimeType()), QByteArray());
    return data;
}

// Only a drag that started on this list is its own: the same type from another list, or from
// another Lectoria, is no move of these rows.
bool ScriptureListbox::isOwnRowsDrag(const QDropEvent* event) const {
    const QMimeData* offered = event->mimeData();
    return offered && offered->hasFormat(QString::fromLatin1(rowsMimeType())) &&
           Seams::dragSource(event) == viewport();
}

bool ScriptureListbox::offersAcceptedRawData(const QMimeData* data) const {
    if (!data)
        return false;
    for (const QString& type : m_rawDataTypes)
        if (data->hasFormat(type))
            return true;
    return false;
}

void ScriptureListbox::selectRun(int first, int last) {
    selectionModel()->select(QItemSelection(m_model->index(first, 0), m_model->index(last, 1)),
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

namespace {

// The rows of runs [first, last], in order; count is how many there are.
template <typename Row> QList<Row> rowsOf(const QList<std::pair<int, int>>& runs, qsizetype count) {
    QList<Row> rows;
    rows.reserve(count);
    for (const auto& [first, last] : runs)
        for (int row = first; row <= last; ++row)
            rows.append(row);
    return rows;
}

} // namespace

void ScriptureListbox::moveSelectedRows(int target) {
    const auto runs = selectedRuns();
    if (runs.isEmpty())
        return;
    target = qBound(0, target, rowCount());
    // Counted by runs: a million selected rows are a few of them.
    qsizetype count = 0;
    int above = 0;
    for (const auto& [first, last] : runs) {
        count += last - first + 1;
        if (first < target)
            above += qMin(last, target - 1) - first + 1;
    }
    const int insertAt = target - above;
    // Many rows are put in their new order in the background, as a sort is; the rows take it at
    // once. A cancelled move changes nothing.
    QList<qint64> oldRows;
    QList<Scrap> arranged;
    const bool inBackground = count >= kManyRows;
    if (inBackground) {
        const ScriptureListDocument* doc = document();
        if (!BackgroundWork::run(this, QStringLiteral("Moving\u2026"),
                                 [&](BackgroundWork::Progress& progress) {
                                     oldRows = doc->movedOrder(rowsOf<qint64>(runs, count), target);
                                     progress.report(0, 0);
                                     if (ScrapListModel::changesOrder(oldRows))
                                         arranged = doc->arranged(oldRows);
                                 }))
            return;
    }
    bool moved = false;
    {
        // One change of selection for the whole move, not one per row; the moved rows end as
        // one selected run.
        m_quiet = true;
        const auto loud = qScopeGuard([this] { m_quiet = false; });
        selectionModel()->clearSelection();
        moved = inBackground ? m_model->reorderRows(oldRows, arranged)
                             : m_model->gatherRows(rowsOf<int>(runs, count), target);
        selectRun(insertAt, insertAt + int(count) - 1);
        selectionModel()->setCurrentIndex(m_model->index(insertAt, 0),
                                          QItemSelectionModel::NoUpdate);
    }
    BackgroundWork::dispose(std::move(arranged));
    // Told once: the window rebuilds what the rows show for either, and on a big board that is
    // the costly part.
    if (moved)
        Q_EMIT RowsReordered();
    else
        Q_EMIT Change();
}

// The sort, and the scraps put in its order, are made in the background; the rows take the new
// order at once, and the scraps in their old order are freed in the background too.
bool ScriptureListbox::sortRows(int column, Qt::SortOrder order) {
    const ScriptureListDocument* doc = document();
    QList<qint64> oldRows;
    QList<Scrap> arranged;
    if (!BackgroundWork::run(this, QStringLiteral("Sorting\u2026"),
                             [&](BackgroundWork::Progress& p) {
                                 oldRows = doc->sortedOrder(column, order, p.reporter());
                                 if (ScrapListModel::changesOrder(oldRows))
                                     arranged = doc->arranged(oldRows);
                             }))
        return false;
    const bool reordered = m_model->reorderRows(oldRows, arranged);
    BackgroundWork::dispose(std::move(arranged));
    if (reordered)
        Q_EMIT RowsReordered();
    return true;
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

// Qt's table tells assistive technology of a change of selection by its first cell, found by
// listing every cell of the change first: a Select All of a million rows, or clearing it, would
// list two million cells. The same events go out here, the first cell taken as it stands.
void ScriptureListbox::selectionChanged(const QItemSelection& selected,
                                        const QItemSelection& deselected) {
    if (QAccessible::isActive()) {
        announceSelection(selected, QAccessible::SelectionAdd);
        announceSelection(deselected, QAccessible::SelectionRemove);
    }
    QAbstractItemView::selectionChanged(selected, deselected);
}

void ScriptureListbox::announceSelection(const QItemSelection& change, QAccessible::Event type) {
    if (change.isEmpty() || !change.first().isValid())
        return;
    const QModelIndex first = change.first().topLeft();
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(this);
    QAccessibleTableInterface* cells = table ? table->tableInterface() : nullptr;
    QAccessibleInterface* cell = cells ? cells->cellAt(first.row(), first.column()) : nullptr;
    if (!cell)
        return;
    QAccessibleEvent event(this, type);
    event.setChild(table->indexOfChild(cell));
    QAccessible::updateAccessibility(&event);
}

bool ScriptureListbox::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool alreadyEditing = state() == EditingState && m_editing == index;
    if (!QTableView::edit(index, trigger, event))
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
    // Tab in a citation being edited ends the editing and leaves the list, as Tab does from the
    // list itself, instead of walking on to the next cell.
    const bool tabbed = hint == QAbstractItemDelegate::EditNextItem ||
                        hint == QAbstractItemDelegate::EditPreviousItem;
    QTableView::closeEditor(editor, tabbed ? QAbstractItemDelegate::NoHint : hint);
    if (tabbed && hasFocus())
        focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
}

void ScriptureListbox::keyPressEvent(QKeyEvent* event) {
    // The table would put the current cell on the clipboard itself; Copy belongs to the command.
    if (event->matches(QKeySequence::Copy)) {
        Guard::run([&] { _EditCopy_Action(); });
        event->accept();
        return;
    }
    // Ctrl+Tab, the key that leaves a control which keeps Tab for itself, leaves the list as Tab
    // does, either way; the arrow keys move between the rows.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        event->modifiers().testFlag(Qt::ControlModifier)) {
        focusNextPrevChild(event->key() == Qt::Key_Tab &&
                           !event->modifiers().testFlag(Qt::ShiftModifier));
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void ScriptureListbox::headerClicked(int column) {
    bool consumed = false;
    Q_EMIT HeaderPressed(column, &consumed);
    if (consumed)
        return;
    const Qt::SortOrder order = (column == m_sortColumn && m_sortOrder == Qt::AscendingOrder)
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    // A cancelled sort leaves the heading as it was, like the rows.
    if (!sortRows(column, order))
        return;
    m_sortOrder = order;
    m_sortColumn = column;
    showSortArrow();
}

void ScriptureListbox::mousePressEvent(QMouseEvent* event) {
    QTableView::mousePressEvent(event);
    m_pressedOnRow = indexAt(event->position().toPoint()).isValid();
}

void ScriptureListbox::mouseReleaseEvent(QMouseEvent* event) {
    m_pressedOnRow = false;
    QTableView::mouseReleaseEvent(event);
}

// Before it lets a press turn into a drag, Qt's table lists every selected cell to see that one
// can be dragged: two million cells on a board of a million rows. Every row can be dragged, so a
// selection is enough: the table is told the drag is on its way and only waits for the distance.
void ScriptureListbox::mouseMoveEvent(QMouseEvent* event) {
    if (m_pressedOnRow && state() == NoState && event->buttons() != Qt::NoButton && dragEnabled() &&
        selectionModel()->hasSelection())
        setState(DraggingState);
    QTableView::mouseMoveEvent(event);
}

void ScriptureListbox::startDrag(Qt::DropActions) {
    m_pressedOnRow = false;
    Guard::run([&] {
        const auto runs = selectedRuns();
        if (runs.isEmpty())
            return;
        // The picture is the selected rows as they look on screen: only the rows in view are
        // looked at, however many are selected.
        QRect area;
        const int top = rowAt(0);
        int bottom = rowAt(viewport()->height() - 1);
        if (bottom < 0)
            bottom = rowCount() - 1;
        for (const auto& [first, last] : runs) {
            if (top < 0)
                break;
            for (int row = qMax(first, top); row <= qMin(last, bottom); ++row)
                area |= visualRect(m_model->index(row, 0)) | visualRect(m_model->index(row, 1));
        }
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
    const QRect rect = visualRect(m_model->index(row, 0));
    return pos.y() > rect.center().y() ? row + 1 : row;
}

void ScriptureListbox::dragEnterEvent(QDragEnterEvent* event) {
    if (isOwnRowsDrag(event)) {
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
    if (isOwnRowsDrag(event)) {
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
    if (isOwnRowsDrag(event)) {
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
