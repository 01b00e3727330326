/*
 * One form type keeps both customers and vendors. An AccountKind, chosen at construction, sets the
 * captions, the store's client type and number column, grid widths and the vendor-only
 * differences. The explorer side fills the grid by showing all or by searching on name and city,
 * and double-clicking a row loads that account into the entry panel by the Id in its hidden AutoID
 * column. The Save button's text picks the write: "&Save" after Clear inserts, "&Update" after
 * LoadAccount updates. An EntryWatch tracks typed changes and is handed save() to call, and store
 * failures are shown as messages.
 */
#include "forms/master/AccountForm.h"
#include "core/Clock.h"
#include "store/Lists.h"

#include "app/Config.h"
#include "app/Services.h"
#include "app/Session.h"
#include "core/Numbers.h"
#include "forms/common/Controls.h"
#include "forms/common/DataGrid.h"
#include "forms/common/EntryWatch.h"
#include "forms/common/FormHelpers.h"
#include "forms/common/ListFill.h"
#include "forms/common/MasterFrame.h"
#include "forms/common/Messenger.h"
#include "forms/common/StoreCalls.h"
#include "store/Failure.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace forms {

// The arguments follow AccountKind's member order. 5000 is the width of the grid's name column,
// and the last false marks a customer kind, which gets a Delete button and hides Attn.
const AccountKind& AccountKind::clients()
{
    static const AccountKind k{QStringLiteral("FrmClietns"),
                               QStringLiteral("Customer"),
                               store::AccountStore::clientType(false),
                               store::AccountStore::numberColumn(false),
                               QStringLiteral("Customer No"),
                               QStringLiteral("Phone No"),
                               QStringLiteral("Add New Customer"),
                               QStringLiteral("Show All Customer"),
                               QStringLiteral("Looking for Customer Like"),
                               QStringLiteral("Search"),
                               QStringLiteral("Client Name / Company"),
                               5000,
                               QStringLiteral("Phone"),
                               false};
    return k;
}

// The vendor kind (last value true) shows Attn, has no Delete button, refills its type list on
// each clear and keeps the account shown after an update.
const AccountKind& AccountKind::vendors()
{
    static const AccountKind k{QStringLiteral("frmVendor"),
                               QStringLiteral("Vendor"),
                               store::AccountStore::clientType(true),
                               store::AccountStore::numberColumn(true),
                               QStringLiteral("Vendor No"),
                               QStringLiteral("Mobile"),
                               QStringLiteral("Add New Vendor"),
                               QStringLiteral("Show All Vendors"),
                               QStringLiteral("Looking for Vendor Like"),
                               QStringLiteral("Sea&rch"),
                               QStringLiteral("Vendor"),
                               3000,
                               QStringLiteral("Mobile"),
                               true};
    return k;
}

namespace {

// Text fields hold at most this many characters.
constexpr int kTextLength = 70;

} // namespace

