#pragma once

#include "platform/FileAccess.h"

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

class QAccessibleEvent;
class QAction;
class QDropEvent;
class QMenu;
class QMimeData;
class QWidget;

// The places where the program waits on the user or hands something to the desktop. Tests
// install answerers here, so no modal dialog or browser ever blocks a test.
namespace Seams {

struct Alert {
    QString message;
    QString explanation;
    QString verb; // empty for an error report
};

// Answers an alert instead of showing it: the result is whether the verb button was chosen.
using AlertAnswerer = std::function<bool(const Alert&)>;
void setAlertAnswerer(AlertAnswerer answerer);
const AlertAnswerer& alertAnswerer();

// Answers a file dialog instead of showing it: the chosen path, or empty for Cancel.
using FileAnswerer = std::function<QString(const QString& caption, const QString& filter,
                                           const QString& proposedName, const QString& folder)>;
void setFileAnswerer(FileAnswerer answerer);

// The dialogs start in folder, or where the system starts them when it is empty.
QString chooseFileToOpen(QWidget* parent, const QString& caption, const QString& filter,
                         const QString& folder = {});
QString chooseFileToSave(QWidget* parent, const QString& caption, const QString& filter,
                         const QString& proposedName, const QString& folder = {});

// Hands an address to the desktop (a web address to the user's browser) and returns at once;
// failed runs, then or later, when nothing took it: no browser is set up, or the desktop's
// launcher ended saying it could not open it. An opener set here answers at once whether it
// took the address.
using UrlOpener = std::function<bool(const QUrl&)>;
void setUrlOpener(UrlOpener opener);
void openUrl(const QUrl& url, const std::function<void()>& failed);

// A drag about to run: the control it starts on, what it carries, its picture (may be null), the
// rectangle of the drag item in the control's coordinates, the mouse position inside it and the
// drop actions it offers.
struct DragRequest {
    QWidget* source = nullptr;
    const QMimeData* data = nullptr;
    QPixmap picture;
    QRect rect;
    QPoint hotSpot;
    Qt::DropActions actions = Qt::CopyAction;
};

// Runs a drag instead of the desktop's drag loop: the result is the action the target took.
using DragRunner = std::function<Qt::DropAction(const DragRequest&)>;
void setDragRunner(DragRunner runner);
// Takes ownership of data and runs the drag; returns when it is over.
Qt::DropAction runDrag(QWidget* source, QMimeData* data, const QPixmap& picture, const QRect& rect,
                       const QPoint& hotSpot, Qt::DropActions actions = Qt::CopyAction);
// The control the drag that brought this event started on, in this program: what
// QDropEvent::source() says, or, while a runner stands in for the desktop's drag loop, the
// source of the drag it runs. Null for a drag from another program.
QObject* dragSource(const QDropEvent* event);

// Chooses an item of a pop-up menu instead of showing it: the chosen item, or null.
using MenuChooser = std::function<QAction*(QMenu* menu)>;
void setMenuChooser(MenuChooser chooser);
QAction* popUpMenu(QMenu* menu, const QPoint& globalPos);

// ---- Assistive technology (text areas)

// Hears every change a text area of ours tells assistive technology of, instead of the
// desktop's assistive technology: without one nothing is told, so a test listens here.
using AccessibleListener = std::function<void(QAccessibleEvent& event)>;
void setAccessibleListener(AccessibleListener listener);
const AccessibleListener& accessibleListener();

// ---- end of assistive technology (text areas)

// ---- Work in the background: where tests hold it ----

// Stands in for the files boards read (Open, Revert): each read takes its bytes from what the
// factory gives for the path, which may hold the read back until a test lets it go. Empty: the
// files themselves.
void setSourceFactory(FileAccess::SourceFactory factory);
const FileAccess::SourceFactory& sourceFactory();

// Where a test holds the background conversions of every converter window: beforeConverting
// runs on the worker thread before each one converts (and may wait there until the test lets
// it go), resultArrived on the window's thread when its result comes back, with whether the
// result was shown or dropped as stale.
struct ConversionSeam {
    std::function<void()> beforeConverting;
    std::function<void(bool shown)> resultArrived;
};
void setConversionSeam(ConversionSeam seam);
const ConversionSeam& conversionSeam();

// Runs on the worker thread as each piece of work that a command waits for begins (a board's
// save, sort, copy or move, its reads too), with what the progress window says: a test may hold
// the work there. Empty: nothing waits.
using WorkGate = std::function<void(const QString& label)>;
void setWorkGate(WorkGate gate);
const WorkGate& workGate();

// ---- End of work in the background ----

} // namespace Seams
