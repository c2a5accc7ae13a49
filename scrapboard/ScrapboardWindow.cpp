#include "scrapboard/ScrapboardWindow.h"

#include "core/App.h"
#include "core/KwDialogs.h"
#include "core/KwString.h"
#include "core/LectoriaFileTypes.h"
#include "core/LectoriaMenuBar.h"
#include "platform/FileAccess.h"
#include "platform/MenuItems.h"
#include "platform/PlatformApplication.h"
#include "platform/Seams.h"
#include "scrapboard/PreviewArea.h"
#include "scrapboard/ScrapDragPayload.h"
#include "scrapboard/ScriptureListbox.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QMimeData>
#include <QProgressDialog>
#include <QTimer>
#include <atomic>
#include <exception>
#include <memory>
#include <thread>
#include <utility>

namespace {

const QString kLineEnd = QStringLiteral("\n");
const QString kExtension = QStringLiteral("lscr");
// Preview pieces up to this long are copied into longer ones; longer ones are kept as they are.
constexpr qsizetype kLongestJoinedPiece = 64;

ScrapboardWindow::DocumentReader& documentReader() {
    static ScrapboardWindow::DocumentReader reader;
    return reader;
}

// Runs work on a worker thread and waits for it with the user interface drawing but taking no
// input, so nothing can reach a half-made window. Once the wait passes half a second a progress
// window shows how far the work has got, until it ends. What the work throws is thrown here.
void waitShowingProgress(const QString& label,
                         const std::function<void(const ScriptureListDocument::Progress&)>& work) {
    constexpr int steps = 1000;
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0};
    QEventLoop loop;
    std::exception_ptr error;
    std::unique_ptr<QProgressDialog> progress;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!progress && clock.elapsed() >= 500) {
            progress = std::make_unique<QProgressDialog>(label, QString(), 0, steps);
            progress->setWindowTitle(QStringLiteral("Lectoria"));
            progress->setWindowModality(Qt::ApplicationModal);
            progress->setCancelButton(nullptr);
            progress->setMinimumDuration(0);
            progress->show();
        }
        if (progress) {
            const qint64 all = total.load();
            progress->setValue(all > 0 ? int(done.load() * steps / all) : 0);
        }
    });
    std::thread worker([&] {
        try {
            work([&](qint64 now, qint64 of) {
                done = now;
                total = of;
            });
        } catch (...) {
            error = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    poll.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    if (error)
        std::rethrow_exception(error);
}

QString readingLabel(const QString& verb, const QString& path) {
    return QStringLiteral("%1 \u201C%2\u201D\u2026").arg(verb, QFileInfo(path).fileName());
}

// Reads a scraps document off the user-interface thread, however long it takes.
ScriptureListDocument readScrapsFile(const QString& path) {
    ScriptureListDocument doc;
    waitShowingProgress(readingLabel(QStringLiteral("Opening"), path),
                        [&](const ScriptureListDocument::Progress& progress) {
                            doc = ScriptureListDocument(path, progress);
                        });
    return doc;
}

// The extension every saved board ends with, whatever else its name holds.
QString withScrapsExtension(const QString& path) {
    const QString extension = QLatin1Char('.') + kExtension;
    if (path.endsWith(extension, Qt::CaseInsensitive))
        return path;
    // "notes." is "notes" with an extension still to come.
    return path.endsWith(QLatin1Char('.')) ? path + kExtension : path + extension;
}

// The title shows names literally: Qt reads a lone "[*]" as the place of the changed marker.
QString literalTitle(QString title) {
    return title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

} // namespace

void ScrapboardWindow::setDocumentReader(DocumentReader reader) {
    documentReader() = std::move(reader);
}

ScrapboardWindow::ScrapboardWindow(qint64 number, QWidget* parent) : PlatformWindow(parent) {
    m_windowTitle = QStringLiteral("Untitled %1").arg(number);
    construct();
}

ScrapboardWindow::ScrapboardWindow(const QString& path, QWidget* parent)
    : PlatformWindow(parent), doc(readScrapsFile(path)) {
    m_windowTitle = KwString::getPrefix(doc.getName());
    // The preview is built once, for the first scrap that is selected below, rather than for
    // the whole board first.
    previewHeld = true;
    construct();
    previewHeld = false;
    if (Scriptures()->rowCount() > 0)
        Scriptures()->selectRow(0);
    else
        loadPreview();
}

void ScrapboardWindow::construct() {
    enter();
    // From here on the window shows its own title rather than the design's "Scrapboard".
    updateTitlebar();
}

void ScrapboardWindow::AddMenuHandlers() {
    HandlerTable& handlers = menuHandlers();
    handlers.addHandler(MenuItems::FileSave, [this] { return _FileSave_Action(); });
    handlers.addHandler(MenuItems::FileSaveAs, [this] { return _FileSaveAs_Action(); });
    handlers.addHandler(MenuItems::EditClear, [this] { return _EditClear_Action(); });
    handlers.addHandler(MenuItems::FileRevert, [this] { return _FileRevert_Action(); });
    handlers.addHandler(MenuItems::ScrapMakeTarget, [this] { return _ScrapMakeTarget_Action(); });
    handlers.addHandler(MenuItems::EditClearAll, [this] { return _EditClearAll_Action(); });
}

// The board opens showing its document: the scraps read from its file, or none.
void ScrapboardWindow::Event_Open() {
    update();
}

// ---- The list and its editing ----

void ScrapboardWindow::addScrap(const QString& citation, const QString& text) {
    addItem(citation, text);
    makeDirty(true);
    loadPreview();
}

// The list's rows are the document's scraps: appending the row appends the scrap.
void ScrapboardWindow::addItem(const QString& citation, const QString& text) {
    Scriptures()->addRow(citation, text);
    menusChanged();
}

// The list shows the document as a whole again; it holds no rows of its own to refill, so this
// costs the same for any number of scraps.
void ScrapboardWindow::update() {
    Scriptures()->setDocument(&doc);
    loadPreview();
    menusChanged();
}

void ScrapboardWindow::commitEditing() {
    if (auto* list = findChild<ScriptureListbox*>(QStringLiteral("Scriptures")))
        list->finishEditing();
}

// One drop adds one scrap at the end, wherever it landed.
void ScrapboardWindow::Scriptures_DropObject(ScriptureListbox*, const QMimeData* data, qint64) {
    if (!data || !data->hasFormat(ScrapDragPayload::type))
        return;
    const ScrapDragPayload::Parsed scrap =
        ScrapDragPayload::parse(data->data(ScrapDragPayload::type));
    addScrap(scrap.citation, scrap.text);
}

void ScrapboardWindow::Scriptures_CellGotFocus(ScriptureListbox* list, int row, int column) {
    cellContent = list->cell(row, column);
}

void ScrapboardWindow::Scriptures_CellLostFocus(ScriptureListbox* list, int row, int column) {
    const QString typed = list->cell(row, column);
    const QString trimmed = typed.trimmed();
    if (trimmed != typed)
        list->setCell(row, column, trimmed);
    if (trimmed != cellContent) {
        makeDirty(true);
        // The preview must not offer the old citation for copying.
        loadPreview();
    }
    cellContent.clear();
}

// Only the citations sort; the scripture heading never reorders the rows.
bool ScrapboardWindow::Scriptures_HeaderPressed(ScriptureListbox*, int column) {
    return column == 1;
}

// The order shown is the order saved: a sort or a move is a change like any other.
void ScrapboardWindow::Scriptures_RowsReordered(ScriptureListbox*) {
    makeDirty(true);
    loadPreview();
}

void ScrapboardWindow::Scriptures_Change(ScriptureListbox*) {
    loadPreview();
    menusChanged();
}

void ScrapboardWindow::Scriptures_CopyEvent(ScriptureListbox*) {
    copyAction();
}

// Copy with the list focused is taken by the list and does nothing: the clipboard keeps what it
// held.
void ScrapboardWindow::copyAction() {}

void ScrapboardWindow::deleteAction() {
    commitEditing();
    ScriptureListbox* list = Scriptures();
    // The item may be stale when a shortcut beats the menu update: nothing selected, nothing to
    // ask.
    if (list->selCount() == 0)
        return;
    if (!KwDialogs::showChoice(
            QStringLiteral("Are you sure you want to delete the selected scriptures?"), QString(),
            QStringLiteral("Delete")))
        return;
    // The preview is rebuilt once below, not once per removed row.
    list->removeSelectedRows();
    makeDirty(true);
    loadPreview();
    menusChanged();
}

void ScrapboardWindow::deleteAllAction() {
    commitEditing();
    ScriptureListbox* list = Scriptures();
    if (list->rowCount() == 0)
        return;
    if (!KwDialogs::showChoice(
            QStringLiteral("Are you sure you want to delete all the scriptures?"), QString(),
            QStringLiteral("Delete")))
        return;
    list->deleteAllRows();
    makeDirty(true);
    loadPreview();
    menusChanged();
}

// ---- The preview ----

void ScrapboardWindow::loadPreview() {
    if (previewHeld)
        return;
    ScriptureListbox* list = Scriptures();
    // The selection as merged runs of rows: one walk, whatever way the rows were selected.
    QList<std::pair<int, int>> runs = list->selectedRuns();
    if (runs.isEmpty() && list->rowCount() > 0)
        runs.append({0, list->rowCount() - 1});
    const QString gap = kLineEnd + kLineEnd;
    // Short pieces are joined (never past what the preview shows of one piece, so none is cut
    // short): a board of a million short scraps makes a few hundred pieces, not millions. Long
    // texts stay pieces of their own and are never copied.
    QStringList pieces;
    QString joined;
    auto add = [&](const QString& piece) {
        if (piece.size() > kLongestJoinedPiece) {
            if (!joined.isEmpty())
                pieces += std::exchange(joined, QString());
            pieces += piece;
            return;
        }
        if (joined.size() + piece.size() > PreviewArea::kPieceShown)
            pieces += std::exchange(joined, QString());
        joined += piece;
    };
    for (const auto& [first, last] : runs) {
        for (int row = first; row <= last; ++row) {
            for (const QString& piece : formatScripture(row))
                add(piece);
            add(gap);
        }
    }
    if (!joined.isEmpty())
        pieces += joined;
    PreviewField()->showPieces(pieces);
}

// One row as the preview shows it, as pieces to be joined: a scrap's text is never copied, however
// long it is.
QStringList ScrapboardWindow::formatScripture(int row) const {
    const auto scrap = doc.getScrap(row);
    const QString& citation = scrap->citation;
    const QString& text = scrap->text;
    if (citation.isEmpty())
        return {text};
    switch (citationType) {
    case 1: // "Before"
        return formatCitation(true, citation) + QStringList{QStringLiteral(" "), text};
    case 0: // "After"
        return QStringList{text, QStringLiteral(" ")} + formatCitation(false, citation);
    default: // "None"
        return {text};
    }
}

QStringList ScrapboardWindow::formatCitation(bool before, const QString& citation) const {
    switch (citationStyle) {
    case 0: // "(xxx)"
        return {QStringLiteral("("), citation, QStringLiteral(")")};
    case 1: // "xxx:"
        return before ? QStringList{citation, QStringLiteral(":")}
                      : QStringList{QStringLiteral(": "), citation};
    default: // "None"
        return {citation};
    }
}

void ScrapboardWindow::StylePopup_Change(QComboBox* popup) {
    citationStyle = popup->currentIndex();
    loadPreview();
}

void ScrapboardWindow::LocationPopup_Change(QComboBox* popup) {
    citationType = popup->currentIndex();
    loadPreview();
}

// The preview cannot be edited, but a click may place the caret and select text to copy.
bool ScrapboardWindow::PreviewField_MouseDown(PreviewArea*, int, int) {
    return false;
}

// ---- Document commands ----

bool ScrapboardWindow::_FileSave_Action() {
    if (doc.hasFolderItem())
        saveAction();
    else
        saveAsAction();
    return false;
}

bool ScrapboardWindow::_FileSaveAs_Action() {
    saveAsAction();
    return false;
}

bool ScrapboardWindow::saveAction() {
    // What is written is what the list shows, a citation still being typed included.
    commitEditing();
    try {
        doc.saveScraps();
    } catch (const ScrapsFileError& error) {
        // The file on disk is as it was; the window keeps its changes and its title.
        KwDialogs::showError(QStringLiteral("Unable to save file."), error.reason());
        return false;
    }
    makeDirty(false);
    m_windowTitle = KwString::getPrefix(doc.getName());
    updateTitlebar();
    return true;
}

// The name the file will really have, which always ends in ".lscr" so that the board opens
// again; asked about when it replaces a file the dialog did not ask about, since the dialog saw
// the name before the extension was added. A name with nothing before the extension, and a file
// that another board is bound to, are refused.
bool ScrapboardWindow::chooseSaveFile(QString& path) {
    const QString chosen = Seams::chooseFileToSave(
        this, QStringLiteral("Save As"), LectoriaFileTypes::dialogFilter(QStringLiteral("Scraps")),
        QStringLiteral("Untitled.lscr"));
    if (chosen.isEmpty())
        return false;
    path = withScrapsExtension(chosen);
    // A name that is nothing but the extension (or blanks before it) would be a board that Open
    // refuses and whose window has no title.
    if (KwString::getPrefix(QFileInfo(path).fileName()).trimmed().isEmpty() ||
        !LectoriaFileTypes::fileIsOfType(path, QStringLiteral("Scraps"))) {
        KwDialogs::showError(
            QStringLiteral("Unable to save file."),
            QStringLiteral("A scrapboard document needs a name before \u201C.%1\u201D.")
                .arg(kExtension));
        return false;
    }
    // Two boards bound to one file would each overwrite what the other saved.
    if (boardOfFile(path, this)) {
        KwDialogs::showError(
            QStringLiteral("Unable to save file."),
            QStringLiteral("\u201C%1\u201D is open in another scrapboard. Close it there first.")
                .arg(QFileInfo(path).fileName()));
        return false;
    }
    return KwDialogs::mayReplace(chosen, path);
}

// The other scrapboard bound to this file, if any.
ScrapboardWindow* ScrapboardWindow::boardOfFile(const QString& path,
                                                const ScrapboardWindow* except) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* board = qobject_cast<ScrapboardWindow*>(w);
        if (board && board != except && !board->closed && board->doc.hasFolderItem() &&
            FileAccess::sameFile(board->doc.path(), path))
            return board;
    }
    return nullptr;
}

