#include "converter_window/LectoriaWindow.h"

#include "conversion/ConversionOptions.h"
#include "conversion/ConversionPipeline.h"
#include "conversion/ExportText.h"
#include "conversion/InputText.h"
#include "conversion/OptionTable.h"
#include "converter_window/ScriptureDrag.h"
#include "converter_window/layout/BevelButton.h"
#include "converter_window/layout/DragItem.h"
#include "converter_window/layout/TextArea.h"
#include "core/App.h"
#include "core/FileError.h"
#include "core/KwDialogs.h"
#include "core/LectoriaFileTypes.h"
#include "core/NamedPictures.h"
#include "core/Utilities.h"
#include "platform/BackgroundWork.h"
#include "platform/ControlSurface.h"
#include "platform/FileAccess.h"
#include "platform/Guard.h"
#include "platform/MenuItems.h"
#include "platform/PlatformApplication.h"
#include "platform/Seams.h"
#include "platform/WindowSplitter.h"
#include "scrapboard/ScrapboardWindow.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <stdexcept>
#include <utility>

namespace {
const QString kTextType = QStringLiteral("Text");
} // namespace

LectoriaWindow::LectoriaWindow(qint64 number, QWidget* parent)
    : PlatformWindow(parent), m_number(number) {
    // Resized runs once a burst of size changes is over (the content area's binding starts it).
    m_resized.setSingleShot(true);
    m_resized.setInterval(0);
    connect(&m_resized, &QTimer::timeout, this,
            [this] { Guard::run([this] { Event_Resized(); }); });

    m_pendingConversion.setSingleShot(true);
    m_pendingConversion.setInterval(conversionPauseMs);
    connect(&m_pendingConversion, &QTimer::timeout, this,
            [this] { Guard::run([this] { startBackgroundConversion(); }); });

    enter();
}

void LectoriaWindow::Constructor() {
    // The numbered title replaces the design's before the window opens.
    setWindowTitle(QStringLiteral("Lectoria %1").arg(m_number));
}

LectoriaWindow::~LectoriaWindow() = default;

void LectoriaWindow::AddMenuHandlers() {
    HandlerTable& h = menuHandlers();
    h.addHandler(MenuItems::FileClose, [this] { return _FileClose_Action(); });
    h.addHandler(MenuItems::EditClearAll, [this] { return _EditClearAll_Action(); });
    h.addHandler(MenuItems::EditClearField, [this] { return _EditClearField_Action(); });
    // No menu item carries this name; saving goes through the contextual "Save...".
    h.addHandler(MenuItems::FileSaveOutput, [this] { return _FileSaveOutput_Action(); });
    h.addHandler(MenuItems::ScrapAddScrap, [this] { return _ScrapAddScrap_Action(); });
}

// ---- Opening and option state

void LectoriaWindow::Event_Open() {
    // Without a preference store the boxes keep their design value.
    App* app = theApp();
    AppPreferences* prefs = app ? app->getPrefs() : nullptr;
    if (prefs) {
        for (const OptionRow& row : OptionTable::rows())
            control<QCheckBox>(row.converterBoxName)
                ->setChecked(prefs->getPreference(row.key) == QLatin1String("true"));
    }
    updateButtonStates();
}

void LectoriaWindow::updateButtonStates() {
    DragButton()->setEnabled(!Outputfield()->text().trimmed().isEmpty());
}

void LectoriaWindow::Outputfield_TextChange(TextArea*) {
    updateButtonStates();
}

void LectoriaWindow::CitationField_TextChange(QLineEdit*) {
    updateButtonStates();
}

// ---- Conversion and the clipboard

QString LectoriaWindow::convertText(QString input) const {
    // The input is a copy of the area's text: the pipeline may build its result in it.
    return ConversionPipeline::convertText(std::move(input), conversionOptions());
}

QString LectoriaWindow::inputText() const {
    // The document's raw text read as the area would give it back: the same reading that
    // lectoria-convert applies to its input, so both convert the same text.
    TextArea* area = InputField();
    area->finishPaste();
    return InputText::asAreaGivesIt(area->document()->toRawText());
}

ConversionOptions LectoriaWindow::conversionOptions() const {
    // The boxes are read at every conversion: they are the window's only copy of its options.
    ConversionOptions options;
    for (const OptionRow& row : OptionTable::rows())
        if (row.conversionField)
            options.*row.conversionField = control<QCheckBox>(row.converterBoxName)->isChecked();
    return options;
}

QString LectoriaWindow::buildExportScripture() const {
    return ExportText::buildExportScripture(Outputfield()->text(), CitationField()->text());
}

