/*
 * Turns a report layout and its rows into printable lines, with groups, subtotals, running
 * balances, computed figures, blocks and chart points. compute() filters and sorts an in-memory
 * row set itself, then feeds a TableBuilder. Streamed feeds call TableBuilder::add in order, and
 * finishSortPast lets the feed be ordered by only the leading sort fields; runs of such rows are
 * held and sorted before they are added. The builder's State mutex lets another thread call
 * soFar() or linesSoFar() while rows are added. TableRows keeps lines serialized with a start
 * offset for each, in memory up to 8 MiB and then in a temporary file, behind a mutex of its own.
 * finish() must come last: it adds any held run, closes the groups and adds the report total.
 */
#include "reports/ComputedTable.h"

#include "core/Clock.h"
#include "core/Dates.h"

#include <QDataStream>
#include <QDir>
#include <QLocale>
#include <QTemporaryFile>
#include <algorithm>
#include <mutex>
#include <stdexcept>

namespace reports {

namespace {

// Null and unparsable values count as 0 (for example "n/a" gives 0), so sums and balances stay
// numeric.
double numberOf(const QVariant& v)
{
    if (v.isNull())
        return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0;
}

// The current row's value of a field; a missing column reads as null, so a
// layout can serve statements that lack an optional column.
QVariant valueOf(const core::Rows& rs, const QString& field)
{
    const int at = rs.indexOf(field);
    return at < 0 ? QVariant() : rs.field(at);
}

// A value of a sort field, read once: empty values first, then numbers,
// dates and texts each in their own order.
struct SortKey
{
    // Empty values sort before numbers and dates, which sort before texts, whatever their
    // contents.
    int kind = 0; // 0 empty, 1 number or date, 2 text
    double number = 0;
    QString text;

    explicit SortKey(const QVariant& v)
    {
        if (v.isNull())
            return;
        if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate) {
            kind = 1;
            number = double(v.toDateTime().toMSecsSinceEpoch());
            return;
        }
        bool isNumber = false;
        // A text that parses as a number sorts as one, so "9" comes before "10".
        number = v.toDouble(&isNumber);
        kind = isNumber ? 1 : 2;
        if (!isNumber)
            text = v.toString();
    }
    bool operator<(const SortKey& o) const
    {
        if (kind != o.kind)
            return kind < o.kind;
        return kind == 2 ? text < o.text : number < o.number;
    }
};

// Whether a row's sort keys come before another's, compared from field
// `from` on (earlier fields are known to be alike); rows that tie do not.
bool keysBefore(const QVector<SortKey>& x, const QVector<SortKey>& y, int from = 0)
{
    // Compares fields in order, and the first field that differs decides. For example, x=(1,"b")
    // and y=(1,"a") tie on field 0, and field 1 puts y first, so the result is false.
    for (int f = from; f < x.size(); ++f) {
        if (x[f] < y[f])
            return true;
        if (y[f] < x[f])
            return false;
    }
    // Equal keys give false, which is the strict ordering stable_sort needs so that rows that tie
    // keep their incoming order.
    return false;
}

bool shown(const QString& section, const QSet<QString>& hidden)
{
    // A field or column with no section is shown even when sections are hidden.
    return section.isEmpty() || !hidden.contains(section);
}

} // namespace

// A null value prints as an empty string for every kind.
QString formatValue(const QVariant& value, Column::Kind kind, const NumberFormat& format)
{
    if (value.isNull())
        return {};
    switch (kind) {
    case Column::Kind::Number: {
        const double d = numberOf(value);
        if (d == 0 && format.blankZero)
            return {};
        // Made once: a long report formats millions of figures.
        static const QLocale grouped = [] {
            QLocale c = QLocale::c();
            c.setNumberOptions({});
            return c;
        }();
        static const QLocale plain = [] {
            QLocale c = QLocale::c();
            c.setNumberOptions(QLocale::OmitGroupSeparator);
            return c;
        }();
        // A zero, including -0.0, is passed as 0.0 so it never prints with a minus sign.
        return (format.grouping ? grouped : plain).toString(d == 0 ? 0.0 : d, 'f', format.decimals);
    }
    case Column::Kind::Date: {
        // A QDate is taken as midnight and other values are parsed from their text. When the value
        // is not a valid date, its raw text is printed instead.
        const QDateTime dt = value.typeId() == QMetaType::QDateTime ? value.toDateTime()
                             : value.typeId() == QMetaType::QDate   ? QDateTime(value.toDate(), QTime(0, 0))
                                                                    : core::parseDateTime(value.toString());
        return dt.isValid() ? core::shortDate(dt.date()) : value.toString();
    }
    case Column::Kind::Month: {
        const QDate day = value.typeId() == QMetaType::QDate ? value.toDate() : value.toDateTime().date();
        // The C locale gives English month abbreviations and a four-digit year. Values that are
        // not dates print as their text.
        return day.isValid() ? QLocale::c().toString(day, QStringLiteral("MMM yyyy")) : value.toString();
    }
    case Column::Kind::Text:
        break;
    }
    return value.toString();
}

