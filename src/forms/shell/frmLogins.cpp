/*
 * Runs the administration form for users' logins. It creates a login with a password and a set of
 * rights, updates a login's password, disabled state and rights, and lists or clears names locked
 * by failed passwords. It also rebuilds the menu catalogue from the main window's items. Rights
 * are check boxes built from the store's grantable captions, menus and reports in two scrollable
 * grids shown one at a time by the radio buttons. A box's caption text is the right that is saved.
 * Store writes go through Audited; a Failure is shown as an error and a Refusal as information.
 */
#include "forms/shell/frmLogins.h"
#include "forms/common/StoreCalls.h"

#include "app/MenuCatalogue.h"
#include "app/Passwords.h"
#include "app/Services.h"
#include "app/Session.h"
#include "core/Dates.h"
#include "core/Numbers.h"
#include "forms/common/Controls.h"
#include "forms/common/FormHelpers.h"
#include "forms/common/ListFill.h"
#include "forms/common/Messenger.h"
#include "forms/shell/MDIForm1.h"
#include "store/Audited.h"
#include "store/Failure.h"
#include "store/Lists.h"
#include "store/Refusal.h"
#include "store/UserStore.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace forms {

namespace {

// Rights boxes fill a column of 18 rows before starting the next column. Box i goes to row i % 18
// and column i / 18, so the 20th box (i 19) sits in row 1 of column 1.
constexpr int kBoxesPerColumn = 18;

// Read from the session on each call.
const QString& title()
{
    return app::session().MessageTitle;
}

} // namespace

