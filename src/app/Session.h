#pragma once

#include <QDateTime>
#include <QString>

namespace app {

// The run-time values of the process, set at start-up and at login.
struct Session
{
    QString DatabaseName = QStringLiteral("zorvane");
    QString MessageTitle = QStringLiteral("Quorbe");
    QString CompanyTitle = QStringLiteral("Zorvane Solution");
    QString AddressLine;
    QString PhoneLine;
    // Today as "yyyy-MM-dd 00:00:00", fixed at start-up.
    QString TodayText;
    // The logged-in user's name as stored, upper-cased; empty before login.
    QString CurrentUser;
    // Plus one day: the date of every audit entry and of new documents.
    QDateTime ClosingDate;
};

Session& session();

// Start-up values: company lines from the configuration, TodayText.
void InitSession();

} // namespace app
