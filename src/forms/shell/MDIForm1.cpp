/*
 * Main MDI window. It builds the menu bar from app::MenuCatalogue, a quick-access toolbar from the
 * kBar table, and a status bar, then disables every rights-bearing action and re-enables those
 * whose captions the store grants the current user. Forms are opened by key through factories
 * registered with registerForm, and openForm keeps one sub-window per key, reusing it while it is
 * still in the area. canOpen walks an item and its menu parents through m_parentOf, so an item
 * opens only when it and every ancestor are enabled. A one-minute timer and Writes::landed refresh
 * the reorder count and the DayGlance panel under the sub-windows, and the background is repainted
 * on each viewport resize.
 */
#include "forms/shell/MDIForm1.h"
#include "core/Clock.h"

#include "app/Config.h"
#include "app/MenuCatalogue.h"
#include "app/Services.h"
#include "app/Session.h"
#include "core/Dates.h"
#include "forms/common/FormHelpers.h"
#include "forms/common/Messenger.h"
#include "forms/common/StoreCalls.h"
#include "forms/reports/ListingWindow.h"
#include "forms/shell/DayGlance.h"
#include "store/Failure.h"
#include "store/ItemStore.h"
#include "store/UserStore.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace forms {

namespace {

QHash<QString, MDIForm1::FormFactory>& factories()
{
    // This is a function-local static, created on first use and shared by every main window and by
    // openAnywhere when no main window runs.
    static QHash<QString, MDIForm1::FormFactory> f;
    return f;
}

// One toolbar button: `opens` is the form key, and `right` names the menu item whose enabled state
// decides whether the button is enabled.
struct BarButton
{
    const char* objectName;
    const char* caption;
    const char* opens; // key of the form
    const char* right; // menu item whose right it follows
};

// The quotation forms have no menu item; they are sales documents and follow
// the bill's right.
const BarButton kBar[] = {
    {"cmdClients", "Clients", "mnuCustomers", "mnuCustomers"},
    {"cmdVendors", "Vendors", "mnuVendors", "mnuVendors"},
    {"cmdInventory", "Inventory", "mnuInventory", "mnuInventory"},
    {"cmdBill", "Bill", "mnuInvoice", "mnuInvoice"},
    {"cmdRecovery", "Recovery", "mnuRecovery", "mnuRecovery"},
    {"cmdPurchase", "Purchase", "mnuPurchaseOrder", "mnuPurchaseOrder"},
    {"cmdPayments", "&Payments", "mnuPayments", "mnuPayments"},
    {"cmdLedger", "Ledger", "mnuLedger", "mnuLedger"},
    {"cmdStkReport", "STK Report", "mnuItemStock", "mnuItemStock"},
    {"cmdQuotation", "Quotation", "Quotation", "mnuInvoice"},
    {"cmdMaintaince", "Maintaince", "Maintaince", "mnuInvoice"},
};

QPixmap builtInBackground(const QSize& size)
{
    // An empty size falls back to 800 by 600.
    QPixmap pix(size.isEmpty() ? QSize(800, 600) : size);
    QPainter p(&pix);
    const FormColorsValue& c = FormColors();
    QLinearGradient g(0, 0, pix.width(), pix.height());
    g.setColorAt(0, QColor(c.color1, c.color2, c.color3));
    g.setColorAt(1, QColor(c.color4, c.color5, c.color6));
    p.fillRect(pix.rect(), g);
    QFont f = p.font();
    // The title scales with the height: 700 pixels high gives max(18, 50), which is 50 points.
    f.setPointSize(qMax(18, pix.height() / 14));
    f.setBold(true);
    p.setFont(f);
    // A low alpha of 70 keeps the title faint over the gradient.
    p.setPen(QColor(0, 60, 120, 70));
    p.drawText(pix.rect(), Qt::AlignCenter, app::session().CompanyTitle);
    return pix;
}

} // namespace