frmLogins::frmLogins(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmLogins"));
    setWindowTitle(QStringLiteral("logins's Information"));

    QLabel* caption = CaptionBox(this, windowTitle());

    // Left panel: the two tabs and the two option buttons.
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    auto* newTab = new QWidget;
    // Read-only: GenerateID fills it, and the user never types it.
    m_id = LineEdit(newTab, "txtLoginID");
    m_id->setReadOnly(true);
    // Not cut at the limit: a longer name is refused whole at saving.
    m_name = LineEdit(newTab, "txtLoginName", 50);
    m_newPass = LineEdit(newTab, "txtNewPass", store::kPasswordLength, true);
    m_confPass = LineEdit(newTab, "txtConfPass", store::kPasswordLength, true);
    // The limits are said where they apply, not found out by typing.
    m_name->setPlaceholderText(tr("up to %1 characters").arg(store::kLoginNameLength));
    m_newPass->setPlaceholderText(tr("up to %1 characters").arg(store::kPasswordLength));
    auto* save = Button(newTab, "cmdSave", QStringLiteral("&Save"));
    auto* clear = Button(newTab, "cmdClear", QStringLiteral("&Clear"));
    auto* newForm = new QFormLayout(newTab);
    newForm->addRow(QStringLiteral("Login ID"), m_id);
    newForm->addRow(QStringLiteral("Login Name"), m_name);
    newForm->addRow(QStringLiteral(" Password"), m_newPass);
    newForm->addRow(QStringLiteral("Confirm Password"), m_confPass);
    auto* newButtons = new QHBoxLayout;
    newButtons->addWidget(save);
    newButtons->addWidget(clear);
    newForm->addRow(newButtons);

    auto* updTab = new QWidget;
    m_login = new QComboBox(updTab);
    m_login->setObjectName(QStringLiteral("CmbLogin"));
    // The password is never shown: a new one typed twice replaces it.
    m_password = LineEdit(updTab, "txtpassword", store::kPasswordLength, true);
    m_password->setPlaceholderText(
        tr("unchanged (a new one: up to %1 characters)").arg(store::kPasswordLength));
    m_confirm = LineEdit(updTab, "txtConfPassword", store::kPasswordLength, true);
    m_disable = new QComboBox(updTab);
    m_disable->setObjectName(QStringLiteral("cmbDisable"));
    m_regOn = LineEdit(updTab, "txtRegOn");
    m_regOn->setReadOnly(true);
    auto* update = Button(updTab, "cmdUpdate", QStringLiteral("Update Login"));
    auto* refresh = Button(updTab, "cmdRefresh", QStringLiteral("&Refresh"));
    auto* selectAll = Button(updTab, "cmdSelectAll", QStringLiteral("Select All"));
    auto* deselectAll = Button(updTab, "cmdDeselectAll", QStringLiteral("Deselect All"));
    auto* enterAll = Button(updTab, "cmdEnterAllMenu", QStringLiteral("Enter All Menu"));
    auto* updForm = new QFormLayout(updTab);
    updForm->addRow(QStringLiteral("Login Name"), m_login);
    updForm->addRow(QStringLiteral("Password"), m_password);
    updForm->addRow(QStringLiteral("Confirm Password"), m_confirm);
    updForm->addRow(QStringLiteral("Disable"), m_disable);
    updForm->addRow(QStringLiteral("Register On"), m_regOn);
    auto* updButtons = new QGridLayout;
    updButtons->addWidget(update, 0, 0);
    updButtons->addWidget(refresh, 0, 1);
    updButtons->addWidget(selectAll, 1, 0);
    updButtons->addWidget(deselectAll, 1, 1);
    updButtons->addWidget(enterAll, 2, 0, 1, 2);
    updForm->addRow(updButtons);

    // Names whose passwords were guessed wrong: how often, from where, and
    // how long a next try must wait; an administrator clears a name.
    auto* lockTab = new QWidget;
    m_locks = new QTreeWidget(lockTab);
    m_locks->setObjectName(QStringLiteral("lstLocks"));
    m_locks->setRootIsDecorated(false);
    m_locks->setHeaderLabels({QStringLiteral("Login Name"), QStringLiteral("Failures"),
                              QStringLiteral("Last Failure"), QStringLiteral("Workstation"),
                              QStringLiteral("Wait (s)")});
    auto* clearLock = Button(lockTab, "cmdClearLock", QStringLiteral("Clear &Lock"));
    auto* lockLayout = new QVBoxLayout(lockTab);
    lockLayout->addWidget(m_locks, 1);
    lockLayout->addWidget(clearLock);

    tabs->addTab(newTab, QStringLiteral("New logins"));
    tabs->addTab(updTab, QStringLiteral("Update logins"));
    tabs->addTab(lockTab, QStringLiteral("Failed logins"));
    // The lock list is read only when its tab is shown, and again after each clear, so it reflects
    // the store at that moment.
    connect(tabs, &QTabWidget::currentChanged, this, [this, tabs, lockTab] {
        if (tabs->currentWidget() == lockTab)
            fillLocks();
    });
    connect(clearLock, &QPushButton::clicked, this, &frmLogins::clearLock);

    m_menus = new QRadioButton(QStringLiteral("Menus"), this);
    m_menus->setObjectName(QStringLiteral("optMenus"));
    m_reports = new QRadioButton(QStringLiteral("Reports"), this);
    m_reports->setObjectName(QStringLiteral("optReports"));
    auto* left = new QVBoxLayout;
    left->addWidget(tabs);
    left->addWidget(m_menus);
    left->addWidget(m_reports);
    left->addStretch();

    // Right panel: a title and the two rights areas, one shown at a time.
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_menuArea = new QWidget;
    m_menuArea->setObjectName(QStringLiteral("fraMenu"));
    m_menuGrid = new QGridLayout(m_menuArea);
    m_menuGrid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_reportArea = new QWidget;
    m_reportArea->setObjectName(QStringLiteral("fraReports"));
    m_reportGrid = new QGridLayout(m_reportArea);
    m_reportGrid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_areas = new QStackedWidget(this);
    // The menu area is added first (index 0) and the reports area second (index 1). showMenus and
    // showReports rely on this order.
    for (QWidget* area : {m_menuArea, m_reportArea}) {
        auto* scroll = new QScrollArea;
        scroll->setWidget(area);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        m_areas->addWidget(scroll);
    }
    auto* right = new QVBoxLayout;
    right->addWidget(m_title);
    right->addWidget(m_areas, 1);

    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addLayout(right, 1);
    auto* main = new QVBoxLayout(this);
    main->addWidget(caption);
    main->addLayout(body, 1);
    SetWhiteBackground(this, nullptr);

    connect(save, &QPushButton::clicked, this, &frmLogins::saveNewLogin);
    connect(update, &QPushButton::clicked, this, &frmLogins::updateLogin);
    connect(selectAll, &QPushButton::clicked, this, [this] { Selection(true); });
    connect(deselectAll, &QPushButton::clicked, this, [this] { Selection(false); });
    connect(enterAll, &QPushButton::clicked, this, &frmLogins::enterAllMenu);
    connect(m_menus, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            showMenus();
    });
    connect(m_reports, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            showReports();
    });
    connect(m_login, &QComboBox::currentIndexChanged, this, [this] { FndLogDetail(); });

    // Load.
    Clear();
    fillLogins();
    // With index -1 the Disable choice stays blank until a login is picked.
    m_disable->addItems({QStringLiteral("No"), QStringLiteral("Yes")});
    m_disable->setCurrentIndex(-1);
    LoadChkBox();
    m_menus->setChecked(true);
    // A button that is already checked emits no toggled signal, so the menu area and title are set
    // explicitly.
    showMenus();
}

void frmLogins::fillLogins()
{
    FillSortedList(m_login, store::Lists().logins());
}

// Resets both tabs and the boxes, shows a fresh number for the next login, and returns to the
// Menus view.
void frmLogins::Clear()
{
    ClearNewLogin();
    GenerateID();
    UpdClear();
    ClearChkBoxes();
    m_menus->setChecked(true);
}

