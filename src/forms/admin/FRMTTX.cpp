/*
 * Runs a typed query and does one of two things with its answer. Generate first turns the name and
 * folder into a .ttx path, asks for the columns only, and writes one tab-separated line per
 * column. Preview asks for up to kPreviewRows rows and lays them out as a plain report. startQuery
 * records which of the two was asked and locks the controls; queryEnded, connected to the query's
 * finished signal, unlocks them and acts on the outcome. Closing the dialog cancels a running
 * query and waits for it.
 */
#include "forms/admin/FRMTTX.h"

#include "forms/common/Controls.h"
#include "forms/common/Messenger.h"
#include "forms/common/ReportViewer.h"
#include "reports/ComputedTable.h"
#include "store/TypedQuery.h"

#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace forms {

namespace {

// A plain table of whatever a query returns, laid out from its columns.
reports::ComputedTable plainTable(const db::ResultSet& rs, const QString& title)
{
    reports::ReportDefinition d;
    // A result of seven or more columns lays out landscape; six or fewer, portrait.
    d.landscape = rs.columnCount() > 6;
    for (int i = 0; i < rs.columnCount(); ++i) {
        const QString type = rs.typeName(i);
        // Only these five type names count as numbers; a column of any other type name lays out as
        // text.
        const bool number = type == QLatin1String("int") || type == QLatin1String("double") ||
                            type == QLatin1String("qlonglong") || type == QLatin1String("uint") ||
                            type == QLatin1String("qulonglong");
        // Each column is keyed and captioned by its own column name.
        d.columns << (number ? reports::Column::number(rs.columnName(i), rs.columnName(i), 1, false,
                                                       {2, false, false})
                             : reports::Column::text(rs.columnName(i), rs.columnName(i), 1.5));
    }
    reports::ReportInput in;
    in.rows = rs;
    in.title = title;
    return reports::compute(d, in);
}

} // namespace

FRMTTX::FRMTTX(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FRMTTX"));
    setWindowTitle(QStringLiteral("Query"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CaptionBox(this, QStringLiteral("Query")));
    m_name = LineEdit(this, "txtTblName");
    m_command = Named<QPlainTextEdit>(this, "txtCmdLine");
    m_folder = LineEdit(this, "txtFolder");
    auto* pick = Button(this, "cmdFolder", QStringLiteral("..."));
    // Parented to the dialog, so the query object is deleted together with it.
    m_query = new store::TypedQuery(this);
    m_generate = Button(this, "CmdSave", QStringLiteral("Generate"));
    m_preview = Button(this, "cmdPreview", QStringLiteral("Preview"));
    m_cancel = Button(this, "cmdCancel", QStringLiteral("Cancel"));
    m_status = Named<QLabel>(this, "lblStatus");
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Name"), m_name);
    form->addRow(QStringLiteral("Command"), m_command);
    auto* folder = new QHBoxLayout;
    folder->addWidget(m_folder, 1);
    folder->addWidget(pick);
    form->addRow(QStringLiteral("Folder"), folder);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_status, 1);
    buttons->addWidget(m_preview);
    buttons->addWidget(m_generate);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    m_viewer = new ReportViewer(this);
    layout->addWidget(m_viewer, 1);
    // Works out to 840 by 630.
    resize(8100 / 15 + 300, 4950 / 15 + 300);
    connect(m_generate, &QPushButton::clicked, this, [this] { generate(); });
    connect(m_preview, &QPushButton::clicked, this, [this] { preview(); });
    connect(m_cancel, &QPushButton::clicked, this, &FRMTTX::cancel);
    // Connected before any query can start, so that even a finished signal sent while start is
    // still running reaches queryEnded.
    connect(m_query, &store::TypedQuery::finished, this, &FRMTTX::queryEnded);
    connect(pick, &QPushButton::clicked, this, [this] {
        const QString dir =
            QFileDialog::getExistingDirectory(this, tr("Folder of the definition files"), m_folder->text());
        if (!dir.isEmpty())
            m_folder->setText(dir);
    });
    // Starts idle: Cancel is disabled, Generate and Preview are enabled, and the status line is
    // empty.
    setRunning(false);
    Clear();
}

