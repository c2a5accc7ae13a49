#include "help_about/HelpBrowser.h"

#include "core/KwDialogs.h"

#include <QDir>
#include <QEvent>
#include <QFontInfo>
#include <algorithm>

namespace {
constexpr int normalStep = 4; // 100 %
// Smaller text stops here: below it the pages are no longer readable.
constexpr qreal smallestReadablePointSize = 8.0;

// A font given in pixels has no point size of its own; ask what it comes to.
qreal pointSizeOf(const QFont& font) {
    return font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
}
} // namespace

HelpBrowser::HelpBrowser(QWidget* parent) : QTextBrowser(parent), m_step(normalStep) {
    setOpenLinks(true);
    // Web addresses are routed to the browser in doSetSource, so they never load into the view.
    setOpenExternalLinks(false);
    document()->setDocumentMargin(10);
    m_normalPointSize = pointSizeOf(font());
    applyTextScale();
}

const QList<int>& HelpBrowser::textScaleSteps() {
    static const QList<int> steps = {50, 67, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300};
    return steps;
}

bool HelpBrowser::zoomTextIn() {
    if (m_step + 1 >= textScaleSteps().size())
        return false;
    ++m_step;
    applyTextScale();
    return true;
}

int HelpBrowser::smallestStep() const {
    // The normal size always stays reachable, even where it is itself below the limit.
    int step = normalStep;
    while (step > 0 &&
           m_normalPointSize * textScaleSteps().at(step - 1) / 100.0 >= smallestReadablePointSize)
        --step;
    return step;
}

qreal HelpBrowser::smallestPointSize() {
    return smallestReadablePointSize;
}

bool HelpBrowser::zoomTextOut() {
    if (m_step <= smallestStep())
        return false;
    --m_step;
    applyTextScale();
    return true;
}

void HelpBrowser::applyTextScale() {
    // The pages give no absolute font sizes, so the document's default font scales all text.
    QFont scaled = font();
    scaled.setPointSizeF(m_normalPointSize * textScale() / 100.0);
    document()->setDefaultFont(scaled);
}

void HelpBrowser::changeEvent(QEvent* event) {
    QTextBrowser::changeEvent(event);
    // A new widget font resets the document's font: take it as the new normal size and zoom it.
    if (event->type() == QEvent::FontChange) {
        m_normalPointSize = pointSizeOf(font());
        m_step = std::max(m_step, smallestStep());
        applyTextScale();
    }
}

bool HelpBrowser::clearCommand() {
    return false;
}

bool HelpBrowser::copyCommand() {
    if (!textCursor().hasSelection())
        return false;
    copy();
    return true;
}

bool HelpBrowser::cutCommand() {
    return false;
}

bool HelpBrowser::pasteCommand() {
    return false;
}

bool HelpBrowser::selectAllCommand() {
    selectAll();
    return true;
}

bool HelpBrowser::isExternal(const QUrl& url) {
    const QString scheme = url.scheme();
    return !scheme.isEmpty() && scheme != QLatin1String("file") && scheme != QLatin1String("qrc");
}

void HelpBrowser::doSetSource(const QUrl& name, QTextDocument::ResourceType type) {
    if (isExternal(name)) {
        KwDialogs::openWebSite(name);
        return;
    }
    QTextBrowser::doSetSource(name, type);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    QVariant data = QTextBrowser::loadResource(type, name);
    if (type != QTextDocument::HtmlResource && type != QTextDocument::UnknownResource)
        return data;
    const bool unreadable = !data.isValid() || (data.typeId() == QMetaType::QByteArray &&
                                                data.toByteArray().trimmed().isEmpty());
    return unreadable ? QVariant(unreadablePage(name)) : data;
}

QString HelpBrowser::unreadablePage(const QUrl& name) {
    const QString where =
        name.isLocalFile() ? QDir::toNativeSeparators(name.toLocalFile()) : name.toString();
    return QStringLiteral("<html><head><title>Help page not found</title></head><body>"
                          "<h2>Help page not found</h2>"
                          "<p>Lectoria could not read this help page:</p>"
                          "<p><tt>%1</tt></p>"
                          "<p>The help pages come with Lectoria, in the folder Help of its "
                          "resources. Installing Lectoria again puts them back.</p>"
                          "</body></html>")
        .arg(where.toHtmlEscaped());
}
