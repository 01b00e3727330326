#include "store/Document.h"

#include "core/Numbers.h"
#include "db/QueryHelpers.h"
#include "db/Schema.h"
#include "db/Unit.h"
#include "store/Refusal.h"

#include <QMap>

#include <cmath>

namespace store {

namespace {

// A stock-moving kind's lines keep their item's Id beside its name: the
// item chosen in the window, or the item of the line's name. It is what
// stock moves and is rebuilt by, so renaming an item keeps its documents.
constexpr const char* kLineItemId = "ItemID";

// The largest quantity a line may carry: what stock columns can add up.
constexpr double kLargestQuantity = 1e12;

QVariantMap rowAsMap(const db::ResultSet& rs)
{
    QVariantMap m;
    for (int i = 0; i < rs.columnCount(); ++i)
        m.insert(rs.columnName(i), rs.field(i));
    return m;
}

// Sets `column` of the items named in `byItem` in one statement: to
// `expression`, where "?" stands for the item's own value ("PrcStk + ?"
// moves stock by it). Items not named keep theirs.
void updateItems(db::Gateway& g, const QString& column, const QString& expression,
                 const QMap<QString, QVariant>& byItem)
{
    if (byItem.isEmpty())
        return;
    QStringList cases, names;
    QVariantList caseParams, nameParams;
    for (auto it = byItem.begin(); it != byItem.end(); ++it) {
        cases << QStringLiteral("when ? then ?");
        caseParams << it.key() << it.value();
        names << QStringLiteral("?");
        nameParams << it.key();
    }
    QString value = expression;
    value.replace(u'?', QStringLiteral("case ItmName %1 end").arg(cases.join(u' ')));
    g.execute(
        QStringLiteral("update items set %1 = %2 where ItmName in (%3)").arg(column, value, names.join(u',')),
        caseParams + nameParams);
}

QString insertStatement(const QString& table, const QStringList& columns)
{
    return QStringLiteral("insert into %1 (%2) values (%3)")
        .arg(table, columns.join(u','), QStringList(columns.size(), QStringLiteral("?")).join(u','));
}

QVariant fieldOf(const QVariantMap& row, const QString& column)
{
    return columnValue(row, column);
}

} // namespace

QVariant columnValue(const QVariantMap& row, const QString& column)
{
    const auto exact = row.constFind(column);
    if (exact != row.constEnd())
        return exact.value();
    for (auto it = row.begin(); it != row.end(); ++it)
        if (it.key().compare(column, Qt::CaseInsensitive) == 0)
            return it.value();
    return {};
}

namespace {

// The header columns the sale documents share, up to the incident number.
QStringList saleHeader()
{
    return QStringLiteral(
               "DAT,TRANS,BLTYPE,ClientID,CLNT,DIST,TEH,PRVBAL,WITHbill,TOTALBILL,DISCOUT,FREIGHT,"
               "NETBILL,CASH,CREDIT,EBY,EDATE,Remarks,ComPer,ComAmount,Driver,Vehicle,Turns,"
               "TruckFreight,Sootri,SaliMachine,Labour,Printing,ProcessingExp,BankExp,Brokery,"
               "PriceBardana,TotalExpense,drvrPhone,ClientOrderNo,Condtion,Broker,InvoiceNo,Incident")
        .split(u',');
}

DocumentKind saleKind(const QString& name, const QString& main, const QString& detail)
{
    DocumentKind d;
    d.name = name;
    d.mainTable = main;
    d.detailTable = detail;
    d.keyColumn = QStringLiteral("BillNo");
    d.lineKeyColumn = QStringLiteral("MBillNo");
    d.userNumberColumn = QStringLiteral("InvoiceNo");
    d.transColumn = QStringLiteral("TRANS");
    return d;
}

} // namespace

const DocumentKind& DocumentKind::bill()
{
    static const DocumentKind k = [] {
        DocumentKind d =
            saleKind(QStringLiteral("Bill"), QStringLiteral("billmain"), QStringLiteral("billdetail"));
        d.headerColumns = saleHeader() + QStringList{QStringLiteral("GST"), QStringLiteral("GSTRS")};
        // Kept through updates: what recoveries set, and the quotation the
        // bill was made from (written by the first save).
        d.keptColumns =
            QStringLiteral("RecoveryID,RecoveryManualNo,Clearon,ClearedBY,taxper,QuoteKind,QuoteNo")
                .split(u',');
        d.lineColumns =
            QStringLiteral("SrNo,Descr,Stock,SalePrice,Qty,Amount,PurpRICE,NoofPack,wtPackPerkG,Unit,"
                           "Bardana,TaxPer,TaxRs,TaxTotal,SrvType,Descrtext")
                .split(u',');
        d.itemColumn = QStringLiteral("Descr");
        d.quantityColumn = QStringLiteral("Qty");
        d.accountColumn = QStringLiteral("ClientID");
        d.amountColumn = QStringLiteral("CREDIT");
        // A sale takes stock out and adds to what the client owes; a return
        // does the opposite (as the balance recalculation counts them).
        d.stockSign = [](const QString& t) {
            return t == QLatin1String("Sale") ? -1 : t == QLatin1String("Sale Return") ? 1 : 0;
        };
        d.balanceSign = [](const QString& t) {
            return t == QLatin1String("Sale") ? 1 : t == QLatin1String("Sale Return") ? -1 : 0;
        };
        d.keepsTotals = true;
        d.lineDateColumn = QStringLiteral("BillDate");
        return d;
    }();
    return k;
}

const DocumentKind& DocumentKind::quotation()
{
    static const DocumentKind k = [] {
        DocumentKind d =
            saleKind(QStringLiteral("Quotation"), QStringLiteral("qoutmain"), QStringLiteral("qoutdetail"));
        d.headerColumns = saleHeader() + QStringList{QStringLiteral("Subj"), QStringLiteral("cp")};
        d.lineColumns = QStringLiteral("SrNo,Descr,Stock,SalePrice,Qty,Amount,GstPer,GstRs").split(u',');
        return d;
    }();
    return k;
}

const DocumentKind& DocumentKind::repairQuotation()
{
    static const DocumentKind k = [] {
        DocumentKind d = saleKind(QStringLiteral("Repair quotation"), QStringLiteral("repiarmain"),
                                  QStringLiteral("repiardetail"));
        d.headerColumns = saleHeader() + QStringList{QStringLiteral("Subj"), QStringLiteral("cp")};
        d.lineColumns =
            QStringLiteral("SrNo,Descr,Stock,SalePrice,Qty,Amount,PurpRICE,NoofPack,wtPackPerkG,Unit,Bardana")
                .split(u',');
        d.keepsTotals = true;
        return d;
    }();
    return k;
}

const DocumentKind& DocumentKind::purchase()
{
    static const DocumentKind k = [] {
        DocumentKind d;
        d.name = QStringLiteral("Purchase");
        d.mainTable = QStringLiteral("purmain");
        d.detailTable = QStringLiteral("purdetail");
        d.keyColumn = QStringLiteral("BillNo");
        d.lineKeyColumn = QStringLiteral("MBillNo");
        d.userNumberColumn = QStringLiteral("PoNo");
        d.headerColumns =
            QStringLiteral("DAT,TRANS,BLTYPE,CLNT,DIST,TEH,PRVBAL,WITHbill,TOTALBILL,DISCOUT,FREIGHT,"
                           "NETBILL,CASH,CREDIT,EBY,EDATE,Remarks,PoNo")
                .split(u',');
        d.lineColumns = QStringLiteral("SrNo,Descr,Stock,SalePrice,Qty,Amount,PurpRICE,SerialNo").split(u',');
        d.transColumn = QStringLiteral("TRANS");
        d.itemColumn = QStringLiteral("Descr");
        d.quantityColumn = QStringLiteral("Qty");
        // The vendor's account, by its Id, which the purchase keeps in CLNT.
        d.accountColumn = QStringLiteral("CLNT");
        d.amountColumn = QStringLiteral("CREDIT");
        // Goods bought come into stock and are owed to the vendor; a return
        // does the opposite (as the recalculation counts them).
        d.stockSign = [](const QString& t) {
            return t == QLatin1String("Purchase") ? 1 : t == QLatin1String("Purchase Return") ? -1 : 0;
        };
        d.balanceSign = [](const QString& t) {
            return t == QLatin1String("Purchase") ? -1 : t == QLatin1String("Purchase Return") ? 1 : 0;
        };
        d.ownMoves = [](db::Gateway& g, const Document& doc, int direction) {
            const QString trans = columnValue(doc.header, QStringLiteral("TRANS")).toString();
            const bool bought = trans.compare(QLatin1String("Purchase"), Qt::CaseInsensitive) == 0;
            const bool returned = trans == QLatin1String("Purchase Return");
            // The older account table keeps the vendor's balance by name.
            const double credit = columnValue(doc.header, QStringLiteral("CREDIT")).toDouble();
            if ((bought || returned) && credit != 0)
                g.execute(QStringLiteral("update Clients set PRCBAL = coalesce(PRCBAL, 0) + ? where CLNAME = "
                                         "(select SubAc from ac_subcodes where Id = ?)"),
                          {(returned ? -credit : credit) * direction,
                           columnValue(doc.header, QStringLiteral("CLNT"))});
            // A purchase sets each item's purchase price to the price paid (the
            // last line of an item wins). Taking a purchase back leaves it.
            if (!bought || direction < 0 || doc.lines.isEmpty())
                return;
            QMap<QString, QVariant> price;
            for (const QVariantMap& line : doc.lines)
                price.insert(columnValue(line, QStringLiteral("Descr")).toString(),
                             columnValue(line, QStringLiteral("SalePrice")));
            updateItems(g, QStringLiteral("PurpRICE"), QStringLiteral("?"), price);
        };
        d.keepsTotals = true;
        return d;
    }();
    return k;
}

Document DocumentStore::load(qint64 number) const
{
    Document d;
    const db::ResultSet main = m_gateway.query(
        QStringLiteral("select * from %1 where %2 = ?").arg(m_kind.mainTable, m_kind.keyColumn), {number});
    if (main.eof())
        return d;
    d.number = number;
    d.header = rowAsMap(main);
    d.version.values = main.rows().first();
    db::ResultSet lines =
        m_gateway.query(QStringLiteral("select * from %1 where %2 = ? order by %3")
                            .arg(m_kind.detailTable, m_kind.lineKeyColumn, m_kind.lineOrderColumn),
                        {number});
    for (; !lines.eof(); lines.moveNext())
        d.lines << rowAsMap(lines);
    // The lines in an order of their own, so that lines of one number read
    // in another order still make the same version (a line's RowID, where
    // the table has one, is new at every save).
    QStringList lineTexts;
    for (const QVariantList& row : lines.rows()) {
        QStringList cells;
        for (const QVariant& v : row)
            cells << (v.isNull() ? QStringLiteral("\x01") : v.toString());
        lineTexts << cells.join(u'\x02');
    }
    lineTexts.sort();
    for (const QString& t : lineTexts)
        d.version.values << t;
    return d;
}

QVector<DocumentStore::Shortage> DocumentStore::shortages(const Document& document) const
{
    QVector<Shortage> out;
    if (!m_kind.movesStock())
        return out;
    const QString trans = fieldOf(document.header, m_kind.transColumn).toString();
    if (m_kind.stockSign(trans) >= 0)
        return out;
    QMap<QString, double> wanted;
    for (const QVariantMap& line : document.lines)
        wanted[fieldOf(line, m_kind.itemColumn).toString()] +=
            fieldOf(line, m_kind.quantityColumn).toDouble();
    // What the stored version took out comes back before this one moves.
    QMap<QString, double> returned;
    if (document.number >= 0) {
        const Document stored = load(document.number);
        const QString storedTrans = fieldOf(stored.header, m_kind.transColumn).toString();
        if (stored.number >= 0 && m_kind.stockSign(storedTrans) < 0)
            for (const QVariantMap& line : stored.lines)
                returned[fieldOf(line, m_kind.itemColumn).toString()] +=
                    fieldOf(line, m_kind.quantityColumn).toDouble();
    }
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        const db::ResultSet rs = m_gateway.query(
            QStringLiteral("select coalesce(OpStk, 0) + coalesce(PrcStk, 0) from items where ItmName = ?"),
            {it.key()});
        if (rs.eof())
            continue; // not a stocked item
        const double available = rs.field(0).toDouble() + returned.value(it.key());
        if (it.value() > available + 1e-9)
            out.push_back({it.key(), available, it.value()});
    }
    return out;
}

