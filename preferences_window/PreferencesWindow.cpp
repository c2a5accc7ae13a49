#include "preferences_window/PreferencesWindow.h"

#include "core/App.h"
#include "core/KwDialogs.h"
#include "core/KwString.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {
template <typename T> T* control(const QWidget* window, const char* name) {
    return window->findChild<T*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

const QString kPrefsMessage = QStringLiteral("Unable to open the Lectoria preferences.");
} // namespace

PreferencesWindow::PreferencesWindow(QWidget* parent) : QDialog(parent) {
    Layout();
    CreateControls();
    Event_Open();
}

void PreferencesWindow::Layout() {
    setWindowTitle(QStringLiteral("Preferences"));
    setFixedSize(466, 465);
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
}

void PreferencesWindow::CreateControls() {
    _CreateControls0();
}

void PreferencesWindow::_CreateControls0() {
    struct ControlDesign {
        char kind; // l label, b button, c check box
        const char* name;
        const char* caption;
        int left, top, width, height;
    };
    static const ControlDesign designs[] = {
        {'l', "DefaultLabel", "Default values for a new window.", 20, 14, 426, 20},
        {'b', "CloseItButton", "Close", 366, 425, 80, 20},
        {'c', "AutoPasteCheckBox", "Auto paste to clipboard", 61, 403, 173, 20},
        {'c', "AutoConvertCheckbox", "Auto convert text", 61, 371, 138, 20},
        {'c', "CapsCheckbox", "Changes words in all CAPS", 61, 307, 191, 20},
        {'c', "JLCheckBox", "Join lines", 61, 275, 80, 20},
        {'l', "FormattingLabel", "Formatting:", 44, 243, 100, 20},
        {'l', "ActionsLabel", "Actions:", 44, 339, 100, 20},
        {'c', "ERBracketCheckBox", "[xx] references", 61, 205, 191, 20},
        {'c', "ERParensCheckBox", "(xx) references", 61, 173, 191, 20},
        {'c', "TrailingCheckBox", "Trailing book verse", 61, 141, 147, 20},
        {'c', "LeadingCheckBox", "Leading book verse", 61, 109, 147, 20},
        {'c', "VNCheckBox", "Verse numbers", 61, 78, 173, 20},
        {'c', "TitleLinesBlankCheckBox", "Title lines with blank line", 264, 173, 187, 20},
        {'c', "TitleLinesCheckBox", "Title lines", 264, 141, 100, 20},
        {'c', "MSCheckBox", "Multiple spaces", 264, 109, 124, 20},
        {'c', "BLCheckBox", "Blank lines", 264, 78, 93, 20},
        {'l', "ActionsLabel1", "Actions:", 44, 46, 100, 20},
    };
    QWidget* previous = nullptr;
    for (const ControlDesign& s : designs) {
        QWidget* w = nullptr;
        const QString caption = QString::fromUtf8(s.caption);
        if (s.kind == 'l') {
            auto* label = new QLabel(caption, this);
            label->setWordWrap(QLatin1String(s.name) == QLatin1String("DefaultLabel"));
            w = label;
        } else if (s.kind == 'b') {
            auto* button = new QPushButton(caption, this);
            button->setDefault(true);
            button->setAutoDefault(true);
            connect(button, &QPushButton::clicked, this, [this] { CloseItButton_Action(); });
            w = button;
        } else {
            auto* box = new QCheckBox(caption, this);
            box->setChecked(true);
            w = box;
        }
        w->setObjectName(QLatin1String(s.name));
        // The close button sits at a fixed distance from the bottom-right corner; its height
        // grows to the style's button height around the same centre.
        w->setGeometry(s.left, s.top, s.width, s.height);
        if (s.kind == 'b') {
            const int h = std::max(s.height, w->sizeHint().height());
            w->setGeometry(s.left, s.top + s.height - h, s.width, h);
        }
        if (previous && w->focusPolicy() != Qt::NoFocus)
            setTabOrder(previous, w);
        if (w->focusPolicy() != Qt::NoFocus)
            previous = w;
    }
}

