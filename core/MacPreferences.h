#pragma once

#include "core/AppPreferences.h"

#include <memory>

class QSettings;

// QSettings owns the store's format: it alone reads and writes it (on Linux, its INI file).
// Guards come first because QSettings would wait on a FIFO, read any size and rewrite misreads.
//
// The whole table is one group, named by the tag, of the user's settings: the user defaults on
// macOS, the registry on Windows, elsewhere the user's settings file. That file is used only
// while it is a regular file (through links) or not there yet, of at most maxFileBytes, and
// read by QSettings without a format error and with every key it lists one it can be asked for;
// otherwise the store is kept in memory for the run. A save that fails is tried again at the
// next one.
class MacPreferences : public AppPreferences {
public:
    explicit MacPreferences(const QString& entryName);
    ~MacPreferences() override;

    QString storeLocation() const override;

    // A store holds a few hundred bytes. A larger file than this is none Lectoria wrote, and
    // QSettings would take longer to read it than start-up may wait.
    static constexpr qint64 maxFileBytes = 32 * 1000;

    // The user's settings file, where QSettings keeps the application's settings (moved with
    // QSettings::setPath when that was called); empty when there is no home folder to keep
    // it in, and on systems that keep settings elsewhere.
    static QString userFilePath();

protected:
    void onOpen(const QString& first, const QString& second, const QString& key) override;
    void onLoadPrefs(Table& table, const QString& key) override;
    void onSavePrefs(const Table& table, const QString& key) override;

private:
    // Why the settings file may not be touched now; empty when it may.
    QString refusal() const;
    // Settings on the store; on a file only once refusal() said nothing against it.
    std::unique_ptr<QSettings> openSettings() const;
    // The group's pairs as texts, by reading every key, so that damage anywhere in the file shows
    // in the settings' status. whole tells whether every key listed could be read.
    Table readGroup(QSettings& settings, bool& whole) const;

    QString path; // the settings file; empty where the system keeps the settings
    QString location;
    QString tag;
};
