#include "forms/master/AccountForm.h"

#include "app/Config.h"
#include "app/Services.h"
#include "app/Session.h"
#include "core/Numbers.h"
#include "db/DbError.h"
#include "db/Gateway.h"
#include "db/QueryHelpers.h"
#include "db/Transaction.h"
#include "forms/common/DataGrid.h"
#include "forms/common/FormHelpers.h"
#include "forms/common/ListFill.h"
#include "forms/common/MasterFrame.h"
#include "forms/common/Messenger.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace forms {

const AccountKind& AccountKind::clients()
{
    static const AccountKind k{QStringLiteral("FrmClietns"),
                               QStringLiteral("Customer"),
                               QStringLiteral("Clients"),
                               QStringLiteral("CustomerNo"),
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

const AccountKind& AccountKind::vendors()
{
    static const AccountKind k{QStringLiteral("frmVendor"),
                               QStringLiteral("Vendor"),
                               QStringLiteral("Vendor"),
                               QStringLiteral("VendorNo"),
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

QLineEdit* field(QWidget* parent, const char* name, int maxLength = 70)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QCheckBox* flag(QWidget* parent, const char* name)
{
    auto* c = new QCheckBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// A stored value as the fields show it; a null shows as empty.
QString shown(const db::ResultSet& rs, const char* column)
{
    const QVariant v = rs.field(QString::fromLatin1(column));
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return core::numberText(v.toDouble());
    return v.toString();
}

// A number field of a new account: empty stores 0, otherwise the whole text
// must be a number.
QVariant numberOrZero(const QString& text, const QString& caption)
{
    if (text.trimmed().isEmpty())
        return 0;
    if (!core::isStrictNumber(text))
        throw db::DbError(QStringLiteral("Type mismatch: %1 \"%2\" is not a number.").arg(caption, text));
    return core::strictNumber(text);
}

} // namespace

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
    m_search = field(nullptr, "txtSearch", 0);
    m_searchCity = new QComboBox;
    m_searchCity->setObjectName(QStringLiteral("CmbCity"));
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
    m_id = field(entry, "txtClnID", 0);
    m_id->hide();
    m_number = field(entry, "txtCustomerNo");
    m_number->setAlignment(Qt::AlignRight);
    m_name = field(entry, "ClientName", 50);
    m_contact = field(entry, "txtCP");
    m_attn = field(entry, "txtAttn");
    m_mobile = field(entry, "txtMobile");
    m_address = field(entry, "txtAddress");
    m_office = field(entry, "txtOffice");
    m_city = new QComboBox(entry);
    m_city->setObjectName(QStringLiteral("CmbDistrcit"));
    m_postal = field(entry, "txtPostalCode");
    m_country = field(entry, "txtCountry");
    m_web = field(entry, "txtWebSite");
    m_email = field(entry, "txtEmail");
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

    auto* hidden = new QWidget(entry);
    hidden->setObjectName(QStringLiteral("fraHidden"));
    hidden->hide();
    m_opening = field(hidden, "txtOpBal", 0);
    m_credit = field(hidden, "txtCreditLimit");
    m_commission = field(hidden, "txtComission");
    m_adda = field(hidden, "txtAdda");
    m_tehsil = field(hidden, "txtTehsil");
    m_sector = field(hidden, "txtSector");
    m_institute = flag(hidden, "ChkInstitute");
    m_sample = flag(hidden, "ChkSampleAc");
    m_disable = flag(hidden, "ChkDsable");
    m_type = new QComboBox(hidden);
    m_type->setObjectName(QStringLiteral("CmbAcType"));
    FillAccountTypes(m_type);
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
    });
    connect(showAll, &QPushButton::clicked, this, [this] {
        m_frame->showList();
        FillGird();
    });
    connect(searchButton, &QPushButton::clicked, this, &AccountForm::search);
    connect(m_search, &QLineEdit::returnPressed, this, &AccountForm::search);
    connect(m_frame->grid(), &DataGrid::rowDoubleClicked, this, [this](int row) {
        const QString id = m_frame->grid()->text(row, 4);
        if (core::isStrictNumber(id))
            LoadAccount(qint64(core::strictNumber(id)));
    });
    connect(m_save, &QPushButton::clicked, this, &AccountForm::save);
    connect(clear, &QPushButton::clicked, this, &AccountForm::Clear);
    if (m_delete)
        connect(m_delete, &QPushButton::clicked, this, &AccountForm::deleteAccount);

    Clear();
}

void AccountForm::FormActivate()
{
    SetWhiteBackground(this, nullptr);
    m_frame->showList();
    FillGird();
}

void AccountForm::fillCities()
{
    for (QComboBox* c : {m_city, m_searchCity}) {
        FillComboFromTable(c, QStringLiteral("Districts"), QStringLiteral("DisName"), 0, db::Clause(" "));
        const QSignalBlocker block(c);
        c->model()->sort(0);
        c->setCurrentIndex(-1);
    }
}

void AccountForm::proposeNumber()
{
    m_number->setText(core::numberText(db::SelectMax(m_kind.numberColumn, QStringLiteral("ac_subcodes")) + 1));
}

void AccountForm::Clear()
{
    m_save->setText(QStringLiteral("&Save"));
    ClearSub();
    m_id->setText(core::numberText(db::SelectMax(QStringLiteral("ClID"), QStringLiteral("Clients")) + 1));
    fillCities();
    FillGird();
    proposeNumber();
}

void AccountForm::ClearSub()
{
    m_saving->hide();
    m_city->setCurrentIndex(-1);
    m_searchCity->setCurrentIndex(-1);
    for (QLineEdit* e : {m_name, m_contact, m_attn, m_address, m_mobile, m_office, m_postal, m_web, m_email, m_search,
                         m_opening, m_credit, m_commission, m_adda, m_tehsil, m_sector})
        e->clear();
    for (QCheckBox* c : {m_institute, m_sample, m_disable})
        c->setChecked(false);
    if (m_kind.isVendor) {
        m_type->clear();
        FillAccountTypes(m_type);
    }
    m_type->setCurrentIndex(-1);
    m_country->setText(QStringLiteral("Pakistan"));
    proposeNumber();
}

void AccountForm::LoadAccount(qint64 id)
{
    ClearSub();
    try {
        db::ResultSet rs = db::Gateway::shared().query(QStringLiteral("select * from ac_subcodes where Id = ?"), {id});
        if (!rs.eof()) {
            m_id->setText(shown(rs, "Id"));
            m_name->setText(shown(rs, "SubAc"));
            m_contact->setText(shown(rs, "ContactPerson"));
            m_city->setCurrentIndex(m_city->findText(shown(rs, "Districts")));
            m_address->setText(shown(rs, "Address"));
            m_commission->setText(shown(rs, "FixPerage"));
            m_number->setText(shown(rs, m_kind.isVendor ? "VendorNo" : "CustomerNo"));
            m_mobile->setText(shown(rs, "Mobile"));
            m_office->setText(shown(rs, "Office"));
            m_adda->setText(shown(rs, "Adda"));
            m_credit->setText(shown(rs, "CreditLimit"));
            m_institute->setChecked(rs.field(QStringLiteral("Institute")).toInt() != 0);
            m_sample->setChecked(rs.field(QStringLiteral("SampleAc")).toInt() != 0);
            m_opening->setText(shown(rs, "OpeningBalance"));
            m_postal->setText(shown(rs, "PostalCode"));
            m_country->setText(shown(rs, "Country"));
            m_web->setText(shown(rs, "WebSite"));
            m_email->setText(shown(rs, "Email"));
            m_attn->setText(shown(rs, "Attn"));
            if (m_kind.isVendor) {
                // The stored type goes back as it was, whatever it is now.
                m_type->addItem(shown(rs, "ClientType"));
                m_type->setCurrentIndex(m_type->count() - 1);
            }
        }
    } catch (const db::DbError& e) {
        Messenger::error(e.description());
    }
    m_frame->showEntry();
    m_save->setText(QStringLiteral("&Update"));
}

void AccountForm::save()
{
    if (m_save->text() == QLatin1String("&Save"))
        saveNew();
    else
        UpdateRecord();
}

void AccountForm::saveNew()
{
    if (m_opening->text().isEmpty())
        m_opening->setText(QStringLiteral("0"));
    m_saving->show();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); // paint the notice
    try {
        if (!core::isStrictNumber(m_opening->text()))
            throw db::DbError(QStringLiteral("Type mismatch: the opening balance \"%1\" is not a number.")
                                  .arg(m_opening->text()));
        const double balance = core::strictNumber(m_opening->text());
        const QVariant credit = numberOrZero(m_credit->text(), QStringLiteral("Credit Limit"));
        const QVariant commission = numberOrZero(m_commission->text(), QStringLiteral("Commission"));
        const QVariant postal = numberOrZero(m_postal->text(), QStringLiteral("Postal Code"));
        QVariant number;
        if (!m_number->text().trimmed().isEmpty())
            number = numberOrZero(m_number->text(), m_kind.numberCaption);
        // Clients store 0 for an empty phone or fax; vendors store them as typed.
        const auto phone = [this](QLineEdit* e) -> QVariant {
            return !m_kind.isVendor && e->text().isEmpty() ? QStringLiteral("0") : e->text();
        };
        db::InsertNumbered(
            QStringLiteral("ac_SubCodes"), QStringLiteral("ID"),
            {"SubAc", "ContactPerson", "Voice", "OpDebit", "OpCredit", "Districts", "Tehsil", "FormName", "Address",
             "ClientType", "Mobile", "Office", "Adda", "CreditLimit", "Institute", "Sector", "SampleAc",
             "OpeningBalance", "FixPerage", "Country", "WebSite", "Email", "Attn", m_kind.numberColumn, "PostalCode",
             "dsable", "Eby", "Edate"},
            {m_name->text(), m_contact->text(), m_office->text(), balance > 0 ? balance : 0.0,
             balance < 0 ? -balance : 0.0, m_city->currentText(), m_tehsil->text(), QStringLiteral("Clients"),
             m_address->text(), m_kind.clientType, phone(m_mobile), phone(m_office), m_adda->text(), credit,
             m_institute->isChecked() ? 1 : 0, m_sector->text(), m_sample->isChecked() ? 1 : 0, balance, commission,
             m_country->text(), m_web->text(), m_email->text(), m_attn->text(), number, postal, 0,
             app::session().CurrentUser, QDateTime::currentDateTime()});
    } catch (const db::DbError& e) {
        m_saving->hide();
        Messenger::error(e.description());
        return;
    }
    Messenger::information(QStringLiteral("Record is Saved"), QStringLiteral("QUORBE"));
    m_id->setText(core::numberText(db::SelectMax(QStringLiteral("ClID"), QStringLiteral("Clients")) + 1));
    proposeNumber();
    m_saving->hide();
    app::WriteAuditLog(QStringLiteral("Client Saved - ") + m_name->text() + QStringLiteral(" OP - ") +
                       m_opening->text() + QStringLiteral(" - CR - ") + m_credit->text() + QStringLiteral(" TYPE ") +
                       m_type->currentText());
    ClearSub();
}