// Reads every line, which may mean reading back from the temporary file on a long report.
int ComputedTable::detailCount() const
{
    int n = 0;
    for (const TableRow& r : rows)
        n += r.kind == TableRow::Kind::Detail ? 1 : 0;
    return n;
}

QVector<QStringList> ComputedTable::asTextRows(bool withHeader) const
{
    QVector<QStringList> out;
    if (withHeader) {
        QStringList header{QStringLiteral("kind")};
        for (const Column& c : columns)
            header << c.header;
        out << header;
    }
    // Indexed by the value of TableRow::Kind, so this array must keep the enum's order.
    static const char* kinds[] = {"group", "line", "subtotal", "total", "opening"};
    for (const TableRow& r : rows) {
        QStringList line{QString::fromLatin1(kinds[int(r.kind)])};
        if (r.kind == TableRow::Kind::GroupHeader) {
            // The group label goes in the first data cell, and the line is padded so it has as
            // many cells as the others. With 3 columns, a group line has 4 cells.
            line << r.label;
            while (line.size() < columns.size() + 1)
                line << QString();
        } else {
            line << r.texts;
            // Subtotal, total and opening labels go in the first column only when that cell is
            // empty, so a subtotal with an empty first column reads "Total <value>" there.
            if (r.kind != TableRow::Kind::Detail && !r.label.isEmpty() && line.size() > 1 &&
                line[1].isEmpty())
                line[1] = r.label;
        }
        out << line;
    }
    return out;
}

// ---------------------------------------------------------------- lines

struct TableRows::Store
{
    // Serialized lines: in `memory` until it passes kSpillBytes, then in
    // the file, where `offsets` says where each starts.
    QByteArray memory;
    // Made only when the lines first pass kSpillBytes.
    std::unique_ptr<QTemporaryFile> file;
    QByteArray pending; // the newest lines, until a block is full
    qint64 written = 0; // bytes in the file; `pending` follows them
    // One entry for each line: its start within the whole stream of bytes, which is `memory`, or
    // the file followed by `pending`.
    QVector<qint64> offsets;
    // The total bytes appended so far, which is also where the next line will start.
    qint64 end = 0;
    // The last block read from the file.
    QByteArray cache;
    // -1 means no block has been read yet.
    qint64 cacheStart = -1;
    // A table is built in one thread while another may read the lines
    // built so far.
    std::mutex lock;
    static constexpr qint64 kSpillBytes = 8 << 20;
    static constexpr qint64 kReadBlock = 256 << 10;
};

// Each new table gets its own store. Copies share it through the shared_ptr.
TableRows::TableRows() : m_store(std::make_shared<Store>()) {}

namespace {

QByteArray serialized(const TableRow& r)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The field order and widths here must match what deserialized() reads back.
    out << qint8(r.kind) << qint16(r.level) << r.label << r.values << r.texts;
    return bytes;
}

TableRow deserialized(const QByteArray& bytes)
{
    TableRow r;
    QDataStream in(bytes);
    qint8 kind = 0;
    qint16 level = 0;
    in >> kind >> level >> r.label >> r.values >> r.texts;
    r.kind = TableRow::Kind(kind);
    r.level = level;
    return r;
}

} // namespace