void FRMTTX::Clear()
{
    m_name->clear();
    m_command->clear();
    m_folder->setText(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString FRMTTX::targetPath(const QString& folder, const QString& name, QString* why)
{
    // The name is trimmed and gets the .ttx suffix, e.g. folder "/data" and name " stock " give
    // "/data/stock.ttx".
    const QString n = name.trimmed();
    if (n.isEmpty()) {
        *why = QStringLiteral("Type a name for the file.");
        return {};
    }
    // Slashes, backslashes and colons could lead into another folder or drive. The leading-dot
    // test also rejects "..". `why` is written on every refusal, so it must point to a string.
    if (n.contains(u'/') || n.contains(u'\\') || n.contains(u':') || n == QLatin1String("..") ||
        n.startsWith(u'.')) {
        *why = QStringLiteral("The name must be a file name only, without a folder: \"%1\".").arg(name);
        return {};
    }
    if (folder.isEmpty() || !QDir(folder).exists()) {
        *why = QStringLiteral("The folder \"%1\" does not exist.").arg(folder);
        return {};
    }
    return QDir(folder).absoluteFilePath(n + QStringLiteral(".ttx"));
}

bool FRMTTX::generate()
{
    QString why;
    // The path is fixed here, before the query runs, and writeDefinition uses it when the answer
    // arrives; editing Name or Folder meanwhile does not change it.
    m_path = targetPath(m_folder->text(), m_name->text(), &why);
    if (m_path.isEmpty()) {
        Messenger::information(why, QStringLiteral("Query"));
        return false;
    }
    return startQuery(true);
}

bool FRMTTX::preview()
{
    return startQuery(false);
}

bool FRMTTX::startQuery(bool forFile)
{
    if (running())
        return false;
    // Set before start, because queryEnded reads it and may run as soon as the query ends.
    m_forFile = forFile;
    // Locking before start means that, if the query ends at once, queryEnded's unlock comes after
    // this lock and leaves the controls usable.
    setRunning(true);
    // The file needs the columns only.
    const store::TypedQuery::Limits limits{kQuerySeconds, forFile ? 0 : kPreviewRows};
    // The text goes out as typed; any outcome other than rows, a refusal included, reaches the
    // user through queryEnded.
    m_query->start(m_command->toPlainText(), limits);
    return true;
}

void FRMTTX::cancel()
{
    if (running()) {
        // This status text stays until the query ends. queryEnded then clears it and puts the
        // Cancelled message in its place.
        m_status->setText(QStringLiteral("Cancelling…"));
        m_query->cancel();
    }
}

bool FRMTTX::running() const
{
    return m_query->isRunning();
}

bool FRMTTX::waitDone(int ms)
{
    return m_query->wait(ms);
}

void FRMTTX::setRunning(bool running)
{
    m_generate->setEnabled(!running);
    m_preview->setEnabled(!running);
    m_command->setReadOnly(running);
    m_cancel->setEnabled(running);
    m_status->setText(running ? QStringLiteral("Running… (Cancel stops it)") : QString());
}

void FRMTTX::reject()
{
    // Closing stops the query first: nothing runs on without its window.
    if (running()) {
        m_query->cancel();
        // Waits at most five seconds; the dialog closes after that whether or not the query has
        // ended.
        m_query->wait(5000);
    }
    QDialog::reject();
}

void FRMTTX::queryEnded()
{
    setRunning(false);
    const store::TypedQueryOutcome out = m_query->outcome();
    // A cancel is expected, so its message only goes to the status line; a refusal, failure or
    // timeout opens an error box.
    if (out.state != store::TypedQueryOutcome::State::Rows) {
        if (out.state == store::TypedQueryOutcome::State::Cancelled)
            m_status->setText(out.message);
        else
            Messenger::error(out.message);
        return;
    }
    // Generate's answer holds columns only, so the viewer is left as it was.
    if (m_forFile) {
        writeDefinition();
        return;
    }
    // The report takes its title from the Name field as it reads when the query ends.
    m_viewer->showReport(plainTable(out.rows, m_name->text()));
    // Truncated means more rows existed than the limit, giving "The first 10000 rows are shown.";
    // otherwise the count of rows actually read is shown.
    m_status->setText(out.truncated ? QStringLiteral("The first %1 rows are shown.").arg(kPreviewRows)
                                    : QStringLiteral("%1 rows.").arg(out.rows.rowCount()));
}

void FRMTTX::writeDefinition()
{
    const db::ResultSet rs = m_query->outcome().rows;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier file as it was.
    QSaveFile file(m_path); // an existing file is replaced whole
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Text);
    if (ok) {
        // One line per column, e.g. "Qty", tab, "int", tab, "11"; Text mode lets the platform
        // choose the line ending.
        for (int i = 0; i < rs.columnCount(); ++i)
            file.write(
                (rs.columnName(i) + u'\t' + rs.typeName(i) + u'\t' + QString::number(rs.length(i)) + u'\n')
                    .toUtf8());
        ok = file.commit();
    }
    if (!ok) {
        Messenger::critical(QStringLiteral("Failed  to create ttx file!"), QString());
        return;
    }
    Messenger::information(QStringLiteral("File ") + QDir::toNativeSeparators(m_path) +
                               QStringLiteral("  created  successfully"),
                           QStringLiteral("Success!"));
}

} // namespace forms
