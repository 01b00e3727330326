#pragma once

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

namespace core {

// What reading a row that is not there reports.
extern const QString kNoCurrentRecord;

// Rows of named fields (the rows of one query, read in full when it ran),
// walked forward with eof()/moveNext(). Field names are matched without
// regard to case. Copies share the same rows and position.
class Rows
{
public:
    Rows();
    Rows(QStringList columns, QVector<QVariantList> rows);

    bool eof() const;
    void moveNext();
    // Back to the first row.
    void moveFirst();
    // To the row of that position (0 = the first).
    void moveTo(qsizetype row);

    int columnCount() const;
    QString columnName(int index) const;
    // -1 when the result has no such column.
    int indexOf(const QString& name) const;
    qsizetype rowCount() const;

    // The current row's field; throws DataError for an unknown name, an index
    // out of range or when there is no current row.
    QVariant field(const QString& name) const;
    QVariant field(int index) const;
    bool isNull(const QString& name) const { return field(name).isNull(); }
    bool isNull(int index) const { return field(index).isNull(); }
    // The field as text; a null field reads as the empty text.
    QString text(const QString& name) const;
    QString text(int index) const;

    const QVector<QVariantList>& rows() const;

    // What the server says of a column: its type's name ("int", "QString",
    // "double", "QDateTime") and its length; empty and -1 when unknown.
    QString typeName(int index) const;
    int length(int index) const;
    void setColumnTypes(QStringList types, QVector<int> lengths);
    // Makes `row` the only row, current; the names looked up so far stay
    // known (a reader handing rows one at a time reuses one set).
    void setOnlyRow(QVariantList row);

private:
    struct Data
    {
        QStringList columns;
        QVector<QVariantList> rows;
        qsizetype position = 0;
        QHash<QString, int> lookup; // names asked for, as asked, and their column
        QStringList types;
        QVector<int> lengths;
    };
    std::shared_ptr<Data> m_data;
};

} // namespace core
