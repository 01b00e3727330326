#include "forms/master/AccountForm.h"
#include "core/Clock.h"

#include "app/Config.h"
#include "app/Services.h"
#include "app/Session.h"
#include "core/Numbers.h"
#include "db/DbError.h"
#include "db/Gateway.h"
#include "db/QueryHelpers.h"
#include "db/Transaction.h"
#include "forms/common/Controls.h"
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
#include <QKeyEvent>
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

// Text fields hold at most this many characters.
constexpr int kTextLength = 70;

// A number field of a new account: empty stores 0, otherwise the whole text
// must be a number.
QVariant numberOrZero(const QString& text, const QString& caption)
{
    bool ok = false;
    const QVariant value = FieldNumber(text, &ok);
    if (!ok)
        throw db::DbError(QStringLiteral("Type mismatch: %1 \"%2\" is not a number.").arg(caption, text));
    return value.isNull() ? QVariant(0) : value;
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
    m_search = LineEdit(nullptr, "txtSearch");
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

    auto* hidden = new QWidget(entry);
    hidden->setObjectName(QStringLiteral("fraHidden"));
    hidden->hide();
    m_opening = LineEdit(hidden, "txtOpBal");
    m_credit = LineEdit(hidden, "txtCreditLimit", kTextLength);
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

bool AccountForm::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the explorer's City list searches, as in the search box.
    if (watched == m_searchCity && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            search();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AccountForm::FormActivate()
{
    SetWhiteBackground(this, nullptr);
    m_frame->showList();
    FillGird();
}

void AccountForm::fillCities()
{
    for (QComboBox* c : {m_city, m_searchCity})
        FillSortedList(c, QStringLiteral("Districts"), QStringLiteral("DisName"), db::Clause(" "));
}

void AccountForm::proposeNumber()
{
    m_number->setText(
        core::numberText(db::SelectMax(m_kind.numberColumn, QStringLiteral("ac_subcodes")) + 1));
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
    for (QLineEdit* e : {m_name, m_contact, m_attn, m_address, m_mobile, m_office, m_postal, m_web, m_email,
                         m_search, m_opening, m_credit, m_commission, m_adda, m_tehsil, m_sector})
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
        db::ResultSet rs =
            db::Gateway::shared().query(QStringLiteral("select * from ac_subcodes where Id = ?"), {id});
        if (!rs.eof()) {
            m_id->setText(FieldText(rs, QStringLiteral("Id")));
            m_name->setText(FieldText(rs, QStringLiteral("SubAc")));
            m_contact->setText(FieldText(rs, QStringLiteral("ContactPerson")));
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
        db::InsertNumbered(QStringLiteral("ac_SubCodes"), QStringLiteral("ID"),
                           {"SubAc",     "ContactPerson", "Voice",          "OpDebit",           "OpCredit",
                            "Districts", "Tehsil",        "FormName",       "Address",           "ClientType",
                            "Mobile",    "Office",        "Adda",           "CreditLimit",       "Institute",
                            "Sector",    "SampleAc",      "OpeningBalance", "FixPerage",         "Country",
                            "WebSite",   "Email",         "Attn",           m_kind.numberColumn, "PostalCode",
                            "dsable",    "Eby",           "Edate"},
                           {m_name->text(),
                            m_contact->text(),
                            m_office->text(),
                            balance > 0 ? balance : 0.0,
                            balance < 0 ? -balance : 0.0,
                            m_city->currentText(),
                            m_tehsil->text(),
                            QStringLiteral("Clients"),
                            m_address->text(),
                            m_kind.clientType,
                            phone(m_mobile),
                            phone(m_office),
                            m_adda->text(),
                            credit,
                            m_institute->isChecked() ? 1 : 0,
                            m_sector->text(),
                            m_sample->isChecked() ? 1 : 0,
                            balance,
                            commission,
                            m_country->text(),
                            m_web->text(),
                            m_email->text(),
                            m_attn->text(),
                            number,
                            postal,
                            0,
                            app::session().CurrentUser,
                            core::now()});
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
                       m_opening->text() + QStringLiteral(" - CR - ") + m_credit->text() +
                       QStringLiteral(" TYPE ") + m_type->currentText());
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
    const bool mayRename =
        app::session().CurrentUser.compare(app::Config::load().renameUser, Qt::CaseInsensitive) == 0;

    // A hidden number read as empty was empty (null) when loaded: it goes back so.
    const auto kept = [](QLineEdit* e) { return e->text().isEmpty() ? QVariant() : QVariant(e->text()); };
    using Statement = QPair<QString, QVariantList>;
    const auto set = [&](const char* assignment, const QVariant& value) {
        return Statement(
            QStringLiteral("update ac_subcodes set  %1 where Id =?").arg(QLatin1String(assignment)),
            {value, key});
    };
    QVector<Statement> statements = {
        Statement(QStringLiteral("update ac_subcodes set  ClientType =? where Id =?"),
                  {m_kind.clientType, key}),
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
        Messenger::information(QStringLiteral("No account is shown: choose one from the list to delete it."),
                               title);
        return;
    }
    if (!Messenger::question(QStringLiteral("         Are You sure to delete\n") + m_name->text(),
                             QStringLiteral("Exit")))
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
            QStringLiteral(
                "select Districts, SubAc, Mobile, Id, ContactPerson, Address, ClientType from ac_subcodes "
                "where dsable = 0 and ClientType = ?") +
                condition,
            all);
        QVector<QStringList> rows;
        rows.reserve(rs.rowCount());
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
    } catch (const db::DbError& e) {
        Messenger::error(e.description());
    }
}

} // namespace forms
