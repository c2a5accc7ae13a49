#include "help_about/GuidepostToolbar.h"

#include "core/NamedPictures.h"

#include <QAction>
#include <QIcon>
#include <QWidget>

namespace {
const char* const styleProperty = "lectoriaItemStyle";
constexpr int fixedSpaceWidth = 16;
} // namespace

GuidepostToolbar::GuidepostToolbar(QWidget* parent) : QToolBar(parent) {
    setMovable(false);
    setFloatable(false);
    // Nothing may hide the bar: it carries the help window's only navigation.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setIconSize(QSize(32, 32));
    // The caption stands under each picture, and stands alone when a picture is missing.
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);

    ToolItem1 = appendItem("ToolItem1", PushButton, QStringLiteral("Home"), HelpHomeButton());
    ToolItem7 = appendItem("ToolItem7", Space, QString(), QPixmap());
    ToolItem2 = appendItem("ToolItem2", PushButton, QStringLiteral("Back"), HelpBackButton());
    ToolItem3 = appendItem("ToolItem3", PushButton, QStringLiteral("Forward"), HelpForwardButton());
    ToolItem4 = appendItem("ToolItem4", FlexibleSpace, QStringLiteral("Untitled"), QPixmap());
    ToolItem5 = appendItem("ToolItem5", PushButton, QStringLiteral("Down"), HelpSizeDownButton());
    ToolItem6 = appendItem("ToolItem6", PushButton, QStringLiteral("Up"), HelpSizeUpButton());
    // The captions alone don't say what goes down or up; assistive technology tells it.
    if (QWidget* down = widgetForAction(ToolItem5))
        down->setAccessibleDescription(QStringLiteral("Smaller text"));
    if (QWidget* up = widgetForAction(ToolItem6))
        up->setAccessibleDescription(QStringLiteral("Larger text"));
}

int GuidepostToolbar::itemStyle(const QAction* item) {
    const QVariant style = item ? item->property(styleProperty) : QVariant();
    return style.isValid() ? style.toInt() : -1;
}

QAction* GuidepostToolbar::appendItem(const char* name, int kind, const QString& caption,
                                      const QPixmap& icon) {
    QAction* item = nullptr;
    if (kind == PushButton) {
        item = new QAction(this);
    } else {
        // The items without a command are room between the groups: a fixed gap, or a gap that
        // takes the spare width and pushes the text-size buttons to the far end.
        auto* gap = new QWidget(this);
        if (kind == Space)
            gap->setFixedWidth(fixedSpaceWidth);
        else
            gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        item = addWidget(gap);
    }
    item->setObjectName(QLatin1String(name));
    item->setProperty(styleProperty, kind);
    item->setEnabled(true);
    item->setText(caption);
    item->setToolTip(QString());
    if (!icon.isNull())
        item->setIcon(QIcon(icon));
    if (kind == PushButton) {
        addAction(item);
        if (QWidget* button = widgetForAction(item)) {
            // A caption shown under the picture needs no tool tip repeating it.
            button->setToolTip(QString());
            // Tab reaches the commands as well as the page; a click leaves the focus where it
            // was, so the page keeps its keys.
            button->setFocusPolicy(Qt::TabFocus);
        }
        connect(item, &QAction::triggered, this, [this, item] { Q_EMIT itemPressed(this, item); });
    }
    return item;
}
