#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace forms {

class ReportViewer;

// A report window of the framed style: the caption box, the window's
// filter controls, "Show Report" and "Clear", and the viewer below. A
// window fills the filter row and implements Clear and ShwReport.
class FramedReportWindow : public QWidget
{
    Q_OBJECT
public:
    FramedReportWindow(const QString& objectName, const QString& caption, QWidget* parent = nullptr);

    virtual void Clear() = 0;
    virtual void ShwReport() = 0;
    Q_INVOKABLE void FormActivate();

    ReportViewer* viewer() const { return m_viewer; }

protected:
    QHBoxLayout* filters() const { return m_filters; }

private:
    QHBoxLayout* m_filters;
    ReportViewer* m_viewer;
};

} // namespace forms
