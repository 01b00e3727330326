/*
 * Builds the common frame of report windows: a heading, a rule, a row of filter controls that ends
 * in three buttons, and a ReportViewer below that takes the remaining height. Subclasses add their
 * filter widgets through filters() and implement search() and Clear(), which the Search and CLEAR
 * buttons call. EXIT and Esc both go through closeWindow, which closes the enclosing MDI
 * sub-window when there is one. SetScheme restyles the push buttons that exist when it runs, so a
 * subclass that adds buttons after this constructor must call it again for them to match.
 */
#include "forms/reports/ToolbarReportWindow.h"

#include "forms/common/Controls.h"
#include "forms/common/FormHelpers.h"
#include "forms/common/ReportViewer.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace forms {

namespace {

// A colour as the colour table keeps it: a whole number, blue-green-red.
QString colourOf(const QString& stored, const QString& fallback)
{
    bool ok = false;
    // Text that is not a whole number gives the fallback. Otherwise the low byte is red, the next
    // byte green and the third blue: 255 gives "#ff0000" and 65280 gives "#00ff00".
    const qlonglong v = stored.toLongLong(&ok);
    if (!ok)
        return fallback;
    return QColor(int(v & 0xff), int((v >> 8) & 0xff), int((v >> 16) & 0xff)).name();
}

} // namespace

ToolbarReportWindow::ToolbarReportWindow(const QString& objectName, const QString& caption,
                                         const QString& heading, bool scheme, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    m_heading = new QLabel(heading, this);
    m_heading->setObjectName(QStringLiteral("lblHeading"));
    m_heading->setStyleSheet(QStringLiteral("color: red; font: bold 18pt 'Arial';"));
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    // It has no parent until the vertical layout adopts it below. The stretch added first keeps
    // the three buttons against the right edge.
    m_filters = new QHBoxLayout;
    auto* search = Button(this, "cmdSearch", QStringLiteral("Search"));
    auto* clear = Button(this, "cmdClear", QStringLiteral("CLEAR"));
    auto* exit = Button(this, "cmdExit", QStringLiteral("EXIT"));
    // These black buttons are the default look; SetScheme at the end of the constructor replaces
    // it when `scheme` is set.
    for (QPushButton* b : {search, clear, exit}) {
        b->setStyleSheet(
            QStringLiteral("QPushButton { background: black; color: white; font: bold 9pt 'Arial'; "
                           "padding: 4px 14px; }"));
        b->setCursor(Qt::PointingHandCursor);
    }
    m_filters->addStretch();
    m_filters->addWidget(search);
    m_filters->addWidget(clear);
    m_filters->addWidget(exit);
    m_viewer = new ReportViewer(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(line);
    layout->addLayout(m_filters);
    // Stretch factor 1: the viewer takes all the height the heading, rule and filter row leave
    // over.
    layout->addWidget(m_viewer, 1);
    // The lambda calls the virtual at click time, so the subclass's override runs and not the pure
    // base declaration.
    connect(search, &QPushButton::clicked, this, [this] { this->search(); });
    connect(clear, &QPushButton::clicked, this, [this] { Clear(); });
    connect(exit, &QPushButton::clicked, this, &ToolbarReportWindow::closeWindow);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Esc fires only while focus is inside this window, so several open report windows do not
    // compete for the key.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &ToolbarReportWindow::closeWindow);
    // This runs last, once the three buttons exist, because SetScheme styles only the buttons it
    // can find.
    if (scheme)
        SetScheme();
}

void ToolbarReportWindow::SetScheme()
{
    const ButtonStyleValue& s = ButtonStyle();
    const QString style = QStringLiteral("QPushButton { background: %1; color: %2; font: bold 9pt 'Arial'; "
                                         "padding: 4px 14px; border: 1px solid #777; } "
                                         "QPushButton:hover { background: %3; color: %4; }")
                              .arg(colourOf(s.backColor, QStringLiteral("black")),
                                   colourOf(s.foreColor, QStringLiteral("white")),
                                   colourOf(s.backColorOver, QStringLiteral("#333333")),
                                   colourOf(s.foreColorOver, QStringLiteral("white")));
    // findChildren is recursive, so buttons nested in subclass filter widgets take the scheme as
    // well, provided they exist by now.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setStyleSheet(style);
        // Only the text "1" selects the hand pointer; any other value, including empty, gives the
        // arrow.
        b->setCursor(s.handPointer == QLatin1String("1") ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
}

void ToolbarReportWindow::closeWindow()
{
    // Inside an MDI area the sub-window frame must close, or an empty frame would be left behind;
    // a free-standing window closes itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void ToolbarReportWindow::paintEvent(QPaintEvent* event)
{
    // The user's two colours, top to bottom, repainted at every size.
    const FormColorsValue& c = FormColors();
    QPainter p(this);
    // The gradient runs from y 0 to the current height, so it stretches to the widget at every
    // paint.
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(c.color1, c.color2, c.color3));
    g.setColorAt(1, QColor(c.color4, c.color5, c.color6));
    p.fillRect(rect(), g);
    // The base paint runs after the fill, so anything it draws lies on top of the gradient.
    QWidget::paintEvent(event);
}

} // namespace forms
