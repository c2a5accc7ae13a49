/*
 * Keeps the two document types in function-local statics and maps type names to them in a
 * registry. _Initialize builds both types, lists them and registers them. dialogFilter,
 * fileIsOfType and dropOffersFileOfType all look a type up by name through find. Before
 * _Initialize runs, Text and Scraps return null and find misses every name, so filters come out
 * empty and no file matches. registerType can add further types to the registry, but allFileTypes
 * lists only the two built here.
 */
#include "core/LectoriaFileTypes.h"

#include <QFileInfo>
#include <QHash>
#include <QMimeData>
#include <QUrl>
#include <memory>

namespace {

// Function-local statics: the types must be ready whatever order static initialisers run in.
std::unique_ptr<DocumentType>& pText() {
    static std::unique_ptr<DocumentType> type;
    return type;
}

std::unique_ptr<DocumentType>& pScraps() {
    static std::unique_ptr<DocumentType> type;
    return type;
}

QList<const DocumentType*>& pAllFileTypes() {
    static QList<const DocumentType*> list;
    return list;
}

QHash<QString, const DocumentType*>& registry() {
    static QHash<QString, const DocumentType*> types;
    return types;
}

} // namespace

void LectoriaFileTypes::_Initialize() {
    // pText is set first, so a second call returns here and neither list nor registry gets
    // duplicate entries.
    if (pText())
        return;

    pText() = std::make_unique<DocumentType>();
    DocumentType& text = *pText();
    text.name = QStringLiteral("Text");
    text.extensions = {QStringLiteral(".txt")};
    text.macType = QStringLiteral("TEXT");
    text.macCreator = QStringLiteral("????");
    text.mimeType = QString();
    text.imported = true;
    text.conformsTo = {};
    pAllFileTypes().append(&text);
    // The type is registered under its exact name, so find("text") misses it.
    registerType(&text);

    pScraps() = std::make_unique<DocumentType>();
    DocumentType& scraps = *pScraps();
    scraps.name = QStringLiteral("Scraps");
    scraps.extensions = {QStringLiteral(".lscr")};
    scraps.macType = QStringLiteral("ScRp");
    scraps.macCreator = QStringLiteral("lEct");
    scraps.mimeType = QString();
    scraps.imported = false;
    scraps.conformsTo = {};
    // Only Scraps gets an identifier; Text's stays empty.
    scraps.identifier = QString::fromLatin1(ScrapsIdentifier);
    pAllFileTypes().append(&scraps);
    registerType(&scraps);
}

const DocumentType* LectoriaFileTypes::Text() {
    return pText().get();
}

const DocumentType* LectoriaFileTypes::Scraps() {
    return pScraps().get();
}

const QList<const DocumentType*>& LectoriaFileTypes::allFileTypes() {
    return pAllFileTypes();
}

void LectoriaFileTypes::registerType(const DocumentType* type) {
    if (type)
        registry().insert(type->name, type);
}

const DocumentType* LectoriaFileTypes::find(const QString& typeName) {
    return registry().value(typeName, nullptr);
}

QString LectoriaFileTypes::dialogFilter(const QString& typeName) {
    const DocumentType* type = find(typeName);
    // An unknown name or a type with no extensions gives an empty filter, not "Name ()".
    if (!type || type->extensions.isEmpty())
        return QString();
    QStringList patterns;
    for (const QString& extension : type->extensions)
        patterns.append(QLatin1Char('*') + extension);
    // For example, extensions ".a" and ".b" on type "Name" give "Name (*.a *.b)".
    return type->name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

bool LectoriaFileTypes::fileIsOfType(const QString& filePath, const QString& typeName) {
    const DocumentType* type = find(typeName);
    if (!type)
        return false;
    // Only the last path component is tested, so a folder named "x.txt" higher up in the path
    // doesn't count. For example, "Notes.TXT" matches ".txt", but a file named just ".txt"
    // doesn't.
    const QString fileName = QFileInfo(filePath).fileName();
    for (const QString& extension : type->extensions) {
        // A name that is nothing but the extension has no base name: not a document of the type.
        if (fileName.size() > extension.size() && fileName.endsWith(extension, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool LectoriaFileTypes::dropOffersFileOfType(const QMimeData& data, const QString& typeName) {
    const QList<QUrl> urls = data.urls();
    // Only the first URL is tested, so a drop whose first item is a web address is refused even if
    // a later item is a local file of the type.
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return false;
    const QString path = urls.first().toLocalFile();
    // A folder named like a document is still a folder: it can't be read as one.
    return fileIsOfType(path, typeName) && !QFileInfo(path).isDir();
}
