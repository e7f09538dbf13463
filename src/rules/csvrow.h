#pragma once
// One row of the from-data table: the name to look for, then the new name.

#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>
#include <QUuid>

#include <optional>

struct CSVRow {
    QUuid id = QUuid::createUuid();
    QStringList columns;
    // True on a row whose first column repeats that of an earlier row.
    bool isDuplicatedFirstColumn = false;

    QJsonObject toJson() const;
    // Fails only when "columns" is missing or not a list of texts; a bad "id"
    // gives a new one, a bad flag false.
    static std::optional<CSVRow> fromJson(const QJsonValue &value);

    // Texts compare by canonical equivalence.
    friend bool operator==(const CSVRow &a, const CSVRow &b);
    friend bool operator!=(const CSVRow &a, const CSVRow &b) { return !(a == b); }
};

size_t qHash(const CSVRow &row, size_t seed = 0);