void AccountForm::UpdateRecord()
{
    if (m_kind.isVendor)
        Messenger::message(QStringLiteral("Client Name Updation is Tempraroy"));
    db::Gateway& g = db::Gateway::shared();
    const QString key = m_id->text();
    const QString balanceText = m_opening->text();
    const bool balanceIsNumber = core::isStrictNumber(balanceText);
    const double balance = balanceIsNumber ? core::strictNumber(balanceText) : 0;
    const bool mayRename = app::session().CurrentUser.compare(app::Config::load().renameUser, Qt::CaseInsensitive) == 0;

    // A hidden number read as empty was empty (null) when loaded: it goes back so.
    const auto kept = [](QLineEdit* e) { return e->text().isEmpty() ? QVariant() : QVariant(e->text()); };
    using Statement = QPair<QString, QVariantList>;
    const auto set = [&](const char* assignment, const QVariant& value) {
        return Statement(QStringLiteral("update ac_subcodes set  %1 where Id =?").arg(QLatin1String(assignment)),
                         {value, key});
    };
    QVector<Statement> statements = {
        Statement(QStringLiteral("update ac_subcodes set  ClientType =? where Id =?"), {m_kind.clientType, key}),
        set("ContactPerson =?", m_contact->text()),
        set("Address =?", m_address->text()),
        set("Mobile =?", m_mobile->text()),
        set("Office =?", m_office->text()),
        set("ADDA =?", m_adda->text()),
        set("CreditLimit =?", kept(m_credit)),
        set("Districts=?", m_city->currentText()),
        set("Tehsil =?", m_tehsil->text()),
        set("OpeningBalance =?", kept(m_opening)),
        Statement(QStringLiteral("update ac_subcodes set  OpDebit = 0 where Id =?"), {key}),
        Statement(QStringLiteral("update ac_subcodes set  OpCredit =0  where Id =?"), {key}),
        Statement(QStringLiteral("update ac_subcodes set  OpeningBalance =0  where Id =?"), {key}),
    };
    if (balanceIsNumber && balance > 0)
        statements << set("OpDebit =?", balance);
    if (balanceIsNumber && balance < 0)
        statements << set("OpCredit =?", -balance);
    statements << set("OpeningBalance = ?", kept(m_opening)) << set("FixPerage =?", kept(m_commission));
    if (m_kind.isVendor)
        statements << set("ClientType =?", m_type->currentText());
    if (mayRename)
        statements << set("SubAc = ?", m_name->text());
    statements << set("PostalCode = ?", m_postal->text()) << set("Attn = ?", m_attn->text())
               << set("Country = ?", m_country->text()) << set("WebSite = ?", m_web->text())
               << set("Email = ?", m_email->text())
               << Statement(QStringLiteral("update Clients set  Dsable =? where CLNAME =?"),
                            {m_disable->isChecked() ? 1 : 0, m_name->text()});

    // All or nothing: a statement the database refuses leaves the account as
    // it was. The vendor form reports every refusal before giving up.
    bool failed = false;
    try {
        db::Transaction t(g);
        for (const Statement& s : statements) {
            try {
                g.execute(s.first, s.second);
            } catch (const db::DbError& e) {
                Messenger::error(e.description());
                failed = true;
                if (!m_kind.isVendor)
                    break;
            }
        }
        if (failed)
            return;
        t.commit();
    } catch (const db::DbError& e) {
        Messenger::error(e.description());
        return;
    }
    Messenger::information(QStringLiteral("Record is Updated"), app::session().MessageTitle);
    if (!m_kind.isVendor)
        Clear();
}

