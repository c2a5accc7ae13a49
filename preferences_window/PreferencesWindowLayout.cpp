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

void PreferencesWindow::Layout() {
    const WindowDesign::Window& design = PreferencesWindowDesign::design();
    setWindowTitle(design.title);
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    // The content area fills the dialog, which keeps the design size.
    auto* content = new QVBoxLayout(this);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    content->addWidget(WindowDesign::makeSurface(design, this));
    setFixedSize(design.designSize);
}

void PreferencesWindow::CreateControls() {
    _CreateControls0();
}

namespace {
// The dialog's own settings on top of the common kinds.
QObject* makePreferencesControl(const WindowDesign::Control& design) {
    if (design.name == QLatin1String("DefaultLabel")) {
        auto* label = qobject_cast<QLabel*>(WindowDesign::makeCommon(design));
        label->setWordWrap(true);
        return label;
    }
    if (design.kind == Kind::DefaultPushButton) {
        // Return presses it from anywhere in the dialog, and so does Escape (keyPressEvent).
        auto* button = qobject_cast<QPushButton*>(WindowDesign::makeCommon(design));
        button->setAutoDefault(true);
        return button;
    }
    return nullptr;
}
} // namespace

void PreferencesWindow::_CreateControls0() {
    ControlSurface* content = surface();
    const QList<QObject*> made = WindowDesign::build(PreferencesWindowDesign::design(), content,
                                                     this, makePreferencesControl);
    for (QObject* control : made)
        bindEvents(static_cast<QWidget*>(control));

    // As tall as the style wants it, growing upwards from its designed bottom edge.
    content->growToStyleHeight(CloseItButton(), Qt::AlignBottom);
}

void PreferencesWindow::bindEvents(QWidget* control) {
    // Only the button has a handler; changing a box runs none of the dialog's code.
    if (control->objectName() == QLatin1String("CloseItButton"))
        connect(static_cast<QPushButton*>(control), &QPushButton::clicked, this,
                [this] { Guard::run([this] { CloseItButton_Action(); }); });
}

ControlSurface* PreferencesWindow::surface() const {
    return findControl<ControlSurface>(this, QStringLiteral("ContentArea"));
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
