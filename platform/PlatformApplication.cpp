#include "platform/PlatformApplication.h"

#include "platform/BackgroundWork.h"
#include "platform/ControlHooks.h"
#include "platform/Guard.h"
#include "platform/MenuItems.h"
#include "platform/PasteGuard.h"
#include "platform/PlatformWindow.h"
#include "platform/SharedMenuBar.h"

#include <QApplication>
#include <QClipboard>
#include <QFileOpenEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <memory>

namespace {
PlatformApplication* g_instance = nullptr;

// Undo and the other edit items follow the edits of the control with the focus, however they
// are made (typed, by its own keys or contextual menu, by assistive technology): each edit asks
// for a pass, which reads the control once the edit is over. The watch on the control before
// goes with its context object.
QPointer<QObject> g_editWatch;

void followEdits(QWidget* control, PlatformApplication* app) {
    delete g_editWatch;
    g_editWatch = new QObject(app);
    const auto edited = [app] { app->requestMenuUpdate(); };
    if (auto* line = qobject_cast<QLineEdit*>(control))
        QObject::connect(line, &QLineEdit::textChanged, g_editWatch, edited);
    if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        QObject::connect(plain, &QPlainTextEdit::textChanged, g_editWatch, edited);
    if (auto* rich = qobject_cast<QTextEdit*>(control))
        QObject::connect(rich, &QTextEdit::textChanged, g_editWatch, edited);
}

bool isReadOnlyText(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->isReadOnly();
    if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        return e->isReadOnly();
    if (auto* e = qobject_cast<QTextEdit*>(w))
        return e->isReadOnly();
    return true;
}

bool isTextWidget(QWidget* w) {
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
           qobject_cast<QTextEdit*>(w);
}

// Whether Undo would take back an edit of the text widget now.
bool hasUndo(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->isUndoAvailable();
    if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        return e->isUndoRedoEnabled() && e->document()->isUndoAvailable();
    if (auto* e = qobject_cast<QTextEdit*>(w))
        return e->isUndoRedoEnabled() && e->document()->isUndoAvailable();
    return false;
}

// Ends the edit a field's Undo would take back together with the next one. Only moving the
// caret does that through the field's public interface: it goes away and comes back, with the
// selection as it was.
void endEdit(QLineEdit* field) {
    const int start = field->selectionStart();
    const int length = field->selectionLength();
    const int caret = field->cursorPosition();
    field->setCursorPosition(caret == 0 ? int(field->text().size()) : 0);
    if (length > 0 && caret == start)
        field->setSelection(start + length, -length);
    else if (length > 0)
        field->setSelection(start, length);
    else
        field->setCursorPosition(caret);
}

// A paste into an editable text widget. A field would ask the clipboard for its text once more
// itself and replace its selection with whatever came, so its paste is made here from the text
// fetched once; a text area's own paste (a Qt one's insertFromMimeData) fetches the same way. A
// middle click has already put the caret where it pastes.
void pasteInto(QWidget* target, QClipboard::Mode mode) {
    auto* field = qobject_cast<QLineEdit*>(target);
    if (!field) {
        QMetaObject::invokeMethod(target, "paste");
        return;
    }
    const PasteGuard::Fetched fetched = PasteGuard::fetch(mode);
    if (fetched.offer == PasteGuard::Offer::Failed)
        PasteGuard::reportFailure();
    if (fetched.offer != PasteGuard::Offer::Text)
        return;
    if (mode == QClipboard::Selection)
        field->deselect();
    // An edit of its own for Undo, as the field's own paste is: typing before or after it is
    // taken back apart.
    endEdit(field);
    field->insert(fetched.text);
    endEdit(field);
}

} // namespace

PlatformApplication::PlatformApplication() {
    g_instance = this;
    m_exit = [](int code) { QCoreApplication::exit(code); };
    if (qApp) {
        qApp->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now && !qobject_cast<QMenuBar*>(now) && !qobject_cast<QMenu*>(now)) {
                m_lastControl = now;
                followEdits(now, this);
            }
            requestMenuUpdate();
        });
        if (auto* gui = qobject_cast<QApplication*>(qApp))
            gui->setQuitOnLastWindowClosed(false);
        // Paste is enabled while the clipboard offers text, which another program changes.
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            connect(clipboard, &QClipboard::dataChanged, this, [this] { requestMenuUpdate(); });
    }
}

PlatformApplication::~PlatformApplication() {
    delete m_globalBar;
    if (g_instance == this)
        g_instance = nullptr;
}

PlatformApplication* PlatformApplication::instance() {
    return g_instance;
}

