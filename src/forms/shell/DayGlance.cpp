/*
 * Shows a frame of today's business figures inside the MDI area: six clickable tiles in a grid, a
 * bar chart of recent daily net sales, and a button for the sales of the whole period. refresh
 * reads reports::DayFigures, fills the tiles and redraws the chart. refreshWhenSeen marks the
 * figures stale, and catchUp reads them only when that flag is set and no visible maximised
 * sub-window covers the frame. Tiles, bars and the month button all open a report through the
 * owning MDIForm1, then call a method on the opened window through a callback built by on<>. The
 * chart's bar set and axes are created once in buildChart, and drawChart only updates them.
 */
#include "forms/shell/DayGlance.h"

#include "app/Services.h"
#include "core/Clock.h"
#include "core/DataError.h"
#include "core/Dates.h"
#include "forms/reports/Rpt_Business.h"
#include "forms/reports/Rpt_Recovery.h"
#include "forms/shell/MDIForm1.h"
#include "reports/ComputedTable.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>

namespace forms {

namespace {

QString amountText(const core::Money& m)
{
    // As the reports print their figures.
    return reports::formatValue(m.toDouble(), reports::Column::Kind::Number, {});
}

// Report keys used both for the rights check (canOpen) and for opening the form (openForm).
const QString kListing = QStringLiteral("rptBusiness");
const QString kRecoveries = QStringLiteral("RptRecovery");
const QString kReorder = QStringLiteral("rptReorderList");

// What to do with a report window once open, when it is the one expected.
template <class Window, class Show> std::function<void(QWidget*)> on(Show show)
{
    return [show](QWidget* w) {
        // If the opened window is not of the expected class, or is null, qobject_cast yields null
        // and nothing is called.
        if (auto* window = qobject_cast<Window*>(w))
            show(window);
    };
}

} // namespace

DayGlance::DayGlance(MDIForm1* main, QWidget* parent) : QFrame(parent), m_main(main)
{
    setObjectName(QStringLiteral("frmDayGlance"));
    setAutoFillBackground(true);
    setFrameShape(QFrame::StyledPanel);
    // Every rule is scoped by the frame's object name, so only this frame and the buttons inside
    // it take these rules.
    setStyleSheet(QStringLiteral(
        "#frmDayGlance { background: rgba(255, 255, 255, 225); border: 1px solid #9ab; border-radius: 6px; }"
        "#frmDayGlance QPushButton { text-align: left; padding: 6px; border: 1px solid #bcd; "
        "border-radius: 4px; background: #f4f8fb; }"
        "#frmDayGlance QPushButton:focus { border: 2px solid #36c; }"
        "#frmDayGlance QPushButton:hover:enabled { background: #e2eef8; }"));
    auto* outer = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lblGlanceDay"));
    QFont big = m_title->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    m_title->setFont(big);
    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("lblGlanceState"));
    m_state->setWordWrap(true);
    m_state->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    head->addWidget(m_title, 1);
    head->addWidget(m_state, 1);
    outer->addLayout(head);

    m_grid = new QGridLayout;
    outer->addLayout(m_grid);
    // The day is read when the tile is clicked, so a tile opens the day of the figures it shows,
    // not the day the tile was built.
    const auto today = [this] { return m_figures.day; };
    // Each call passes the tile's name, caption, report key, grid row and column, and what to do
    // with the opened window.
    addTile("Sales", tr("Sales today"), kListing, 0, 0,
            on<Rpt_Business>([today](Rpt_Business* w) { w->showSales(today(), today()); }));
    addTile("Returns", tr("Returns today"), kListing, 0, 1,
            on<Rpt_Business>([today](Rpt_Business* w) { w->showSales(today(), today()); }));
    addTile("Received", tr("Received today"), kRecoveries, 0, 2,
            on<Rpt_Recovery>([today](Rpt_Recovery* w) { w->showReceived(today(), today()); }));
    addTile("Receivable", tr("Receivable"), kListing, 1, 0,
            on<Rpt_Business>([](Rpt_Business* w) { w->showReceivable(); }));
    addTile("Over90", tr("Over 90 days"), kListing, 1, 1,
            on<Rpt_Business>([](Rpt_Business* w) { w->showReceivable(); }));
    addTile("Reorder", tr("Items to reorder"), kReorder, 1, 2,
            on<ListingWindow>([](ListingWindow* w) { w->ShwReport(); }));

