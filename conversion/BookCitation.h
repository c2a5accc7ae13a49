#pragma once

#include "conversion/BookName.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>

// The table of the 66 books of scripture, Genesis to Revelation, built once when the application
// opens and unchanged afterwards. User-interface thread only.
namespace BookCitation {

// Builds the table: bookList, bookLookup and re start afresh, so calling it again rebuilds the
// same table instead of doubling the list.
void initialize();

// Appends a book and records its position under its name (an existing name is overwritten).
void addBook(const QString& name, const QString& abreviation);

// The books in table order; empty before initialize.
const QList<BookName>& bookList();

// Book name to its 0-based position in bookList.
const QHash<QString, qint32>& bookLookup();

// The table's pattern object, without a pattern; null before initialize.
const QRegularExpression* re();

} // namespace BookCitation