void ScrapboardWindow::saveAsAction() {
    commitEditing();
    QString path;
    if (!chooseSaveFile(path))
        return;
    // A save that fails leaves the window bound where it was, so a later Save cannot write to a
    // file the title does not name.
    const ScriptureListDocument before = doc;
    doc.setFolderItem(path);
    if (!saveAction())
        doc = before;
}

// Reads the bound file again. Any failure, a file that is gone or memory that ran out, leaves
// the document as it was.
void ScrapboardWindow::readDocument(ScriptureListDocument& into) {
    const DocumentReader& reader = documentReader();
    waitShowingProgress(readingLabel(QStringLiteral("Reading"), into.path()),
                        [&](const ScriptureListDocument::Progress& progress) {
                            if (reader)
                                reader(into);
                            else
                                into.loadScraps(progress);
                        });
}

bool ScrapboardWindow::_FileRevert_Action() {
    commitEditing();
    if (!KwDialogs::showChoice(
            QStringLiteral("Are you sure you want to revert to the last saved version?"), QString(),
            QStringLiteral("Revert")))
        return false;
    // Read into a copy (the scraps are shared, not copied), so the list shows the document as it
    // was for as long as the read takes, and a failed read changes nothing.
    ScriptureListDocument fresh = doc;
    try {
        readDocument(fresh);
    } catch (const ScrapsFileError& error) {
        // Nothing was read: the document, the rows and the changed state stay as they were.
        KwDialogs::showError(QStringLiteral("Unable to open file."), error.reason());
        return false;
    } catch (...) {
        KwDialogs::showError(QStringLiteral("Unable to open file."), QString());
        return false;
    }
    Scriptures()->resetDocument([&] { doc = std::move(fresh); });
    loadPreview();
    menusChanged();
    // An untitled board has no saved version to match, so it keeps its changes marked: closing
    // it must still ask before its scraps are lost.
    if (doc.hasFolderItem())
        makeDirty(false);
    return false;
}

