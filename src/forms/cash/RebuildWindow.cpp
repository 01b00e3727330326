/*
 * Recomputes stored figures from the documents in two passes on a worker thread. The button calls
 * start(false): the work runs with write false and returns the rows whose stored figure differs
 * from the rebuilt one. finished shows those rows as a report and, if the user agrees, calls
 * start(true) to run the same work again with write true. m_running and the disabled button keep a
 * second run from starting meanwhile. The two windows at the end differ only in their captions,
 * their row word and the Recalculation call they pass as the work.
 */
#include "forms/cash/RebuildWindow.h"

#include "app/Session.h"
#include "core/Numbers.h"
#include "forms/common/Controls.h"
#include "forms/common/Messenger.h"
#include "forms/common/ReportViewer.h"
#include "reports/ComputedTable.h"
#include "reports/ReportDefinition.h"
#include "store/Failure.h"
#include "store/Refusal.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>

namespace forms {

namespace {

// The changes as a report: what is stored, what the documents add up to.
reports::ComputedTable changesTable(const QString& title, const QString& rowsWord,
                                    const QVector<store::FigureChange>& changes)
{
    using reports::Column;
    // Change is rebuilt minus stored, so a stored 1200 against 1150 from the documents shows -50.
    // The name column is headed Item only when the row word is "Items".
    reports::ReportDefinition d;
    d.columns = {
        Column::key(QStringLiteral("key"), QStringLiteral("No"), 0.8),
        Column::text(QStringLiteral("name"),
                     rowsWord == QLatin1String("Items") ? QStringLiteral("Item") : QStringLiteral("Account"),
                     2.4),
        Column::number(QStringLiteral("stored"), QStringLiteral("Now"), 1.4),
        Column::number(QStringLiteral("rebuilt"), QStringLiteral("From the documents"), 1.6),
        Column::number(QStringLiteral("difference"), QStringLiteral("Change"), 1.4)};
    QVector<QVariantList> rows;
    for (const store::FigureChange& c : changes)
        rows << QVariantList{c.key, c.name, c.stored, c.rebuilt, c.rebuilt - c.stored};
    reports::ReportInput in;
    in.rows = db::ResultSet({QStringLiteral("key"), QStringLiteral("name"), QStringLiteral("stored"),
                             QStringLiteral("rebuilt"), QStringLiteral("difference")},
                            rows);
    in.title = title;
    in.headings = {app::session().CompanyTitle};
    return reports::compute(d, in);
}

} // namespace

RebuildWindow::RebuildWindow(const char* objectName, const QString& caption, const QString& button,
                             const QString& rowsWord, Work work, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowTitleHint), m_caption(caption),
      m_rowsWord(rowsWord), m_work(std::move(work))
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);
    // Dark blue with white notes; the message boxes it raises keep their own colours.
    setAutoFillBackground(true);
    QPalette blue = palette();
    blue.setColor(QPalette::Window, QColor(0x10, 0x2a, 0x5c));
    setPalette(blue);
    auto* layout = new QVBoxLayout(this);
    auto* relax = new QLabel(QStringLiteral("Please Relax and sit back. process will take time"), this);
    auto* dontClose = new QLabel(QStringLiteral("Donot Close Program During Process"), this);
    auto* dontCloseBold = new QLabel(QStringLiteral("Donot Close Program During Process"), this);
    QFont bold = dontCloseBold->font();
    bold.setBold(true);
    dontCloseBold->setFont(bold);
    m_progress = Named<QLabel>(this, "lblProgress");
    m_progress->setFont(bold);
    m_bar = Named<QProgressBar>(this, "barProgress");
    m_bar->setTextVisible(false);
    m_button = Button(this, "cmdUpdate", button);
    m_viewer = new ReportViewer(this);
    m_viewer->hide();
    for (QLabel* l : {relax, dontClose, dontCloseBold, m_progress})
        l->setStyleSheet(QStringLiteral("color: white;"));
    for (QWidget* w : {static_cast<QWidget*>(relax), static_cast<QWidget*>(dontClose),
                       static_cast<QWidget*>(dontCloseBold), static_cast<QWidget*>(m_progress),
                       static_cast<QWidget*>(m_bar), static_cast<QWidget*>(m_button)})
        layout->addWidget(w);
    layout->addWidget(m_viewer, 1);
    // Integer division gives a window of 486 by 206 before any report is shown.
    resize(7300 / 15, 2200 / 15 + 60);
    // Centred on the screen, as the shop expects a tool window.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    connect(m_button, &QPushButton::clicked, this, &RebuildWindow::SelectClients);
    Clear();
}