void PlatformApplication::setSharedMenuBar(SharedMenuBar* bar) {
    m_menuBar = bar;
    if (!bar)
        return;
    for (QAction* item : bar->allItems()) {
        const QString name = item->objectName();
        connect(item, &QAction::triggered, this, [this, name] { dispatch(name); });
    }
    // Items must be right before a menu opens, and before a shortcut is looked up.
    for (QMenu* menu : bar->menus())
        connect(menu, &QMenu::aboutToShow, this, [this] {
            // What the user is about to see says what the clipboard holds now.
            PasteGuard::forget();
            runMenuEnabling();
        });
#ifdef Q_OS_MACOS
    // macOS shows one global bar, also while no window is open.
    m_globalBar = new QMenuBar(nullptr);
    for (QMenu* menu : bar->menus())
        m_globalBar->addMenu(menu);
#endif
    runMenuEnabling();
}

QList<QMenu*> PlatformApplication::sharedMenus() const {
    return m_menuBar ? m_menuBar->menus() : QList<QMenu*>();
}

QWidget* PlatformApplication::focusedControl() const {
    QWidget* focus = QApplication::focusWidget();
    // While a progress window has the keys, they are the window's it belongs to, as they are
    // again once it has gone.
    if (focus && BackgroundWork::inProgressWindow(focus)) {
        QWidget* window = BackgroundWork::keysWindowOf(focus);
        return window ? window->focusWidget() : nullptr;
    }
    // No window of ours has the keys (they are on their way back to the front window after work,
    // or with another program): the front window's control is the one they go to.
    if (!focus)
        if (PlatformWindow* front = frontWindow())
            return front->focusWidget();
    // Opening a menu from the keyboard moves the focus to the menu bar; the command is still
    // meant for the control that had it.
    if (qobject_cast<QMenuBar*>(focus) || qobject_cast<QMenu*>(focus))
        return m_lastControl && m_lastControl->window() == focus->window() ? m_lastControl.data()
                                                                           : nullptr;
    return focus;
}

PlatformWindow* PlatformApplication::frontWindow() const {
    if (auto* active = qobject_cast<PlatformWindow*>(QApplication::activeWindow()))
        if (active->isVisible())
            return active;
    for (QWidget* w : m_windows.all())
        if (auto* pw = qobject_cast<PlatformWindow*>(w); pw && pw->isVisible())
            return pw;
    return nullptr;
}

PlatformApplication::StandardCommand
PlatformApplication::standardCommand(const QString& name) const {
    if (name == MenuItems::FileQuit)
        return {StandardCommand::Quit};
    if (name == MenuItems::FileClose) {
        PlatformWindow* front = frontWindow();
        return front ? StandardCommand{StandardCommand::CloseFront, front} : StandardCommand{};
    }
    QWidget* focus = focusedControl();
    if (!isTextWidget(focus))
        return {};
    const bool writable = !isReadOnlyText(focus);
    const char* slot = nullptr;
    if (name == MenuItems::EditUndo && writable && hasUndo(focus))
        slot = "undo";
    else if (name == MenuItems::EditCut && writable)
        slot = "cut";
    else if (name == MenuItems::EditCopy)
        slot = "copy";
    else if (name == MenuItems::EditPaste && writable &&
             PasteGuard::lastOffer(QClipboard::Clipboard) == PasteGuard::Offer::Text)
        slot = "paste";
    else if (name == MenuItems::EditSelectAll)
        slot = "selectAll";
    if (!slot)
        return {};
    return {StandardCommand::TextEdit, focus, slot};
}

void PlatformApplication::runStandardCommand(const StandardCommand& command) {
    switch (command.kind) {
    case StandardCommand::None:
        break;
    case StandardCommand::Quit:
        requestQuit();
        break;
    case StandardCommand::CloseFront:
        command.target->close();
        break;
    case StandardCommand::TextEdit:
        if (qstrcmp(command.slot, "paste") == 0)
            pasteInto(command.target, QClipboard::Clipboard);
        else
            QMetaObject::invokeMethod(command.target, command.slot);
        break;
    }
}

bool PlatformApplication::canHandle(const QString& name) const {
    if (const ControlHooks* hooks = ControlHooks::find(focusedControl()))
        if (hooks->menuHandlers().has(name))
            return true;
    if (PlatformWindow* front = frontWindow(); front && front->menuHandlers().has(name))
        return true;
    if (m_handlers.has(name))
        return true;
    return standardCommand(name).kind != StandardCommand::None;
}

