// The scrapboard's frame: its design properties, the creation of its seven controls with the
// binding of their events, the accessors of its controls, and how the controls keep their
// places when the window grows.

#include "platform/ControlHooks.h"
#include "platform/Guard.h"
#include "scrapboard/PreviewArea.h"
#include "scrapboard/ScrapDragPayload.h"
#include "scrapboard/ScrapboardWindow.h"
#include "scrapboard/ScriptureListbox.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QSplitter>
#include <stdexcept>

namespace {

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

// A control of the bottom row keeps its left edge and its distance to the bottom edge.
void placeBottomLeft(QWidget* w, const QRect& design, int grownHeight) {
    // Pop-up menus need more than 20 points in some styles; they grow about the same middle.
    const int height = qMax(design.height(), w->sizeHint().height());
    const int top = design.top() + grownHeight - (height - design.height()) / 2;
    w->setGeometry(design.left(), top, design.width(), height);
}

} // namespace

void ScrapboardWindow::Layout() {
    installSharedMenuBar();
    setWindowTitle(QStringLiteral("Scrapboard[*]"));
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
    list->setAccessibleName(QStringLiteral("Scriptures"));
    HandlerTable& listHandlers = ControlHooks::of(list)->menuHandlers();
    listHandlers.addHandler(QStringLiteral("EditCopy"),
                            [list] { return list->_EditCopy_Action(); });
    listHandlers.addHandler(QStringLiteral("EditSelectAll"),
                            [list] { return list->_EditSelectAll_Action(); });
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
    connect(list, &ScriptureListbox::RowsReordered, this,
            [this, list] { Guard::run([&] { Scriptures_RowsReordered(list); }); });
    connect(list, &ScriptureListbox::Open, this,
            [this, list] { Guard::run([&] { Scriptures_Open(list); }); });

    auto* preview = new PreviewArea(content);
    preview->setObjectName(QStringLiteral("PreviewField"));
    preview->setGeometry(kListArea.left(), kListArea.bottom() + 1 - kPreviewHeight,
                         kListArea.width(), kPreviewHeight);
    preview->setReadOnly(true);
    // Read-only, but the text can be selected and copied, by mouse and by keyboard.
    preview->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    preview->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    preview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    preview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    preview->setTabChangesFocus(true);
    preview->setToolTip(QStringLiteral("Preview"));
    preview->setAccessibleName(QStringLiteral("Preview"));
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
    stylePopup->setAccessibleName(QStringLiteral("Style"));
    stylePopup->addItems({QStringLiteral("(xxx)"), QStringLiteral("xxx:"), QStringLiteral("None")});
    stylePopup->setCurrentIndex(0);
    placeBottomLeft(stylePopup, kStylePopup, 0);
    connect(stylePopup, &QComboBox::currentIndexChanged, this,
            [this, stylePopup] { Guard::run([&] { StylePopup_Change(stylePopup); }); });

    auto* styleLabel = new QLabel(QStringLiteral("Style:"), content);
    styleLabel->setObjectName(QStringLiteral("StyleLabel"));
    styleLabel->setAlignment(Qt::AlignCenter);
    styleLabel->setBuddy(stylePopup);
    placeBottomLeft(styleLabel, kStyleLabel, 0);

    auto* locationLabel = new QLabel(QStringLiteral("Location:"), content);
    locationLabel->setObjectName(QStringLiteral("LocationLabel"));
    locationLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    placeBottomLeft(locationLabel, kLocationLabel, 0);

    auto* locationPopup = new QComboBox(content);
    locationPopup->setObjectName(QStringLiteral("LocationPopup"));
    locationPopup->setAccessibleName(QStringLiteral("Location"));
    locationPopup->addItems(
        {QStringLiteral("After"), QStringLiteral("Before"), QStringLiteral("None")});
    locationPopup->setCurrentIndex(0);
    locationLabel->setBuddy(locationPopup);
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
    return control<ScriptureListbox>(QStringLiteral("Scriptures"));
}

PreviewArea* ScrapboardWindow::PreviewField() const {
    return control<PreviewArea>(QStringLiteral("PreviewField"));
}

QSplitter* ScrapboardWindow::PaneSplitter() const {
    return control<QSplitter>(QStringLiteral("PaneSplitter"));
}

QComboBox* ScrapboardWindow::StylePopup() const {
    return control<QComboBox>(QStringLiteral("StylePopup"));
}

QLabel* ScrapboardWindow::StyleLabel() const {
    return control<QLabel>(QStringLiteral("StyleLabel"));
}

QLabel* ScrapboardWindow::LocationLabel() const {
    return control<QLabel>(QStringLiteral("LocationLabel"));
}

QComboBox* ScrapboardWindow::LocationPopup() const {
    return control<QComboBox>(QStringLiteral("LocationPopup"));
}

void ScrapboardWindow::Scriptures_Open(ScriptureListbox* list) {
    list->acceptRawDataDrop(ScrapDragPayload::type);
}

// The list lies before (above) the bar and the preview after (below) it; moving the bar shares
// the height between them, never leaving either less than its least area.
void ScrapboardWindow::PaneSplitter_Open(QSplitter* splitter) {
    ScriptureListbox* list = Scriptures();
    PreviewArea* preview = PreviewField();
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

// The splitter is locked to all four edges; the bottom row keeps its left edges and its
// distance to the bottom.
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

bool ScrapboardWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == centralWidget()) {
        Guard::run([&] { placeControls(); });
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        auto* preview = findChild<PreviewArea*>(QStringLiteral("PreviewField"));
        if (preview && watched == preview->viewport()) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            bool consumed = false;
            Guard::run([&] { consumed = PreviewField_MouseDown(preview, at.x(), at.y()); });
            return consumed;
        }
    }
    return PlatformWindow::eventFilter(watched, event);
}