qint64 DocumentStore::proposedNumber() const
{
    const db::ResultSet rs =
        m_gateway.query(QStringLiteral("select max(%1) from %2").arg(m_kind.keyColumn, m_kind.mainTable));
    return rs.isNull(0) ? 0 : rs.field(0).toLongLong() + 1;
}

qint64 DocumentStore::proposedUserNumber() const
{
    return qint64(db::SelectMax(m_kind.userNumberColumn, m_kind.mainTable, db::Clause(" "), m_gateway)) + 1;
}

std::optional<qint64> DocumentStore::numberOfUserNumber(const QVariant& userNumber) const
{
    const db::ResultSet rs =
        m_gateway.query(QStringLiteral("select %1 from %2 where %3 = ? order by %1 limit 1")
                            .arg(m_kind.keyColumn, m_kind.mainTable, m_kind.userNumberColumn),
                        {userNumber});
    if (rs.eof())
        return std::nullopt;
    return rs.field(0).toLongLong();
}

QStringList DocumentStore::billsMadeFrom(const QString& quoteKind, qint64 number) const
{
    QStringList bills;
    for (db::ResultSet rs = m_gateway.query(
             QStringLiteral("select coalesce(%1, %2) from %3 where QuoteKind = ? and QuoteNo = ? order by %2")
                 .arg(m_kind.userNumberColumn, m_kind.keyColumn, m_kind.mainTable),
             {quoteKind, number});
         !rs.eof(); rs.moveNext())
        bills << rs.text(0);
    return bills;
}