void frmLogins::ClearNewLogin()
{
    m_id->clear();
    m_name->clear();
    m_newPass->clear();
    m_confPass->clear();
}

void frmLogins::UpdClear()
{
    m_password->clear();
    m_confirm->clear();
    m_regOn->clear();
    m_disable->setCurrentIndex(-1);
}

// The number shown is only a preview. Saving takes the number again, and Clear afterwards shows
// the next one.
void frmLogins::GenerateID()
{
    m_id->setText(QString::number(store::NextLoginId()));
}

void frmLogins::FndLogDetail()
{
    // Clearing first means an unknown name or a failed lookup leaves blank fields and no boxes
    // checked.
    UpdClear();
    ClearChkBoxes();
    const QString name = m_login->currentText();
    if (name.isEmpty())
        return;
    try {
        const store::LoginDetails user = store::DetailsOfLogin(name);
        if (user.found) {
            // A name with no details row leaves Disable blank and Register On empty.
            m_disable->setCurrentText(user.disabled ? QStringLiteral("Yes") : QStringLiteral("No"));
            m_regOn->setText(core::FormatDbDateTime(
                user.registered.isNull() ? QVariant(app::session().TodayText) : user.registered));
        }
    } catch (const store::Failure& e) {
        Messenger::information(e.description(), title());
    } catch (const core::TypeMismatch&) {
        Messenger::information(core::TypeMismatch::description(), title());
    }
    // Outside the try, so the rights boxes are checked even when reading the details failed.
    CheckRightsBoxes(name, this);
}

void frmLogins::loadBoxes(const QString& type, QWidget* area, QGridLayout* grid)
{
    // Old boxes are deleted first, so loading again does not leave duplicates in the grid.
    for (QCheckBox* old : area->findChildren<QCheckBox*>())
        delete old;
    try {
        int i = 0;
        for (const QString& caption : store::GrantableCaptions(type)) {
            auto* box = new QCheckBox(caption, area);
            // Named by type and a 1-based position: the first menu box is chkMenu1.
            box->setObjectName(QStringLiteral("chk%1%2").arg(type).arg(i + 1));
            grid->addWidget(box, i % kBoxesPerColumn, i / kBoxesPerColumn);
            ++i;
        }
    } catch (const store::Failure& e) {
        // On failure the boxes built before the error stay in place.
        Messenger::error(e.description());
    }
}

void frmLogins::LoadChkBox()
{
    loadBoxes(QStringLiteral("Menu"), m_menuArea, m_menuGrid);
    LoadChkBoxREPORT();
}

void frmLogins::LoadChkBoxREPORT()
{
    loadBoxes(QStringLiteral("Reports"), m_reportArea, m_reportGrid);
}

QList<QCheckBox*> frmLogins::rightsBoxes() const
{
    // Covers both areas, so saving, Select All and Deselect All include the area that is hidden.
    return m_menuArea->findChildren<QCheckBox*>() + m_reportArea->findChildren<QCheckBox*>();
}

QStringList frmLogins::checkedRights() const
{
    // Rights are recorded by each box's caption text, not by its object name.
    QStringList rights;
    for (QCheckBox* box : rightsBoxes())
        if (box->isChecked())
            rights << box->text();
    return rights;
}

void frmLogins::ClearChkBoxes()
{
    // Only boxes that are checked are changed, so unchecked boxes emit no signal.
    for (QCheckBox* box : rightsBoxes())
        if (box->isChecked())
            box->setChecked(false);
}

void frmLogins::Selection(bool value)
{
    for (QCheckBox* box : rightsBoxes())
        box->setChecked(value);
}

void frmLogins::showMenus()
{
    m_areas->setCurrentIndex(0);
    m_title->setText(QStringLiteral("logins Rights - Forms"));
}

void frmLogins::showReports()
{
    m_areas->setCurrentIndex(1);
    m_title->setText(QStringLiteral("logins Rights - Reports"));
}

void frmLogins::saveNewLogin()
{
    // Checks run in order: all four fields filled, the two passwords equal, the name allowed by
    // the store's rule, the name not already used, then the user's confirmation. The first check
    // that fails stops the save with a message.
    if (m_id->text().isEmpty() || m_name->text().isEmpty() || m_newPass->text().isEmpty() ||
        m_confPass->text().isEmpty()) {
        Messenger::information(QStringLiteral("Plz Fill Form Completely"), title());
        return;
    }
    if (m_newPass->text() != m_confPass->text()) {
        Messenger::information(QStringLiteral("Pwd is not same"), title());
        return;
    }
    const QString name = m_name->text();
    if (const QString refusal = store::LoginNameRefusal(name); !refusal.isEmpty()) {
        Messenger::information(refusal, title());
        m_name->setFocus();
        return;
    }
    try {
        // Rights are kept by name: two users of one name would share them.
        if (store::LoginNameExists(name)) {
            Messenger::information(QStringLiteral("Login Name already exists"), title());
            return;
        }
        if (!ConfirmSave())
            return;
        // The number is taken again at save time, under the users' turn.
        const int id = store::Audited(
            [&] { return store::CreateLogin(name, m_newPass->text(), author(), checkedRights()); },
            [&] { return QStringLiteral("Saved - New logins - ") + name; });
        m_id->setText(QString::number(id));
        fillLogins();
        ShowSaved();
        // The form is reset only after a successful save; on failure the typed values remain for
        // correction.
        Clear();
    } catch (const store::Failure& e) {
        Messenger::error(e.description());
    } catch (const store::Refusal& e) {
        Messenger::information(e.message(), title());
    }
}

