#include "scrapboard/ScrapboardWindow.h"

#include "core/App.h"
#include "core/KwDialogs.h"
#include "core/KwString.h"
#include "core/LectoriaFileTypes.h"
#include "core/LectoriaMenuBar.h"
#include "platform/ControlHooks.h"
#include "platform/Guard.h"
#include "platform/PlatformApplication.h"
#include "platform/Seams.h"
#include "scrapboard/ScriptureListbox.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSplitter>
#include <QWindow>
#include <stdexcept>

namespace {

const QString kPayloadType = QStringLiteral("public.data");
const QString kLineEnd = QStringLiteral("\n");

// Where the controls stand in a content area of the design size.
const QRect kListArea(20, 14, 493, 467); // the list, the splitter's bar and the preview
const int kListHeight = 285;
const int kBarHeight = 19; // the 10-point bar with the gaps above and below it
const int kPreviewHeight = 163;
const int kMinArea = 150; // neither the list nor the preview gets smaller when the bar moves
const QRect kStylePopup(252, 493, 114, 20);
const QRect kStyleLabel(209, 494, 38, 20);
const QRect kLocationLabel(20, 494, 57, 20);
const QRect kLocationPopup(83, 493, 114, 20);

template <typename T> T* control(const QObject* window, const char* name) {
    T* found = window ? window->findChild<T*>(QLatin1String(name)) : nullptr;
    if (!found)
        throw std::runtime_error(std::string("NilObjectException: no control ") + name);
    return found;
}

// A control of the bottom row keeps its left edge and its distance to the bottom edge.
void placeBottomLeft(QWidget* w, const QRect& design, int grownHeight) {
    // Pop-up menus need more than 20 points in some styles; they grow about the same middle.
    const int height = qMax(design.height(), w->sizeHint().height());
    const int top = design.top() + grownHeight - (height - design.height()) / 2;
    w->setGeometry(design.left(), top, design.width(), height);
}

} // namespace

ScrapboardWindow::ScrapboardWindow(qint64 number, QWidget* parent) : PlatformWindow(parent) {
    windowTitle_ = QStringLiteral("Untitled %1").arg(number);
    setWindowTitle(windowTitle_);
    construct();
}

ScrapboardWindow::ScrapboardWindow(const QString& path, QWidget* parent)
    : PlatformWindow(parent), doc(path) {
    windowTitle_ = KwString::getPrefix(doc.getName());
    setWindowTitle(windowTitle_);
    construct();
    if (Scriptures()->rowCount() > 0)
        Scriptures()->selectRow(0);
}

// What the framework's window construction does, in its order: design properties, controls
// (made, wired, opened), menu handlers, then the window's Open event.
void ScrapboardWindow::construct() {
    Layout();
    CreateControls();
    AddMenuHandlers();
    Event_Open();
    // From here on the window shows its own title rather than the design's "Scrapboard".
    updateTitlebar();
}