QString DocumentStore::totalsSign(const QString& mainAlias) const
{
    return m_kind.transColumn.isEmpty()
               ? QStringLiteral("1")
               : QStringLiteral("(case when %1.%2 like '% Return' then -1 else 1 end)")
                     .arg(mainAlias, m_kind.transColumn);
}

DocumentStore::SideTotals DocumentStore::sideTotals() const
{
    // Every document counted: amount, cost and number, in one row.
    const QString counted =
        QStringLiteral("select coalesce((select sum(%1 * m.TOTALBILL) from %2 m), 0), coalesce((select "
                       "sum(%1 * d.Qty * d.PurpRICE) from %2 m join %3 d on d.%4 = m.%5), 0), (select "
                       "count(TOTALBILL) from %2)")
            .arg(totalsSign(QStringLiteral("m")), m_kind.mainTable, m_kind.detailTable, m_kind.lineKeyColumn,
                 m_kind.keyColumn);
    const QString kept = QStringLiteral("select amount, cost, docs from doctotals where name = ?");
    db::ResultSet rs = m_kind.keepsTotals ? m_gateway.query(kept, {m_kind.mainTable}) : db::ResultSet();
    if (!m_kind.keepsTotals) {
        rs = m_gateway.query(counted);
    } else if (rs.eof()) {
        // Counted once under the kind's turn, so no save lands between the
        // count and the row that the saves then keep in step.
        db::runUnit(m_gateway, [&] {
            db::TakeTurn(m_kind.mainTable, m_gateway);
            m_gateway.execute(
                QStringLiteral(
                    "insert ignore into doctotals (name, amount, cost, docs) select ?, c.* from (") +
                    counted + QStringLiteral(") c"),
                {m_kind.mainTable});
        });
        rs = m_gateway.query(kept, {m_kind.mainTable});
    }
    SideTotals t;
    if (rs.eof())
        return t;
    t.amount = rs.field(0).toDouble();
    t.cost = rs.field(1).toDouble();
    t.count = rs.field(2).toLongLong();
    return t;
}

