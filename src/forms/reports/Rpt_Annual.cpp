/*
 * Feeds the annual sale and cost report and draws a bar chart, placed just above the viewer, from
 * the table the viewer holds afterwards. The month-wise check decides whether the Months part is
 * shown. The chart stays hidden whenever that table is missing or has no chart data.
 */
#include "forms/reports/Rpt_Annual.h"

#include "forms/common/ReportViewer.h"
#include "forms/reports/Feed.h"
#include "reports/ProfitQueries.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QVBoxLayout>
#include <QValueAxis>

namespace forms {

Rpt_Annual::Rpt_Annual(QWidget* parent)
    : ListingWindow(QStringLiteral("Rpt_Annual"), QStringLiteral("Annual Report"), parent)
{
    m_monthWise = addCheck(tr("Show Month Wise"), "chkMonthWise");
    // The chart stands above the report; the printed pages carry it too.
    m_chart = new QChartView(this);
    m_chart->setObjectName(QStringLiteral("chartAnnual"));
    m_chart->setMinimumHeight(220);
    m_chart->setRenderHint(QPainter::Antialiasing);
    // The chart goes in at the viewer's own index, pushing the viewer down; if the viewer's parent
    // layout is not a vertical box, the chart is not placed in any layout.
    if (auto* frame = qobject_cast<QVBoxLayout*>(viewer()->parentWidget()->layout()))
        frame->insertWidget(frame->indexOf(viewer()), m_chart);
    m_chart->hide();
    Clear();
}

void Rpt_Annual::Clear()
{
    m_monthWise->setChecked(false);
}

void Rpt_Annual::ShwReport()
{
    // Each bill's lines are summed first, so the bill's own figures count
    // once per bill; cost is quantity × unit cost; a sale return counts
    // against the month's sale and cost.
    FeedReport(viewer(), QStringLiteral("Cr_Annual"), reports::annualStatement(), {},
               QStringLiteral("Annual Report"), {},
               m_monthWise->isChecked() ? QStringList() : QStringList{QStringLiteral("Months")});
    // This runs after FeedReport so the chart reads the table left by this report.
    showChart();
}

void Rpt_Annual::showChart()
{
    const reports::ComputedTable* table = viewer()->table();
    if (!table || table->chart.isEmpty()) {
        m_chart->hide();
        return;
    }
    // Each named series becomes one bar set with its values in order, and the chart's labels
    // become the month axis.
    auto* series = new QBarSeries;
    for (const auto& [name, values] : table->chart.series) {
        auto* set = new QBarSet(name);
        for (double v : values)
            *set << v;
        series->append(set);
    }
    auto* chart = new QChart;
    chart->addSeries(series);
    chart->setTitle(tr("Sale and cost by month"));
    auto* months = new QBarCategoryAxis;
    months->append(table->chart.labels);
    chart->addAxis(months, Qt::AlignBottom);
    series->attachAxis(months);
    auto* amounts = new QValueAxis;
    // The amounts axis shows whole numbers: 1234.6 shows as 1235.
    amounts->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(amounts, Qt::AlignLeft);
    series->attachAxis(amounts);
    chart->legend()->setAlignment(Qt::AlignTop);
    QChart* old = m_chart->chart();
    m_chart->setChart(chart);
    // QChartView releases but does not delete the chart it replaces, so the old one is deleted
    // here, once the view no longer points to it.
    delete old;
    m_chart->show();
}

} // namespace forms
