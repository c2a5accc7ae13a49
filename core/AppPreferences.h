#pragma once

#include "core/KwColor.h"
#include "core/Rc4Cipher.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <memory>
#include <stdexcept>

// A preference store that cannot be read or written.
class PreferencesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // The message is the reason, in words for the user.
    explicit PreferencesError(const QString& reason) : std::runtime_error(reason.toStdString()) {}
};

// A table of named text values with typed add-with-default operations and a dirty flag. A
// subclass keeps the table somewhere through the open, load and save hooks.
class AppPreferences {
public:
    using Table = QMap<QString, QString>;

    AppPreferences(const QString& first, const QString& second, const QString& key);
    virtual ~AppPreferences();

    // Each registers name with a default when it is absent and hands back the value in force.
    virtual void addBooleanPreference(const QString& name, bool& value, bool defaultValue,
                                      bool save);
    virtual void addColorPreference(const QString& name, KwColor& value,
                                    const KwColor& defaultValue, bool save);
    virtual void addDoublePreference(const QString& name, double& value, double defaultValue,
                                     bool save);
    virtual void addIntegerPreference(const QString& name, qint64& value, qint64 defaultValue,
                                      bool save);
    virtual void addStringPreference(const QString& name, QString& value,
                                     const QString& defaultValue, bool save);

    virtual QString getPreference(const QString& name) const;
    virtual bool isDirty() const { return dirty; }
    virtual void loadPreferences();
    virtual bool preferenceExists(const QString& name) const;
    virtual void savePreferences();
    virtual void setPreference(const QString& name, const QString& value, bool save);

    // Stores several values and saves once. When the save fails, the table is as it was before
    // the call (the store stays dirty) and the failure goes to the caller.
    void setPreferences(const QList<QPair<QString, QString>>& values);

    // True when the constructor could not open the store or read it cleanly. Such a store is
    // kept in memory from the start.
    bool openFailed() const { return m_openFailed; }
    // Why the constructor could not open or read the store.
    QString openFailure() const { return m_openFailure; }

    // From now on the table lives in memory only: saves write nothing, fail in nothing and leave
    // the store dirty. For a store that must not be touched again during the run.
    void keepInMemory() { m_keptInMemory = true; }
    bool isKeptInMemory() const { return m_keptInMemory; }

    // Where the store keeps its data, for messages; empty when it has no such place.
    virtual QString storeLocation() const { return QString(); }

    // The explanation of a message about the store: where it is, and why the operation failed.
    QString explain(const std::exception& failure) const;
    QString explain(const QString& reason) const;

protected:
    // Runs the open hook, then loads. A subclass calls it at the end of its own constructor,
    // since hooks called from this class's constructor would not reach the subclass.
    void initialize(const QString& first, const QString& second, const QString& key);

    virtual QString decryptData(const QString& data, const QString& key);
    virtual QString encryptData(const QString& data, const QString& key);
    virtual QString prepareName(const QString& name) const;

    virtual void onOpen(const QString& first, const QString& second, const QString& key);
    virtual void onLoadPrefs(Table& table, const QString& key);
    virtual void onSavePrefs(const Table& table, const QString& key);

private:
    bool dirty = false;
    std::unique_ptr<Rc4Cipher> encoder;
    Table preferences;
    QString encryptionKey;
    bool m_openFailed = false;
    QString m_openFailure;
    bool m_keptInMemory = false;
};
