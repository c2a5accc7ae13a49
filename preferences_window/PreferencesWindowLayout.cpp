// The preferences dialog's frame: its window properties, the creation of its eighteen controls
// from the design table with the binding of their one event, and the accessors of its controls.

#include "preferences_window/PreferencesWindow.h"
#include "preferences_window/PreferencesWindowDesign.h"

#include "platform/ControlLookup.h"
#include "platform/ControlSurface.h"
#include "platform/Guard.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using WindowDesign::Kind;

const WindowDesign::Window& PreferencesWindow::design() const {
    return PreferencesWindowDesign::design();
}

void PreferencesWindow::placeSurface(ControlSurface* surface) {
    // The content area fills the dialog, which keeps the design size.
    auto* content = new QVBoxLayout(this);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    content->addWidget(surface);
}

void PreferencesWindow::Layout() {
    setWindowTitle(design().title);
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setFixedSize(design().designSize);
}

namespace {
// The dialog's own settings on top of the common kinds.
QObject* makePreferencesControl(const WindowDesign::Control& design) {
    if (design.name == QLatin1String("DefaultLabel")) {
        auto* label = WindowDesign::makeCommonAs<QLabel>(design);
        label->setWordWrap(true);
        return label;
    }
    if (design.kind == Kind::DefaultPushButton) {
        // Return presses it from anywhere in the dialog, and so does Escape (keyPressEvent).
        auto* button = WindowDesign::makeCommonAs<QPushButton>(design);
        button->setAutoDefault(true);
        return button;
    }
    return nullptr;
}
} // namespace

QObject* PreferencesWindow::makeControl(const WindowDesign::Control& row) {
    return makePreferencesControl(row);
}

void PreferencesWindow::arrangeControls() {
    // As tall as the style wants it, growing upwards from its designed bottom edge.
    surface()->growToStyleHeight(CloseItButton(), Qt::AlignBottom);
}

void PreferencesWindow::bindEvents(QObject* control) {
    // Only the button has a handler; changing a box runs none of the dialog's code.
    if (control->objectName() == QLatin1String("CloseItButton"))
        connect(controlAs<QPushButton>(control), &QPushButton::clicked, this,
                [this] { Guard::run([this] { CloseItButton_Action(); }); });
}

// clang-format off
QLabel* PreferencesWindow::DefaultLabel() const { return findControl<QLabel>(this, "DefaultLabel"); }
QPushButton* PreferencesWindow::CloseItButton() const { return findControl<QPushButton>(this, "CloseItButton"); }
QCheckBox* PreferencesWindow::AutoPasteCheckBox() const { return findControl<QCheckBox>(this, "AutoPasteCheckBox"); }
QCheckBox* PreferencesWindow::AutoConvertCheckbox() const { return findControl<QCheckBox>(this, "AutoConvertCheckbox"); }
QCheckBox* PreferencesWindow::CapsCheckbox() const { return findControl<QCheckBox>(this, "CapsCheckbox"); }
QCheckBox* PreferencesWindow::JLCheckBox() const { return findControl<QCheckBox>(this, "JLCheckBox"); }
QLabel* PreferencesWindow::FormattingLabel() const { return findControl<QLabel>(this, "FormattingLabel"); }
QLabel* PreferencesWindow::ActionsLabel() const { return findControl<QLabel>(this, "ActionsLabel"); }
QCheckBox* PreferencesWindow::ERBracketCheckBox() const { return findControl<QCheckBox>(this, "ERBracketCheckBox"); }
QCheckBox* PreferencesWindow::ERParensCheckBox() const { return findControl<QCheckBox>(this, "ERParensCheckBox"); }
QCheckBox* PreferencesWindow::TrailingCheckBox() const { return findControl<QCheckBox>(this, "TrailingCheckBox"); }
QCheckBox* PreferencesWindow::LeadingCheckBox() const { return findControl<QCheckBox>(this, "LeadingCheckBox"); }
QCheckBox* PreferencesWindow::VNCheckBox() const { return findControl<QCheckBox>(this, "VNCheckBox"); }
QCheckBox* PreferencesWindow::TitleLinesBlankCheckBox() const { return findControl<QCheckBox>(this, "TitleLinesBlankCheckBox"); }
QCheckBox* PreferencesWindow::TitleLinesCheckBox() const { return findControl<QCheckBox>(this, "TitleLinesCheckBox"); }
QCheckBox* PreferencesWindow::MSCheckBox() const { return findControl<QCheckBox>(this, "MSCheckBox"); }
QCheckBox* PreferencesWindow::BLCheckBox() const { return findControl<QCheckBox>(this, "BLCheckBox"); }
QLabel* PreferencesWindow::ActionsLabel1() const { return findControl<QLabel>(this, "ActionsLabel1"); }
// clang-format on
