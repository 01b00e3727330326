#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace forms {

class ReportViewer;

// A report window of the toolbar style: a red heading with a line under it,
// the filter controls, "Search", "CLEAR" and "EXIT", and the viewer below,
// on the user's gradient. Esc closes it from any of its controls.
class ToolbarReportWindow : public QWidget
{
    Q_OBJECT
public:
    // `scheme`: the buttons take the user's ButtonStyle (SetScheme); the
    // payment slip keeps its own black buttons.
    ToolbarReportWindow(const QString& objectName, const QString& caption, const QString& heading,
                        bool scheme, QWidget* parent = nullptr);

    // Gives every button of the window the ButtonStyle colours and pointer.
    void SetScheme();

    virtual void Clear() = 0;
    virtual void search() = 0;
    void closeWindow();

    ReportViewer* viewer() const { return m_viewer; }
    QLabel* heading() const { return m_heading; }

protected:
    QHBoxLayout* filters() const { return m_filters; }
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_heading;
    QHBoxLayout* m_filters;
    ReportViewer* m_viewer;
};

} // namespace forms