void LectoriaWindow::copyExportText() {
    QGuiApplication::clipboard()->setText(buildExportScripture());
}

namespace {
// Setting the same text again would only lay it out again.
void showText(TextArea* area, const QString& text) {
    if (area->text() != text)
        area->setText(text);
}
} // namespace

void LectoriaWindow::ConvertButton_Action(QPushButton*) {
    // This conversion answers every change so far.
    m_pendingConversion.stop();
    m_inFlight = false;
    ++m_generation;
    showText(Outputfield(), convertText(inputText()));
    if (AutoPasteCheckBox()->isChecked())
        copyExportText();
}

void LectoriaWindow::autoActions(bool copy) {
    if (!AutoConvertCheckBox()->isChecked())
        return;
    // A long input waits for a pause; the latest trigger decides about the copy, since it saw
    // the input that will be converted.
    if (InputField()->document()->characterCount() > convertAtOnceUpTo) {
        ++m_generation;
        m_pendingCopy = copy;
        m_pendingConversion.start();
        return;
    }
    convertAndShow(copy);
}

void LectoriaWindow::startBackgroundConversion() {
    const quint64 generation = ++m_generation;
    m_inFlight = true;
    // A text that a drop or a paste put in whole is read the way the area would give it back on
    // the worker: the same text, without building the document's whole text here.
    QString whole = InputField()->wholeTextAsPut();
    const bool dropped = !whole.isNull();
    QString input = dropped ? std::move(whole) : inputText();
    const ConversionOptions options = conversionOptions();
    // The result comes back to this window, or nowhere once it is gone.
    BackgroundWork::start<QString>(
        this,
        [input = std::move(input), dropped, options,
         before = Seams::conversionSeam().beforeConverting]() mutable {
            if (before)
                before();
            if (dropped)
                input = InputText::asAreaGivesIt(std::move(input));
            return ConversionPipeline::convertText(std::move(input), options);
        },
        [this, generation](const QString& converted) {
            Guard::run([&] { backgroundConversionDone(generation, converted); });
        });
}

void LectoriaWindow::backgroundConversionDone(quint64 generation, const QString& converted) {
    // Stale when the input or an option changed since: a newer conversion follows.
    const bool current = m_inFlight && generation == m_generation;
    if (const auto& arrived = Seams::conversionSeam().resultArrived)
        arrived(current);
    if (!current)
        return;
    m_inFlight = false;
    showText(Outputfield(), converted);
    if (m_pendingCopy && AutoPasteCheckBox()->isChecked() && !converted.isEmpty())
        copyExportText();
    if (auto* app = PlatformApplication::instance())
        app->requestMenuUpdate();
}

void LectoriaWindow::convertAndShow(bool copy) {
    m_pendingConversion.stop();
    m_inFlight = false;
    ++m_generation;
    const QString converted = convertText(inputText());
    showText(Outputfield(), converted);
    if (copy && AutoPasteCheckBox()->isChecked() && !converted.isEmpty())
        copyExportText();
    // The output decides what the menus offer (Add Scrap).
    if (auto* app = PlatformApplication::instance())
        app->requestMenuUpdate();
}

void LectoriaWindow::flushConversion() {
    if (conversionPending())
        convertAndShow(m_pendingCopy);
}

void LectoriaWindow::windowClosed() {
    // Under Auto paste the clipboard gets the conversion of what the window last held.
    flushConversion();
}

void LectoriaWindow::InputField_TextChange(TextArea* area) {
    // The document knows without copying out a text that may be a whole book.
    autoActions(!area->document()->isEmpty());
}

void LectoriaWindow::OptionBox_Action(QCheckBox*) {
    autoActions(true);
}

// ---- Drops and the scripture drag

void LectoriaWindow::InputField_Open(TextArea* area) {
    area->acceptTextDrop();
    area->acceptFileDrop(kTextType);
}

void LectoriaWindow::InputField_DropObject(TextArea*, const DragItem& item, qint64) {
    // A later drop wins over a file still being read for an earlier one.
    const quint64 drop = ++m_drops;
    m_readingDrop = false;
    if (item.hasText()) {
        putDroppedText(item.text());
        return;
    }
    if (!item.hasFile())
        return;
    // A whole book takes a good part of a second to read and decode: that is done off the
    // window's thread, which answers meanwhile. What the user does to the input in between wins
    // over the file, which then does not go in.
    const QString path = item.filePath();
    const quint64 edits = InputField()->edits();
    m_readingDrop = true;
    BackgroundWork::start<DropRead>(
        this,
        [path]() {
            DropRead read;
            try {
                read.text = Utilities::readTextFile(path);
            } catch (const FileError& error) {
                read.reason = QString::fromStdString(error.what());
            } catch (const std::bad_alloc&) {
                read.reason = QStringLiteral("The file is too large to be read.");
            } catch (...) {
                read.reason = QStringLiteral("The file could not be read.");
            }
            return read;
        },
        [this, drop, edits, path](const DropRead& read) {
            Guard::run([&] { dropRead(drop, edits, path, read); });
        });
}