    m_chart = new QChartView(this);
    m_chart->setObjectName(QStringLiteral("chartGlance"));
    m_chart->setRenderHint(QPainter::Antialiasing);
    m_chart->setMinimumHeight(200);
    m_chart->setFocusPolicy(Qt::NoFocus);
    // This must run before any refresh, because drawChart writes into the bar set and axes created
    // here.
    buildChart();
    outer->addWidget(m_chart, 1);
    m_month = new QPushButton(tr("Sales of the last 30 days"), this);
    m_month->setObjectName(QStringLiteral("cmdGlanceMonth"));
    m_month->setAutoDefault(true);
    // Rights are checked once, here; showSales checks them again through openReport when clicked.
    m_month->setEnabled(m_main->canOpen(kListing));
    m_month->setToolTip(tr("Opens the Invoice Listing of the last 30 days; a bar opens its day"));
    connect(m_month, &QPushButton::clicked, this,
            [this] { showSales(m_figures.day.addDays(1 - reports::kGlanceDays), m_figures.day); });
    outer->addWidget(m_month);
    // Giving focus to the frame puts it on the Sales tile.
    setFocusProxy(m_tiles.value("Sales").button);
}

void DayGlance::addTile(const char* name, const QString& caption, const QString& report, int row, int column,
                        const std::function<void(QWidget*)>& show)
{
    auto* button = new QPushButton(this);
    // The object names combine a prefix with the tile name, for example "cmdGlanceSales" and
    // "lblGlanceSales".
    button->setObjectName(QStringLiteral("cmdGlance") + QLatin1String(name));
    button->setMinimumSize(170, 64);
    button->setAutoDefault(true); // Enter opens it, as Space does
    auto* lines = new QVBoxLayout(button);
    auto* label = new QLabel(caption, button);
    auto* figure = new QLabel(button);
    figure->setObjectName(QStringLiteral("lblGlance") + QLatin1String(name));
    QFont f = figure->font();
    f.setPointSizeF(f.pointSizeF() * 1.5);
    f.setBold(true);
    figure->setFont(f);
    for (QLabel* l : {label, figure}) {
        // The labels let mouse events through, so a click on the text still presses the button
        // underneath.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        lines->addWidget(l);
    }
    // Only a user who may open the report opens it from here.
    const bool allowed = m_main->canOpen(report);
    button->setEnabled(allowed);
    button->setToolTip(allowed ? tr("Opens the report these figures come from") : QString());
    // The report key and callback are captured by value, so the connection outlives this call's
    // arguments.
    connect(button, &QPushButton::clicked, this, [this, report, show] { openReport(report, show); });
    m_grid->addWidget(button, row, column);
    // setFigure looks a tile up by this same name, so the names passed there must match the names
    // used here.
    m_tiles.insert(name, {button, figure});
    // The accessible name holds the caption; setFigure puts the current figure in the accessible
    // description.
    button->setAccessibleName(caption);
}

void DayGlance::setFigure(const char* name, const QString& text)
{
    const Tile t = m_tiles.value(name);
    t.figure->setText(text);
    t.button->setAccessibleDescription(text);
}

void DayGlance::openReport(const QString& report, const std::function<void(QWidget*)>& show)
{
    // Chart bars and the month button also come through here, and a bar has no enabled state of
    // its own, so rights are checked at click time.
    if (!m_main->canOpen(report))
        return;
    // openForm returns null when no factory is registered for the key, and then the callback is
    // skipped.
    if (QWidget* w = m_main->openForm(report))
        show(w);
}

void DayGlance::showSales(const QDate& from, const QDate& to)
{
    openReport(kListing, on<Rpt_Business>([from, to](Rpt_Business* w) { w->showSales(from, to); }));
}

