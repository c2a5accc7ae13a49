#pragma once

#include <QString>

// One book of the book table.
struct BookName {
    BookName(const QString& name, const QString& abreviation)
        : name(name), abreviation(abreviation) {}

    QString name;
    QString abreviation; // empty for every book of the table
};