// Example: b is copied from a when a has 5 lines, and a then appends a 6th. When b appends, its
// count of 5 differs from the store's 6, so b takes a fresh store and re-appends its 5 lines
// before adding its own.
void TableRows::append(const TableRow& row)
{
    // A copy made before holds fewer lines than the store: this one goes
    // its own way with its lines so far.
    if (m_count != m_store->offsets.size()) {
        auto own = std::make_shared<Store>();
        // After the swap, `own` holds the shared store and m_store is the fresh one.
        std::swap(own, m_store);
        const qsizetype n = m_count;
        // With m_count at 0, the fresh store has no offsets, so the nested append() calls below
        // never take this branch again.
        m_count = 0;
        const TableRows earlier = [&] {
            TableRows e;
            e.m_store = own;
            e.m_count = n;
            return e;
        }();
        for (qsizetype i = 0; i < n; ++i)
            append(earlier.at(i));
    }
    // Serialized before the lock is taken, keeping the time under the lock short.
    const QByteArray bytes = serialized(row);
    Store& s = *m_store;
    const std::lock_guard<std::mutex> hold(s.lock);
    // The offset is recorded before the bytes are added, so it marks where this line starts.
    s.offsets << s.end;
    // Spills once this line would push memory past 8 MiB. The whole memory buffer becomes
    // `pending` and is written at offset 0, so offsets stay valid in the file.
    if (!s.file && s.memory.size() + bytes.size() > Store::kSpillBytes) {
        s.file =
            std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("quorbe-report-XXXXXX")));
        if (!s.file->open())
            throw std::runtime_error(
                QStringLiteral("The report is too long to keep in memory and no temporary file could be "
                               "made for it (%1).")
                    .arg(s.file->errorString())
                    .toStdString());
        s.pending = std::move(s.memory);
        s.memory = QByteArray();
    }
    if (s.file) {
        s.pending += bytes;
        // The file is written in blocks of at least 256 KiB. Until then, the newest lines are read
        // from `pending`.
        if (s.pending.size() >= Store::kReadBlock)
            flush();
    } else {
        s.memory += bytes;
    }
    s.end += bytes.size();
    ++m_count;
}

// A line ends where the next one starts, or at `end` for the last line. The row is deserialized
// while the lock is held, so the raw views never outlive the buffers.
TableRow TableRows::at(qsizetype i) const
{
    Store& s = *m_store;
    const std::lock_guard<std::mutex> hold(s.lock);
    const qint64 from = s.offsets.at(i);
    const qint64 to = i + 1 < s.offsets.size() ? s.offsets.at(i + 1) : s.end;
    if (!s.file)
        return deserialized(QByteArray::fromRawData(s.memory.constData() + from, to - from));
    // The line has not been written yet. For example, with written=300000 and from=300100, it
    // starts 100 bytes into `pending`.
    if (from >= s.written)
        return deserialized(QByteArray::fromRawData(s.pending.constData() + (from - s.written), to - from));
    // The file is read again only when the line is not wholly inside the cached block. A block
    // reads at least 256 KiB from the line's start, so the lines that follow are served from the
    // cache, and a longer line is read whole.
    if (s.cacheStart < 0 || from < s.cacheStart || to > s.cacheStart + s.cache.size()) {
        s.file->seek(from);
        s.cache = s.file->read(qMax(to - from, Store::kReadBlock));
        s.cacheStart = from;
    }
    return deserialized(QByteArray::fromRawData(s.cache.constData() + (from - s.cacheStart), to - from));
}

void TableRows::flush() const
{
    // Called with the store's lock held.
    Store& s = *m_store;
    if (!s.file || s.pending.isEmpty())
        return;
    // at() moves the file position when it reads, so the write must seek back to the end of the
    // written data.
    s.file->seek(s.written);
    // A short write or a failed flush throws before `written` and `pending` change.
    if (s.file->write(s.pending) != s.pending.size() || !s.file->flush())
        throw std::runtime_error(
            QStringLiteral("The report could not be kept in a temporary file (%1): is the disk full?")
                .arg(s.file->errorString())
                .toStdString());
    s.written += s.pending.size();
    s.pending.clear();
}

// ---------------------------------------------------------------- computing

struct TableBuilder::State
{
    // Held by reference, so the definition must outlive the builder.
    const ReportDefinition& d;
    ReportInput in;
    ComputedTable t;
    int groupCount = 0;
    int columnCount = 0;
    // Has groupCount+1 rows of column sums. The last row, at index groupCount, is the report
    // total.
    QVector<QVector<double>> sums;
    QVector<QVariant> current;
    QVector<QString> currentText;
    // The balance of each column that has signed fields.
    QVector<double> running;
    bool first = true;   // no line made yet
    bool any = false;    // a row was kept
    bool blocks = false; // the header and footer blocks were taken
    bool opening = false;
    // Held while a row is added and while the table so far is copied.
    std::mutex lock;
    // Rows held until their run ends, when only the leading sort fields
    // come in order (-1: every field does).
    int presorted = -1;
    QVector<QPair<QVector<SortKey>, QVariantList>> run;
    // A one-row Rows with the feed's column names and types, reused to replay held rows through
    // add().
    core::Rows runRow;

