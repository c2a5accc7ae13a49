// The scrapboard's frame: its design properties, the creation of its seven controls from its
// design table with the binding of their events, and the accessors of its controls.

#include "core/LectoriaMenuBar.h"
#include "platform/ControlHooks.h"
#include "platform/ControlSurface.h"
#include "platform/Guard.h"
#include "platform/MenuItems.h"
#include "platform/WindowSplitter.h"
#include "scrapboard/PreviewArea.h"
#include "scrapboard/ScrapDragPayload.h"
#include "scrapboard/ScrapboardWindow.h"
#include "scrapboard/ScrapboardWindowDesign.h"
#include "scrapboard/ScriptureListbox.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>

using WindowDesign::Kind;

namespace {

// No drag of the bar between them leaves the list or the preview less high than this.
constexpr int kLeastPaneHeight = 150;

// The scrapboard's own kinds of control.
QObject* makeScrapboardControl(const WindowDesign::Control& row) {
    switch (row.kind) {
    case Kind::ListBox:
        return new ScriptureListbox();
    case Kind::ReadOnlyTextArea: {
        auto* preview = new PreviewArea();
        preview->setReadOnly(true);
        // Read-only, but the text can be selected and copied, by mouse and by keyboard.
        preview->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        preview->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        preview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        preview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        preview->setTabChangesFocus(true);
        QPalette colours = preview->palette();
        colours.setColor(QPalette::Base, Qt::white);
        colours.setColor(QPalette::Text, Qt::black);
        // The selection shows only while the preview has the focus.
        colours.setColor(QPalette::Inactive, QPalette::Highlight, Qt::white);
        colours.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
        preview->setPalette(colours);
        return preview;
    }
    case Kind::Splitter: {
        // The bar's least rooms are counted from the surface's edges; the panes' own least
        // heights are what matter, so the margins around them are added.
        const WindowDesign::Window& design = ScrapboardWindowDesign::design();
        const QRect list = WindowDesign::row(design, QStringLiteral("Scriptures")).frame;
        const QRect preview = WindowDesign::row(design, QStringLiteral("PreviewField")).frame;
        auto* splitter = new WindowSplitter();
        splitter->setMinBeforeArea(list.top() + kLeastPaneHeight);
        splitter->setMinAfterArea(design.designSize.height() - (preview.bottom() + 1) +
                                  kLeastPaneHeight);
        // Dragged with the mouse only: Tab goes from the preview straight to the pop-ups.
        splitter->setFocusPolicy(Qt::NoFocus);
        return splitter;
    }
    default:
        return nullptr;
    }
}

} // namespace

QSize ScrapboardWindow::designSize() {
    return ScrapboardWindowDesign::design().designSize;
}

const WindowDesign::Window& ScrapboardWindow::design() const {
    return ScrapboardWindowDesign::design();
}

void ScrapboardWindow::Layout() {
    installSharedMenuBar();
    // The board's own title from the start, rather than the design's "Scrapboard".
    updateTitlebar();
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setMaximumSize(design().maximumSize);
    resize(sizeHint().expandedTo(minimumSizeHint()));
}

QObject* ScrapboardWindow::makeControl(const WindowDesign::Control& row) {
    return makeScrapboardControl(row);
}

void ScrapboardWindow::arrangeControls() {
    // "Style:" stands centred in its box; "Location:" keeps the left alignment labels have.
    StyleLabel()->setAlignment(Qt::AlignCenter);
    // The labels name their pop-ups for assistive technology as well.
    StyleLabel()->setBuddy(StylePopup());
    LocationLabel()->setBuddy(LocationPopup());
    // Pop-up menus need more than their 20 points in some styles; a control of the bottom row
    // that does grows about the same middle, so the row stays lined up.
    const QList<QWidget*> bottomRow = {StylePopup(), StyleLabel(), LocationLabel(),
                                       LocationPopup()};
    for (QWidget* control : bottomRow)
        surface()->growToStyleHeight(control, Qt::AlignVCenter);
}

