/*
 * Proposes a file name, then runs store::Backup into that file on a new thread while the window
 * shows a busy bar. The worker hands the size written, or the BackupError's text, back to the GUI
 * thread through a queued call on the application object. finished then re-enables the controls
 * and reports the result; on success only, it writes an audit line. m_running blocks a second
 * backup until that call arrives.
 */
#include "forms/admin/frmBackup.h"

#include "app/Services.h"
#include "app/Session.h"
#include "forms/common/Messenger.h"
#include "store/Backup.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QThread>

namespace forms {

frmBackup::frmBackup(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmBackup"));
    setWindowTitle(tr("Backup"));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The database name, a dash, the current date and minute, then .sql.gz, so backups started in
    // different minutes get different names.
    const QString name = store::CurrentDatabase().database + u'-' +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmm")) +
                         QStringLiteral(".sql.gz");
    // When no Documents folder is known, the home folder holds the file.
    m_file = new QLineEdit(QDir(folder.isEmpty() ? QDir::homePath() : folder).filePath(name), this);
    m_file->setObjectName(QStringLiteral("txtFile"));
    m_file->setMinimumWidth(420);
    m_browse = new QPushButton(tr("&Browse..."), this);
    m_browse->setObjectName(QStringLiteral("cmdBrowse"));
    m_start = new QPushButton(tr("&Backup"), this);
    m_start->setObjectName(QStringLiteral("cmdBackup"));
    m_start->setDefault(true);
    m_bar = new QProgressBar(this);
    // Range 0..1 at value 0 shows an empty bar; startBackup switches to 0..0, which Qt draws as a
    // busy indicator.
    m_bar->setRange(0, 1);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    m_status =
        new QLabel(tr("A copy of every table as it is at one moment; workstations keep working."), this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setWordWrap(true);

    auto* grid = new QGridLayout(this);
    auto* label = new QLabel(tr("Backup &file"), this);
    label->setBuddy(m_file);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_file, 0, 1);
    grid->addWidget(m_browse, 0, 2);
    grid->addWidget(m_bar, 1, 0, 1, 3);
    grid->addWidget(m_status, 2, 0, 1, 2);
    grid->addWidget(m_start, 2, 2);

    connect(m_browse, &QPushButton::clicked, this, [this] {
        const QString chosen = QFileDialog::getSaveFileName(this, tr("Backup file"), m_file->text(),
                                                            tr("Compressed backups (*.sql.gz)"));
        if (!chosen.isEmpty())
            m_file->setText(chosen);
    });
    connect(m_start, &QPushButton::clicked, this, &frmBackup::startBackup);
}

void frmBackup::startBackup()
{
    // A click while a backup is running does nothing.
    if (m_running)
        return;
    const QString file = m_file->text().trimmed();
    const QFileInfo info(file);
    // The folder must already exist. The file need not, and an existing file is not checked for
    // here.
    if (file.isEmpty() || info.isDir() || !info.absoluteDir().exists()) {
        Messenger::information(tr("Choose a backup file in a folder that exists."),
                               app::session().MessageTitle);
        m_file->setFocus();
        return;
    }
    m_running = true;
    m_start->setEnabled(false);
    m_browse->setEnabled(false);
    m_bar->setRange(0, 0); // busy
    m_status->setText(tr("Writing the backup ..."));
    // The worker gets its own copies of the settings and the file name.
    const auto settings = store::CurrentDatabase();
    // The worker holds only a guarded pointer. If the window is deleted before the backup ends,
    // the result is dropped instead of reaching a deleted widget.
    QPointer<frmBackup> self(this);
    QThread* thread = QThread::create([self, settings, file] {
        qint64 size = 0;
        QString failure;
        try {
            size = store::Backup(settings, file);
        } catch (const store::BackupError& e) {
            failure = e.text();
        }
        // Queued on the application object, so finished runs on the GUI thread, where widgets may
        // be touched, and not on the worker.
        QMetaObject::invokeMethod(
            qApp,
            [self, file, size, failure] {
                if (self)
                    self->finished(file, size, failure);
            },
            Qt::QueuedConnection);
    });
    // The thread deletes itself once its function returns; nothing here keeps a pointer to it.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void frmBackup::finished(const QString& file, qint64 size, const QString& failure)
{
    m_running = false;
    m_start->setEnabled(true);
    m_browse->setEnabled(true);
    m_bar->setRange(0, 1);
    // A full bar marks success; a failure empties it again.
    m_bar->setValue(failure.isEmpty() ? 1 : 0);
    if (!failure.isEmpty()) {
        m_status->setText(tr("No backup was written."));
        Messenger::error(failure);
        return;
    }
    const QString text = tr("Backup written to %1 (%2).")
                             .arg(QDir::toNativeSeparators(file), QLocale().formattedDataSize(size));
    m_status->setText(text);
    // Only the file name goes into the audit log, not its folder.
    app::WriteAuditLog(QStringLiteral("Backup - ") + QFileInfo(file).fileName());
    Messenger::information(text, app::session().MessageTitle);
}

} // namespace forms