MDIForm1::MDIForm1(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MDIForm1"));
    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(m_area);
    // Viewport resizes arrive in eventFilter, which repaints the background and re-places the
    // glance.
    m_area->viewport()->installEventFilter(this);
    // Forms that lay themselves out anew each time they come to the front
    // from another of the program's windows. Coming back from another
    // application re-activates the same child: that is no switch.
    connect(m_area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        // Mnemonics are recomputed on every activation, including a null sub-window when the last
        // one closes, so menu letters come back.
        yieldMnemonics(sub ? sub->widget() : nullptr);
        if (!sub || sub == m_lastActive)
            return;
        m_lastActive = sub;
        QWidget* form = sub->widget();
        // The method is invoked only if the form declares an invokable FormActivate(); other forms
        // are just activated.
        if (form && form->metaObject()->indexOfMethod("FormActivate()") >= 0)
            QMetaObject::invokeMethod(form, "FormActivate");
    });
    buildMenus();
    buildButtonBar();
    buildStatusBar();

    // Load, in order.
    LoadColorScheme();
    if (QScreen* screen = QApplication::primaryScreen())
        setGeometry(screen->availableGeometry()); // where no window manager maximises
    setWindowState(windowState() | Qt::WindowMaximized);
    setWindowTitle(app::session().CompanyTitle);
    app::Session& s = app::session();
    // The panel labels exist because buildStatusBar has already run above.
    findChild<QLabel*>(QStringLiteral("panelUser"))->setText(QStringLiteral("Login :  ") + s.CurrentUser);
    // ClosingDate is set to this moment one day back, passed through the database date-time text
    // format and parsed again.
    s.ClosingDate = core::parseDateTime(core::FormatDbDateTime(core::now().addDays(-1)));
    findChild<QLabel*>(QStringLiteral("panelClosing"))
        ->setText(QStringLiteral("Last Closing on : ") + core::shortDate(s.ClosingDate.date()));
    findChild<QLabel*>(QStringLiteral("panelLoginAt"))
        ->setText(QStringLiteral("Login at : ") +
                  QLocale::c().toString(core::now().time(), QStringLiteral("hh:mm:ss AP")));
    // The order matters: disable every rights-bearing action, grant the user's rights, re-enable
    // File, then derive the toolbar from the result.
    DisablAllMenu();
    LoadRights();
    // "File" always; "Login" (users and rights) only for those granted it.
    m_items.value(QStringLiteral("mnuFile"))->setEnabled(true);
    updateButtonBar();
    // What the main window shows of the books is read again every minute
    // and after each write of this workstation.
    auto* minute = new QTimer(this);
    // 60 * 1000 milliseconds: one tick a minute.
    minute->start(60 * 1000);
    // The reorder button exists only for users who may open the list; showReorderCount does
    // nothing when it is missing.
    if (canOpen(QStringLiteral("rptReorderList"))) {
        auto* reorder = new QPushButton(this);
        reorder->setObjectName(QStringLiteral("cmdReorderCount"));
        reorder->setFlat(true);
        reorder->setFocusPolicy(Qt::NoFocus);
        statusBar()->addWidget(reorder);
        connect(reorder, &QPushButton::clicked, this, [this] {
            if (auto* list = qobject_cast<ListingWindow*>(openForm(QStringLiteral("rptReorderList"))))
                list->ShwReport();
        });
        connect(minute, &QTimer::timeout, this, &MDIForm1::showReorderCount);
        connect(&Writes::instance(), &Writes::landed, this, &MDIForm1::showReorderCount);
        showReorderCount();
    }
    if (canOpen(QStringLiteral("rptDayGlance"))) {
        // Under every child window: seen where none covers the area.
        m_glance = new DayGlance(this, m_area->viewport());
        // As a child of the viewport, lowered, the panel lies beneath every sub-window.
        m_glance->lower();
        connect(minute, &QTimer::timeout, m_glance, &DayGlance::refreshWhenSeen);
        connect(&Writes::instance(), &Writes::landed, m_glance, &DayGlance::refreshWhenSeen);
        // Uncovered after a write or a minute: read then.
        connect(m_area, &QMdiArea::subWindowActivated, m_glance,
                [this] { QTimer::singleShot(0, m_glance, &DayGlance::catchUp); });
        // The first read happens at once, whether or not the panel is in sight.
        m_glance->refresh();
    }

    const QString picture = app::Config::load().backgroundPicture;
    // If the picture fails to load, m_background stays null and the built-in gradient is used.
    if (!picture.isEmpty())
        m_background.load(picture);
    // This does nothing while the viewport is empty; the first resize paints the background
    // instead.
    paintBackground();
}

