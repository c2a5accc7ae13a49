#include "scrapboard/ScrapsFileError.h"

#include <new>

ScrapsFileError::ScrapsFileError(const QString& path, const QString& reason)
    : std::runtime_error(reason.toStdString()), m_path(path) {}

QString ScrapsFileError::reasonOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const ScrapsFileError& failure) {
        return failure.reason();
    } catch (const std::bad_alloc&) {
        return QStringLiteral("There is not enough memory.");
    } catch (...) {
        // Nothing the user could act on is known; the file is still named.
        return QStringLiteral("Something unexpected went wrong.");
    }
}