void LectoriaWindow::dropRead(quint64 drop, quint64 edits, const QString& path,
                              const DropRead& read) {
    if (drop != m_drops)
        return; // a later drop took its place
    m_readingDrop = false;
    if (InputField()->edits() != edits)
        return; // the user changed the input meanwhile
    // The alert names the file and says why: the user may have dropped one of several.
    if (!read.reason.isNull()) {
        KwDialogs::showFileError(QStringLiteral("Unable to open file."), path, read.reason);
        return;
    }
    putDroppedText(read.text);
}

void LectoriaWindow::putDroppedText(const QString& text) {
    // One edit that Edit > Undo takes back, which acts on the area with the focus. A long text
    // goes in by slices, as a paste does; the area announces it once it is all in, and that
    // change converts it.
    InputField()->replaceWholeText(text);
    InputField()->setFocus(Qt::OtherFocusReason);
    if (!InputField()->pasting())
        autoActions(true);
}

bool LectoriaWindow::DragButton_MouseDown(BevelButton* button, qint64 x, qint64 y) {
    flushConversion();
    if (!button->isEnabled())
        return true; // the current input converts to nothing
    // A missing picture drags without an image; its size then reads as zero. The picture's size
    // is in points, whatever the screen's resolution.
    const QPixmap picture = DragArrow();
    const QSize size = picture.isNull() ? QSize(0, 0) : picture.deviceIndependentSize().toSize();
    const QPoint press{int(x), int(y)};
    const QRect rect = ScriptureDrag::itemRect(press, size, button->size());

    auto* data = new QMimeData();
    data->setText(buildExportScripture());
    data->setData(ScriptureDrag::payloadType,
                  ScriptureDrag::payload(CitationField()->text(), Outputfield()->text()));

    Seams::runDrag(button, data, picture, rect, press - rect.topLeft());
    return true;
}

// ---- Commands, menu enabling and the contextual menu

bool LectoriaWindow::_FileClose_Action() {
    close();
    return false;
}

void LectoriaWindow::clearAll() {
    // A waiting conversion lands first, with its copy, as it would have before the clearing.
    flushConversion();
    // Each area is emptied as one edit of its own, which Edit > Undo in that area takes back.
    // The output goes first: the conversion of the emptied input then finds it empty already
    // and leaves what Undo brings back.
    Outputfield()->clearAsEdit();
    InputField()->clearAsEdit();
    QLineEdit* citation = CitationField();
    if (!citation->text().isEmpty()) {
        citation->selectAll();
        citation->del();
    }
}

bool LectoriaWindow::_EditClearAll_Action() {
    clearAll();
    return false;
}

void LectoriaWindow::ClearButton_Action(QPushButton*) {
    clearAll();
}

bool LectoriaWindow::_EditClearField_Action() {
    flushConversion();
    QWidget* focus = focusWidget();
    if (focus && focus == InputField())
        InputField()->clearAsEdit();
    else if (focus && focus == Outputfield())
        Outputfield()->clearAsEdit();
    return false;
}

bool LectoriaWindow::_FileSaveOutput_Action() {
    flushConversion();
    saveText(Outputfield()->text());
    return false;
}

bool LectoriaWindow::_ScrapAddScrap_Action() {
    // A shortcut can come before the enabling pass caught up: check what enabling checks.
    App* app = theApp();
    ScrapboardWindow* target = app ? app->getTargetScrapWindow() : nullptr;
    if (target)
        flushConversion();
    if (!target || Outputfield()->text().trimmed().isEmpty())
        return false;
    target->addScrap(CitationField()->text().trimmed(), Outputfield()->text());
    return false;
}

void LectoriaWindow::enableMenuItems() {
    Event_EnableMenuItems();
}

void LectoriaWindow::Event_EnableMenuItems() {
    App* app = theApp();
    if (!app || !app->getTargetScrapWindow())
        return;
    // A waiting conversion may fill the output; the command converts before it reads.
    if (conversionPending() || !Outputfield()->text().trimmed().isEmpty())
        ScrapAddScrap()->setEnabled(true);
}

