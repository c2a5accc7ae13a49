#pragma once

#include "core/AppPreferences.h"

#include <memory>

class QSettings;

// Keeps the whole preference table as one entry of the user's settings: a dictionary on
// macOS, a group of that name elsewhere.
class MacPreferences : public AppPreferences {
public:
    explicit MacPreferences(const QString& tag);
    ~MacPreferences() override;

    QString storeLocation() const override;

protected:
    void onOpen(const QString& first, const QString& second, const QString& key) override;
    void onLoadPrefs(Table& table, const QString& key) override;
    void onSavePrefs(const Table& table, const QString& key) override;

private:
    std::unique_ptr<QSettings> userPrefs;
    QString tag;
};
