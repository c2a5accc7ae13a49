#pragma once

#include "scrapboard/ScriptureListDocument.h"

#include <QAbstractTableModel>
#include <QList>
#include <functional>
#include <utility>

// The scraps of a document as a two-column table, citation then scripture: the rows are the
// document's scraps themselves, never a copy of them. A plain Qt table model: Qt's own
// removeRows and moveRows remove and move a block of rows, and every change of several blocks
// at once is told to the views as one change, however many rows it touches.
class ScrapListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ScrapListModel(ScriptureListDocument* doc, QObject* parent = nullptr);

    ScriptureListDocument* document() const { return m_doc; }
    // Shows another document, or the same one after change has replaced its scraps wholesale.
    // Views forget selection and current row, as for any reset.
    void resetDocument(ScriptureListDocument* doc, const std::function<void()>& change = {});

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                  const QModelIndex& destinationParent, int destinationChild) override;
    void sort(int column, Qt::SortOrder order) override;

    // The full text of a cell (what is shown may be cut short).
    QString cellText(int row, int column) const;
    void setEditableColumn(int column, bool editable);
    bool isEditableColumn(int column) const;

    // Appends a scrap; returns its row.
    int appendScrap(const QString& citation, const QString& text);
    // Removes the rows of the runs [first, last], ascending and not overlapping.
    void removeRuns(const QList<std::pair<int, int>>& runs);
    // Gathers the rows (ascending), in their order, to stand before target; false when the
    // order is unchanged.
    bool gatherRows(const QList<int>& rows, int target);
    // Puts the rows in a new order: oldRows[k] is the row that becomes row k, and arranged the
    // document's scraps in that order (ScriptureListDocument::arranged, which may be made off
    // the user-interface thread); arranged then holds the scraps in their old order. False, and
    // nothing changes, when the order is the one they already have.
    bool reorderRows(const QList<qint64>& oldRows, QList<Scrap>& arranged);
    // Whether rows standing in this order would stand in another than they do.
    static bool changesOrder(const QList<qint64>& oldRows);

private:
    // Tells the views that the rows now stand in a new order, which reorder makes and returns.
    void applyOrder(const std::function<QList<qint64>()>& reorder);

    ScriptureListDocument* m_doc;
    bool m_editable[2] = {false, false};
};