void AccountForm::search()
{
    QString condition;
    QVariantList params;
    if (m_searchCity->currentIndex() >= 0) {
        condition = QStringLiteral(" and (Districts) = ? ");
        params << m_searchCity->currentText();
    }
    condition += QStringLiteral(" and SubAc like ?");
    params << QStringLiteral("%") + m_search->text() + QStringLiteral("%");
    FillGird(condition, params);
    m_frame->showList();
}

void AccountForm::deleteAccount()
{
    const QString& title = app::session().MessageTitle;
    if (m_save->text() == QLatin1String("&Save")) {
        Messenger::information(QStringLiteral("No account is shown: choose one from the list to delete it."), title);
        return;
    }
    if (!Messenger::question(QStringLiteral("         Are You sure to delete\n") + m_name->text(), QStringLiteral("Exit")))
        return;
    try {
        db::Gateway::shared().execute(QStringLiteral("Delete from ac_subcodes where Id = ?"), {m_id->text()});
    } catch (const db::DbError& e) {
        Messenger::error(e.description());
        return;
    }
    Messenger::information(QStringLiteral("Record is deleted"), QStringLiteral("Quorbe"));
    Clear();
}

void AccountForm::GridHead()
{
    m_frame->grid()->setColumns({{QStringLiteral("Sr #"), 500, Qt::AlignHCenter},
                                 {QStringLiteral("City"), 1500},
                                 {m_kind.nameHeader, m_kind.nameWidth},
                                 {m_kind.phoneHeader, 3000},
                                 {QStringLiteral("AutoID"), 0},
                                 {QStringLiteral("Contact"), 2000},
                                 {QStringLiteral("Address"), 2000},
                                 {QStringLiteral("Type"), 2000}});
}

void AccountForm::FillGird(const QString& condition, const QVariantList& params)
{
    GridHead();
    try {
        QVariantList all{m_kind.clientType};
        all += params;
        db::ResultSet rs = db::Gateway::shared().query(
            QStringLiteral("select Districts, SubAc, Mobile, Id, ContactPerson, Address, ClientType from ac_subcodes "
                           "where dsable = 0 and ClientType = ?") +
                condition,
            all);
        QVector<QStringList> rows;
        rows.reserve(rs.rowCount());
        for (qint64 n = 1; !rs.eof(); rs.moveNext(), ++n)
            rows << QStringList{QString::number(n),          shown(rs, "Districts"), shown(rs, "SubAc"),
                                shown(rs, "Mobile"),         shown(rs, "Id"),        shown(rs, "ContactPerson"),
                                shown(rs, "Address"),        shown(rs, "ClientType")};
        m_frame->grid()->setRows(std::move(rows));
    } catch (const db::DbError& e) {
        Messenger::error(e.description());
    }
}

} // namespace forms