void RebuildWindow::Clear()
{
    setWindowTitle(m_caption);
    m_progress->clear();
    // A range of 0 to 1 at value 0 draws an empty bar.
    m_bar->setRange(0, 1);
    m_bar->setValue(0);
}

void RebuildWindow::setRunning(bool running)
{
    m_running = running;
    m_button->setEnabled(!running);
    if (running)
        m_bar->setRange(0, 0); // busy
}

void RebuildWindow::SelectClients()
{
    // Clicks are ignored while either pass is running.
    if (m_running)
        return;
    start(false);
}

void RebuildWindow::start(bool write)
{
    setRunning(true);
    m_progress->setText(write ? QStringLiteral("Updating ...") : QStringLiteral("Reading the documents ..."));
    // The work has a connection of its own on its own thread.
    const store::DetachedRecalculation rebuild;
    // The thread may outlive the window. The QPointer turns null once the window is destroyed, and
    // the result is then dropped.
    QPointer<RebuildWindow> self(this);
    // The work is copied, so the thread reads no member of the window.
    Work work = m_work;
    QThread* thread = QThread::create([self, rebuild, work, write] {
        QVector<store::FigureChange> changes;
        qint64 processed = 0;
        QString failure;
        try {
            // Only Failure and Refusal become a message. Either way the result is passed back: a
            // failure sends whatever changes and count were reached, with the failure text set.
            processed = rebuild.run([&](store::Recalculation& r) { changes = work(r, write); });
        } catch (const store::Failure& e) {
            failure = e.description();
        } catch (const store::Refusal& e) {
            failure = e.message();
        }
        // The call is queued to qApp, so finished runs on the GUI thread, where the widgets may be
        // touched.
        QMetaObject::invokeMethod(
            qApp,
            [self, write, changes, processed, failure] {
                if (self)
                    self->finished(write, changes, processed, failure);
            },
            Qt::QueuedConnection);
    });
    // The thread object deletes itself once its run ends; nothing else holds it.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void RebuildWindow::finished(bool write, const QVector<store::FigureChange>& changes, qint64 processed,
                             const QString& failure)
{
    setRunning(false);
    m_bar->setRange(0, 1);
    // A full bar marks success, an empty one failure.
    m_bar->setValue(failure.isEmpty() ? 1 : 0);
    if (!failure.isEmpty()) {
        m_progress->clear();
        Messenger::error(failure);
        return;
    }
    const QString word =
        m_rowsWord == QLatin1String("Items") ? QStringLiteral("stock") : QStringLiteral("balance");
    // Read pass: nothing has been written yet, and the user sees the changes before any write.
    if (!write) {
        if (changes.isEmpty()) {
            m_progress->clear();
            Messenger::information(
                QStringLiteral("Nothing to change: every %1 already equals what the documents "
                               "add up to.")
                    .arg(word),
                app::session().MessageTitle);
            return;
        }
        m_progress->setText(QStringLiteral("%1 to change").arg(changes.size()));
        m_viewer->showReport(changesTable(m_caption, m_rowsWord, changes));
        m_viewer->show();
        // The window grows to at least 900 by 600 for the report and is centred again, since its
        // size changed.
        resize(width() < 900 ? 900 : width(), height() < 600 ? 600 : height());
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
        // Answering No leaves the report on screen and writes nothing; Yes runs the work again
        // with write true.
        if (!Messenger::question(QStringLiteral("Write the %1 shown (%2)?").arg(word).arg(changes.size()),
                                 app::session().MessageTitle))
            return;
        start(true);
        return;
    }
    // Every account or item was gone through, changed or already right.
    const QString done = QStringLiteral("Process Completed.  ") + QString::number(processed) +
                         QStringLiteral("  ") + m_rowsWord + QStringLiteral(" Updated");
    m_progress->setText(done);
    Messenger::information(done, app::session().MessageTitle);
}

frmUpdateBalnce::frmUpdateBalnce(QWidget* parent)
    : RebuildWindow(
          "frmUpdateBalnce", QStringLiteral("Update Balance"), QStringLiteral("Update Balance"),
          QStringLiteral("Clients"), [](store::Recalculation& r, bool write) { return r.balances(write); },
          parent)
{
}

Admin_UpdateStock::Admin_UpdateStock(QWidget* parent)
    : RebuildWindow(
          "Admin_UpdateStock", QStringLiteral("Update Stock"), QStringLiteral("Update Stock"),
          QStringLiteral("Items"), [](store::Recalculation& r, bool write) { return r.stock(write); }, parent)
{
    // Only the stock window blocks the rest of the program while it is open.
    setWindowModality(Qt::ApplicationModal);
}

} // namespace forms