void PlatformApplication::dispatch(const QString& name) {
    // Work in the background uses a document that no command may change or close meanwhile:
    // the command waits for it, however it came (a key, a click, assistive technology), and
    // after what waits before it.
    if (BackgroundWork::holdsInput()) {
        BackgroundWork::afterWork([this, name] {
            // Whether it may run is known only now, after what waited before it.
            runMenuEnabling();
            if (QAction* item = m_menuBar ? m_menuBar->findItem(name) : nullptr;
                item && !item->isEnabled()) {
                QApplication::beep();
                return;
            }
            dispatch(name);
        });
        return;
    }
    // A modal dialog holds every other window: a command that reaches the menu another way
    // (assistive technology triggers its item directly) is refused, as a key or click is.
    if (QApplication::activeModalWidget()) {
        QApplication::beep();
        return;
    }
    Guard::run([&] {
        bool someoneHas = false;
        if (ControlHooks* hooks = ControlHooks::find(focusedControl());
            hooks && hooks->menuHandlers().has(name)) {
            someoneHas = true;
            if (hooks->menuHandlers().run(name))
                return;
        }
        if (QPointer<PlatformWindow> front = frontWindow();
            front && front->menuHandlers().has(name)) {
            someoneHas = true;
            if (front->menuHandlers().run(name))
                return;
        }
        if (m_handlers.has(name)) {
            someoneHas = true;
            if (m_handlers.run(name))
                return;
        }
        if (!someoneHas)
            runStandardCommand(standardCommand(name));
    });
    requestMenuUpdate();
}

void PlatformApplication::runMenuEnabling() {
    m_updatePending = false;
    if (!m_menuBar)
        return;
    Guard::run([&] {
        for (QAction* item : m_menuBar->allItems()) {
            if (item->isSeparator())
                continue;
            item->setEnabled(SharedMenuBar::autoEnabled(item) &&
                             (item->menu() || canHandle(item->objectName())));
        }
        enableMenuItems();
        if (PlatformWindow* front = frontWindow())
            front->enableMenuItems();
        if (ControlHooks* hooks = ControlHooks::find(focusedControl()))
            if (hooks->enableMenuItems)
                hooks->enableMenuItems();
    });
}

void PlatformApplication::requestMenuUpdate() {
    if (m_updatePending)
        return;
    m_updatePending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_updatePending)
            runMenuEnabling();
    });
}

void PlatformApplication::requestQuit() {
    if (m_quitting)
        return;
    bool cancel = false;
    Guard::run([&] { cancel = cancelQuit(); });
    if (cancel || m_inFatal)
        return;
    m_quitting = true;
    // Close front to back; during a quit no window asks again.
    for (QWidget* w : m_windows.all()) {
        if (w && !w->close()) {
            m_quitting = false;
            return;
        }
    }
    exitApplication(0);
}

void PlatformApplication::exitApplication(int code) {
    m_quitting = true;
    if (m_exit)
        m_exit(code);
}

void PlatformApplication::handleUnhandledException(const QString& message) {
    if (m_inFatal)
        return;
    m_inFatal = true;
    unhandledException(message);
}

void PlatformApplication::unhandledException(const QString&) {
    exitApplication(1);
}

void PlatformApplication::windowWillClose(PlatformWindow* window) {
    m_windows.remove(window);
    requestMenuUpdate();
#ifndef Q_OS_MACOS
    // Off macOS the menus live in the windows: with the last main window gone, quit.
    if (m_quitting || !window->keepsApplicationRunning())
        return;
    for (QWidget* w : m_windows.all()) {
        auto* pw = qobject_cast<PlatformWindow*>(w);
        if (pw && pw != window && pw->isVisible() && pw->keepsApplicationRunning())
            return;
    }
    QTimer::singleShot(0, this, [this] { requestQuit(); });
#endif
}

bool PlatformApplication::isDisabledItemKey(const QKeyEvent* key) const {
    if (!m_menuBar || key->modifiers() == Qt::NoModifier)
        return false;
    const QKeySequence pressed(key->keyCombination());
    for (QAction* item : m_menuBar->allItems())
        if (!item->isEnabled() && !item->shortcut().isEmpty() &&
            item->shortcut().matches(pressed) == QKeySequence::ExactMatch)
            return true;
    return false;
}

bool PlatformApplication::takenPaste(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // Every paste key of the platform (Ctrl+V, Shift+Insert), not only the menu's.
        auto* w = qobject_cast<QWidget*>(watched);
        if (w != QApplication::focusWidget() || !isTextWidget(w) || isReadOnlyText(w) ||
            !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste))
            return false;
        Guard::run([w] { pasteInto(w, QClipboard::Clipboard); });
        return true;
    }
    // A middle click pastes the primary selection where the desktop has one. A text area
    // pastes it through its insertFromMimeData; a field, once the button goes up, here. The
    // press still places the caret.
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (!field || field->isReadOnly() ||
        static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton ||
        !QGuiApplication::clipboard()->supportsSelection())
        return false;
    if (event->type() == QEvent::MouseButtonRelease)
        Guard::run([field] { pasteInto(field, QClipboard::Selection); });
    return event->type() != QEvent::MouseButtonPress;
}

