/*
 * Keeps one process-wide slot for each seam. Each setter stores a function, and each operation
 * calls the stored function when one is set, or else the real Qt file dialog, desktop service,
 * drag loop or pop-up menu. Storing an empty function brings the real behaviour back. The
 * assistive-technology and background-work seams are only stored here and handed back by their
 * getters.
 */
#include "platform/Seams.h"

#include "platform/Guard.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <memory>
#include <utility>

namespace Seams {

namespace {
AlertAnswerer g_alert;
FileAnswerer g_file;
UrlOpener g_url;
DragRunner g_drag;
// The source of the drag a runner is running, set only while runDrag's call to the runner lasts.
// As a QPointer it reads null once that widget is destroyed.
QPointer<QWidget> g_runningDragSource;
MenuChooser g_menu;
} // namespace

void setAlertAnswerer(AlertAnswerer answerer) {
    g_alert = std::move(answerer);
}

const AlertAnswerer& alertAnswerer() {
    return g_alert;
}

void setFileAnswerer(FileAnswerer answerer) {
    g_file = std::move(answerer);
}

QString chooseFileToOpen(QWidget* parent, const QString& caption, const QString& filter,
                         const QString& folder) {
    // An answerer gets no parent widget, and for Open it gets an empty proposed name, since only
    // Save proposes one.
    if (g_file)
        return g_file(caption, filter, QString(), folder);
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString chooseFileToSave(QWidget* parent, const QString& caption, const QString& filter,
                         const QString& proposedName, const QString& folder) {
    if (g_file)
        return g_file(caption, filter, proposedName, folder);
    // The dialog takes the folder and the proposed name as one path.
    const QString start = folder.isEmpty() ? proposedName : QDir(folder).filePath(proposedName);
    // Example: folder "/home/u/docs" and name "Board.txt" start the dialog at
    // "/home/u/docs/Board.txt"; an empty folder leaves only "Board.txt".
    return QFileDialog::getSaveFileName(parent, caption, start, filter);
}

void setUrlOpener(UrlOpener opener) {
    g_url = std::move(opener);
}

void openUrl(const QUrl& url, const std::function<void()>& failed) {
    // An installed opener answers synchronously, so failed runs before openUrl returns.
    if (g_url) {
        if (!g_url(url))
            failed();
        return;
    }
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Qt only learns whether the desktop's launcher started; its exit status says whether a
    // browser took the address. It is waited for without holding the windows, and the address
    // goes to it as one argument, through no shell.
    const QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!launcher.isEmpty()) {
        // Owned by the application: a launcher still running when it quits is ended with it.
        auto* process = new QProcess(qApp);
        process->setStandardInputFile(QProcess::nullDevice());
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        // Both signal paths end here. The process is deleted later, not at once, because this runs
        // from inside one of its own signals.
        const auto ended = [process, failed](bool opened) {
            process->deleteLater();
            if (!opened)
                Guard::run(failed);
        };
        QObject::connect(process, &QProcess::finished, process,
                         [ended](int code, QProcess::ExitStatus status) {
                             // Only a normal exit with code 0 counts as opened; a crash or any
                             // non-zero code runs failed.
                             ended(status == QProcess::NormalExit && code == 0);
                         });
        QObject::connect(process, &QProcess::errorOccurred, process,
                         [ended](QProcess::ProcessError error) {
                             // Only FailedToStart is handled here, because finished never follows
                             // it. A crash still reaches finished as CrashExit, so handling it
                             // here too would run failed twice.
                             if (error == QProcess::FailedToStart)
                                 ended(false);
                         });
        // The address goes fully percent-encoded, so spaces or non-ASCII characters reach the
        // launcher as one valid argument.
        process->start(launcher, {url.toString(QUrl::FullyEncoded)});
        return;
    }
#endif
    // Here only Qt's immediate answer tells success, so failed, when it runs, runs before openUrl
    // returns.
    if (!QDesktopServices::openUrl(url))
        failed();
}

void setDragRunner(DragRunner runner) {
    g_drag = std::move(runner);
}

Qt::DropAction runDrag(QWidget* source, QMimeData* data, const QPixmap& picture, const QRect& rect,
                       const QPoint& hotSpot, Qt::DropActions actions) {
    if (g_drag) {
        // With a runner the data is owned here and deleted when the call returns; on the real path
        // the QDrag takes it over.
        std::unique_ptr<QMimeData> owned(data);
        // The previous source is saved, and the scope guard restores it even if the runner throws.
        // A drag started inside a running one therefore leaves the outer source in place
        // afterwards.
        const QPointer<QWidget> outer = std::exchange(g_runningDragSource, source);
        const auto restore = qScopeGuard([&] { g_runningDragSource = outer; });
        return g_drag(DragRequest{source, data, picture, rect, hotSpot, actions});
    }
    // Parented to the source so that Qt can dispose of it after the drag. exec blocks until the
    // drop or the cancel.
    auto* drag = new QDrag(source);
    drag->setMimeData(data);
    // A null picture leaves Qt's default drag picture and hot spot.
    if (!picture.isNull()) {
        drag->setPixmap(picture);
        drag->setHotSpot(hotSpot);
    }
    return drag->exec(actions);
}

QObject* dragSource(const QDropEvent* event) {
    // With a runner set, the answer is the source saved by runDrag. It is null when no run is in
    // progress or that widget is gone.
    if (g_drag)
        return g_runningDragSource;
    return event->source();
}

void setMenuChooser(MenuChooser chooser) {
    g_menu = std::move(chooser);
}

QAction* popUpMenu(QMenu* menu, const QPoint& globalPos) {
    // A chooser gets only the menu; the position matters only to the real pop-up.
    if (g_menu)
        return g_menu(menu);
    return menu->exec(globalPos);
}

// ---- Assistive technology (text areas)

namespace {
AccessibleListener g_accessibleListener;
} // namespace

void setAccessibleListener(AccessibleListener listener) {
    g_accessibleListener = std::move(listener);
}

const AccessibleListener& accessibleListener() {
    return g_accessibleListener;
}

// ---- end of assistive technology (text areas)

// ---- Work in the background: where tests hold it ----

namespace {
// All three start empty, so until a test installs them, reads use the real files and no work
// waits.
FileAccess::SourceFactory g_source;
ConversionSeam g_conversion;
WorkGate g_workGate;
} // namespace

void setSourceFactory(FileAccess::SourceFactory factory) {
    g_source = std::move(factory);
}

const FileAccess::SourceFactory& sourceFactory() {
    return g_source;
}

void setConversionSeam(ConversionSeam seam) {
    g_conversion = std::move(seam);
}

const ConversionSeam& conversionSeam() {
    return g_conversion;
}

void setWorkGate(WorkGate gate) {
    g_workGate = std::move(gate);
}

const WorkGate& workGate() {
    return g_workGate;
}

// ---- End of work in the background ----

} // namespace Seams