void DocumentStore::keepTotals(qint64 number, int direction)
{
    // The document as stored: its rows are there (after its insert, before
    // its delete), each read by its key. A kind whose totals were never
    // counted has no row and is counted whole when first read.
    m_gateway.execute(
        QStringLiteral(
            "update doctotals set amount = amount + ? * coalesce((select %1 * m.TOTALBILL from %2 m "
            "where m.%5 = ?), 0), cost = cost + ? * coalesce((select %1 from %2 m where m.%5 = ?) * "
            "(select sum(Qty * PurpRICE) from %3 where %4 = ?), 0), docs = docs + ? * (select "
            "count(m.TOTALBILL) from %2 m where m.%5 = ?) where name = ?")
            .arg(totalsSign(QStringLiteral("m")), m_kind.mainTable, m_kind.detailTable, m_kind.lineKeyColumn,
                 m_kind.keyColumn),
        {direction, number, direction, number, number, direction, number, m_kind.mainTable});
}

void DocumentStore::moveStock(const QVector<QVariantMap>& lines, int sign)
{
    // Each item moves by the sum of its lines' quantities as the lines keep
    // them, counted in the column's last decimal so the sum is exact, and
    // found by the Id each line keeps: what the rebuild adds up from the
    // stored lines. A line without an item moves nothing.
    const int scale = quantityScale();
    QMap<qint64, qint64> byItem;
    for (const QVariantMap& line : lines) {
        const QVariant item = fieldOf(line, QLatin1String(kLineItemId));
        if (item.isNull())
            continue;
        byItem[item.toLongLong()] +=
            core::scaledUnits(fieldOf(line, m_kind.quantityColumn).toDouble(), scale).value_or(0);
    }
    QStringList cases, ids;
    QVariantList caseValues, idValues;
    for (auto it = byItem.begin(); it != byItem.end(); ++it) {
        if (it.value() == 0)
            continue;
        cases << QStringLiteral("when ? then ?");
        caseValues << it.key() << core::unitsText(sign * it.value(), scale);
        ids << QStringLiteral("?");
        idValues << it.key();
    }
    if (ids.isEmpty())
        return;
    m_gateway.execute(
        QStringLiteral("update items set PrcStk = PrcStk + cast(case itmID %1 end as decimal(30,%2)) "
                       "where itmID in (%3)")
            .arg(cases.join(u' '))
            .arg(scale)
            .arg(ids.join(u',')),
        caseValues + idValues);
}

