#include "scrapboard/ScrapsFileError.h"

ScrapsFileError::ScrapsFileError(const QString& path, const QString& reason)
    : std::runtime_error(reason.toStdString()), m_path(path) {}
