#include "core/MacPreferences.h"

#include <QSettings>

MacPreferences::MacPreferences(const QString& tag)
    : AppPreferences(QString(), tag, QString()), tag(tag) {
    initialize(QString(), tag, QString());
}

MacPreferences::~MacPreferences() = default;

void MacPreferences::onOpen(const QString&, const QString& second, const QString&) {
    tag = second;
    userPrefs = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                            QStringLiteral("Lectoria"), QStringLiteral("Lectoria"));
}

void MacPreferences::onLoadPrefs(Table& table, const QString&) {
    if (!userPrefs)
        throw PreferencesError("no preferences store");
    userPrefs->sync();
    if (userPrefs->status() != QSettings::NoError) {
        m_unreadable = true;
        throw PreferencesError("the preferences store cannot be read");
    }
    table.clear();
    userPrefs->beginGroup(tag);
    const QStringList keys = userPrefs->allKeys();
    for (const QString& name : keys)
        table.insert(name, userPrefs->value(name).toString());
    userPrefs->endGroup();
}

void MacPreferences::onSavePrefs(const Table& table, const QString&) {
    if (!userPrefs)
        throw PreferencesError("no preferences store");
    if (m_unreadable)
        throw PreferencesError("the preferences store could not be read");
    userPrefs->beginGroup(tag);
    userPrefs->remove(QString());
    for (auto it = table.constBegin(); it != table.constEnd(); ++it)
        userPrefs->setValue(it.key(), it.value());
    userPrefs->endGroup();
    userPrefs->sync();
    if (userPrefs->status() != QSettings::NoError)
        throw PreferencesError("the preferences store cannot be written");
}