int DocumentStore::quantityScale() const
{
    const int declared = db::schema::declaredScale(m_kind.detailTable, m_kind.quantityColumn);
    return declared >= 0 ? declared : 3;
}

void DocumentStore::roundQuantities(QVector<QVariantMap>& lines) const
{
    // The line keeps its quantity rounded to its column's decimals, and the
    // stock moves by exactly that; rounded here, so both are the same.
    const int scale = quantityScale();
    for (int i = 0; i < lines.size(); ++i) {
        QVariantMap& line = lines[i];
        for (auto it = line.begin(); it != line.end(); ++it) {
            if (it.key().compare(m_kind.quantityColumn, Qt::CaseInsensitive) != 0 || it.value().isNull())
                continue;
            bool number = false;
            const double quantity = it.value().toDouble(&number);
            if (!number)
                continue; // not a number: the server refuses the line
            const std::optional<qint64> units = core::scaledUnits(quantity, scale);
            if (!units || double(std::abs(*units)) >= kLargestQuantity * std::pow(10.0, scale))
                throw InvalidInput(QStringLiteral("Line %1: the quantity %2 cannot be kept.")
                                       .arg(i + 1)
                                       .arg(it.value().toString()),
                                   {});
            it.value() = double(*units) / std::pow(10.0, scale);
        }
    }
}