QList<QPair<QCheckBox*, QString>> PreferencesWindow::optionBoxes() const {
    const QStringList& keys = App::optionKeys();
    const QList<QCheckBox*> boxes = {
        VNCheckBox(),       LeadingCheckBox(),    TrailingCheckBox(),
        ERParensCheckBox(), ERBracketCheckBox(),  BLCheckBox(),
        MSCheckBox(),       TitleLinesCheckBox(), TitleLinesBlankCheckBox(),
        JLCheckBox(),       CapsCheckbox(),       AutoConvertCheckbox(),
        AutoPasteCheckBox()};
    QList<QPair<QCheckBox*, QString>> pairs;
    for (int k = 0; k < boxes.size(); ++k)
        pairs.append({boxes[k], keys[k]});
    return pairs;
}

void PreferencesWindow::Event_Open() {
    App* app = theApp();
    AppPreferences* prefs = app ? app->getPrefs() : nullptr;
    if (!prefs)
        return;
    for (const auto& [box, key] : optionBoxes())
        box->setChecked(prefs->getPreference(key) == QLatin1String("true"));
    m_loaded = true;
}

int PreferencesWindow::exec() {
    // Without a preference store there is nothing to edit: say so instead of failing.
    if (!m_loaded) {
        KwDialogs::showError(kPrefsMessage, QString());
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

void PreferencesWindow::CloseItButton_Action() {
    App* app = theApp();
    AppPreferences* prefs = app ? app->getPrefs() : nullptr;
    try {
        if (!prefs)
            throw PreferencesError("no preference store");
        for (const auto& [box, key] : optionBoxes())
            prefs->setPreference(key, KwString::Str(box->isChecked()), true);
    } catch (const std::exception&) {
        // The dialog stays open so the user's choices are not lost.
        KwDialogs::showError(kPrefsMessage, QString());
        return;
    }
    accept();
}

void PreferencesWindow::keyPressEvent(QKeyEvent* event) {
    // The Close button has the cancel role too: Escape stores like a click. The close box
    // only closes.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        CloseItButton_Action();
        return;
    }
    QDialog::keyPressEvent(event);
}

#define LECTORIA_ACCESSOR(Type, Name)                                                              \
    Type* PreferencesWindow::Name() const {                                                        \
        return control<Type>(this, #Name);                                                         \
    }
LECTORIA_ACCESSOR(QLabel, DefaultLabel)
LECTORIA_ACCESSOR(QPushButton, CloseItButton)
LECTORIA_ACCESSOR(QCheckBox, AutoPasteCheckBox)
LECTORIA_ACCESSOR(QCheckBox, AutoConvertCheckbox)
LECTORIA_ACCESSOR(QCheckBox, CapsCheckbox)
LECTORIA_ACCESSOR(QCheckBox, JLCheckBox)
LECTORIA_ACCESSOR(QLabel, FormattingLabel)
LECTORIA_ACCESSOR(QLabel, ActionsLabel)
LECTORIA_ACCESSOR(QCheckBox, ERBracketCheckBox)
LECTORIA_ACCESSOR(QCheckBox, ERParensCheckBox)
LECTORIA_ACCESSOR(QCheckBox, TrailingCheckBox)
LECTORIA_ACCESSOR(QCheckBox, LeadingCheckBox)
LECTORIA_ACCESSOR(QCheckBox, VNCheckBox)
LECTORIA_ACCESSOR(QCheckBox, TitleLinesBlankCheckBox)
LECTORIA_ACCESSOR(QCheckBox, TitleLinesCheckBox)
LECTORIA_ACCESSOR(QCheckBox, MSCheckBox)
LECTORIA_ACCESSOR(QCheckBox, BLCheckBox)
LECTORIA_ACCESSOR(QLabel, ActionsLabel1)
#undef LECTORIA_ACCESSOR