bool ScrapboardWindow::_EditClear_Action() {
    deleteAction();
    return false;
}

bool ScrapboardWindow::_EditClearAll_Action() {
    deleteAllAction();
    return false;
}

bool ScrapboardWindow::_ScrapMakeTarget_Action() {
    if (App* app = theApp())
        app->setTargetScrapWindow(this);
    return false;
}

void ScrapboardWindow::enableMenuItems() {
    const auto* list = findChild<ScriptureListbox*>(QStringLiteral("Scriptures"));
    // A citation being typed is a change about to be made: Save takes it.
    if (isDirty() || (list && list->isEditing()))
        FileSave()->setEnabled(true);
    if (!list)
        return;
    if (list->selCount() > 0)
        EditClear()->setEnabled(true);
    if (list->rowCount() > 0)
        EditClearAll()->setEnabled(true);
}

bool ScrapboardWindow::cancelClose(bool appQuitting) {
    // When the user quits, the application has already asked about unsaved changes (and had
    // every board commit its editing first).
    if (appQuitting)
        return false;
    commitEditing();
    if (!isDirty())
        return false;
    return !KwDialogs::showChoice(QStringLiteral("There are unsaved changes."),
                                  QStringLiteral("Are you sure you want to close the window?"),
                                  QStringLiteral("Close"));
}

