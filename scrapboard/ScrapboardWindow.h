#pragma once

#include "platform/PlatformWindow.h"

#include "scrapboard/ScriptureListDocument.h"

// A document window that collects scraps (citation and passage).
class ScrapboardWindow : public PlatformWindow {
    Q_OBJECT
public:
    explicit ScrapboardWindow(qint64 number, QWidget* parent = nullptr);
    // Opens a scraps document; throws when the file cannot be read.
    explicit ScrapboardWindow(const QString& path, QWidget* parent = nullptr);

    bool keepsApplicationRunning() const override { return true; }

    void makeTarget(bool flag);
    bool isTarget() const { return m_target; }
    bool isDirty() const { return m_dirty; }
    void addScrap(const QString& citation, const QString& text);
    int scrapCount() const { return int(m_document.getScrapCount()); }
    const ScriptureListDocument& document() const { return m_document; }

    bool _ScrapMakeTarget_Action();
    void enableMenuItems() override;

protected:
    bool cancelClose(bool appQuitting) override;
    void windowClosed() override;

private:
    void setUp();
    void refreshTitle();

    QString windowTitle_;
    ScriptureListDocument m_document;
    bool m_dirty = false;
    bool m_target = false;
};