void LectoriaWindow::InputField_EnableMenuItems(TextArea* area) {
    EditUndo()->setEnabled(area->canUndo());
    EditClearField()->setEnabled(true);
    EditClearAll()->setEnabled(true);
}

void LectoriaWindow::Outputfield_EnableMenuItems(TextArea* area) {
    EditUndo()->setEnabled(area->canUndo());
    EditCopy()->setEnabled(false);
    EditClearField()->setEnabled(true);
    EditClearAll()->setEnabled(true);
}

bool LectoriaWindow::Outputfield_MouseDown(TextArea*, qint64, qint64) {
    return true;
}

bool LectoriaWindow::InputField_ConstructContextualMenu(TextArea*, QMenu* menu, qint64, qint64) {
    createContextualMenu(menu);
    return true;
}

bool LectoriaWindow::Outputfield_ConstructContextualMenu(TextArea*, QMenu* menu, qint64, qint64) {
    createContextualMenu(menu);
    return true;
}

bool LectoriaWindow::InputField_ContextualMenuAction(TextArea* area, QAction* item) {
    handleContextualMenu(item, area);
    return true;
}

bool LectoriaWindow::Outputfield_ContextualMenuAction(TextArea* area, QAction* item) {
    handleContextualMenu(item, area);
    return true;
}

void LectoriaWindow::createContextualMenu(QMenu* menu) {
    Utilities::addMenuItem(menu, QStringLiteral("Clear"));
    Utilities::addMenuItem(menu, QStringLiteral("Clear All"));
    Utilities::addMenuItem(menu, QStringLiteral("-"));
    Utilities::addMenuItem(menu, QStringLiteral("Copy"));
    Utilities::addMenuItem(menu, QStringLiteral("Save..."));
}

void LectoriaWindow::handleContextualMenu(QAction* item, TextArea* area) {
    flushConversion();
    const QString caption = item->text();
    if (caption == QLatin1String("Clear"))
        area->clearAsEdit();
    else if (caption == QLatin1String("Clear All"))
        clearAll();
    else if (caption == QLatin1String("Copy"))
        QGuiApplication::clipboard()->setText(area->text());
    else if (caption == QLatin1String("Save..."))
        saveText(area->text());
}

void LectoriaWindow::saveText(const QString& text) {
    const QString chosen = Seams::chooseFileToSave(this, QStringLiteral("Save"),
                                                   LectoriaFileTypes::dialogFilter(kTextType),
                                                   QStringLiteral("Untitled.txt"));
    if (chosen.isEmpty())
        return;
    QString path = chosen;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".txt");
    if (!KwDialogs::mayReplace(chosen, path))
        return;
    QString body = text;
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    FileAccess::SaveFile file(path);
    if (!file.open() || !file.write(body.toUtf8()) || !file.commit())
        KwDialogs::showError(QStringLiteral("Unable to save file."), file.reason());
}

// ---- The splitter and pane sizes

void LectoriaWindow::FieldSplitter_Open(WindowSplitter* splitter) {
    splitter->AddControl(InputField(), true);
    splitter->AddControl(Outputfield(), false);
}

void LectoriaWindow::Event_Resizing() {
    resize();
}

void LectoriaWindow::Event_Resized() {
    resize();
}

void LectoriaWindow::resize() {
    const int s = FieldSplitter()->Top();
    if (s > FieldSplitter()->MinBeforeArea())
        return;
    ControlSurface* content = surface();
    const QRect input = content->frame(InputField());
    const QRect output = content->frame(Outputfield());
    const int windowHeight = content->layoutSize().height();
    const int inputGap = input.top() + input.height() - s;
    const int outputGap = output.top() - s;
    const int outputMargin = windowHeight - (output.top() + output.height());

    FieldSplitter()->setTop(FieldSplitter()->MinBeforeArea());

    QRect out = content->frame(Outputfield());
    out.moveTop(FieldSplitter()->Top() + outputGap);
    content->setFrame(Outputfield(), out);
    out = content->frame(Outputfield());
    out.setHeight(content->layoutSize().height() - outputMargin - out.top());
    content->setFrame(Outputfield(), out);

    QRect in = content->frame(InputField());
    in.moveTop(input.top());
    content->setFrame(InputField(), in);
    in = content->frame(InputField());
    in.setHeight(FieldSplitter()->Top() + inputGap - in.top());
    content->setFrame(InputField(), in);
}