void ScrapboardWindow::Layout() {
    installSharedMenuBar();
    setWindowTitle(QStringLiteral("Scrapboard"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("ScrapboardContent"));
    content->setMinimumSize(64, 64);
    content->installEventFilter(this);
    setCentralWidget(content);
    setMaximumSize(32000, 32000);
    const int barHeight = menuBar() ? menuBar()->sizeHint().height() : 0;
    resize(designSize().width(), designSize().height() + barHeight);
}

void ScrapboardWindow::CreateControls() {
    _CreateControls0();
}

void ScrapboardWindow::_CreateControls0() {
    QWidget* content = centralWidget();

    auto* list = new ScriptureListbox(content);
    list->setObjectName(QStringLiteral("Scriptures"));
    list->setGeometry(kListArea.left(), kListArea.top(), kListArea.width(), kListHeight);
    list->setToolTip(QStringLiteral("Scriptures"));
    ControlHooks::of(list)->menuHandlers().addHandler(QStringLiteral("EditCopy"),
                                                      [list] { return list->_EditCopy_Action(); });
    connect(list, &ScriptureListbox::Change, this,
            [this, list] { Guard::run([&] { Scriptures_Change(list); }); });
    connect(list, &ScriptureListbox::DropObject, this,
            [this, list](const QMimeData* data, qint64 action) {
                Guard::run([&] { Scriptures_DropObject(list, data, action); });
            });
    connect(list, &ScriptureListbox::CopyEvent, this,
            [this, list] { Guard::run([&] { Scriptures_CopyEvent(list); }); });
    connect(list, &ScriptureListbox::CellLostFocus, this, [this, list](int row, int column) {
        Guard::run([&] { Scriptures_CellLostFocus(list, row, column); });
    });
    connect(list, &ScriptureListbox::CellGotFocus, this, [this, list](int row, int column) {
        Guard::run([&] { Scriptures_CellGotFocus(list, row, column); });
    });
    connect(list, &ScriptureListbox::HeaderPressed, this, [this, list](int column, bool* consumed) {
        Guard::run([&] { *consumed = Scriptures_HeaderPressed(list, column); });
    });
    connect(list, &ScriptureListbox::Open, this,
            [this, list] { Guard::run([&] { Scriptures_Open(list); }); });

    auto* preview = new QPlainTextEdit(content);
    preview->setObjectName(QStringLiteral("PreviewField"));
    preview->setGeometry(kListArea.left(), kListArea.bottom() + 1 - kPreviewHeight,
                         kListArea.width(), kPreviewHeight);
    preview->setReadOnly(true);
    preview->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    preview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    preview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    preview->setTabChangesFocus(true);
    preview->setToolTip(QStringLiteral("Preview"));
    QPalette colours = preview->palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    // The selection shows only while the preview has the focus.
    colours.setColor(QPalette::Inactive, QPalette::Highlight, Qt::white);
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    preview->setPalette(colours);
    preview->viewport()->installEventFilter(this);

    auto* splitter = new QSplitter(Qt::Vertical, content);
    splitter->setObjectName(QStringLiteral("PaneSplitter"));
    splitter->setGeometry(kListArea.left(), kListArea.top() + kListHeight, kListArea.width(),
                          kBarHeight);
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(kBarHeight);
    splitter->setOpaqueResize(true);

    auto* stylePopup = new QComboBox(content);
    stylePopup->setObjectName(QStringLiteral("StylePopup"));
    stylePopup->addItems({QStringLiteral("(xxx)"), QStringLiteral("xxx:"), QStringLiteral("None")});
    stylePopup->setCurrentIndex(0);
    placeBottomLeft(stylePopup, kStylePopup, 0);
    connect(stylePopup, &QComboBox::currentIndexChanged, this,
            [this, stylePopup] { Guard::run([&] { StylePopup_Change(stylePopup); }); });

    auto* styleLabel = new QLabel(QStringLiteral("Style:"), content);
    styleLabel->setObjectName(QStringLiteral("StyleLabel"));
    styleLabel->setAlignment(Qt::AlignCenter);
    placeBottomLeft(styleLabel, kStyleLabel, 0);

    auto* locationLabel = new QLabel(QStringLiteral("Location:"), content);
    locationLabel->setObjectName(QStringLiteral("LocationLabel"));
    locationLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    placeBottomLeft(locationLabel, kLocationLabel, 0);

    auto* locationPopup = new QComboBox(content);
    locationPopup->setObjectName(QStringLiteral("LocationPopup"));
    locationPopup->addItems(
        {QStringLiteral("After"), QStringLiteral("Before"), QStringLiteral("None")});
    locationPopup->setCurrentIndex(0);
    placeBottomLeft(locationPopup, kLocationPopup, 0);
    connect(locationPopup, &QComboBox::currentIndexChanged, this,
            [this, locationPopup] { Guard::run([&] { LocationPopup_Change(locationPopup); }); });

    // The controls open once all of them exist.
    list->Event_Open();
    PaneSplitter_Open(splitter);

    setTabOrder(list, preview);
    setTabOrder(preview, stylePopup);
    setTabOrder(stylePopup, locationPopup);
}

ScriptureListbox* ScrapboardWindow::Scriptures() const {
    return control<ScriptureListbox>(this, "Scriptures");
}

QPlainTextEdit* ScrapboardWindow::PreviewField() const {
    return control<QPlainTextEdit>(this, "PreviewField");
}

QSplitter* ScrapboardWindow::PaneSplitter() const {
    return control<QSplitter>(this, "PaneSplitter");
}

QComboBox* ScrapboardWindow::StylePopup() const {
    return control<QComboBox>(this, "StylePopup");
}

QLabel* ScrapboardWindow::StyleLabel() const {
    return control<QLabel>(this, "StyleLabel");
}

QLabel* ScrapboardWindow::LocationLabel() const {
    return control<QLabel>(this, "LocationLabel");
}

QComboBox* ScrapboardWindow::LocationPopup() const {
    return control<QComboBox>(this, "LocationPopup");
}

void ScrapboardWindow::Scriptures_Open(ScriptureListbox* list) {
    list->acceptRawDataDrop(kPayloadType);
}

// The list lies before (above) the bar and the preview after (below) it; moving the bar shares
// the height between them, never leaving either less than its least area.
void ScrapboardWindow::PaneSplitter_Open(QSplitter* splitter) {
    ScriptureListbox* list = Scriptures();
    QPlainTextEdit* preview = PreviewField();
    splitter->setGeometry(kListArea);
    splitter->addWidget(list);
    splitter->addWidget(preview);
    list->setMinimumHeight(kMinArea);
    preview->setMinimumHeight(kMinArea);
    // A taller window lengthens the list; the preview keeps its height.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setSizes({kListHeight, kPreviewHeight});
}

void ScrapboardWindow::placeControls() {
    const QSize size = centralWidget()->size();
    const int grownWidth = size.width() - designSize().width();
    const int grownHeight = size.height() - designSize().height();
    if (auto* splitter = findChild<QSplitter*>(QStringLiteral("PaneSplitter")))
        splitter->setGeometry(kListArea.adjusted(0, 0, grownWidth, grownHeight));
    const std::pair<const char*, QRect> bottomRow[] = {{"StylePopup", kStylePopup},
                                                       {"StyleLabel", kStyleLabel},
                                                       {"LocationLabel", kLocationLabel},
                                                       {"LocationPopup", kLocationPopup}};
    for (const auto& [name, design] : bottomRow)
        if (auto* w = findChild<QWidget*>(QLatin1String(name)))
            placeBottomLeft(w, design, grownHeight);
}

void ScrapboardWindow::AddMenuHandlers() {
    HandlerTable& handlers = menuHandlers();
    handlers.addHandler(QStringLiteral("FileSave"), [this] { return _FileSave_Action(); });
    handlers.addHandler(QStringLiteral("FileSaveAs"), [this] { return _FileSaveAs_Action(); });
    handlers.addHandler(QStringLiteral("EditClear"), [this] { return _EditClear_Action(); });
    handlers.addHandler(QStringLiteral("FileRevert"), [this] { return _FileRevert_Action(); });
    handlers.addHandler(QStringLiteral("ScrapMakeTarget"),
                        [this] { return _ScrapMakeTarget_Action(); });
    handlers.addHandler(QStringLiteral("EditClearAll"), [this] { return _EditClearAll_Action(); });
}

void ScrapboardWindow::Event_Open() {
    // A scrapboard can grow from the size it opens with, never shrink below it.
    centralWidget()->setMinimumSize(designSize());
    update();
}

// ---- The list and its editing ----

void ScrapboardWindow::addScrap(const QString& citation, const QString& text) {
    doc.addScrap(citation, text);
    addItem(citation, text);
    makeDirty(true);
    loadPreview();
}

void ScrapboardWindow::addItem(const QString& citation, const QString& text) {
    ScriptureListbox* list = Scriptures();
    list->addRow(citation);
    list->setCell(list->lastIndex(), 1, text);
    menusChanged();
}

void ScrapboardWindow::update() {
    ScriptureListbox* list = Scriptures();
    list->deleteAllRows();
    for (qint64 i = 0; i < doc.getScrapCount(); ++i) {
        const auto scrap = doc.getScrap(i);
        list->addRow(scrap->citation);
        list->setCell(list->lastIndex(), 1, scrap->text);
    }
    loadPreview();
    menusChanged();
}

void ScrapboardWindow::syncDocument() {
    ScriptureListbox* list = Scriptures();
    doc.deleteAll();
    for (int row = 0; row < list->rowCount(); ++row)
        doc.addScrap(list->cell(row, 0), list->cell(row, 1));
}

// The payload of a scrap drag: the citation, one NUL, the text. Without a NUL the whole payload
// is the citation; anything from a second NUL on is not part of the scrap.
void ScrapboardWindow::Scriptures_DropObject(ScriptureListbox*, const QMimeData* data, qint64) {
    if (!data || !data->hasFormat(kPayloadType))
        return;
    const QByteArray payload = data->data(kPayloadType);
    QString citation;
    QString text;
    const qsizetype first = payload.indexOf('\0');
    if (first < 0) {
        citation = QString::fromUtf8(payload);
    } else {
        citation = QString::fromUtf8(payload.first(first));
        const qsizetype second = payload.indexOf('\0', first + 1);
        const qsizetype end = second < 0 ? payload.size() : second;
        text = QString::fromUtf8(payload.sliced(first + 1, end - first - 1));
    }
    addScrap(citation, text);
    syncDocument();
    makeDirty(true);
}

void ScrapboardWindow::Scriptures_CellGotFocus(ScriptureListbox* list, int row, int column) {
    cellContent = list->cell(row, column);
}

void ScrapboardWindow::Scriptures_CellLostFocus(ScriptureListbox* list, int row, int column) {
    list->setCell(row, column, list->cell(row, column).trimmed());
    if (list->cell(row, column) != cellContent) {
        syncDocument();
        makeDirty(true);
    }
    cellContent.clear();
}

// Only the citations sort; the scripture heading never reorders the rows.
bool ScrapboardWindow::Scriptures_HeaderPressed(ScriptureListbox*, int column) {
    return column == 1;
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
    ScriptureListbox* list = Scriptures();
    // The item may be stale when a shortcut beats the menu update: nothing selected, nothing to
    // ask.
    if (list->selCount() == 0)
        return;
    if (!KwDialogs::showChoice(
            QStringLiteral("Are you sure you want to delete the selected scriptures?"), QString(),
            QStringLiteral("Delete")))
        return;
    {
        // The preview is rebuilt once below, not once per removed row.
        const QSignalBlocker quiet(list);
        for (int row = list->rowCount() - 1; row >= 0; --row)
            if (list->isRowSelected(row))
                list->removeRow(row);
    }
    syncDocument();
    makeDirty(true);
    loadPreview();
    menusChanged();
}

void ScrapboardWindow::deleteAllAction() {
    ScriptureListbox* list = Scriptures();
    if (list->rowCount() == 0)
        return;
    if (!KwDialogs::showChoice(
            QStringLiteral("Are you sure you want to delete all the scriptures?"), QString(),
            QStringLiteral("Delete")))
        return;
    {
        const QSignalBlocker quiet(list);
        list->deleteAllRows();
    }
    syncDocument();
    makeDirty(true);
    loadPreview();
    menusChanged();
}

void ScrapboardWindow::finishCellEditing() {
    if (auto* list = findChild<ScriptureListbox*>(QStringLiteral("Scriptures")))
        list->finishEditing();
}

// ---- The preview ----

void ScrapboardWindow::loadPreview() {
    ScriptureListbox* list = Scriptures();
    const bool onlySelected = list->selCount() > 0;
    QString text;
    for (int row = 0; row < list->rowCount(); ++row)
        if (!onlySelected || list->isRowSelected(row))
            text += formatScripture(row) + kLineEnd + kLineEnd;
    PreviewField()->setPlainText(text);
}

QString ScrapboardWindow::formatScripture(int row) const {
    ScriptureListbox* list = Scriptures();
    const QString citation = list->cell(row, 0);
    const QString text = list->cell(row, 1);
    if (citation.isEmpty())
        return text;
    switch (citationType) {
    case 1: // "Before"
        return formatCitation(true, citation) + QLatin1Char(' ') + text;
    case 0: // "After"
        return text + QLatin1Char(' ') + formatCitation(false, citation);
    default: // "None"
        return text;
    }
}

QString ScrapboardWindow::formatCitation(bool before, const QString& citation) const {
    switch (citationStyle) {
    case 0: // "(xxx)"
        return QLatin1Char('(') + citation + QLatin1Char(')');
    case 1: // "xxx:"
        return before ? citation + QLatin1Char(':') : QStringLiteral(": ") + citation;
    default: // "None"
        return citation;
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

// The preview is for reading only: a click neither places a caret nor selects.
bool ScrapboardWindow::PreviewField_MouseDown(QPlainTextEdit*, int, int) {
    return true;
}

bool ScrapboardWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == centralWidget()) {
        Guard::run([&] { placeControls(); });
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        auto* preview = findChild<QPlainTextEdit*>(QStringLiteral("PreviewField"));
        if (preview && watched == preview->viewport()) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            bool consumed = false;
            Guard::run([&] { consumed = PreviewField_MouseDown(preview, at.x(), at.y()); });
            return consumed;
        }
    }
    return PlatformWindow::eventFilter(watched, event);
}