// Builds the explorer side (links, search box, city list, search button) and the entry panel, puts
// fields with no visible row into a hidden frame, and wires the buttons. The watch is made before
// the last Clear(), since ClearSub() calls m_watch->clean().
AccountForm::AccountForm(const AccountKind& kind, QWidget* parent) : QWidget(parent), m_kind(kind)
{
    setObjectName(kind.objectName);
    setWindowTitle(kind.caption);
    m_frame = new MasterFrame(kind.caption, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);

    auto* addNew = m_frame->addLink("lblAddNew", kind.addNewLink);
    auto* showAll = m_frame->addLink("lblShowAll", kind.showAllLink);
    // Made without a parent; adding it to the explorer layout below places it in the frame.
    m_search = LineEdit(nullptr, "txtSearch");
    m_searchCity = new QComboBox;
    m_searchCity->setObjectName(QStringLiteral("CmbCity"));
    // Lets eventFilter turn Enter in the city list into a search.
    m_searchCity->installEventFilter(this);
    auto* searchButton = new QPushButton(kind.searchButton);
    searchButton->setObjectName(QStringLiteral("cmdSearch"));
    QVBoxLayout* ex = m_frame->explorer();
    ex->addSpacing(12);
    ex->addWidget(new QLabel(kind.searchHeading));
    ex->addWidget(m_search);
    ex->addWidget(new QLabel(QStringLiteral("City")));
    ex->addWidget(m_searchCity);
    ex->addWidget(searchButton);
    ex->addStretch();

    QWidget* entry = m_frame->entryPanel();
    // Hidden. It holds the Id of the loaded account, or the Id the store proposes for a new one,
    // and is sent with every write.
    m_id = LineEdit(entry, "txtClnID");
    m_id->hide();
    m_number = LineEdit(entry, "txtCustomerNo", kTextLength);
    m_number->setAlignment(Qt::AlignRight);
    m_name = LineEdit(entry, "ClientName", 50);
    m_contact = LineEdit(entry, "txtCP", kTextLength);
    m_attn = LineEdit(entry, "txtAttn", kTextLength);
    m_mobile = LineEdit(entry, "txtMobile", kTextLength);
    m_address = LineEdit(entry, "txtAddress", kTextLength);
    m_office = LineEdit(entry, "txtOffice", kTextLength);
    m_city = new QComboBox(entry);
    m_city->setObjectName(QStringLiteral("CmbDistrcit"));
    m_postal = LineEdit(entry, "txtPostalCode", kTextLength);
    m_country = LineEdit(entry, "txtCountry", kTextLength);
    m_web = LineEdit(entry, "txtWebSite", kTextLength);
    m_email = LineEdit(entry, "txtEmail", kTextLength);
    m_save = new QPushButton(QStringLiteral("&Save"), entry);
    m_save->setObjectName(QStringLiteral("CmdSave"));
    auto* clear = new QPushButton(QStringLiteral("&Clear"), entry);
    clear->setObjectName(QStringLiteral("CmdClear"));
    if (!kind.isVendor) {
        m_delete = new QPushButton(QStringLiteral("Delete"), entry);
        m_delete->setObjectName(QStringLiteral("CmdDelete"));
    }
    m_saving = new QLabel(QStringLiteral("Saving................"), entry);
    m_saving->setObjectName(QStringLiteral("lblSaving"));
    m_saving->setStyleSheet(QStringLiteral("color: red; font-size: 20pt; font-weight: bold;"));
    m_saving->hide();

    // These fields have no rows on screen, yet shownAccount still sends them, LoadAccount fills
    // some of them and ClearSub empties them.
    auto* hidden = new QWidget(entry);
    hidden->setObjectName(QStringLiteral("fraHidden"));
    hidden->hide();
    // Bills and purchases rely on both: they are entered with the account.
    m_opening = LineEdit(entry, "txtOpBal");
    m_opening->setAlignment(Qt::AlignRight);
    m_opening->setPlaceholderText(tr("receivable; a negative amount is payable"));
    m_credit = LineEdit(entry, "txtCreditLimit", kTextLength);
    m_credit->setAlignment(Qt::AlignRight);
    m_commission = LineEdit(hidden, "txtComission", kTextLength);
    m_adda = LineEdit(hidden, "txtAdda", kTextLength);
    m_tehsil = LineEdit(hidden, "txtTehsil", kTextLength);
    m_sector = LineEdit(hidden, "txtSector", kTextLength);
    m_institute = Named<QCheckBox>(hidden, "ChkInstitute");
    m_sample = Named<QCheckBox>(hidden, "ChkSampleAc");
    m_disable = Named<QCheckBox>(hidden, "ChkDsable");
    m_type = new QComboBox(hidden);
    m_type->setObjectName(QStringLiteral("CmbAcType"));
    FillAccountTypes(m_type);
    // Index -1 leaves no type chosen until an account is loaded.
    m_type->setCurrentIndex(-1);
    if (!kind.isVendor)
        m_attn->setParent(hidden); // the client form keeps Attn out of sight

    auto* form = new QFormLayout;
    form->addRow(kind.numberCaption, m_number);
    form->addRow(QStringLiteral("Company"), m_name);
    form->addRow(QStringLiteral("Contact Person"), m_contact);
    if (kind.isVendor)
        form->addRow(QStringLiteral("Attn:"), m_attn);
    form->addRow(kind.phoneCaption, m_mobile);
    form->addRow(QStringLiteral("Address"), m_address);
    form->addRow(QStringLiteral("Fax"), m_office);
    form->addRow(QStringLiteral("City"), m_city);
    form->addRow(QStringLiteral("Postal Code"), m_postal);
    form->addRow(QStringLiteral("Country"), m_country);
    form->addRow(QStringLiteral("Web Site"), m_web);
    form->addRow(QStringLiteral("Email"), m_email);
    form->addRow(QStringLiteral("Opening Balance"), m_opening);
    form->addRow(QStringLiteral("Credit Limit"), m_credit);
    // Follows the visible field order. Attn is added only for vendors and Delete only when the
    // button exists.
    QList<QWidget*> tabOrder{m_number, m_name, m_contact};
    if (kind.isVendor)
        tabOrder << m_attn;
    tabOrder << m_mobile << m_address << m_office << m_city << m_postal << m_country << m_web << m_email
             << m_opening << m_credit << m_save << clear;
    if (m_delete)
        tabOrder << m_delete;
    SetTabOrder(tabOrder);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_save);
    buttons->addWidget(clear);
    if (m_delete)
        buttons->addWidget(m_delete);
    buttons->addStretch();
    auto* narrow = new QWidget(entry);
    narrow->setMaximumWidth(620);
    auto* narrowLayout = new QVBoxLayout(narrow);
    narrowLayout->addLayout(form);
    narrowLayout->addLayout(buttons);
    narrowLayout->addWidget(m_saving);
    auto* entryLayout = new QVBoxLayout(entry);
    entryLayout->addWidget(narrow);
    entryLayout->addStretch();

    connect(addNew, &QPushButton::clicked, this, [this] {
        Clear();
        m_frame->showEntry();
        m_name->setFocus();
    });
    connect(showAll, &QPushButton::clicked, this, [this] {
        m_frame->showList();
        FillGird();
    });
    connect(searchButton, &QPushButton::clicked, this, &AccountForm::search);
    connect(m_search, &QLineEdit::returnPressed, this, &AccountForm::search);
    connect(m_frame->grid(), &DataGrid::rowDoubleClicked, this, [this](int row) {
        // Column 4 is AutoID, set to width 0 in GridHead, and it holds the account Id. A row whose
        // Id is not a strict number loads nothing.
        const QString id = m_frame->grid()->text(row, 4);
        if (core::isStrictNumber(id))
            LoadAccount(qint64(core::strictNumber(id)));
    });
    connect(m_save, &QPushButton::clicked, this, &AccountForm::save);
    connect(clear, &QPushButton::clicked, this, &AccountForm::Clear);
    if (m_delete)
        connect(m_delete, &QPushButton::clicked, this, &AccountForm::deleteAccount);

    // The watch is handed save() to call, so it saves through the same Save or Update path as the
    // button.
    m_watch = new EntryWatch(this, [this] { save(); });
    Clear();
}

