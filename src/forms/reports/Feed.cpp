#include "forms/reports/Feed.h"

#include "app/Session.h"
#include "forms/common/Messenger.h"
#include "forms/common/ReportViewer.h"
#include "reports/BackgroundFeed.h"
#include "reports/DocumentLayouts.h"
#include "reports/ListingLayouts.h"
#include "reports/Report.h"
#include "store/Failure.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>

namespace forms {

namespace {
constexpr int kReportReadSeconds = 600;
constexpr qsizetype kFirstPageLines = 80; // more than a page holds
} // namespace

void FeedReport(ReportViewer* viewer, const QString& reportName, const QString& sql,
                const QVariantList& params, const QString& title)
{
    FeedReport(viewer, reportName, sql, params, title, {}, {});
}

void FeedReport(ReportViewer* viewer, const QString& reportName, const QString& sql,
                const QVariantList& params, const QString& title, const reports::RowFilter& selection,
                const QStringList& hidden)
{
    FeedReport(viewer, reportName, sql, params, title, selection, hidden, KeyOrder{});
}

void FeedReport(ReportViewer* viewer, const QString& reportName, const QString& sql,
                const QVariantList& params, const QString& title, const reports::RowFilter& selection,
                const QStringList& hidden, const KeyOrder& order)
{
    reports::registerDocumentLayouts();
    reports::registerListingLayouts();
    try {
        reports::Report r = reports::report(reportName);
        r.setTitle(title);
        r.setRecordSelection(selection);
        for (const QString& h : hidden)
            r.suppress(h, true);
        const app::Session& s = app::session();
        r.setFormulaField(1, s.CompanyTitle);
        r.setFormulaField(2, s.AddressLine);
        r.setFormulaField(3, s.PhoneLine);
        // The rows come in the layout's order from the server and go into
        // the table as they are read, on a connection and in a thread of
        // their own: nothing is held beside the table, the read timeout
        // leaves a report over years of history the time it needs, and a
        // long report shows how far it got and may be cancelled.
        const reports::ReportDefinition definition = r.definition();
        reports::TableBuilder table(definition, r.input());
        if (!order.orderBy.isEmpty())
            table.finishSortPast(order.leading);
        const QString ordered =
            sql + (order.orderBy.isEmpty() ? reports::orderClause(definition) : order.orderBy);
        const QPointer<ReportViewer> shown(viewer);
        QProgressDialog progress(QObject::tr("Reading the report…"), QObject::tr("Cancel"), 0, 0,
                                 viewer->window());
        progress.setWindowModality(Qt::ApplicationModal);
        progress.setMinimumDuration(0);
        progress.reset(); // shown below once the read has taken a moment
        QElapsedTimer reading;
        reading.start();
        {
            reports::BackgroundFeed read(ordered, params, table, kReportReadSeconds);
            bool firstPageShown = false;
            while (!read.waitFor(15)) {
                if (progress.wasCanceled())
                    read.cancel();
                // The first page as soon as it is full, while the rest is read.
                if (!firstPageShown && shown && table.linesSoFar() >= kFirstPageLines) {
                    shown->showReport(table.soFar());
                    firstPageShown = true;
                }
                if (!progress.isVisible() && reading.elapsed() > 400)
                    progress.show();
                progress.setLabelText(
                    QObject::tr("Reading the report: %L1 lines so far…").arg(read.rowsRead()));
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            }
            progress.close();
            if (read.end() == reports::BackgroundFeed::End::Cancelled || !shown)
                return; // what was shown before stays
            if (read.end() == reports::BackgroundFeed::End::Failed)
                read.throwFailure();
        }
        viewer->showReport(table.finish());
    } catch (const store::Failure& e) {
        Messenger::error(e.description());
    } catch (const std::runtime_error& e) {
        Messenger::error(QString::fromStdString(e.what()));
    }
}

std::optional<qint64> TypedNumber(QLineEdit* box, const QString& documentWord)
{
    bool whole = false;
    const qint64 n = box->text().trimmed().toLongLong(&whole);
    if (whole)
        return n;
    Messenger::information(
        box->text().trimmed().isEmpty()
            ? QObject::tr("Enter the %1 number.").arg(documentWord)
            : QObject::tr("The %1 number \"%2\" is not a number.").arg(documentWord, box->text()),
        app::session().MessageTitle);
    box->setFocus();
    return std::nullopt;
}

} // namespace forms
