#pragma once

#include "db/Gateway.h"
#include "store/Rows.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>
#include <functional>
#include <optional>

namespace store {

// A business document as a plain value: header fields and lines, by column
// name, as the document's tables keep them. The number is the key
// (BillNo); -1 for a document not saved yet.
struct Document
{
    qint64 number = -1;
    QVariantMap header;
    QVector<QVariantMap> lines;
    // As loaded: a save that replaces it is refused when the stored
    // document is no longer this (empty: not checked).
    RowVersion version;
};

// A field of a stored row or a document's header or line, by column name
// without regard to case (the server names columns as the table declares
// them); invalid when there is none.
QVariant columnValue(const QVariantMap& row, const QString& column);

// What tells one kind of document from another: its tables, its columns and
// how saving it moves stock and balances. The bill, the quotations and the
// purchase are values of this, not classes.
struct DocumentKind
{
    QString name;              // "Bill"
    QString mainTable;         // "billmain"
    QString detailTable;       // "billdetail"
    QString keyColumn;         // "BillNo"
    QString lineKeyColumn;     // "MBillNo"
    QStringList headerColumns; // written from Document::header, in this order
    QStringList lineColumns;   // written from each line, in this order
    // Header columns other documents write on this one (a recovery clears a
    // bill): a replaced version keeps them from the stored one.
    QStringList keptColumns;
    QString lineOrderColumn = QStringLiteral("SrNo");
    // The number the user sees and searches by ("InvoiceNo"), beside the
    // key; empty for kinds that have none.
    QString userNumberColumn;

    // Movements: none when the columns are empty (quotations move nothing).
    QString transColumn;    // "TRANS": which way the document moves
    QString itemColumn;     // "Descr": the line's item, by its name
    QString quantityColumn; // "Qty"
    QString accountColumn;  // "ClientID": the account, by its Id
    QString amountColumn;   // "CREDIT": what the account's balance moves by
    // +1, -1 or 0 for a transaction text ("Sale", "Sale Return").
    std::function<int(const QString& trans)> stockSign;
    std::function<int(const QString& trans)> balanceSign;

    // Movements of a kind's own, beside stock and balance, applied
    // (direction 1) or taken back (-1) inside the same unit.
    std::function<void(db::Gateway&, const Document&, int direction)> ownMoves;

    // The line column that keeps the document's date ("DAT") too; empty
    // for kinds whose lines keep none.
    QString lineDateColumn;

    // Totals over every document of the kind are kept (doctotals) by each save.
    bool keepsTotals = false;

    bool movesStock() const { return !itemColumn.isEmpty() && stockSign; }
    bool movesBalance() const { return !accountColumn.isEmpty() && balanceSign; }

    static const DocumentKind& bill();
    // Offers: stored, printed, never moving stock or balances.
    static const DocumentKind& quotation();
    static const DocumentKind& repairQuotation();
    // Goods bought from a vendor, or returned to one.
    static const DocumentKind& purchase();
};

// Loads, saves (new or update), deletes and steps through the documents of
// one kind. Each save or delete is one unit of work: the number, the header,
// the lines and the stock and balance movements land together or not at
// all, and an update or delete first takes back what the earlier version
// moved, so stock and balances always equal what the stored documents add
// up to. Stock and balances move with one atomic statement each.
class DocumentStore
{
public:
    explicit DocumentStore(const DocumentKind& kind, db::Gateway& gateway = db::Gateway::shared())
        : m_kind(kind), m_gateway(gateway)
    {
    }

    // The document of that number; number -1 when there is none.
    Document load(qint64 number) const;

    // The items a document would take out of stock beyond what is there:
    // for each, the stock it may use (what is in stock, plus what the
    // stored version of the document took out, when it replaces one) and
    // the quantity its lines take. None for a document that takes nothing.
    struct Shortage
    {
        QString item;
        double inStock = 0;
        double wanted = 0;
    };
    QVector<Shortage> shortages(const Document& document) const;

    // A new document (number -1) takes the next free number, under the
    // kind's turn, inside the save; a loaded one replaces its stored
    // version. Returns the number it was saved under.
    qint64 save(const Document& document);

    // The same, for a form whose user number is only a proposal
    // (`userNumberProposed`): when another document took that number since
    // it was proposed, the save takes the next free one. Returns the
    // document as stored: its number and its header with the user number.
    // A loaded one that changed since (its `version`) is refused
    // (ChangedElsewhere, naming who changed it and when) unless `overwrite`.
    Document save(const Document& document, bool userNumberProposed, bool overwrite = false);

    // Deletes a stored document and takes back its movements. RecordGone
    // when there is none of that number.
    void remove(qint64 number);

    // The next number a new document would get now (a proposal).
    qint64 proposedNumber() const;
    // The next user number (the largest plus one; 0 for the first) as a
    // proposal: a failed read is shown and 0 proposed.
    qint64 proposedUserNumber() const;
    // The document that carries that user number (the lowest key of
    // several); none when no document does. Throws what fails.
    std::optional<qint64> numberOfUserNumber(const QVariant& userNumber) const;
    // On the bills: the invoice numbers (the bill's number where it has
    // none) of those made from the quotation of kind `quoteKind` (a
    // DocumentKind's name) and that number, in order. Throws what fails.
    QStringList billsMadeFrom(const QString& quoteKind, qint64 number) const;

    // Over every document of the kind: what was billed, what the goods cost
    // (quantity × unit cost) and how many there are; a return ("... Return")
    // counts against the figures. Read from the kept totals, which are
    // counted from the documents the first time (a kind that keeps none is
    // counted every time).
    struct SideTotals
    {
        double amount = 0;
        double cost = 0;
        qint64 count = 0;
    };
    SideTotals sideTotals() const;

    // The transaction ("Sale", "Sale Return") of a stored document; empty
    // when there is none of that number.
    QString transactionOf(qint64 number) const;

private:
    // Takes back the stored version of `number` (locked, then read once),
    // after `check` has seen it: what `check` throws leaves it stored.
    Document takeBack(qint64 number, const std::function<void(const Document&)>& check = {});
    void takeFreeUserNumber(Document& document);
    // The user number after the largest stored (the proposed one was taken).
    void takeNextUserNumber(Document& document);
    void move(const Document& document, int direction);
    void moveStock(const QVector<QVariantMap>& lines, int sign);
    // Lines in the quantity their column keeps; refuses one it cannot keep.
    void roundQuantities(QVector<QVariantMap>& lines) const;
    void findLineItems(QVector<QVariantMap>& lines);
    // The decimals the kind's line quantity is kept with.
    int quantityScale() const;
    void keepTotals(qint64 number, int direction);
    QString totalsSign(const QString& mainAlias) const;

    const DocumentKind& m_kind;
    db::Gateway& m_gateway;
};

} // namespace store