bool AccountForm::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the explorer's City list searches, as in the search box.
    if (watched == m_searchCity && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            search();
            // Returning true consumes the key, so the combo box does not handle Enter itself.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Refreshes the grid on every activation. The list is shown only when the entry panel holds no
// typing, so an account being edited stays on screen.
void AccountForm::FormActivate()
{
    SetWhiteBackground(this, nullptr);
    FillGird();
    if (!m_frame->entryHasTyping())
        m_frame->showList();
}

void AccountForm::fillCities()
{
    // Both the entry's and the explorer's city lists are refilled from the store on each Clear.
    for (QComboBox* c : {m_city, m_searchCity})
        FillSortedList(c, store::Lists().cities());
}

void AccountForm::proposeNumber()
{
    // The store proposes the next number from vendor or customer numbering, depending on the kind.
    m_number->setText(core::numberText(double(store::AccountStore().proposedNumber(m_kind.isVendor))));
}

// Resets to a blank new account: Save mode, a fresh proposed Id, refilled city lists and grid, and
// a proposed number.
void AccountForm::Clear()
{
    m_save->setText(QStringLiteral("&Save"));
    ClearSub();
    m_id->setText(core::numberText(double(store::AccountStore().proposedClientId())));
    fillCities();
    FillGird();
    proposeNumber();
}

// Empties the fields but leaves m_id and the button text alone, so LoadAccount and saveNew choose
// the Id and mode themselves. Country gets its default text and the entry is marked clean
// afterwards, so defaults are not taken as typing.
void AccountForm::ClearSub()
{
    m_saving->hide();
    m_city->setCurrentIndex(-1);
    m_searchCity->setCurrentIndex(-1);
    for (QLineEdit* e : {m_name, m_contact, m_attn, m_address, m_mobile, m_office, m_postal, m_web, m_email,
                         m_search, m_opening, m_credit, m_commission, m_adda, m_tehsil, m_sector})
        e->clear();
    for (QCheckBox* c : {m_institute, m_sample, m_disable})
        c->setChecked(false);
    // LoadAccount appends the stored type as an extra item; refilling drops it, so such items do
    // not pile up from one load to the next.
    if (m_kind.isVendor) {
        m_type->clear();
        FillAccountTypes(m_type);
    }
    m_type->setCurrentIndex(-1);
    m_country->setText(QStringLiteral("Pakistan"));
    proposeNumber();
    m_frame->markEntryClean();
    m_watch->clean();
}

void AccountForm::LoadAccount(qint64 id)
{
    ClearSub();
    // Cleared first, so a failed or empty load leaves no version from an earlier account to be
    // sent with an update.
    m_version = {};
    try {
        const store::LoadedRow loaded = store::AccountStore().load(id);
        const db::ResultSet& rs = loaded.row;
        // With no row found the fields stay cleared, yet the form still opens the entry panel in
        // Update mode below.
        if (!rs.eof()) {
            m_version = loaded.version;
            m_id->setText(FieldText(rs, QStringLiteral("Id")));
            m_name->setText(FieldText(rs, QStringLiteral("SubAc")));
            m_contact->setText(FieldText(rs, QStringLiteral("ContactPerson")));
            // findText gives -1 for a city not in the list, which leaves no city chosen.
            m_city->setCurrentIndex(m_city->findText(FieldText(rs, QStringLiteral("Districts"))));
            m_address->setText(FieldText(rs, QStringLiteral("Address")));
            m_commission->setText(FieldText(rs, QStringLiteral("FixPerage")));
            m_number->setText(FieldText(rs, m_kind.numberColumn));
            m_mobile->setText(FieldText(rs, QStringLiteral("Mobile")));
            m_office->setText(FieldText(rs, QStringLiteral("Office")));
            m_adda->setText(FieldText(rs, QStringLiteral("Adda")));
            m_credit->setText(FieldText(rs, QStringLiteral("CreditLimit")));
            m_institute->setChecked(rs.field(QStringLiteral("Institute")).toInt() != 0);
            m_sample->setChecked(rs.field(QStringLiteral("SampleAc")).toInt() != 0);
            m_opening->setText(FieldText(rs, QStringLiteral("OpeningBalance")));
            m_postal->setText(FieldText(rs, QStringLiteral("PostalCode")));
            m_country->setText(FieldText(rs, QStringLiteral("Country")));
            m_web->setText(FieldText(rs, QStringLiteral("WebSite")));
            m_email->setText(FieldText(rs, QStringLiteral("Email")));
            m_attn->setText(FieldText(rs, QStringLiteral("Attn")));
            if (m_kind.isVendor) {
                // The stored type goes back as it was, whatever it is now.
                m_type->addItem(FieldText(rs, QStringLiteral("ClientType")));
                m_type->setCurrentIndex(m_type->count() - 1);
            }
        }
    } catch (const store::Failure& e) {
        Messenger::error(e.description());
    }
    m_frame->markEntryClean();
    m_watch->clean();
    m_frame->showEntry();
    // From here on save() goes to UpdateRecord.
    m_save->setText(QStringLiteral("&Update"));
}

void AccountForm::save()
{
    // The mode is read from the button text, set by Clear and LoadAccount.
    if (m_save->text() == QLatin1String("&Save"))
        saveNew();
    else
        UpdateRecord();
}

// Collects every field as shown, hidden ones included, mostly as text; reading numbers such as the
// opening balance is left to the store.
store::Account AccountForm::shownAccount() const
{
    store::Account a;
    a.isVendor = m_kind.isVendor;
    a.id = m_id->text();
    a.name = m_name->text();
    a.contact = m_contact->text();
    a.office = m_office->text();
    a.mobile = m_mobile->text();
    a.city = m_city->currentText();
    a.tehsil = m_tehsil->text();
    a.address = m_address->text();
    a.adda = m_adda->text();
    a.sector = m_sector->text();
    a.country = m_country->text();
    a.web = m_web->text();
    a.email = m_email->text();
    a.attn = m_attn->text();
    a.type = m_type->currentText();
    a.opening = m_opening->text();
    a.credit = m_credit->text();
    a.commission = m_commission->text();
    a.postal = m_postal->text();
    a.number = m_number->text();
    a.institute = m_institute->isChecked();
    a.sample = m_sample->isChecked();
    a.disabled = m_disable->isChecked();
    return a;
}

void AccountForm::saveNew()
{
    // An empty opening balance is saved as 0.
    if (m_opening->text().isEmpty())
        m_opening->setText(QStringLiteral("0"));
    m_saving->show();
    // Paints the saving notice before the write blocks the window; user input is left out, so no
    // click is handled mid-save.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); // paint the notice
    const store::Account account = shownAccount();
    // Insert does not use the overwrite flag RunWrite passes, and no reload callback is given. The
    // result tells whether the write went through.
    const bool written = RunWrite([&](bool) { store::AccountStore().insert(account, author()); }, {},
                                  app::session().MessageTitle);
    m_saving->hide();
    if (!written)
        return;
    Messenger::information(QStringLiteral("Record is Saved"), QStringLiteral("QUORBE"));
    // ClearSub does not touch the Id, so the next proposed Id is set here first.
    m_id->setText(core::numberText(double(store::AccountStore().proposedClientId())));
    proposeNumber();
    ClearSub();
    // The next account starts at its first field.
    m_name->setFocus();
}

void AccountForm::UpdateRecord()
{
    if (m_kind.isVendor)
        Messenger::message(QStringLiteral("Client Name Updation is Tempraroy"));
    // Renaming is allowed only when the current user matches the configured rename user, ignoring
    // case; the store receives this as mayRename.
    const bool mayRename =
        app::session().CurrentUser.compare(app::Config::load().renameUser, Qt::CaseInsensitive) == 0;
    const store::Account account = shownAccount();
    const qint64 id = m_id->text().toLongLong();
    // The update carries m_version, the version read at load, and passes on RunWrite's overwrite
    // flag. RunWrite is also handed a callback that reloads this account by its Id.
    const bool written = RunWrite(
        [&](bool overwrite) { store::AccountStore().update(account, m_version, overwrite, mayRename); },
        [&] { LoadAccount(id); }, app::session().MessageTitle);
    if (!written)
        return;
    Messenger::information(QStringLiteral("Record is Updated"), app::session().MessageTitle);
    // Customers go back to a blank form. A vendor stays shown, and its version is read again so
    // that the next update matches the stored row.
    if (!m_kind.isVendor)
        Clear();
    else
        m_version = store::AccountStore().load(id).version;
}

void AccountForm::search()
{
    // The city filter applies only when a city is chosen (index -1 gives none); the name text is
    // passed even when it is empty.
    FillGird(m_searchCity->currentIndex() >= 0 ? std::optional<QString>(m_searchCity->currentText())
                                               : std::nullopt,
             m_search->text());
    m_frame->showList();
}

void AccountForm::deleteAccount()
{
    const QString& title = app::session().MessageTitle;
    // Save mode means no stored account is loaded, so there is nothing to delete.
    if (m_save->text() == QLatin1String("&Save")) {
        Messenger::information(QStringLiteral("No account is shown: choose one from the list to delete it."),
                               title);
        return;
    }
    if (!Messenger::question(QStringLiteral("         Are You sure to delete\n") + m_name->text(),
                             QStringLiteral("Exit")))
        return;
    // The Id is sent as the text of the hidden field.
    const QVariant id = m_id->text();
    if (!RunWrite([&](bool) { store::AccountStore().remove(id); }, {}, title))
        return;
    Messenger::information(QStringLiteral("Record is deleted"), QStringLiteral("Quorbe"));
    Clear();
}

void AccountForm::GridHead()
{
    // Column order must match the rows built in FillGird. AutoID has width 0, so it stays hidden
    // while row double-clicks still read it.
    m_frame->grid()->setColumns({{QStringLiteral("Sr #"), 500, Qt::AlignHCenter},
                                 {QStringLiteral("City"), 1500},
                                 {m_kind.nameHeader, m_kind.nameWidth},
                                 {m_kind.phoneHeader, 3000},
                                 {QStringLiteral("AutoID"), 0},
                                 {QStringLiteral("Contact"), 2000},
                                 {QStringLiteral("Address"), 2000},
                                 {QStringLiteral("Type"), 2000}});
}

void AccountForm::FillGird(const std::optional<QString>& city, const QString& nameHolds)
{
    GridHead();
    try {
        db::ResultSet rs = store::AccountStore().listed(m_kind.clientType, city, nameHolds);
        QVector<QStringList> rows;
        rows.reserve(rs.rowCount());
        // n numbers the rows from 1 for the Sr # column, and the loop reads until the result set
        // is at its end.
        for (qint64 n = 1; !rs.eof(); rs.moveNext(), ++n)
            rows << QStringList{QString::number(n),
                                FieldText(rs, QStringLiteral("Districts")),
                                FieldText(rs, QStringLiteral("SubAc")),
                                FieldText(rs, QStringLiteral("Mobile")),
                                FieldText(rs, QStringLiteral("Id")),
                                FieldText(rs, QStringLiteral("ContactPerson")),
                                FieldText(rs, QStringLiteral("Address")),
                                FieldText(rs, QStringLiteral("ClientType"))};
        m_frame->grid()->setRows(std::move(rows));
    } catch (const store::Failure& e) {
        Messenger::error(e.description());
    }
}

} // namespace forms
