#include "forms/admin/FRMTTX.h"

#include "db/DbError.h"
#include "db/QueryHelpers.h"
#include "forms/common/Controls.h"
#include "forms/common/Messenger.h"
#include "forms/common/ReportViewer.h"
#include "reports/ComputedTable.h"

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
    d.landscape = rs.columnCount() > 6;
    for (int i = 0; i < rs.columnCount(); ++i) {
        const QString type = rs.typeName(i);
        const bool number = type == QLatin1String("int") || type == QLatin1String("double") ||
                            type == QLatin1String("qlonglong") || type == QLatin1String("uint") ||
                            type == QLatin1String("qulonglong");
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
    auto* generateButton = Button(this, "CmdSave", QStringLiteral("Generate"));
    auto* previewButton = Button(this, "cmdPreview", QStringLiteral("Preview"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Name"), m_name);
    form->addRow(QStringLiteral("Command"), m_command);
    auto* folder = new QHBoxLayout;
    folder->addWidget(m_folder, 1);
    folder->addWidget(pick);
    form->addRow(QStringLiteral("Folder"), folder);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(previewButton);
    buttons->addWidget(generateButton);
    layout->addLayout(buttons);
    m_viewer = new ReportViewer(this);
    layout->addWidget(m_viewer, 1);
    resize(8100 / 15 + 300, 4950 / 15 + 300);
    connect(generateButton, &QPushButton::clicked, this, [this] { generate(); });
    connect(previewButton, &QPushButton::clicked, this, &FRMTTX::preview);
    connect(pick, &QPushButton::clicked, this, [this] {
        const QString dir =
            QFileDialog::getExistingDirectory(this, tr("Folder of the definition files"), m_folder->text());
        if (!dir.isEmpty())
            m_folder->setText(dir);
    });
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
    const QString n = name.trimmed();
    if (n.isEmpty()) {
        *why = QStringLiteral("Type a name for the file.");
        return {};
    }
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
    const QString path = targetPath(m_folder->text(), m_name->text(), &why);
    if (path.isEmpty()) {
        Messenger::information(why, QStringLiteral("Query"));
        return false;
    }
    db::ResultSet rs;
    try {
        rs = db::ReadOnlyQuery(m_command->toPlainText());
    } catch (const db::DbError& e) {
        Messenger::error(e.description());
        return false;
    }
    QSaveFile file(path); // an existing file is replaced whole
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Text);
    if (ok) {
        for (int i = 0; i < rs.columnCount(); ++i)
            file.write(
                (rs.columnName(i) + u'\t' + rs.typeName(i) + u'\t' + QString::number(rs.length(i)) + u'\n')
                    .toUtf8());
        ok = file.commit();
    }
    if (!ok) {
        Messenger::critical(QStringLiteral("Failed  to create ttx file!"), QString());
        return false;
    }
    Messenger::information(QStringLiteral("File ") + QDir::toNativeSeparators(path) +
                               QStringLiteral("  created  successfully"),
                           QStringLiteral("Success!"));
    return true;
}

void FRMTTX::preview()
{
    try {
        m_viewer->showReport(plainTable(db::ReadOnlyQuery(m_command->toPlainText()), m_name->text()));
    } catch (const db::DbError& e) {
        Messenger::error(e.description());
    }
}

} // namespace forms
