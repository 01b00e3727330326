#pragma once

#include "forms/reports/ListingWindow.h"

class QChartView;

namespace forms {

// Sale and cost of every month, with their chart above the report.
class Rpt_Annual : public ListingWindow
{
    Q_OBJECT
public:
    explicit Rpt_Annual(QWidget* parent = nullptr);
    void Clear() override;
    void ShwReport() override;

    QChartView* chartView() const { return m_chart; }

private:
    void showChart();

    QCheckBox* m_monthWise;
    QChartView* m_chart;
};

} // namespace forms
