// The converter window's frame: its design properties, the creation of its 24 controls with the
// binding of their events, and the accessors of its controls and menu items.

#include "conversion/OptionTable.h"
#include "converter_window/LectoriaWindow.h"
#include "converter_window/layout/BevelButton.h"
#include "converter_window/layout/LectoriaWindowDesign.h"
#include "converter_window/layout/TextArea.h"
#include "core/NamedPictures.h"
#include "platform/ControlHooks.h"
#include "platform/ControlSurface.h"
#include "platform/Guard.h"
#include "platform/MenuItems.h"
#include "platform/WindowSplitter.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <stdexcept>

using WindowDesign::Kind;

// Returns a reference to the namespace's single static design, so every window reads the same
// Window object.
const WindowDesign::Window& LectoriaWindow::design() const {
    return LectoriaWindowDesign::design();
}

void LectoriaWindow::Layout() {
    installSharedMenuBar();
    setWindowTitle(design().title);
    setWindowFlag(Qt::WindowFullscreenButtonHint, false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    setWindowFlag(Qt::WindowCloseButtonHint, true);
    // expandedTo keeps the larger width and the larger height: hints of 579 by 557 and 600 by 500
    // give 600 by 557.
    resize(sizeHint().expandedTo(minimumSizeHint()));
}

namespace {
// The converter's own kinds of control.
QObject* makeConverterControl(const WindowDesign::Control& design) {
    // Builds only the kinds that need converter-specific setup; every other kind, such as text
    // fields, check boxes and push buttons, yields nullptr here.
    switch (design.kind) {
    case Kind::TextArea:
    // Both text area kinds share one setup; only the read-only flag tells them apart.
    case Kind::ReadOnlyTextArea: {
        auto* area = new TextArea();
        area->setReadOnly(design.kind == Kind::ReadOnlyTextArea);
        // Tab moves the focus on instead of typing a tab character into the text.
        area->setTabChangesFocus(true);
        area->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        // With the vertical bar always shown, the wrap width stays the same whether or not the
        // text overflows, and wrapping to the widget's width leaves no use for a horizontal bar.
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return area;
    }
    case Kind::Label: {
        auto* label = WindowDesign::makeCommonAs<QLabel>(design);
        // The labels paint their own background over the content area.
        label->setAutoFillBackground(true);
        return label;
    }
    case Kind::Splitter: {
        auto* splitter = new WindowSplitter();
        // Neither area beside the splitter can be dragged smaller than 100.
        splitter->setMinBeforeArea(100);
        splitter->setMinAfterArea(100);
        return splitter;
    }
    case Kind::BevelButton: {
        auto* button = new BevelButton();
        // A picture that can't be loaded leaves the button without an icon.
        button->setPicture(DragArrow());
        return button;
    }
    default:
        return nullptr;
    }
}
} // namespace

// Only the row's kind decides what gets built; its name plays no part here.
QObject* LectoriaWindow::makeControl(const WindowDesign::Control& row) {
    return makeConverterControl(row);
}

// Both controls must already exist, since each is fetched by object name through its accessor.
void LectoriaWindow::arrangeControls() {
    // The label names its field for assistive technology as well.
    CitationLabel()->setBuddy(CitationField());
}

// The object name picks at most one branch per control. A name that matches no branch and has no
// option row, or an option box without a conversion field, gets no binding.
void LectoriaWindow::bindEvents(QObject* control) {
    const QString name = control->objectName();
    // guarded copies fn into the returned lambda, so each Qt signal runs its handler through
    // Guard::run.
    auto guarded = [](auto fn) { return [fn] { Guard::run(fn); }; };

    // ContentArea is not one of the 24 design rows; its resize hook is found by name alone.
    if (name == QLatin1String("ContentArea")) {
        // Resizing runs while the size changes; Resized once the burst of changes is over.
        controlAs<ControlSurface>(control)->onResized = [this] {
            Guard::run([this] { Event_Resizing(); });
            // Restarting m_resized on every size change pushes its firing past the last change of
            // a burst.
            m_resized.start();
        };
    } else if (name == QLatin1String("InputField")) {
        auto* area = controlAs<TextArea>(control);
        // The drop action reaches the handler as a plain qint64 rather than as the Qt enum.
        area->onDropObject = [this, area](const DragItem& item, Qt::DropAction action) {
            InputField_DropObject(area, item, qint64(action));
        };
        // The connection's context is this window, so Qt drops it when the window is destroyed.
        connect(area, &QPlainTextEdit::textChanged, this,
                guarded([this, area] { InputField_TextChange(area); }));
        ControlHooks::of(area)->enableMenuItems = [this, area] {
            InputField_EnableMenuItems(area);
        };
        // Unlike the textChanged connection, the menu hooks call their handlers without Guard::run
        // here and return the handler's result unchanged.
        area->onContextualMenuAction = [this, area](QAction* item) {
            return InputField_ContextualMenuAction(area, item);
        };
        area->onConstructContextualMenu = [this, area](QMenu* menu, int x, int y) {
            return InputField_ConstructContextualMenu(area, menu, x, y);
        };
    } else if (name == QLatin1String("Outputfield")) {
        auto* area = controlAs<TextArea>(control);
        ControlHooks::of(area)->enableMenuItems = [this, area] {
            Outputfield_EnableMenuItems(area);
        };
        // The handler's result goes straight back to the area for each press.
        area->onMouseDown = [this, area](int x, int y) {
            return Outputfield_MouseDown(area, x, y);
        };
        // Its presses belong to the handler, so a click does not take the focus either; the
        // keyboard still reaches the area.
        area->setFocusPolicy(Qt::TabFocus);
        area->onContextualMenuAction = [this, area](QAction* item) {
            return Outputfield_ContextualMenuAction(area, item);
        };
        area->onConstructContextualMenu = [this, area](QMenu* menu, int x, int y) {
            return Outputfield_ConstructContextualMenu(area, menu, x, y);
        };
        connect(area, &QPlainTextEdit::textChanged, this,
                guarded([this, area] { Outputfield_TextChange(area); }));
    } else if (name == QLatin1String("CitationField")) {
        auto* field = controlAs<QLineEdit>(control);
        // textChanged, unlike textEdited, is emitted for changes made by code as well as by
        // typing, so setText on the field also calls the handler.
        connect(field, &QLineEdit::textChanged, this,
                guarded([this, field] { CitationField_TextChange(field); }));
        // Convert is the window's default button; Return in the citation field presses it.
        connect(field, &QLineEdit::returnPressed, this, guarded([this] {
                    // The button is fetched when Return is pressed; while it is disabled, Return
                    // does nothing.
                    if (QPushButton* button = ConvertButton(); button->isEnabled())
                        button->click();
                }));
    } else if (name == QLatin1String("DragButton")) {
        auto* button = controlAs<BevelButton>(control);
        // BevelButton runs this through Guard::run itself and treats a true result as the press
        // being taken, which lets the drag start on the press.
        button->onMouseDown = [this, button](int x, int y) {
            return DragButton_MouseDown(button, x, y);
        };
    } else if (name == QLatin1String("ConvertButton") || name == QLatin1String("ClearButton")) {
        auto* button = controlAs<QPushButton>(control);
        // A pointer to member chosen once at binding time, so each button's lambda carries its own
        // action.
        const auto handler = name == QLatin1String("ConvertButton")
                                 ? &LectoriaWindow::ConvertButton_Action
                                 : &LectoriaWindow::ClearButton_Action;
        connect(button, &QPushButton::clicked, this,
                guarded([this, button, handler] { (this->*handler)(button); }));
    } else if (const OptionRow* option = OptionTable::byConverterBox(name)) {
        // The boxes of the two automatic actions are only read; the others convert again.
        auto* box = controlAs<QCheckBox>(control);
        // toggled is also emitted when code calls setChecked with a new state, so setting these
        // boxes from code calls OptionBox_Action as well.
        if (option->conversionField)
            connect(box, &QCheckBox::toggled, this,
                    guarded([this, box] { OptionBox_Action(box); }));
    }
    // The splitter's only event is its opening, raised with the input area's (openControls).
}

// Runs the two open events in a fixed order: the input area first, then the splitter.
void LectoriaWindow::openControls() {
    InputField_Open(InputField());
    FieldSplitter_Open(FieldSplitter());
}

// Searches the menu bar breadth-first by object name. Top-level items come first, then each
// submenu's items are appended to the queue, so when a name repeats, the match nearest the top
// wins.
QAction* LectoriaWindow::menuItem(const QString& name) const {
    auto* bar = qobject_cast<QMenuBar*>(menuWidget());
    // A missing menu widget, or one that is not a QMenuBar, throws, whereas an unknown name only
    // returns nullptr.
    if (!bar)
        throw std::logic_error("the window has no menu bar");
    // With a bar of File and Edit, both are checked first, then File's items, then Edit's, then
    // any submenus found among those.
    QList<QAction*> pending = bar->actions();
    while (!pending.isEmpty()) {
        QAction* item = pending.takeFirst();
        if (item->objectName() == name)
            return item;
        if (QMenu* menu = item->menu())
            pending += menu->actions();
    }
    return nullptr;
}

// clang-format off
TextArea* LectoriaWindow::InputField() const { return control<TextArea>("InputField"); }
// Each accessor passes its design row's name to control<T>, so the strings must match the rows
// exactly, including the casing of Outputfield and CapsCheckbox.
TextArea* LectoriaWindow::Outputfield() const { return control<TextArea>("Outputfield"); }
QCheckBox* LectoriaWindow::VNCheckBox() const { return control<QCheckBox>("VNCheckBox"); }
QCheckBox* LectoriaWindow::ERParensCheckBox() const { return control<QCheckBox>("ERParensCheckBox"); }
QLabel* LectoriaWindow::RemoveLabel() const { return control<QLabel>("RemoveLabel"); }
QPushButton* LectoriaWindow::ConvertButton() const { return control<QPushButton>("ConvertButton"); }
QCheckBox* LectoriaWindow::AutoPasteCheckBox() const { return control<QCheckBox>("AutoPasteCheckBox"); }
QCheckBox* LectoriaWindow::BLCheckBox() const { return control<QCheckBox>("BLCheckBox"); }
QCheckBox* LectoriaWindow::JLCheckBox() const { return control<QCheckBox>("JLCheckBox"); }
QCheckBox* LectoriaWindow::ERBracketCheckBox() const { return control<QCheckBox>("ERBracketCheckBox"); }
QLabel* LectoriaWindow::ActionsLabel() const { return control<QLabel>("ActionsLabel"); }
QCheckBox* LectoriaWindow::AutoConvertCheckBox() const { return control<QCheckBox>("AutoConvertCheckBox"); }
QLabel* LectoriaWindow::FormattingLabel() const { return control<QLabel>("FormattingLabel"); }
QCheckBox* LectoriaWindow::MSCheckBox() const { return control<QCheckBox>("MSCheckBox"); }
QCheckBox* LectoriaWindow::TitleLinesCheckBox() const { return control<QCheckBox>("TitleLinesCheckBox"); }
QPushButton* LectoriaWindow::ClearButton() const { return control<QPushButton>("ClearButton"); }
QCheckBox* LectoriaWindow::TitleLinesBlankCheckBox() const { return control<QCheckBox>("TitleLinesBlankCheckBox"); }
QCheckBox* LectoriaWindow::LeadingCheckBox() const { return control<QCheckBox>("LeadingCheckBox"); }
QCheckBox* LectoriaWindow::TrailingCheckBox() const { return control<QCheckBox>("TrailingCheckBox"); }
QLineEdit* LectoriaWindow::CitationField() const { return control<QLineEdit>("CitationField"); }
QLabel* LectoriaWindow::CitationLabel() const { return control<QLabel>("CitationLabel"); }
WindowSplitter* LectoriaWindow::FieldSplitter() const { return control<WindowSplitter>("FieldSplitter"); }
QCheckBox* LectoriaWindow::CapsCheckbox() const { return control<QCheckBox>("CapsCheckbox"); }
BevelButton* LectoriaWindow::DragButton() const { return control<BevelButton>("DragButton"); }

// Each menu accessor searches the bar again through menuItem. It throws when there is no menu bar
// and returns nullptr for a name the bar lacks.
QAction* LectoriaWindow::HelpMenu() const { return menuItem(MenuItems::HelpMenu); }
QAction* LectoriaWindow::HelpLectoriaHelp() const { return menuItem(MenuItems::HelpLectoriaHelp); }
QAction* LectoriaWindow::HelpAboutLectoria() const { return menuItem(MenuItems::HelpAboutLectoria); }
QAction* LectoriaWindow::HelpGoToBibleGateway() const { return menuItem(MenuItems::HelpGoToBibleGateway); }
QAction* LectoriaWindow::WindowMenu() const { return menuItem(MenuItems::WindowMenu); }
QAction* LectoriaWindow::ScrapMenu() const { return menuItem(MenuItems::ScrapMenu); }
QAction* LectoriaWindow::ScrapAddScrap() const { return menuItem(MenuItems::ScrapAddScrap); }
QAction* LectoriaWindow::UntitledSeparator1() const { return menuItem(MenuItems::UntitledSeparator1); }
QAction* LectoriaWindow::ScrapClearTarget() const { return menuItem(MenuItems::ScrapClearTarget); }
QAction* LectoriaWindow::ScrapMakeTarget() const { return menuItem(MenuItems::ScrapMakeTarget); }
QAction* LectoriaWindow::EditMenu() const { return menuItem(MenuItems::EditMenu); }
QAction* LectoriaWindow::EditSelectAll() const { return menuItem(MenuItems::EditSelectAll); }
QAction* LectoriaWindow::UntitledItem() const { return menuItem(MenuItems::UntitledItem); }
QAction* LectoriaWindow::EditClearAll() const { return menuItem(MenuItems::EditClearAll); }
QAction* LectoriaWindow::EditClearField() const { return menuItem(MenuItems::EditClearField); }
QAction* LectoriaWindow::UntitledMenu0() const { return menuItem(MenuItems::UntitledMenu0); }
QAction* LectoriaWindow::EditClear() const { return menuItem(MenuItems::EditClear); }
QAction* LectoriaWindow::EditPaste() const { return menuItem(MenuItems::EditPaste); }
QAction* LectoriaWindow::EditCopy() const { return menuItem(MenuItems::EditCopy); }
QAction* LectoriaWindow::EditCut() const { return menuItem(MenuItems::EditCut); }
QAction* LectoriaWindow::UntitledMenu1() const { return menuItem(MenuItems::UntitledMenu1); }
QAction* LectoriaWindow::EditUndo() const { return menuItem(MenuItems::EditUndo); }
QAction* LectoriaWindow::FileMenu() const { return menuItem(MenuItems::FileMenu); }
QAction* LectoriaWindow::FileQuit() const { return menuItem(MenuItems::FileQuit); }
QAction* LectoriaWindow::FilePreferences() const { return menuItem(MenuItems::FilePreferences); }
QAction* LectoriaWindow::FileRevert() const { return menuItem(MenuItems::FileRevert); }
QAction* LectoriaWindow::FileSaveAs() const { return menuItem(MenuItems::FileSaveAs); }
QAction* LectoriaWindow::FileSave() const { return menuItem(MenuItems::FileSave); }
QAction* LectoriaWindow::FileCloseAll() const { return menuItem(MenuItems::FileCloseAll); }
QAction* LectoriaWindow::FileClose() const { return menuItem(MenuItems::FileClose); }
QAction* LectoriaWindow::UntitledSeparator() const { return menuItem(MenuItems::UntitledSeparator); }
QAction* LectoriaWindow::FileOpen() const { return menuItem(MenuItems::FileOpen); }
QAction* LectoriaWindow::FileNewScrapWindow() const { return menuItem(MenuItems::FileNewScrapWindow); }
QAction* LectoriaWindow::FileNewLectoriaWindow() const { return menuItem(MenuItems::FileNewLectoriaWindow); }
// clang-format on