void ScrapboardWindow::windowClosed() {
    closed = true;
    if (App* app = theApp(); app && app->getTargetScrapWindow() == this)
        app->setTargetScrapWindow(nullptr);
}

// ---- Changed state, title and target ----

void ScrapboardWindow::makeDirty(bool flag) {
    if (flag == dirty)
        return;
    dirty = flag;
    updateTitlebar();
    setWindowModified(flag);
    menusChanged();
}

void ScrapboardWindow::makeTarget(bool flag) {
    if (flag == targetState)
        return;
    targetState = flag;
    updateTitlebar();
}

QString ScrapboardWindow::plainTitle() const {
    return targetState ? m_windowTitle + QStringLiteral(" (Target)") : m_windowTitle;
}

// The marker goes right after the board's name, where the desktop shows the changed state.
void ScrapboardWindow::updateTitlebar() {
    QString title = literalTitle(m_windowTitle) + QStringLiteral("[*]");
    if (targetState)
        title += QStringLiteral(" (Target)");
    setWindowTitle(title);
}

// Save, Delete and Clear All follow the board's state; a shortcut must find them up to date
// even when no menu was opened since the state changed.
void ScrapboardWindow::menusChanged() {
    if (auto* app = PlatformApplication::instance())
        app->requestMenuUpdate();
}
