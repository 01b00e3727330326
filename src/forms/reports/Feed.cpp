#include "forms/reports/Feed.h"

#include "app/Session.h"
#include "db/DbError.h"
#include "db/Gateway.h"
#include "forms/common/Messenger.h"
#include "forms/common/ReportViewer.h"
#include "reports/DocumentLayouts.h"
#include "reports/ListingLayouts.h"
#include "reports/Report.h"

#include <QLineEdit>

namespace forms {

void FeedReport(ReportViewer* viewer, const QString& reportName, const QString& sql,
                const QVariantList& params, const QString& title)
{
    FeedReport(viewer, reportName, sql, params, title, {}, {});
}

void FeedReport(ReportViewer* viewer, const QString& reportName, const QString& sql,
                const QVariantList& params, const QString& title, const reports::RowFilter& selection,
                const QStringList& hidden)
{
    reports::registerDocumentLayouts();
    reports::registerListingLayouts();
    try {
        const db::ResultSet rs = db::Gateway::shared().query(sql, params);
        reports::Report& r = reports::report(reportName);
        r.setDataSource(rs);
        r.discardSavedData();
        r.setTitle(title);
        r.setRecordSelection(selection);
        for (const QString& h : hidden)
            r.suppress(h, true);
        const app::Session& s = app::session();
        r.setFormulaField(1, s.CompanyTitle);
        r.setFormulaField(2, s.AddressLine);
        r.setFormulaField(3, s.PhoneLine);
        viewer->showReport(r.table());
    } catch (const db::DbError& e) {
        Messenger::error(e.description());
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