void MDIForm1::buildMenus()
{
    QHash<QString, QMenu*> menus;
    // A child's parent must come earlier in the catalogue, because menus holds only the menus
    // already created.
    for (const app::MenuItem& mi : app::MenuCatalogue()) {
        const QString name = QString::fromLatin1(mi.controlName);
        const QString caption = QString::fromLatin1(mi.caption);
        const QString parentName = QString::fromLatin1(mi.parent);
        QAction* action = nullptr;
        if (parentName.isEmpty()) {
            // Alt + the first letter opens a menu; rights still go by the caption.
            QMenu* menu = menuBar()->addMenu(u'&' + caption);
            menu->setObjectName(name);
            menus.insert(name, menu);
            action = menu->menuAction();
        } else {
            QMenu* menu = menus.value(parentName);
            // Only child items get a parent, so canOpen's walk stops after a top-level menu.
            m_parentOf.insert(name, parentName);
            if (caption == QLatin1String("-")) {
                action = menu->addSeparator();
            } else {
                // A hidden item stays out of its menu; it still takes rights.
                action = mi.hidden ? new QAction(caption, menu) : menu->addAction(caption);
                // Rights are checked when the action is triggered, because enabled states change
                // after the menus are built.
                connect(action, &QAction::triggered, this, [this, key = name] {
                    if (canOpen(key))
                        openForm(key);
                });
            }
            // The shortcut is set only when the catalogue's shortcut string is not empty.
            if (*mi.shortcut)
                action->setShortcut(QKeySequence(QString::fromLatin1(mi.shortcut)));
        }
        // The object name is what RightsType, DisablAllMenu and m_items look items up by.
        action->setObjectName(name);
        m_items.insert(name, action);
    }

    // A way out from the keyboard, for every user.
    QMenu* file = menus.value(QStringLiteral("mnuFile"));
    file->addSeparator();
    QAction* exit = file->addAction(tr("E&xit"), this, &QWidget::close);
    exit->setObjectName(QStringLiteral("actExit"));
    exit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));

    QMenu* window = menuBar()->addMenu(tr("&Window"));
    window->setObjectName(QStringLiteral("menuWindow"));
    const auto fillWindowMenu = [this, window] {
        // The menu is rebuilt on every aboutToShow, so it always lists the sub-windows open at
        // that moment.
        window->clear();
        QAction* close = window->addAction(tr("&Close"), m_area, &QMdiArea::closeActiveSubWindow);
        close->setObjectName(QStringLiteral("actCloseWindow"));
        close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
        QAction* closeAll = window->addAction(tr("Close &All"), m_area, &QMdiArea::closeAllSubWindows);
        closeAll->setObjectName(QStringLiteral("actCloseAll"));
        window->addAction(tr("&Next"), QKeySequence(Qt::CTRL | Qt::Key_Tab), m_area,
                          &QMdiArea::activateNextSubWindow);
        const QList<QMdiSubWindow*> open = m_area->subWindowList();
        if (!open.isEmpty())
            window->addSeparator();
        int n = 0;
        for (QMdiSubWindow* sub : open) {
            ++n;
            const QString title = sub->widget() ? sub->widget()->windowTitle().trimmed() : sub->windowTitle();
            // The first nine windows get mnemonics &1 to &9; later ones are listed without a
            // mnemonic.
            QAction* pick = window->addAction(n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(title) : title);
            pick->setCheckable(true);
            pick->setChecked(sub == m_area->activeSubWindow());
            // The QPointer becomes null if the sub-window closes after the menu was filled, so a
            // stale entry does nothing.
            connect(pick, &QAction::triggered, this, [this, sub = QPointer<QMdiSubWindow>(sub)] {
                if (sub)
                    m_area->setActiveSubWindow(sub);
            });
        }
    };
    fillWindowMenu();
    connect(window, &QMenu::aboutToShow, this, fillWindowMenu);
}

