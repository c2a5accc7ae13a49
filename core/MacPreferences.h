#pragma once

#include "core/AppPreferences.h"
#include "core/PreferencesFile.h"

#include <QDateTime>
#include <memory>

class QSettings;

// Keeps the whole preference table as one entry of the user's settings: a dictionary on
// macOS, the registry on Windows, and elsewhere a group of that name in the user's settings
// file (QSettings' INI format), read and written here so that the file is checked first.
class MacPreferences : public AppPreferences {
public:
    explicit MacPreferences(const QString& tag);
    ~MacPreferences() override;

    QString storeLocation() const override;

    // A settings file larger than this is not read: a store holds a few hundred bytes.
    static constexpr qint64 maxFileBytes = 256LL * 1000 * 1000;

    // The user's settings file, where QSettings keeps the application's settings (moved with
    // QSettings::setPath when that was called); empty when there is no home folder to keep
    // it in.
    static QString userFilePath();

protected:
    void onOpen(const QString& first, const QString& second, const QString& key) override;
    void onLoadPrefs(Table& table, const QString& key) override;
    void onSavePrefs(const Table& table, const QString& key) override;

private:
#if defined(Q_OS_DARWIN) || defined(Q_OS_WIN)
    std::unique_ptr<QSettings> userPrefs;
#else
    // Reads the file when it may be read, leaving contents empty when there is none yet.
    void readFile(PreferencesFile::Contents& contents) const;

    // Whether the file is as this store last read or wrote it, by its status.
    bool unchangedSinceRead() const;
    void noteFileState();

    QString path;
    PreferencesFile::Contents read; // the file as last read, for what lies outside the group
    // The file's state when last read or written: whether it was there, its size and time.
    bool readExisted = false;
    qint64 readSize = -1;
    QDateTime readModified;
#endif
    QString tag;
};