    State(const ReportDefinition& definition, const ReportInput& input) : d(definition), in(input) {}

    void takeBlocks(const core::Rows& rs)
    {
        blocks = true;
        const auto block = [&](const QVector<BlockField>& fields, QVector<QPair<QString, QString>>& out) {
            for (const BlockField& f : fields)
                if (shown(f.section, in.hidden))
                    out << qMakePair(f.label, formatValue(valueOf(rs, f.field), f.kind, f.format));
        };
        block(d.headerBlock, t.headerBlock);
        block(d.footerBlock, t.footerBlock);
    }

    // The rows held for the current run, in the order of the sort fields
    // past the leading ones (stable for rows that tie).
    void addRun()
    {
        // Rows in a run are alike in the leading `presorted` fields, so the comparison starts
        // after them.
        std::stable_sort(run.begin(), run.end(), [this](const auto& x, const auto& y) {
            return keysBefore(x.first, y.first, presorted);
        });
        for (const auto& held : run) {
            // add() reads by column name, so the held values are loaded into runRow's only row.
            runRow.setOnlyRow(held.second);
            add(runRow);
        }
        run.clear();
    }

    // For example, a Subtotal at level 1 prints sums[1][c] in each totalled column. A balance
    // column shows its closing balance on subtotals, and on the report total only when there are
    // no groups, because balances restart at every group change. Other columns stay blank.
    void totalRow(TableRow::Kind kind, int level, const QString& label)
    {
        TableRow r;
        r.kind = kind;
        r.level = level;
        r.label = label;
        for (int c = 0; c < columnCount; ++c) {
            const Column& col = t.columns[c];
            if (col.total) {
                r.values << sums[level][c];
                r.texts << formatValue(sums[level][c], Column::Kind::Number, col.format);
            } else if (!col.signedFields.isEmpty() && (kind == TableRow::Kind::Subtotal ||
                                                       (kind == TableRow::Kind::Total && groupCount == 0))) {
                r.values << running[c]; // the closing balance
                r.texts << formatValue(running[c], Column::Kind::Number, col.format);
            } else {
                r.values << QVariant();
                r.texts << QString();
            }
        }
        t.rows << r;
    }

    void closeGroups(int from)
    {
        // Closes the innermost group first, so with two groups the level-1 subtotal comes before
        // the level-0 one. Sums are reset at every closed level even when no subtotal is printed.
        for (int g = groupCount - 1; g >= from; --g) {
            if (d.groups[g].subtotal)
                totalRow(TableRow::Kind::Subtotal, g, QStringLiteral("Total ") + currentText[g]);
            sums[g].fill(0);
        }
    }

    // A balance brought forward from the first row's opening figures.
    void openWith(const core::Rows& rs)
    {
        for (int c = 0; c < columnCount; ++c)
            if (!t.columns[c].openingFields.isEmpty()) {
                const QStringList& f = t.columns[c].openingFields;
                for (int s = 0; s < f.size(); ++s)
                    running[c] += (s == 0 ? 1 : -1) * numberOf(valueOf(rs, f[s]));
                opening = true;
            }
        if (!opening)
            return;
        TableRow r;
        r.kind = TableRow::Kind::Opening;
        r.label = d.openingLabel;
        for (int c = 0; c < columnCount; ++c) {
            const bool carries = !t.columns[c].openingFields.isEmpty();
            r.values << (carries ? QVariant(running[c]) : QVariant());
            r.texts << (carries ? formatValue(running[c], Column::Kind::Number, t.columns[c].format)
                                : QString());
        }
        t.rows << r;
    }

