#include "scrapboard/ScrapListModel.h"

#include <QScopeGuard>
#include <numeric>

namespace {

// No cell is wider than this many characters on any screen; drawing more of a long scrap would
// only cost time.
constexpr qsizetype kShownCharacters = 1000;

// Beyond this many separate runs, removing rows is told to the views as one reset rather than
// run by run: each removal costs the views (and assistive technology) a walk of their own.
constexpr qsizetype kMostRunsRemovedOneByOne = 8;

} // namespace

ScrapListModel::ScrapListModel(ScriptureListDocument* doc, QObject* parent)
    : QAbstractTableModel(parent), m_doc(doc) {}

void ScrapListModel::resetDocument(ScriptureListDocument* doc,
                                   const std::function<void()>& change) {
    beginResetModel();
    // The views are told the change is over even when it failed part way.
    const auto done = qScopeGuard([&] { endResetModel(); });
    if (change)
        change();
    if (doc)
        m_doc = doc;
}

int ScrapListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_doc->getScrapCount());
}

int ScrapListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QString ScrapListModel::cellText(int row, int column) const {
    if (row < 0 || row >= m_doc->getScrapCount() || column < 0 || column > 1)
        return QString();
    const auto scrap = m_doc->getScrap(row);
    return (column == 0 ? scrap->citation() : scrap->text()).toString();
}

QVariant ScrapListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    const auto scrap = m_doc->getScrap(index.row());
    const QStringView text = index.column() == 0 ? scrap->citation() : scrap->text();
    // A cell shows a prefix of a long text; editing, sorting and reading take the whole of it.
    if (role == Qt::DisplayRole && text.size() > kShownCharacters)
        return QString(text.first(kShownCharacters).toString() + QChar(0x2026));
    return text.toString();
}

bool ScrapListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::EditRole)
        return false;
    const QString text = value.toString();
    // A cell left as it was is not an edit: the scrap stays exactly as it was read.
    const auto scrap = m_doc->getScrap(index.row());
    if ((index.column() == 0 ? scrap->citation() : scrap->text()) == text)
        return true;
    if (index.column() == 0)
        m_doc->setCitation(index.row(), text);
    else
        m_doc->setText(index.row(), text);
    Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

QVariant ScrapListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (section == 0)
            return QStringLiteral("Citation");
        if (section == 1)
            return QStringLiteral("Scripture");
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ScrapListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // No drop-enabled flag: rows are dropped between rows, never onto one.
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
    if (isEditableColumn(index.column()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

void ScrapListModel::setEditableColumn(int column, bool editable) {
    if (column >= 0 && column < 2)
        m_editable[column] = editable;
}

bool ScrapListModel::isEditableColumn(int column) const {
    return column >= 0 && column < 2 && m_editable[column];
}

int ScrapListModel::appendScrap(const QString& citation, const QString& text) {
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    m_doc->addScrap(citation, text);
    endInsertRows();
    return row;
}

bool ScrapListModel::removeRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || row < 0 || count <= 0 || row + count > rowCount())
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    m_doc->removeRows({{row, row + count - 1}});
    endRemoveRows();
    return true;
}

void ScrapListModel::removeRuns(const QList<std::pair<int, int>>& runs) {
    if (runs.isEmpty())
        return;
    if (runs.size() > kMostRunsRemovedOneByOne) {
        QList<std::pair<qint64, qint64>> all;
        all.reserve(runs.size());
        for (const auto& [first, last] : runs)
            all.append({first, last});
        resetDocument(nullptr, [&] { m_doc->removeRows(all); });
        return;
    }
    // From the last run up, so the rows of the runs still to go keep their numbers.
    for (qsizetype k = runs.size() - 1; k >= 0; --k)
        removeRows(runs[k].first, runs[k].second - runs[k].first + 1);
}

bool ScrapListModel::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                              const QModelIndex& destinationParent, int destinationChild) {
    if (sourceParent.isValid() || destinationParent.isValid() || sourceRow < 0 || count <= 0 ||
        sourceRow + count > rowCount() || destinationChild < 0 || destinationChild > rowCount())
        return false;
    // Qt refuses a move onto the block itself, which changes nothing.
    if (!beginMoveRows(QModelIndex(), sourceRow, sourceRow + count - 1, QModelIndex(),
                       destinationChild))
        return false;
    QList<qint64> rows(count);
    std::iota(rows.begin(), rows.end(), qint64(sourceRow));
    m_doc->moveRows(rows, destinationChild);
    endMoveRows();
    return true;
}

bool ScrapListModel::gatherRows(const QList<int>& rows, int target) {
    if (rows.isEmpty())
        return false;
    target = qBound(0, target, rowCount());
    // One block moves as Qt's own move; scattered rows change the layout as a whole.
    if (rows.last() - rows.first() + 1 == rows.size())
        return moveRows(QModelIndex(), rows.first(), int(rows.size()), QModelIndex(), target);
    QList<qint64> moving(rows.begin(), rows.end());
    applyOrder([&] { return m_doc->moveRows(moving, target); });
    return true;
}

bool ScrapListModel::changesOrder(const QList<qint64>& oldRows) {
    for (qsizetype k = 0; k < oldRows.size(); ++k)
        if (oldRows[k] != k)
            return true;
    return false;
}

bool ScrapListModel::reorderRows(const QList<qint64>& oldRows, QList<Scrap>& arranged) {
    if (!changesOrder(oldRows) || arranged.size() != rowCount())
        return false;
    applyOrder([&] {
        m_doc->takeArranged(arranged);
        return oldRows;
    });
    return true;
}

void ScrapListModel::applyOrder(const std::function<QList<qint64>()>& reorder) {
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    const QList<qint64> oldRows = reorder();
    QList<int> newRowOf(oldRows.size());
    for (qsizetype k = 0; k < oldRows.size(); ++k)
        newRowOf[oldRows[k]] = int(k);
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before)
        after.append(index.isValid() ? this->index(newRowOf[index.row()], index.column())
                                     : QModelIndex());
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ScrapListModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column > 1)
        return;
    const QList<qint64> oldRows = m_doc->sortedOrder(column, order);
    QList<Scrap> inOrder = m_doc->arranged(oldRows);
    reorderRows(oldRows, inOrder);
}