bool PlatformApplication::eventFilter(QObject* watched, QEvent* event) {
    if (BackgroundWork::holdsInput() && holdDuringWork(watched, event))
        return true;
    switch (event->type()) {
    case QEvent::FileOpen:
        if (watched == qApp) {
            const QString path = static_cast<QFileOpenEvent*>(event)->file();
            Guard::run([&] { openDocument(path); });
            return true;
        }
        break;
    case QEvent::ShortcutOverride:
        // A shortcut is resolved against enabled items only, so bring them up to date first.
        if (m_updatePending)
            runMenuEnabling();
        break;
    case QEvent::KeyPress:
        if (takenPaste(watched, event))
            return true;
        // A text widget answers Ctrl+C and the like by itself; where our menu shows the item
        // disabled, its key must do nothing either.
        if (watched == QApplication::focusWidget() &&
            isDisabledItemKey(static_cast<QKeyEvent*>(event))) {
            // An edit made by a key (Redo, typing) may have enabled the item since the menus
            // were last brought up to date.
            runMenuEnabling();
            if (isDisabledItemKey(static_cast<QKeyEvent*>(event)))
                return true;
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        if (takenPaste(watched, event))
            return true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool PlatformApplication::holdDuringWork(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FileOpen && watched == qApp) {
        const QString path = static_cast<QFileOpenEvent*>(event)->file();
        BackgroundWork::afterWork([this, path] { openDocument(path); });
        return true;
    }
    // Input reaches a widget through its window: it is held where it would reach the widget.
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (BackgroundWork::progressWindowTakes(watched, *key))
            return false;
        // Taken here, so no shortcut runs now; the key press that follows waits instead, and is
        // typed again with its release.
        if (event->type() != QEvent::KeyPress) {
            event->accept();
            return true;
        }
        // Typed again in the window it was typed in (or, in the progress window, the window the
        // work belongs to), at the control that has the keys there then.
        QPointer<QWidget> window = BackgroundWork::keysWindowOf(widget);
        auto typed =
            std::make_shared<QKeyEvent>(QEvent::KeyPress, key->key(), key->modifiers(), key->text(),
                                        key->isAutoRepeat(), ushort(key->count()));
        BackgroundWork::afterWork([this, window, typed] { retypeKey(window, *typed); });
        return true;
    }
    case QEvent::InputMethod: {
        // Composed text goes in as a key does.
        QPointer<QWidget> window = BackgroundWork::keysWindowOf(widget);
        std::shared_ptr<QInputMethodEvent> composed(
            static_cast<QInputMethodEvent*>(event)->clone());
        BackgroundWork::afterWork([this, window, composed] {
            if (QWidget* to = keysTarget(window))
                QCoreApplication::sendEvent(to, composed.get());
        });
        return true;
    }
    // Clicks, wheels and drops reach only the progress window: the rest would act on what the
    // work uses. They are refused, as a modal window refuses them.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return !BackgroundWork::inProgressWindow(widget);
    default:
        return false;
    }
}

QWidget* PlatformApplication::keysTarget(QWidget* window) const {
    // The window's own last control, whether or not the X server has given it the keys back yet.
    if (window && window->isVisible())
        return window->focusWidget() ? window->focusWidget() : window;
    return focusedControl();
}

void PlatformApplication::retypeKey(QWidget* window, const QKeyEvent& typed) {
    QWidget* to = keysTarget(window);
    const auto copy = [&typed](QEvent::Type type) {
        return QKeyEvent(type, typed.key(), typed.modifiers(), typed.text(), typed.isAutoRepeat(),
                         ushort(typed.count()));
    };
    // As a typed key goes: the focused widget may claim it first (a text field's own Copy);
    // otherwise an enabled menu item whose shortcut it is takes it; otherwise the widget.
    if (to) {
        QKeyEvent override = copy(QEvent::ShortcutOverride);
        override.ignore();
        QCoreApplication::sendEvent(to, &override);
        if (override.isAccepted()) {
            QKeyEvent press = copy(QEvent::KeyPress);
            QCoreApplication::sendEvent(to, &press);
            return;
        }
    }
    runMenuEnabling();
    if (m_menuBar && typed.modifiers() != Qt::NoModifier) {
        const QKeySequence pressed(typed.keyCombination());
        for (QAction* item : m_menuBar->allItems()) {
            if (!item->isEnabled())
                continue;
            for (const QKeySequence& shortcut : item->shortcuts())
                if (shortcut.matches(pressed) == QKeySequence::ExactMatch) {
                    item->trigger();
                    return;
                }
        }
    }
    if (to) {
        QKeyEvent press = copy(QEvent::KeyPress);
        QCoreApplication::sendEvent(to, &press);
        QKeyEvent release = copy(QEvent::KeyRelease);
        QCoreApplication::sendEvent(to, &release);
    }
}