    // The first row that passes the selection takes the blocks and the opening balance, even if
    // lineWhenAnyOf then drops it.
    void add(const core::Rows& rs)
    {
        if (in.selection && !in.selection(rs))
            return;
        if (!any) {
            any = true;
            if (!blocks)
                takeBlocks(rs);
            openWith(rs);
        }
        // The row is dropped unless at least one of the listed fields has a value.
        if (!d.lineWhenAnyOf.isEmpty()) {
            bool anyValue = false;
            for (const QString& f : d.lineWhenAnyOf)
                anyValue = anyValue || !valueOf(rs, f).isNull();
            if (!anyValue)
                return;
        }
        // Where a group value changes, the groups from there on close and open.
        int changed = first ? 0 : groupCount;
        for (int g = 0; g < groupCount && !first; ++g) {
            if (valueOf(rs, d.groups[g].field) != current[g]) {
                changed = g;
                break;
            }
        }
        if (!first && changed < groupCount) {
            closeGroups(changed);
            // All balances restart at every group change. The opening balance therefore carries
            // only into the first group, because the first row never reaches this point.
            running.fill(0); // each group's balance starts from nothing
        }
        for (int g = changed; g < groupCount; ++g) {
            current[g] = valueOf(rs, d.groups[g].field);
            // The text is used by the header and later by the "Total ..." label.
            currentText[g] = current[g].toString();
            TableRow header;
            header.kind = TableRow::Kind::GroupHeader;
            header.level = g;
            header.label = d.groups[g].headerLabel + currentText[g];
            t.rows << header;
        }
        first = false;

        TableRow r;
        for (int c = 0; c < columnCount; ++c) {
            const Column& col = t.columns[c];
            QVariant v;
            // The movement is the first field minus the rest, and the line shows the balance after
            // it. For example, with a balance of 70 and fields of 20 and 5, the line shows 85.
            if (!col.signedFields.isEmpty()) {
                double movement = 0;
                for (int s = 0; s < col.signedFields.size(); ++s)
                    movement += (s == 0 ? 1 : -1) * numberOf(valueOf(rs, col.signedFields[s]));
                running[c] += movement;
                v = running[c];
            } else if (col.figure) {
                // The callback reads any field by name. A non-null result is stored as a double.
                v = col.figure([&](const QString& f) { return valueOf(rs, f); });
                if (!v.isNull())
                    v = numberOf(v);
            } else if (!col.sumOf.isEmpty()) {
                double sum = 0;
                for (const QString& f : col.sumOf)
                    sum += numberOf(valueOf(rs, f));
                v = sum;
            } else {
                v = valueOf(rs, col.field);
                // Number columns store doubles, which is what `values` promises.
                if (col.kind == Column::Kind::Number && !v.isNull())
                    v = numberOf(v);
            }
            // Adds the value at every level, including the report total at index groupCount. A
            // null value adds 0.
            if (col.total)
                for (int level = 0; level <= groupCount; ++level)
                    sums[level][c] += numberOf(v);
            r.values << v;
            r.texts << formatValue(v, col.kind, col.format);
        }
        // A hidden detail line still counts toward sums, balances and the chart.
        if (d.detailSection.isEmpty() || !in.hidden.contains(d.detailSection))
            t.rows << r;
        // The series are made on the first charted row. Each added row then gives one label and
        // one value per series.
        if (!d.chartSeries.isEmpty()) {
            t.chart.labels << formatValue(valueOf(rs, d.chartLabel), Column::Kind::Month, {});
            if (t.chart.series.isEmpty())
                for (const auto& [name, field] : d.chartSeries)
                    t.chart.series << qMakePair(name, QVector<double>());
            for (int s = 0; s < d.chartSeries.size(); ++s)
                t.chart.series[s].second << numberOf(valueOf(rs, d.chartSeries[s].second));
        }
    }
};

TableBuilder::TableBuilder(const ReportDefinition& d, const ReportInput& in)
    : m(std::make_unique<State>(d, ReportInput{{}, in.selection, in.title, in.headings, in.hidden}))
{
    ComputedTable& t = m->t;
    t.name = d.name;
    t.title = in.title.isEmpty() ? d.caption : in.title;
    for (const QString& h : in.headings)
        if (!h.trimmed().isEmpty())
            t.headings << h;
    t.emptyText = d.emptyText;
    t.printedAt = core::now();
    t.landscape = d.landscape;
    // A column is dropped when its section is hidden or its field name is in the hidden set. The
    // sums and balances are sized to the columns that remain.
    for (const Column& c : d.columns)
        if (shown(c.section, in.hidden) && !in.hidden.contains(c.field))
            t.columns << c;
    m->groupCount = int(d.groups.size());
    m->columnCount = int(t.columns.size());
    m->sums = QVector<QVector<double>>(m->groupCount + 1, QVector<double>(m->columnCount, 0));
    m->current = QVector<QVariant>(m->groupCount);
    m->currentText = QVector<QString>(m->groupCount);
    m->running = QVector<double>(m->columnCount, 0);
}

TableBuilder::~TableBuilder() = default;

// With 3 sort fields, fields=1 holds runs alike in the first field. fields=0 holds every row until
// finish() and sorts them all. fields=3 or more means the feed is fully ordered, so rows go
// straight in.
void TableBuilder::finishSortPast(int fields)
{
    m->presorted = fields < m->d.sortBy.size() ? fields : -1;
}

