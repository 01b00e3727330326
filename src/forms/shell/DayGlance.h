#pragma once

#include "reports/Glance.h"

#include <QFrame>
#include <QHash>
#include <QTime>
#include <functional>

class QBarCategoryAxis;
class QBarSet;
class QChartView;
class QGridLayout;
class QLabel;
class QPushButton;
class QValueAxis;

namespace forms {

class MDIForm1;

// Today's figures on the main window's empty area: sales and returns,
// money received, what clients owe and how much of it is over 90 days, the
// items to reorder and the last 30 days' sales. Each figure opens the
// report it is read by (for a user who may open it). The figures are read
// when they come in sight after a write of this workstation or a minute
// has passed; hidden behind a maximised window, or while the connection is
// lost, they wait, and say so.
class DayGlance : public QFrame
{
    Q_OBJECT
public:
    explicit DayGlance(MDIForm1* main, QWidget* parent);

    // Reads the figures now.
    void refresh();
    // The figures are due: read now when in sight, else once they are.
    void refreshWhenSeen();
    // Reads them when due and in sight.
    void catchUp();

    const reports::DayFigures& figures() const { return m_figures; }
    bool isStale() const { return m_stale; }

private:
    struct Tile
    {
        QPushButton* button;
        QLabel* figure;
    };
    void addTile(const char* name, const QString& caption, const QString& report, int row, int column,
                 const std::function<void(QWidget*)>& show);
    void setFigure(const char* name, const QString& text);
    void openReport(const QString& report, const std::function<void(QWidget*)>& show);
    void showSales(const QDate& from, const QDate& to);
    void buildChart();
    void drawChart();
    bool inSight() const;

    MDIForm1* m_main;
    QHash<QByteArray, Tile> m_tiles;
    QGridLayout* m_grid;
    QLabel* m_title;
    QLabel* m_state;
    QChartView* m_chart;
    QBarSet* m_bars = nullptr;
    QBarCategoryAxis* m_days = nullptr;
    QValueAxis* m_amounts = nullptr;
    QPushButton* m_month;
    reports::DayFigures m_figures;
    QTime m_readAt; // of the figures shown
    bool m_stale = true;
};

} // namespace forms