void DocumentStore::findLineItems(QVector<QVariantMap>& lines)
{
    // A line that does not carry its item's Id (the window keeps the one
    // chosen) gets the item of its name, as the server compares names: the
    // lowest Id when two items share one, none when no item has it.
    QStringList lookups;
    QVariantList names;
    QVector<int> missing;
    for (int i = 0; i < lines.size(); ++i) {
        bool carried = false;
        for (auto it = lines[i].constBegin(); it != lines[i].constEnd(); ++it)
            carried = carried || it.key().compare(QLatin1String(kLineItemId), Qt::CaseInsensitive) == 0;
        if (carried)
            continue;
        missing << i;
        lookups << QStringLiteral("(select min(itmID) from items where ItmName = ?)");
        names << fieldOf(lines[i], m_kind.itemColumn);
    }
    if (missing.isEmpty())
        return;
    QVariantList found;
    m_gateway.streamRows(QStringLiteral("select ") + lookups.join(u','), names,
                         [&](const db::ResultSet& row) {
                             for (int k = 0; k < missing.size(); ++k)
                                 found << row.field(k);
                             return false;
                         });
    for (int k = 0; k < missing.size(); ++k)
        lines[missing[k]].insert(QLatin1String(kLineItemId), found.value(k));
}

QString DocumentStore::transactionOf(qint64 number) const
{
    if (m_kind.transColumn.isEmpty())
        return {};
    const db::ResultSet rs = m_gateway.query(QStringLiteral("select %1 from %2 where %3 = ?")
                                                 .arg(m_kind.transColumn, m_kind.mainTable, m_kind.keyColumn),
                                             {number});
    return rs.eof() ? QString() : rs.field(0).toString();
}

void DocumentStore::move(const Document& document, int direction)
{
    const QString trans = fieldOf(document.header, m_kind.transColumn).toString();
    if (m_kind.movesStock()) {
        const int sign = m_kind.stockSign(trans) * direction;
        if (sign != 0)
            moveStock(document.lines, sign);
    }
    if (m_kind.movesBalance()) {
        const int sign = m_kind.balanceSign(trans) * direction;
        const double amount = fieldOf(document.header, m_kind.amountColumn).toDouble();
        const QVariant account = fieldOf(document.header, m_kind.accountColumn);
        if (sign != 0 && amount != 0 && !account.isNull())
            m_gateway.execute(
                // CurBal follows the processed balance, as the rebuild sets both.
                QStringLiteral("update ac_subcodes set ProcessBalance = ProcessBalance + ?, CurBal = "
                               "ProcessBalance where Id = ?"),
                {sign * amount, account});
    }
    if (m_kind.ownMoves)
        m_kind.ownMoves(m_gateway, document, direction);
    if (m_kind.keepsTotals)
        keepTotals(document.number, direction);
}

Document DocumentStore::takeBack(qint64 number, const std::function<void(const Document&)>& check)
{
    // The earlier version, locked, as it is stored now.
    const db::ResultSet locked = m_gateway.query(
        QStringLiteral("select %2 from %1 where %2 = ? for update").arg(m_kind.mainTable, m_kind.keyColumn),
        {number});
    if (locked.eof())
        throw RecordGone(
            QStringLiteral("%1 %2 is no longer stored: it was deleted, perhaps on another workstation.")
                .arg(m_kind.name)
                .arg(number));
    Document earlier = load(number);
    if (check)
        check(earlier);
    move(earlier, -1);
    m_gateway.execute(
        QStringLiteral("delete from %1 where %2 = ?").arg(m_kind.detailTable, m_kind.lineKeyColumn),
        {number});
    m_gateway.execute(QStringLiteral("delete from %1 where %2 = ?").arg(m_kind.mainTable, m_kind.keyColumn),
                      {number});
    return earlier;
}

qint64 DocumentStore::save(const Document& document)
{
    return save(document, false).number;
}