void MDIForm1::closeEvent(QCloseEvent* event)
{
    m_area->closeAllSubWindows();
    // A sub-window that refuses to close stays in the list, and the main window then stays open
    // too.
    if (!m_area->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

MDIForm1::~MDIForm1()
{
    // The windows closing as the main window goes activate one another:
    // nothing of this half-gone window may answer.
    disconnect(m_area, nullptr, this, nullptr);
}

void MDIForm1::yieldMnemonics(QWidget* form)
{
    // Alt + a letter a button of the active window underlines is that
    // button's, not the menu bar's: the menu gives its letter up meanwhile.
    const auto letterOf = [](const QString& text) -> QChar {
        // Returns the letter after the first single "&", in lower case: "&Payments" gives 'p'.
        // "&&" is skipped as a literal ampersand, and a trailing "&" gives nothing.
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != u'&')
                continue;
            if (text[i + 1] == u'&') {
                ++i;
                continue;
            }
            return text[i + 1].toLower();
        }
        return {};
    };
    QSet<QChar> taken;
    if (form)
        for (const QAbstractButton* b : form->findChildren<QAbstractButton*>())
            if (b->isVisibleTo(form) && !letterOf(b->text()).isNull())
                taken.insert(letterOf(b->text()));
    for (QAction* a : menuBar()->actions()) {
        QMenu* menu = a->menu();
        if (!menu)
            continue;
        // The original title is stored once, so a menu whose letter was given up can get its "&"
        // back later.
        if (!menu->property("fullTitle").isValid())
            menu->setProperty("fullTitle", menu->title());
        const QString full = menu->property("fullTitle").toString();
        const QChar letter = letterOf(full);
        // If the active form has a "&File" button, the File menu shows "File" without its mnemonic
        // until another form is active.
        menu->setTitle(!letter.isNull() && taken.contains(letter) ? QString(full).remove(u'&') : full);
    }
}

QString MDIForm1::rightsCaption(const QAction* action)
{
    QString caption = action->text();
    // "&&" stands for a real ampersand.
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
        .remove(u'&')
        .replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return caption;
}

void MDIForm1::buildButtonBar()
{
    auto* bar = addToolBar(QStringLiteral("Quick access"));
    bar->setObjectName(QStringLiteral("ButtonBar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const BarButton& b : kBar) {
        auto* action = bar->addAction(QString::fromLatin1(b.caption));
        action->setObjectName(QString::fromLatin1(b.objectName));
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
            button->setMinimumWidth(64);
        const QString key = QString::fromLatin1(b.opens);
        // The pairs are kept so updateButtonBar can re-evaluate each button against its right.
        m_buttons << qMakePair(action, key);
        connect(action, &QAction::triggered, this, [this, key] {
            // rightOf maps keys that have no menu item, such as Quotation, to the right they
            // follow.
            if (canOpen(rightOf(key)))
                openForm(key);
        });
    }
}

void MDIForm1::buildStatusBar()
{
    const char* panels[] = {"panelUser", "panelClosing", "panelLoginAt", "panelCaps", "panelNum"};
    for (const char* name : panels) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setFrameShape(QFrame::StyledPanel);
        // Only the login-time panel stretches; it takes any spare width on the status bar.
        statusBar()->addPermanentWidget(label, QByteArray(name) == "panelLoginAt" ? 1 : 0);
    }
    findChild<QLabel*>(QStringLiteral("panelCaps"))->setText(QStringLiteral("CAPS"));
    findChild<QLabel*>(QStringLiteral("panelNum"))->setText(QStringLiteral("NUM"));
}

void MDIForm1::showReorderCount()
{
    auto* reorder = findChild<QPushButton*>(QStringLiteral("cmdReorderCount"));
    if (!reorder)
        return;
    // Not from a timer while the connection is lost: a server that does not
    // answer would hold the window until it timed out.
    if (!app::IsConnected()) {
        reorder->setText(QStringLiteral("Items to reorder: not read"));
        return;
    }
    try {
        const qint64 count = store::ItemStore().countToReorder();
        // One item gives "1 item to reorder", three give "3 items to reorder", and zero gives the
        // "No item" text.
        reorder->setText(count == 0
                             ? QStringLiteral("No item to reorder")
                             : QStringLiteral("%1 item%2 to reorder").arg(count).arg(count == 1 ? "" : "s"));
    } catch (const store::Failure&) {
        reorder->setText(QStringLiteral("Items to reorder: not read"));
    }
}

QString MDIForm1::rightOf(const QString& key) const
{
    for (const BarButton& b : kBar)
        if (key == QLatin1String(b.opens))
            return QString::fromLatin1(b.right);
    // A key not listed in kBar is its own right.
    return key;
}

void MDIForm1::DisablAllMenu()
{
    // Only actions with a rights type are disabled; Exit and the Window menu's actions stay
    // usable.
    for (QAction* action : findChildren<QAction*>())
        if (!app::RightsType(action->objectName()).isEmpty())
            action->setEnabled(false);
}

