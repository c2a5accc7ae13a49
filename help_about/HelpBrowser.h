#pragma once

#include <QList>
#include <QTextBrowser>

// The help window's HTML view. It shows the local help pages with a history and a text zoom;
// addresses on the web go to the user's browser instead of into the view, and a page that
// can't be read shows a short explanation instead of an empty view.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpBrowser(QWidget* parent = nullptr);

    // Text size in percent of the normal size. It moves through fixed steps and stays at the
    // largest step, and at the smallest step whose text is still readable; the size lasts as
    // long as the view, across pages and history.
    int textScale() const { return textScaleSteps().at(m_step); }
    bool zoomTextIn();
    bool zoomTextOut();
    static const QList<int>& textScaleSteps();
    // No step makes the text smaller than this, in points, unless the normal size already is.
    static qreal smallestPointSize();

    // The view's own Edit commands, each answering whether it did anything. The pages are
    // read-only, so only Copy (of a selection) and Select All have work to do.
    bool clearCommand();
    bool copyCommand();
    bool cutCommand();
    bool pasteCommand();
    bool selectAllCommand();

    QVariant loadResource(int type, const QUrl& name) override;

    // Addresses that leave the help pages for the user's browser.
    static bool isExternal(const QUrl& url);

protected:
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;
    void changeEvent(QEvent* event) override;

private:
    void applyTextScale();
    int smallestStep() const;
    static QString unreadablePage(const QUrl& name);

    int m_step;
    qreal m_normalPointSize = 0;
};