Document DocumentStore::save(const Document& document, bool userNumberProposed, bool overwrite)
{
    Document rounded = document;
    if (m_kind.movesStock())
        roundQuantities(rounded.lines);
    return db::runUnit(m_gateway, [&] {
        Document stored = rounded;
        db::TakeTurn(m_kind.mainTable, m_gateway);
        if (m_kind.movesStock())
            findLineItems(stored.lines);
        qint64 number = document.number;
        bool numberChecked = false;
        if (number >= 0) {
            // Under the kind's turn: nobody saves this kind meanwhile. The
            // stored version is read once, to compare and to take back.
            const Document earlier = takeBack(number, [&](const Document& now) {
                if (!overwrite && !document.version.isEmpty() &&
                    now.version.values != document.version.values)
                    throw changedElsewhere(QStringLiteral("This %1").arg(m_kind.name.toLower()), now.header);
            });
            for (const QString& c : m_kind.keptColumns)
                stored.header.insert(c, fieldOf(earlier.header, c));
        } else if (userNumberProposed && !m_kind.userNumberColumn.isEmpty()) {
            // The next key and whether the proposed user number was taken
            // meanwhile, in one locking read.
            const db::ResultSet last = m_gateway.query(
                QStringLiteral("select %1, (select count(*) from %2 where %3 = ?) from %2 order by %1 desc "
                               "limit 1 for update")
                    .arg(m_kind.keyColumn, m_kind.mainTable, m_kind.userNumberColumn),
                {fieldOf(stored.header, m_kind.userNumberColumn)});
            number = last.eof() || last.isNull(0) ? 0 : last.field(0).toLongLong() + 1;
            stored.number = number;
            if (!last.eof() && last.field(1).toLongLong() > 0)
                takeNextUserNumber(stored);
            numberChecked = true;
        } else {
            number = db::NextKey(m_kind.mainTable, m_kind.keyColumn, 0, m_gateway);
        }
        stored.number = number;
        if (userNumberProposed && !numberChecked && !m_kind.userNumberColumn.isEmpty())
            takeFreeUserNumber(stored);
        QVariantList values{number};
        const QStringList columns = m_kind.headerColumns + m_kind.keptColumns;
        for (const QString& c : columns)
            values << fieldOf(stored.header, c);
        db::InsertAtNextKey(insertStatement(m_kind.mainTable, QStringList{m_kind.keyColumn} + columns),
                            values, m_gateway);
        // All the lines in one statement; a stock-moving line with its item's Id.
        if (!stored.lines.isEmpty()) {
            QStringList columns = QStringList{m_kind.lineKeyColumn} + m_kind.lineColumns;
            if (!m_kind.lineDateColumn.isEmpty())
                columns << m_kind.lineDateColumn;
            if (m_kind.movesStock())
                columns << QLatin1String(kLineItemId);
            const QString marks = u'(' + QStringList(columns.size(), QStringLiteral("?")).join(u',') + u')';
            const QVariant date = fieldOf(stored.header, QStringLiteral("DAT"));
            QVariantList lv;
            for (const QVariantMap& line : stored.lines) {
                lv << number;
                for (const QString& c : m_kind.lineColumns)
                    lv << fieldOf(line, c);
                if (!m_kind.lineDateColumn.isEmpty())
                    lv << date;
                if (m_kind.movesStock())
                    lv << fieldOf(line, QLatin1String(kLineItemId));
            }
            m_gateway.execute(QStringLiteral("insert into %1 (%2) values %3")
                                  .arg(m_kind.detailTable, columns.join(u','),
                                       QStringList(stored.lines.size(), marks).join(u',')),
                              lv);
        }
        move(stored, 1);
        return stored;
    });
}

void DocumentStore::takeFreeUserNumber(Document& document)
{
    // Runs under the kind's turn, so no other save takes the number between
    // this check and the insert.
    const db::ResultSet taken =
        m_gateway.query(QStringLiteral("select count(*) from %1 where %2 = ? and %3 <> ?")
                            .arg(m_kind.mainTable, m_kind.userNumberColumn, m_kind.keyColumn),
                        {fieldOf(document.header, m_kind.userNumberColumn), document.number});
    if (taken.field(0).toLongLong() == 0)
        return;
    takeNextUserNumber(document);
}

void DocumentStore::takeNextUserNumber(Document& document)
{
    const QString column = m_kind.userNumberColumn;
    QString key = column;
    for (auto it = document.header.begin(); it != document.header.end(); ++it)
        if (it.key().compare(column, Qt::CaseInsensitive) == 0)
            key = it.key();
    const db::ResultSet largest =
        m_gateway.query(QStringLiteral("select max(%2) from %1").arg(m_kind.mainTable, column));
    document.header.insert(key, largest.isNull(0) ? 0 : largest.field(0).toLongLong() + 1);
}

void DocumentStore::remove(qint64 number)
{
    db::runUnit(m_gateway, [&] {
        db::TakeTurn(m_kind.mainTable, m_gateway);
        takeBack(number);
    });
}

} // namespace store
