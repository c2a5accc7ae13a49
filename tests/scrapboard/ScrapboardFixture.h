#pragma once

#include "../core/AppFixture.h"
#include "scrapboard/PreviewArea.h"
#include "scrapboard/ScrapboardWindow.h"
#include "scrapboard/ScriptureListDocument.h"
#include "scrapboard/ScriptureListbox.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using Pairs = QList<QPair<QString, QString>>;

// The application fixture, with helpers that make and fill scrapboards.
struct ScrapboardFixture : AppFixture {
    QString path(const QString& name) const { return dir->filePath(name); }

    // Qt's checks of a model's contract run on the list's model for as long as it lives: every
    // change a user action makes to the rows is told to the views as Qt requires.
    static ScrapboardWindow* watched(ScrapboardWindow* board) {
        QAbstractItemModel* model = board->Scriptures()->model();
        new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     model);
        return board;
    }

    // A shown scrapboard in front, so menu commands reach it.
    ScrapboardWindow* newBoard(qint64 number = 1) {
        auto* board = new ScrapboardWindow(number);
        board->show();
        return watched(board);
    }

    // Opens a scraps file as File > Open does: the board it opened or brought forward, or null.
    ScrapboardWindow* open(const QString& file) {
        if (!app->openAction(file))
            return nullptr;
        auto* board = qobject_cast<ScrapboardWindow*>(app->windows().at(0));
        return board ? watched(board) : nullptr;
    }

    ScrapboardWindow* boardWith(const Pairs& scraps) {
        ScrapboardWindow* board = newBoard();
        for (const auto& [citation, text] : scraps)
            board->addScrap(citation, text);
        return board;
    }

    // What Edit > Copy puts on the clipboard with the control focused, after Edit > Select All
    // when asked; a note in angle brackets when an item is disabled.
    QString copyFrom(QWidget* control, bool selectAllFirst) {
        control->setFocus();
        if (!QTest::qWaitFor([&] { return QApplication::focusWidget() == control; }))
            return QStringLiteral("<not focused>");
        if (selectAllFirst && !choose(MenuItems::EditSelectAll))
            return QStringLiteral("<Select All disabled>");
        QGuiApplication::clipboard()->clear();
        if (!choose(MenuItems::EditCopy))
            return QStringLiteral("<Copy disabled>");
        return QGuiApplication::clipboard()->text();
    }

    static Pairs rows(ScrapboardWindow* board) {
        Pairs pairs;
        ScriptureListbox* list = board->Scriptures();
        for (int row = 0; row < list->rowCount(); ++row)
            pairs.append({list->cell(row, 0), list->cell(row, 1)});
        return pairs;
    }

    static Pairs contents(const ScriptureListDocument& doc) {
        Pairs pairs;
        for (qint64 i = 0; i < doc.getScrapCount(); ++i)
            pairs.append(
                {doc.getScrap(i)->citation().toString(), doc.getScrap(i)->text().toString()});
        return pairs;
    }

    static Pairs documentOf(ScrapboardWindow* board) { return contents(board->document()); }

    static QList<int> selectedRows(ScriptureListbox* list) {
        QList<int> rows;
        for (int row = 0; row < list->rowCount(); ++row)
            if (list->isRowSelected(row))
                rows.append(row);
        return rows;
    }

    static void select(ScriptureListbox* list, const QList<int>& rows) {
        list->clearSelection();
        for (int row : rows)
            list->setRowSelected(row, true);
    }

    static QString previewOf(ScrapboardWindow* board) {
        return board->PreviewField()->toPlainText();
    }

    // The title as the user reads it (without the changed marker's placeholder).
    static QString titleOf(ScrapboardWindow* board) { return board->plainTitle(); }

    // Clicks a column heading of the list.
    static void clickHeading(ScriptureListbox* list, int column) {
        QHeaderView* header = list->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 10, 5));
    }

    // A scraps file written the way the document writes it.
    void writeScraps(const QString& file, const Pairs& scraps) {
        ScriptureListDocument doc;
        for (const auto& [citation, text] : scraps)
            doc.addScrap(citation, text);
        doc.setFolderItem(file);
        doc.saveScraps();
    }

    static Pairs readScraps(const QString& file) { return contents(ScriptureListDocument(file)); }

    // Delivers a drag that enters the list, moves to pos and is dropped there, as the desktop's
    // drag loop would. Returns whether the drop was accepted.
    static bool drop(ScriptureListbox* list, QMimeData* data, QPoint pos = {},
                     Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction) {
        QWidget* target = list->viewport();
        if (pos.isNull())
            pos = QPoint(10, 5);
        QDragEnterEvent enter(pos, actions, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDragMoveEvent move(pos, actions, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent dropped(pos, actions, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        return dropped.isAccepted();
    }
    // The same with data that the drag owns and frees afterwards, as the drag loop's does.
    static bool drop(ScriptureListbox* list, const std::unique_ptr<QMimeData>& data,
                     QPoint pos = {}, Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction) {
        return drop(list, data.get(), pos, actions);
    }

    // Drags the selected rows of from, as a drag that starts on it does, and drops them on onto
    // at pos, as the desktop's drag loop would. Returns whether the drop was accepted.
    static bool dropRows(ScriptureListbox* from, ScriptureListbox* onto, QPoint pos) {
        bool accepted = false;
        Seams::setDragRunner([&](const Seams::DragRequest& r) {
            accepted = drop(onto, const_cast<QMimeData*>(r.data), pos, r.actions);
            return accepted ? Qt::MoveAction : Qt::IgnoreAction;
        });
        Seams::runDrag(from->viewport(), from->rowsMimeData(), QPixmap(), QRect(), QPoint(),
                       Qt::MoveAction);
        Seams::setDragRunner({});
        return accepted;
    }
    static bool dropRows(ScriptureListbox* list, QPoint pos) { return dropRows(list, list, pos); }

    // The converter window's scrap drag: text for other programs, and the scrap payload.
    static std::unique_ptr<QMimeData> scrapPayload(const QByteArray& payload) {
        auto data = std::make_unique<QMimeData>();
        data->setText(QStringLiteral("exported text"));
        data->setData(QStringLiteral("public.data"), payload);
        return data;
    }

    // Opens the cell's editor as a double click or F2 would, then ends editing with the text.
    static void editCell(ScriptureListbox* list, int row, const QString& newText,
                         bool cancel = false) {
        list->setCurrentCell(row, 0);
        list->edit(list->model()->index(row, 0));
        QLineEdit* editor = openEditor(list);
        QVERIFY(editor);
        if (!cancel)
            editor->setText(newText);
        QTest::keyClick(editor, cancel ? Qt::Key_Escape : Qt::Key_Return);
        // Return commits once the key has been handled.
        QTRY_VERIFY(!openEditor(list));
    }

    // Opens the row's citation editor and types the text into it, leaving the editing open.
    static bool typeCitation(ScriptureListbox* list, int row, const QString& text) {
        list->setCurrentCell(row, 0);
        list->edit(list->model()->index(row, 0));
        QLineEdit* editor = openEditor(list);
        if (!editor)
            return false;
        editor->setText(text);
        return true;
    }

    // The widget a real click at the point of on (in its coordinates) reaches, and the point in
    // that widget's coordinates.
    static QWidget* reach(QWidget* on, QPoint local, QPoint* there) {
        const QPoint global = on->mapToGlobal(local);
        QWidget* widget = QApplication::widgetAt(global);
        if (widget)
            *there = widget->mapFromGlobal(global);
        return widget;
    }

    // The middle of a cell, in the list's viewport.
    static QPoint cellCenter(ScriptureListbox* list, int row, int column) {
        return list->visualRect(list->model()->index(row, column)).center();
    }

    static QLineEdit* openEditor(ScriptureListbox* list) {
        for (auto* e : list->viewport()->findChildren<QLineEdit*>())
            if (e->isVisibleTo(list->viewport()))
                return e;
        return nullptr;
    }
};
