#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QMimeData;

// One kind of document the program reads or writes.
struct DocumentType {
    QString name;           // how dialogs and drop tests name the type
    QStringList extensions; // each with its leading full stop
    QString macType;        // four-character file type code
    QString macCreator;     // four-character creator code
    QString mimeType;
    bool imported = false; // true for a system type we only use, false for one we declare
    QStringList conformsTo;
    QString identifier; // reverse-domain type identifier; empty when not set
};

// The program's two document types, "Text" and "Scraps", and the registry through which the rest
// of the program names a type only by its name: open and save dialog filters and drop tests.
class LectoriaFileTypes {
public:
    // The identifier the Scraps type is declared under, to the registry and to the desktop
    // (resources/desktop: the shared-mime-info XML and the .desktop file say the same).
    static constexpr char ScrapsIdentifier[] = "org.lectoria.lectoria.scraps";

    // Builds, lists and registers both types; runs once at start-up, before the application
    // object exists. Later calls change nothing.
    static void _Initialize();

    // The types themselves: null until _Initialize has run. The module owns them for the run.
    static const DocumentType* Text();
    static const DocumentType* Scraps();
    // Every type of the module in declaration order: Text, then Scraps.
    static const QList<const DocumentType*>& allFileTypes();

    // The registry, by type name (exact text). Registering a name again replaces the earlier type.
    static void registerType(const DocumentType* type);
    static const DocumentType* find(const QString& typeName);
    // A file dialog filter for the type, e.g. "Scraps (*.lscr)"; empty for an unknown name.
    static QString dialogFilter(const QString& typeName);
    // Whether a file is of the type, judged by its name's extension, letter case ignored.
    static bool fileIsOfType(const QString& filePath, const QString& typeName);
    // Whether a drop offers, as its first item, a local file of the type.
    static bool dropOffersFileOfType(const QMimeData& data, const QString& typeName);
};