void frmLogins::updateLogin()
{
    const QString name = m_login->currentText();
    if (name.isEmpty()) {
        Messenger::information(QStringLiteral("Select logins Name Firstly"), title());
        return;
    }
    // Two empty fields count as equal, so rights and the disabled state can be updated without
    // typing a password.
    if (m_password->text() != m_confirm->text()) {
        Messenger::information(QStringLiteral("Pwd is not same"), title());
        return;
    }
    if (!ConfirmSave())
        return;
    try {
        store::Audited(
            [&] {
                // A blank Disable choice is sent as not disabled, since only the text "Yes"
                // counts.
                store::UpdateLogin(name, m_password->text(), m_disable->currentText() == QLatin1String("Yes"),
                                   checkedRights(), author());
            },
            [&] { return QStringLiteral("Updated - logins Rights - ") + name; });
    } catch (const store::Failure& e) {
        Messenger::error(e.description());
        return;
    } catch (const store::Refusal& e) {
        Messenger::information(e.message(), title());
        return;
    }
    // Reached only when no Failure or Refusal was thrown. The list is then reloaded and the fields
    // and boxes cleared.
    Messenger::information(QStringLiteral("Record is Updated"), title());
    fillLogins();
    UpdClear();
    ClearChkBoxes();
}

void frmLogins::enterAllMenu()
{
    // The items of the main window this form sits in; without one (as when
    // shown alone), the same catalogue the main window is built from.
    MDIForm1* main = nullptr;
    // The parent of a form in the main window is its sub-window, so the search walks up the
    // ancestors until it finds the main window or runs out.
    for (QWidget* w = parentWidget(); w && !main; w = w->parentWidget())
        main = qobject_cast<MDIForm1*>(w);
    QVector<store::MenuEntry> entries;
    if (main) {
        for (QAction* action : main->findChildren<QAction*>()) {
            const QString type = app::RightsType(action->objectName());
            // Only items whose control name has a rights type enter the catalogue. Other actions,
            // such as ones with no rights type, are skipped.
            if (!type.isEmpty())
                entries.push_back({MDIForm1::rightsCaption(action), action->objectName(), type});
        }
    }
    try {
        store::RebuildMenuCatalogue(entries);
    } catch (const store::Failure& e) {
        Messenger::error(e.description());
        return;
    }
    Messenger::information(QStringLiteral("Record is Updated"), title());
    // The window closes only after a successful rebuild; after a Failure it stays open.
    closeWindow();
}

void frmLogins::closeWindow()
{
    // Inside the main window the sub-window is closed so its frame goes too; shown alone, the form
    // closes itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void frmLogins::fillLocks()
{
    // Rows are cleared before the read, so a Failure leaves an empty list rather than stale rows.
    m_locks->clear();
    try {
        for (const store::LoginLock& l : store::LoginLocks())
            m_locks->addTopLevelItem(
                new QTreeWidgetItem({l.name, QString::number(l.failures),
                                     QLocale::c().toString(l.last, QStringLiteral("dd/MM/yyyy hh:mm:ss")),
                                     l.workstation, QString::number(l.wait)}));
    } catch (const store::Failure& e) {
        Messenger::error(e.description());
    }
}

void frmLogins::clearLock()
{
    const QTreeWidgetItem* chosen = m_locks->currentItem();
    // Null when no row is selected.
    if (!chosen) {
        Messenger::information(QStringLiteral("Select the login name to clear first."), title());
        return;
    }
    // The first column holds the login name.
    const QString name = chosen->text(0);
    try {
        // The message appears only when the store reports that a lock was cleared.
        if (store::ClearLoginLock(name))
            Messenger::information(QStringLiteral("The failed logins of %1 are cleared: it may log in again "
                                                  "at once.")
                                       .arg(name),
                                   title());
    } catch (const store::Failure& e) {
        Messenger::error(e.description());
    }
    // Reloaded whether or not the clear succeeded, so the list shows what the store now holds.
    fillLocks();
}

} // namespace forms
