#include "scrapboard/ScrapboardWindow.h"

#include "core/App.h"
#include "core/KwDialogs.h"
#include "core/KwString.h"
#include "core/LectoriaFileTypes.h"
#include "core/LectoriaMenuBar.h"
#include "platform/BackgroundWork.h"
#include "platform/FileAccess.h"
#include "platform/MenuItems.h"
#include "platform/PlatformApplication.h"
#include "platform/Seams.h"
#include "scrapboard/PreviewArea.h"
#include "scrapboard/ScrapDragPayload.h"
#include "scrapboard/ScriptureListbox.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <utility>

namespace {

const QString kLineEnd = QStringLiteral("\n");
const QString kExtension = QStringLiteral("lscr");
// Preview pieces up to this long are copied into longer ones; longer ones are kept as they are.
constexpr qsizetype kLongestJoinedPiece = 64;

// What the progress window says while a board's file is read or written.
QString workLabel(const QString& verb, const QString& path) {
    return QStringLiteral("%1 \u201C%2\u201D\u2026").arg(verb, QFileInfo(path).fileName());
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

ScrapboardWindow::ScrapboardWindow(qint64 number, QWidget* parent) : PlatformWindow(parent) {
    m_windowTitle = QStringLiteral("Untitled %1").arg(number);
    enter();
}

ScrapboardWindow::ScrapboardWindow(ScriptureListDocument opened, QWidget* parent)
    : PlatformWindow(parent), doc(std::move(opened)) {
    m_windowTitle = KwString::getPrefix(doc.getName());
    enter();
}

// The controls show the document and call back into the board: they go while both are whole.
// Left to the window's own teardown, they would outlive the document, and the window hiding
// there would end a citation edit into it.
ScrapboardWindow::~ScrapboardWindow() {
    delete centralWidget();
}

bool ScrapboardWindow::readFile(const QString& path, ScriptureListDocument& into) {
    into.setFolderItem(path);
    // No board exists yet: the progress window stands on its own.
    return BackgroundWork::run(
        nullptr, workLabel(QStringLiteral("Opening"), path),
        [&, source = Seams::sourceFactory()](BackgroundWork::Progress& progress) {
            into.loadScraps(progress.reporter(), source);
        });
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

// The list shows the document as a whole again, as a board opens: its first scrap selected and
// previewed (the preview of an empty board is empty). The list holds no rows of its own to
// refill, so this costs the same for any number of scraps.
void ScrapboardWindow::update() {
    Scriptures()->setDocument(&doc);
    showFirstScrap();
}

void ScrapboardWindow::showFirstScrap() {
    ScriptureListbox* list = Scriptures();
    if (list->rowCount() > 0)
        list->selectRow(0); // the selection's change rebuilds the preview
    else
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

// Copy with the list focused puts the selected scraps on the clipboard, as the preview shows
// them: the same text the preview's own Copy gives for that selection.
// The text is made in the background, and encoded there as it is handed to other programs: a
// million rows make tens of megabytes, which the window would otherwise encode again for every
// program that pastes them.
void ScrapboardWindow::copyAction() {
    const QList<std::pair<int, int>> runs = Scriptures()->selectedRuns();
    if (runs.isEmpty())
        return;
    QByteArray text;
    if (!BackgroundWork::run(this, QStringLiteral("Copying\u2026"),
                             [&, format = citationFormat()](BackgroundWork::Progress& progress) {
                                 text = previewText(runs, 0, format, progress.reporter()).toUtf8();
                             }))
        return; // cancelled: the clipboard keeps what it had
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/plain"), text);
    QGuiApplication::clipboard()->setMimeData(data);
}

void ScrapboardWindow::deleteAction() {
    commitEditing();
    ScriptureListbox* list = Scriptures();
    // The item may be stale when a shortcut beats the menu update: nothing selected, nothing to
    // ask.
    if (!list->hasSelectedRows())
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

// The preview shows the selected rows, or every row when none is selected, in the order shown.
// Its work is bounded by what it shows: rows are formatted only until the preview has all it
// can show, and the text of the rows after that is made only when it is copied.
void ScrapboardWindow::loadPreview() {
    ScriptureListbox* list = Scriptures();
    // The selection as merged runs of rows: one walk, whatever way the rows were selected.
    QList<std::pair<int, int>> runs = list->selectedRuns();
    if (runs.isEmpty() && list->rowCount() > 0)
        runs.append({0, list->rowCount() - 1});
    // Short pieces are joined (never past what the preview shows of one piece, so none is cut
    // short): a board of a million short scraps makes a few hundred pieces, not millions. Long
    // texts stay pieces of their own and are never copied.
    QList<PreviewArea::Piece> pieces;
    QString joined;
    qsizetype shown = 0;
    const auto flush = [&] {
        if (!joined.isEmpty()) {
            const qsizetype size = joined.size();
            pieces.append({std::exchange(joined, QString()), 0, size});
        }
    };
    // A long piece is part of a scrap's texts (the pieces of our own are short): the preview
    // shares the scrap's string.
    const auto add = [&](QStringView piece, const Scrap* scrap) {
        shown += qMin(piece.size(), PreviewArea::kPieceShown + 1);
        if (piece.size() > kLongestJoinedPiece && scrap) {
            flush();
            const QString& owner = scrap->texts();
            pieces.append({owner, piece.data() - owner.constData(), piece.size()});
            return;
        }
        if (joined.size() + piece.size() > PreviewArea::kPieceShown)
            flush();
        joined += piece;
    };
    const CitationFormat format = citationFormat();
    const qint64 stop = forEachRow(runs, 0, [&](int row) {
        if (shown > PreviewArea::kTotalShown)
            return false;
        const Scrap* scrap = doc.getScrap(row);
        formatScripture(row, format, [&](QStringView piece) {
            const QChar* const start = scrap->texts().constData();
            const std::less<const QChar*> before;
            const bool ofScrap =
                !before(piece.data(), start) && before(piece.data(), start + scrap->texts().size());
            add(piece, ofScrap ? scrap : nullptr);
        });
        add(previewGap(), nullptr);
        return true;
    });
    flush();
    PreviewArea::Rest rest;
    if (stop >= 0)
        rest = [this, runs, stop, format] { return previewText(runs, stop, format); };
    PreviewField()->showPieces(pieces, rest);
}

QString ScrapboardWindow::previewText(const QList<std::pair<int, int>>& runs, qint64 from,
                                      CitationFormat format,
                                      const std::function<void(qint64, qint64)>& progress) const {
    QString text;
    const auto append = [&text](QStringView piece) { text += piece; };
    qint64 total = 0;
    for (const auto& [first, last] : runs)
        total += last - first + 1;
    // Its size is known before it is made, so it is never copied as it grows.
    qsizetype size = 0;
    const auto count = [&size](QStringView piece) { size += piece.size(); };
    forEachRow(runs, from, [&](int row) {
        formatScripture(row, format, count);
        size += previewGap().size();
        return true;
    });
    text.reserve(size);
    qint64 done = 0;
    forEachRow(runs, from, [&](int row) {
        if (progress && (++done & 0xFFF) == 0)
            progress(done, total);
        formatScripture(row, format, append);
        text += previewGap();
        return true;
    });
    return text;
}

const QString& ScrapboardWindow::previewGap() {
    static const QString gap = kLineEnd + kLineEnd;
    return gap;
}

template <typename Visit>
qint64 ScrapboardWindow::forEachRow(const QList<std::pair<int, int>>& runs, qint64 from,
                                    Visit visit) const {
    const int rows = int(doc.getScrapCount());
    qint64 ordinal = 0;
    for (const auto& [first, last] : runs) {
        const int end = qMin(last, rows - 1);
        if (end < first)
            continue;
        const qint64 size = end - first + 1;
        if (ordinal + size > from) {
            for (int row = first + int(qMax<qint64>(0, from - ordinal)); row <= end; ++row)
                if (!visit(row))
                    return ordinal + (row - first);
        }
        ordinal += size;
    }
    return -1;
}

// One row as the preview shows it, piece by piece: a scrap's text is never copied, however long
// it is.
template <typename Take>
void ScrapboardWindow::formatScripture(int row, CitationFormat format, Take&& take) const {
    const Scrap* scrap = doc.getScrap(row);
    const QStringView citation = scrap->citation();
    const QStringView text = scrap->text();
    if (citation.isEmpty()) {
        take(text);
        return;
    }
    static constexpr QStringView blank = u" ";
    switch (format.location) {
    case 1: // "Before"
        formatCitation(true, citation, format.style, take);
        take(blank);
        take(text);
        return;
    case 0: // "After"
        take(text);
        take(blank);
        formatCitation(false, citation, format.style, take);
        return;
    default: // "None"
        take(text);
        return;
    }
}

template <typename Take>
void ScrapboardWindow::formatCitation(bool before, QStringView citation, qint64 style,
                                      Take&& take) {
    static constexpr QStringView open = u"(";
    static constexpr QStringView close = u")";
    static constexpr QStringView colon = u":";
    static constexpr QStringView colonAfter = u": ";
    switch (style) {
    case 0: // "(xxx)"
        take(open);
        take(citation);
        take(close);
        return;
    case 1: // "xxx:"
        if (before) {
            take(citation);
            take(colon);
        } else {
            take(colonAfter);
            take(citation);
        }
        return;
    default: // "None"
        take(citation);
        return;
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
    if (heldByAnotherBoard(doc.path()))
        return false;
    try {
        // Written in the background: a big board takes a while, and can be cancelled.
        // Once the new file is whole, it replaces the old one whatever the user asks: Cancel
        // is then refused rather than shown and not done.
        if (!BackgroundWork::run(this, workLabel(QStringLiteral("Saving"), doc.path()),
                                 [&](BackgroundWork::Progress& progress) {
                                     doc.saveScraps(progress.reporter(),
                                                    [&] { progress.finishing(); });
                                 }))
            return false; // cancelled: the file on disk is as it was
    } catch (...) {
        // The file on disk is as it was; the window keeps its changes and its title.
        KwDialogs::showFileError(QStringLiteral("Unable to save file."), doc.path(),
                                 ScrapsFileError::reasonOf(std::current_exception()));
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
        QStringLiteral("Untitled.lscr"), folder());
    if (chosen.isEmpty())
        return false;
    path = withScrapsExtension(chosen);
    // A name that is nothing but the extension (or blanks before it) would be a board that Open
    // refuses and whose window has no title.
    if (KwString::getPrefix(QFileInfo(path).fileName()).trimmed().isEmpty() ||
        !LectoriaFileTypes::fileIsOfType(path, QStringLiteral("Scraps"))) {
        KwDialogs::showFileError(
            QStringLiteral("Unable to save file."), chosen,
            QStringLiteral("A scrapboard document needs a name before \u201C.%1\u201D.")
                .arg(kExtension));
        return false;
    }
    if (heldByAnotherBoard(path))
        return false;
    return KwDialogs::mayReplace(chosen, path);
}

QString ScrapboardWindow::folder() const {
    return doc.hasFolderItem() ? QFileInfo(doc.path()).absolutePath() : QString();
}

// Two boards bound to one file would each overwrite what the other saved: a save there is
// refused, saying so. The file is compared, not its name, so a link to it is refused too.
bool ScrapboardWindow::heldByAnotherBoard(const QString& path) const {
    const ScrapboardWindow* other = boardOfFile(path, this);
    if (other)
        KwDialogs::showError(
            QStringLiteral("Unable to save file."),
            QStringLiteral("\u201C%1\u201D is open in another scrapboard. Close it there first.")
                .arg(QFileInfo(other->doc.path()).fileName()));
    return other;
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

bool ScrapboardWindow::_FileRevert_Action() {
    commitEditing();
    if (!KwDialogs::showChoice(
            QStringLiteral("Are you sure you want to revert to the last saved version?"), QString(),
            QStringLiteral("Revert")))
        return false;
    // Read into a copy (the scraps are shared, not copied), so the list shows the document as it
    // was for as long as the read takes, and a failed or cancelled read changes nothing.
    ScriptureListDocument fresh = doc;
    if (fresh.hasFolderItem()) {
        try {
            if (!BackgroundWork::run(
                    this, workLabel(QStringLiteral("Reading"), fresh.path()),
                    [&, source = Seams::sourceFactory()](BackgroundWork::Progress& progress) {
                        fresh.loadScraps(progress.reporter(), source);
                    }))
                return false;
        } catch (...) {
            // Nothing was read: the document, the rows and the changed state stay as they were.
            KwDialogs::showFileError(QStringLiteral("Unable to open file."), fresh.path(),
                                     ScrapsFileError::reasonOf(std::current_exception()));
            return false;
        }
    }
    Scriptures()->resetDocument([&] { std::swap(doc, fresh); });
    showFirstScrap();
    // The old scraps are freed away from the user-interface thread: a million of them would hold
    // it for tens of milliseconds.
    BackgroundWork::dispose(std::move(fresh));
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
    if (list->hasSelectedRows())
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