// The controls open once all of them exist.
void ScrapboardWindow::openControls() {
    Scriptures()->Event_Open();
    PaneSplitter_Open(PaneSplitter());
}

void ScrapboardWindow::bindEvents(QObject* control) {
    const QString name = control->objectName();
    if (name == QLatin1String("ContentArea")) {
        // The list follows the bottom edge only as far as its least height: a window made
        // smaller after the bar was dragged up takes the rest from the preview, so the list
        // never vanishes.
        WindowSplitter* splitter = PaneSplitter();
        controlAs<ControlSurface>(control)->onResized = [splitter] {
            Guard::run([splitter] { splitter->moveTo(splitter->Top()); });
        };
    } else if (name == QLatin1String("Scriptures")) {
        auto* list = controlAs<ScriptureListbox>(control);
        HandlerTable& listHandlers = ControlHooks::of(list)->menuHandlers();
        listHandlers.addHandler(MenuItems::EditCopy, [list] { return list->_EditCopy_Action(); });
        listHandlers.addHandler(MenuItems::EditSelectAll,
                                [list] { return list->_EditSelectAll_Action(); });
        // Copy takes the selected scraps: with none selected it has nothing to do.
        ControlHooks::of(list)->enableMenuItems = [list] {
            if (!list->hasSelectedRows())
                EditCopy()->setEnabled(false);
        };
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
        connect(list, &ScriptureListbox::HeaderPressed, this,
                [this, list](int column, bool* consumed) {
                    Guard::run([&] { *consumed = Scriptures_HeaderPressed(list, column); });
                });
        connect(list, &ScriptureListbox::RowsReordered, this,
                [this, list] { Guard::run([&] { Scriptures_RowsReordered(list); }); });
        connect(list, &ScriptureListbox::Open, this,
                [this, list] { Guard::run([&] { Scriptures_Open(list); }); });
    } else if (name == QLatin1String("PreviewField")) {
        // Its presses reach PreviewField_MouseDown through the window's event filter.
        controlAs<PreviewArea>(control)->viewport()->installEventFilter(this);
    } else if (name == QLatin1String("StylePopup")) {
        auto* popup = controlAs<QComboBox>(control);
        connect(popup, &QComboBox::currentIndexChanged, this,
                [this, popup] { Guard::run([&] { StylePopup_Change(popup); }); });
    } else if (name == QLatin1String("LocationPopup")) {
        auto* popup = controlAs<QComboBox>(control);
        connect(popup, &QComboBox::currentIndexChanged, this,
                [this, popup] { Guard::run([&] { LocationPopup_Change(popup); }); });
    }
    // The splitter's only event is its opening, raised with the list's (openControls); the
    // labels have none.
}

// clang-format off
ScriptureListbox* ScrapboardWindow::Scriptures() const { return control<ScriptureListbox>("Scriptures"); }
PreviewArea* ScrapboardWindow::PreviewField() const { return control<PreviewArea>("PreviewField"); }
WindowSplitter* ScrapboardWindow::PaneSplitter() const { return control<WindowSplitter>("PaneSplitter"); }
QComboBox* ScrapboardWindow::StylePopup() const { return control<QComboBox>("StylePopup"); }
QLabel* ScrapboardWindow::StyleLabel() const { return control<QLabel>("StyleLabel"); }
QLabel* ScrapboardWindow::LocationLabel() const { return control<QLabel>("LocationLabel"); }
QComboBox* ScrapboardWindow::LocationPopup() const { return control<QComboBox>("LocationPopup"); }
// clang-format on

void ScrapboardWindow::Scriptures_Open(ScriptureListbox* list) {
    list->acceptRawDataDrop(ScrapDragPayload::type);
}

// The list lies before (above) the bar and the preview after (below) it: dragging the bar moves
// the list's bottom edge and the preview's top edge with it.
void ScrapboardWindow::PaneSplitter_Open(WindowSplitter* splitter) {
    splitter->AddControl(Scriptures(), true);
    splitter->AddControl(PreviewField(), false);
}

bool ScrapboardWindow::eventFilter(QObject* watched, QEvent* event) {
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