void MDIForm1::LoadRights()
{
    try {
        const QList<QAction*> actions = findChildren<QAction*>();
        // Granted rights are matched by caption with mnemonics removed, against every action; each
        // action with an equal caption is enabled.
        for (const QString& caption : store::GrantedRights(app::session().CurrentUser)) {
            for (QAction* action : actions)
                if (!app::RightsType(action->objectName()).isEmpty() && rightsCaption(action) == caption)
                    action->setEnabled(true);
        }
    } catch (const store::Failure& e) {
        // The menus stay disabled; say why.
        Messenger::error(e.description());
    }
}

void MDIForm1::updateButtonBar()
{
    for (const auto& [action, key] : m_buttons)
        action->setEnabled(canOpen(rightOf(key)));
}

QAction* MDIForm1::item(const QString& controlName) const
{
    return m_items.value(controlName);
}

bool MDIForm1::canOpen(const QString& controlName) const
{
    // The walk checks the item, then its parent menu, until a name has no parent: an item under
    // mnuFile needs both enabled. An unknown name gives false.
    for (QString name = controlName; !name.isEmpty(); name = m_parentOf.value(name)) {
        QAction* action = m_items.value(name);
        if (!action || !action->isEnabled())
            return false;
    }
    return true;
}

void MDIForm1::registerForm(const QString& key, const FormFactory& factory)
{
    factories().insert(key, factory);
}

MDIForm1* MDIForm1::running()
{
    // Returns the first top-level MDIForm1 found, or null before the main window exists.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<MDIForm1*>(top))
            return main;
    return nullptr;
}

bool MDIForm1::mayOpenAnywhere(const QString& controlName)
{
    MDIForm1* main = running();
    // With no main window, nothing restricts the open, so the answer is true.
    return !main || main->canOpen(controlName);
}

QWidget* MDIForm1::openAnywhere(const QString& key)
{
    if (MDIForm1* main = running())
        return main->openForm(key);
    // Without a main window the form is created on its own and is not tracked, so each call makes
    // a new one.
    const FormFactory factory = factories().value(key);
    QWidget* form = factory ? factory() : nullptr;
    if (form)
        form->setAttribute(Qt::WA_DeleteOnClose);
    return form;
}

QWidget* MDIForm1::openForm(const QString& key)
{
    QMdiSubWindow* open = m_open.value(key);
    // Only a sub-window still listed in the area is reused; otherwise a new one is made and
    // replaces the entry for the key.
    if (open && m_area->subWindowList().contains(open)) { // a closed one may await deletion
        m_area->setActiveSubWindow(open);
        open->showMaximized();
        open->raise();
        return open->widget();
    }
    const FormFactory factory = factories().value(key);
    if (!factory)
        return nullptr;
    QWidget* form = factory();
    if (!form)
        return nullptr;
    form->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = m_area->addSubWindow(form);
    // The form and its frame are both deleted on close.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    m_open.insert(key, sub);
    sub->showMaximized();
    return form;
}

bool MDIForm1::eventFilter(QObject* watched, QEvent* event)
{
    // The background follows the client area's size.
    if (watched == m_area->viewport() && event->type() == QEvent::Resize) {
        paintBackground();
        placeGlance();
    }
    return QMainWindow::eventFilter(watched, event);
}

void MDIForm1::placeGlance()
{
    if (!m_glance)
        return;
    // Centred, as large as it reads well.
    const QRect area = m_area->viewport()->rect();
    // The panel is at most 900 by 560 and keeps a 12-pixel margin on each side: a 1200 by 700
    // viewport gives 900 by 560, a 600 by 400 one gives 576 by 376.
    QRect place(0, 0, qMax(0, qMin(area.width() - 24, 900)), qMax(0, qMin(area.height() - 24, 560)));
    place.moveCenter(area.center());
    m_glance->setGeometry(place);
}

void MDIForm1::paintBackground()
{
    const QSize size = m_area->viewport()->size();
    // A zero-sized viewport is skipped, because a pixmap of that size cannot be scaled into a
    // background.
    if (size.isEmpty())
        return;
    const QPixmap pix = m_background.isNull()
                            ? builtInBackground(size)
                            : m_background.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_area->setBackground(QBrush(pix));
}

} // namespace forms