void TableBuilder::add(const core::Rows& row)
{
    // The lock is held while a finished run is replayed, so soFar() never sees half of a run.
    const std::lock_guard<std::mutex> hold(m->lock);
    if (m->presorted < 0) {
        m->add(row);
        return;
    }
    QVector<SortKey> key;
    for (const QString& f : m->d.sortBy)
        key << SortKey(valueOf(row, f));
    // A row whose leading keys differ from the held run's ends that run. The held rows are added
    // first, and this row starts the next run.
    if (!m->run.isEmpty()) {
        const QVector<SortKey>& held = m->run.first().first;
        for (int f = 0; f < m->presorted; ++f)
            if (held[f] < key[f] || key[f] < held[f]) {
                m->addRun();
                break;
            }
    }
    // Built once from the first row's columns, so every row in the feed must have the same
    // columns.
    if (m->runRow.columnCount() == 0) {
        QStringList names, types;
        QVector<int> lengths;
        for (int c = 0; c < row.columnCount(); ++c) {
            names << row.columnName(c);
            types << row.typeName(c);
            lengths << row.length(c);
        }
        m->runRow = core::Rows(names, {});
        m->runRow.setColumnTypes(types, lengths);
    }
    // The values are copied because the caller's Rows moves on to its next row.
    QVariantList values;
    values.reserve(row.columnCount());
    for (int c = 0; c < row.columnCount(); ++c)
        values << row.field(c);
    m->run << qMakePair(key, values);
}

// The copy's lines share the store, and its count is fixed at the lines made so far. Rows held in
// a run and the closing totals are not included.
ComputedTable TableBuilder::soFar() const
{
    const std::lock_guard<std::mutex> hold(m->lock);
    return m->t;
}

void TableBuilder::takeBlocksFrom(const core::Rows& row)
{
    m->takeBlocks(row);
}

qsizetype TableBuilder::linesSoFar() const
{
    const std::lock_guard<std::mutex> hold(m->lock);
    return m->t.rows.size();
}

// A held run is added before the groups close so its lines come before their subtotals. The report
// total appears only when a row was kept.
ComputedTable TableBuilder::finish()
{
    m->addRun();
    if (!m->first)
        m->closeGroups(0);
    if (m->d.reportTotal && m->any)
        m->totalRow(TableRow::Kind::Total, m->groupCount, m->d.totalLabel);
    return m->t;
}

// Backticks are removed from each name so that it cannot end its own quoting. Sort fields region
// and amount give " ORDER BY `region`, `amount`".
QString orderClause(const ReportDefinition& d)
{
    QStringList fields;
    for (const QString& f : d.sortBy)
        fields << u'`' + QString(f).remove(u'`') + u'`';
    return fields.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + fields.join(QStringLiteral(", "));
}

ComputedTable compute(const ReportDefinition& d, const ReportInput& in)
{
    core::Rows rs = in.rows;
    rs.moveFirst();
    // The rows that pass the selection, in the order the statement gave.
    QVector<int> kept;
    // The selection is tested once here. It is cleared before the builder is made, so rows are not
    // tested twice.
    for (int i = 0; !rs.eof(); rs.moveNext(), ++i)
        if (!in.selection || in.selection(rs))
            kept << i;
    // The order the layout asks for, stable for rows that tie.
    QVector<int> order = kept;
    // Each row's keys are read once and sorted with stable_sort, so rows that tie keep the
    // statement's order.
    if (!d.sortBy.isEmpty()) {
        QVector<QPair<QVector<SortKey>, int>> keyed;
        keyed.reserve(kept.size());
        for (int i : kept) {
            rs.moveTo(i);
            QVector<SortKey> key;
            for (const QString& f : d.sortBy)
                key << SortKey(valueOf(rs, f));
            keyed << qMakePair(key, i);
        }
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& x, const auto& y) { return keysBefore(x.first, y.first); });
        order.clear();
        for (const auto& k : keyed)
            order << k.second;
    }
    ReportInput chosen = in;
    chosen.selection = {};
    TableBuilder builder(d, chosen);
    // The blocks come from the first row the statement gave.
    if (!kept.isEmpty()) {
        rs.moveTo(kept.first());
        builder.takeBlocksFrom(rs);
    }
    for (int i : order) {
        rs.moveTo(i);
        builder.add(rs);
    }
    return builder.finish();
}

} // namespace reports