void DayGlance::refresh()
{
    // The C locale keeps times as "hh:mm" and day and month names in English, whatever the system
    // locale is.
    const QLocale c = QLocale::c();
    const auto time = [&c](const QTime& t) { return c.toString(t, QStringLiteral("hh:mm")); };
    // The figures last read stay, marked as such, when none can be read.
    const auto notRead = [&](const QString& why) {
        m_state->setText(
            m_readAt.isValid()
                ? tr("Not read at %1, these are of %2: %3").arg(time(core::now().time()), time(m_readAt), why)
                : tr("Not read at %1: %2").arg(time(core::now().time()), why));
    };
    if (!app::IsConnected()) {
        // The connection was lost and could not be made again. Trying from
        // here would hold the window for as long as an unreachable server
        // takes to time out, every minute; a window's own read or save
        // connects again, and the figures are read at the next turn after.
        notRead(tr("the database cannot be reached."));
        m_state->setToolTip({});
        return; // still due
    }
    try {
        // readDayFigures may throw DataError; m_figures is assigned only on success, so the
        // previous figures stay on screen.
        m_figures = reports::readDayFigures(core::today());
    } catch (const core::DataError& e) {
        // The first line says why; the rest is in the tooltip. The next
        // minute tries again.
        notRead(e.description().section(u'\n', 0, 0));
        m_state->setToolTip(e.description());
        // Clearing the flag stops catchUp from retrying on every activation; the next minute or
        // write marks the figures due again.
        m_stale = false;
        return;
    }
    m_stale = false;
    // The time is recorded only after a successful read; notRead quotes it as the age of the
    // figures still shown.
    m_readAt = core::now().time();
    m_title->setText(tr("Today, %1").arg(c.toString(m_figures.day, QStringLiteral("dddd d MMMM yyyy"))));
    m_state->setText(tr("As of %1").arg(time(m_readAt)));
    m_state->setToolTip({});
    setFigure("Sales", amountText(m_figures.sales));
    setFigure("Returns", amountText(m_figures.returns));
    setFigure("Received", amountText(m_figures.received));
    setFigure("Receivable", amountText(m_figures.receivable));
    setFigure("Over90", amountText(m_figures.overNinety));
    setFigure("Reorder", QString::number(m_figures.toReorder));
    drawChart();
}

void DayGlance::buildChart()
{
    // Made once; each reading changes its values and day labels.
    m_bars = new QBarSet(tr("Net sales"));
    // The set gets a fixed count of bars up front; drawChart only replaces their values and never
    // appends.
    for (int d = 0; d < reports::kGlanceDays; ++d)
        *m_bars << 0;
    connect(m_bars, &QBarSet::clicked, this, [this](int index) {
        // value() returns a pair with an invalid date for an index beyond lastDays, so clicking
        // such a bar opens nothing.
        const QDate day = m_figures.lastDays.value(index).first;
        if (day.isValid())
            showSales(day, day);
    });
    auto* series = new QBarSeries;
    series->append(m_bars);
    auto* chart = new QChart;
    chart->addSeries(series);
    chart->setTitle(tr("Sales, last 30 days"));
    chart->legend()->hide();
    chart->setMargins(QMargins(2, 2, 2, 2));
    m_days = new QBarCategoryAxis;
    chart->addAxis(m_days, Qt::AlignBottom);
    series->attachAxis(m_days);
    m_amounts = new QValueAxis;
    m_amounts->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(m_amounts, Qt::AlignLeft);
    series->attachAxis(m_amounts);
    m_chart->setChart(chart);
}

void DayGlance::drawChart()
{
    QStringList days;
    // Starting at 0 and 1 keeps zero on the axis: all-zero days give a 0 to 1 scale, and a day
    // with a net of -500 pushes the low end below zero.
    double low = 0, high = 1; // an empty month still shows its scale
    // The loop is bounded by both the figures read and the bars made, whichever is shorter.
    for (int d = 0; d < m_figures.lastDays.size() && d < m_bars->count(); ++d) {
        const auto& [day, net] = m_figures.lastDays.at(d);
        m_bars->replace(d, net.toDouble());
        // Each bar is labelled with its day of the month, for example "7".
        days << QString::number(day.day());
        low = qMin(low, net.toDouble());
        high = qMax(high, net.toDouble());
    }
    // The categories are replaced only when the day labels change, which avoids rebuilding the
    // axis every minute.
    if (m_days->categories() != days)
        m_days->setCategories(days);
    m_amounts->setRange(low, high);
    // The range is widened outward to round tick values.
    m_amounts->applyNiceNumbers();
}

bool DayGlance::inSight() const
{
    // A maximised window fills the area: nothing of the figures shows.
    for (const QMdiSubWindow* sub : parentWidget()->findChildren<QMdiSubWindow*>(Qt::FindDirectChildrenOnly))
        if (sub->isVisible() && sub->isMaximized())
            return false;
    return true;
}

void DayGlance::refreshWhenSeen()
{
    // The flag is set first, so a hidden frame still reads its figures at the first catchUp after
    // it is uncovered.
    m_stale = true;
    catchUp();
}

void DayGlance::catchUp()
{
    // Both conditions must hold: a read happens only when the figures are due and the frame can be
    // seen.
    if (m_stale && inSight())
        refresh();
}

} // namespace forms
