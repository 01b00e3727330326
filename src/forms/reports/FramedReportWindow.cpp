/*
 * Lays out the framed report window inside a frame named "Frame1": the caption box, a filter row
 * ending in Show Report and Clear, and the viewer taking the remaining height. FormActivate finds
 * the frame by that name to centre it. The two buttons call the subclass's ShwReport and Clear
 * when clicked.
 */
#include "forms/reports/FramedReportWindow.h"

#include "forms/common/Controls.h"
#include "forms/common/FormHelpers.h"
#include "forms/common/ReportViewer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace forms {

FramedReportWindow::FramedReportWindow(const QString& objectName, const QString& caption, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    QLabel* box = CaptionBox(frame, caption);
    m_filters = new QHBoxLayout;
    auto* show = Button(frame, "cmdShow", tr("Show &Report"));
    auto* clear = Button(frame, "cmdClear", tr("&Clear"));
    // Filters inserted at index 0, as the listing and print windows do, land before this stretch,
    // which keeps the two buttons at the right.
    m_filters->addStretch();
    m_filters->addWidget(show);
    m_filters->addWidget(clear);
    m_viewer = new ReportViewer(frame);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(box);
    frameLayout->addLayout(m_filters);
    frameLayout->addWidget(m_viewer, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    SetWhiteBackground(this, nullptr);
    connect(show, &QPushButton::clicked, this, [this] { ShwReport(); });
    connect(clear, &QPushButton::clicked, this, [this] { Clear(); });
}

void FramedReportWindow::FormActivate()
{
    CenterReportForm(this, findChild<QWidget*>(QStringLiteral("Frame1")));
}

} // namespace forms
