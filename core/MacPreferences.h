#pragma once

#include "core/AppPreferences.h"

#include <QVariantMap>
#include <memory>

class QSettings;

// QSettings owns the store's format: it alone reads and writes it (on Linux, its INI file).
//
// The whole table is one group, named by the tag, of the user's settings: the user defaults on
// macOS, the registry on Windows, elsewhere the user's settings file. QSettings never opens that
// file itself, since it would wait on a FIFO, read any size and rewrite what it misread. Its
// bytes are read once through FileAccess (without waiting, a regular file, at most maxFileBytes)
// into a private copy that QSettings reads; a save, under the lock QSettings itself uses, has
// QSettings change a fresh copy, and writes the result back through SaveFile, but only when it
// stays within maxFileBytes and QSettings reads every other pair in it as before. A file that
// is not one to read or write, that QSettings reads with a format error or with a key it cannot
// be asked for, or that a save would carry past the bound or change elsewhere, is left as it is
// and the store kept in memory for the run. Any other failed save is tried again at the next.
//
// The copies live in a folder of their own beside the store, made and removed under its lock,
// so the temporary folder plays no part, and what a killed run left there goes at the next
// start. Only a load whose store's folder takes no copy reads through one in the temporary
// folder.
class MacPreferences : public AppPreferences {
public:
    explicit MacPreferences(const QString& entryName);
    ~MacPreferences() override;

    QString storeLocation() const override;

    // A store holds a few hundred bytes. A larger file than this is none Lectoria wrote, and
    // QSettings would take longer to read it than start-up may wait.
    static constexpr qint64 maxFileBytes = 32 * 1000;

    // The user's settings file, in the folder where QSettings keeps the user's settings
    // (XDG_CONFIG_HOME when it is a full path, else .config in the home folder), told without
    // reading anything; empty when there is neither, and on systems that keep settings elsewhere.
    static QString userFilePath();

    // Whether two values read back from a store are the same to a program, up to what QSettings'
    // own writing changes: a number or a Boolean becomes its text, a list of texts a list of
    // values, an empty text may come back null, and an empty list comes back as no value.
    static bool readsTheSame(const QVariant& before, const QVariant& after);

protected:
    void onOpen(const QString& first, const QString& second, const QString& key) override;
    void onLoadPrefs(Table& table, const QString& key) override;
    void onSavePrefs(const Table& table, const QString& key) override;

private:
    // The group's pairs as texts, by reading every key, so that damage anywhere in the file shows
    // in the settings' status. whole tells whether every key listed could be read.
    Table readGroup(QSettings& settings, bool& whole) const;
    // Reads the group into table; throws with damagedReason() for a damaged store, and with
    // unreadable (the table left empty) when QSettings could not read it at all.
    void readStore(QSettings& settings, Table& table, const QString& unreadable);
    // Where the system keeps the settings (macOS, Windows): QSettings works on the store itself.
    void loadFromSystem(Table& table);
    void saveToSystem(const Table& table);
    // Throws, and keeps the store in memory for the rest of the run.
    [[noreturn]] void refuse(const QString& reason);

    QString path; // the settings file; empty where the system keeps the settings
    QString location;
    QString tag;
};