// ---- Document commands ----

bool ScrapboardWindow::_FileSave_Action() {
    finishCellEditing();
    if (doc.hasFolderItem())
        saveAction();
    else
        saveAsAction();
    return false;
}

bool ScrapboardWindow::_FileSaveAs_Action() {
    finishCellEditing();
    saveAsAction();
    return false;
}

bool ScrapboardWindow::saveAction() {
    try {
        doc.saveScraps();
    } catch (const ScrapsFileError& error) {
        // The file on disk is as it was; the window keeps its changes and its title.
        KwDialogs::showError(QStringLiteral("Unable to save file."), error.reason());
        return false;
    }
    makeDirty(false);
    windowTitle_ = KwString::getPrefix(doc.getName());
    setWindowTitle(windowTitle_);
    updateTitlebar();
    return true;
}

void ScrapboardWindow::saveAsAction() {
    QString path = Seams::chooseFileToSave(
        this, QStringLiteral("Save As"), LectoriaFileTypes::dialogFilter(QStringLiteral("Scraps")),
        QStringLiteral("Untitled.lscr"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".lscr");
    // A save that fails leaves the window bound where it was, so a later Save cannot write to a
    // file the title does not name.
    const ScriptureListDocument before = doc;
    doc.setFolderItem(path);
    if (!saveAction())
        doc = before;
}

bool ScrapboardWindow::_FileRevert_Action() {
    if (!KwDialogs::showChoice(
            QStringLiteral("Are you sure you want to revert to the last saved version?"), QString(),
            QStringLiteral("Revert")))
        return false;
    try {
        doc.loadScraps();
    } catch (const ScrapsFileError& error) {
        // Nothing was read: the document, the rows and the changed state stay as they were.
        KwDialogs::showError(QStringLiteral("Unable to open file."), error.reason());
        return false;
    }
    update();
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
    if (isDirty())
        FileSave()->setEnabled(true);
    const auto* list = findChild<ScriptureListbox*>(QStringLiteral("Scriptures"));
    if (!list)
        return;
    if (list->selCount() > 0)
        EditClear()->setEnabled(true);
    if (list->rowCount() > 0)
        EditClearAll()->setEnabled(true);
}

bool ScrapboardWindow::cancelClose(bool appQuitting) {
    // When the user quits, the application has already asked about unsaved changes.
    if (appQuitting)
        return false;
    finishCellEditing();
    if (!isDirty())
        return false;
    return !KwDialogs::showChoice(QStringLiteral("There are unsaved changes."),
                                  QStringLiteral("Are you sure you want to close the window?"),
                                  QStringLiteral("Close"));
}

void ScrapboardWindow::windowClosed() {
    if (App* app = theApp(); app && app->getTargetScrapWindow() == this)
        app->setTargetScrapWindow(nullptr);
}

// ---- Changed state, title and target ----

void ScrapboardWindow::makeDirty(bool flag) {
    if (flag == dirty)
        return;
    dirty = flag;
    updateTitlebar();
    applyChangedMarker();
    menusChanged();
}

void ScrapboardWindow::makeTarget(bool flag) {
    if (flag == targetState)
        return;
    targetState = flag;
    updateTitlebar();
}

void ScrapboardWindow::updateTitlebar() {
    setWindowTitle(targetState ? windowTitle_ + QStringLiteral(" (Target)") : windowTitle_);
    applyChangedMarker();
}

// The title text never carries the changed state; the platform's marker does.
void ScrapboardWindow::applyChangedMarker() {
#ifdef Q_OS_MACOS
    setWindowModified(dirty);
#else
    // These desktops draw no marker of their own, so the title bar shows one in front of the
    // title, while windowTitle() (what the Window menu lists) stays the plain title.
    setAttribute(Qt::WA_WindowModified, dirty);
    if (QWindow* handle = windowHandle())
        handle->setTitle(dirty ? QStringLiteral("*") + windowTitle() : windowTitle());
#endif
}

// Save, Delete and Clear All follow the board's state; a shortcut must find them up to date
// even when no menu was opened since the state changed.
void ScrapboardWindow::menusChanged() {
    if (auto* app = PlatformApplication::instance())
        app->requestMenuUpdate();
}

void ScrapboardWindow::showEvent(QShowEvent* event) {
    PlatformWindow::showEvent(event);
    // Showing creates the title bar from windowTitle(); put the marker back.
    applyChangedMarker();
}
