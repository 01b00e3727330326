/*
 * Builds and runs one document window from a DocumentFormKind, which says which controls show, how
 * tax applies, which store keeps the document and how its lines map to columns. buildScreen makes
 * every control, most of them on a panel that is never shown, then moves the ones the kind lists
 * onto the visible part. wireChanges ties textChanged signals into a recalculation chain:
 * FndW8andPrice works out the line, FndTotal works out the document, and FndDiscRs and FndComision
 * follow from it. Enter, caught in eventFilter, walks the m_enterTo map and enters a line through
 * lineAccepted and GridEntery. m_editMode and m_editRow hold the line opened for editing, and
 * m_loadedNumber, m_loadedVersion and the Save button's text hold the loaded document. Saving
 * builds a store::Document from the screen, checks credit and stock, writes it through RunWrite,
 * then clears the form and prints.
 */
#include "forms/documents/DocumentForm.h"

#include "app/Services.h"
#include "app/Session.h"
#include "core/Clock.h"
#include "core/Numbers.h"
#include "forms/common/Controls.h"
#include "forms/common/EntryWatch.h"
#include "forms/common/Figures.h"
#include "forms/common/FormHelpers.h"
#include "forms/common/ListFill.h"
#include "forms/common/Messenger.h"
#include "forms/common/StoreCalls.h"
#include "forms/documents/LineGrid.h"
#include "forms/reports/Rpt_Bill.h"
#include "forms/shell/MDIForm1.h"
#include "store/AccountStore.h"
#include "store/Audited.h"
#include "store/Failure.h"
#include "store/ItemStore.h"
#include "store/Lists.h"
#include "store/Refusal.h"
#include "store/SettingsStore.h"
#include "store/Totals.h"
#include "store/UserStore.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

namespace forms {

namespace {

using core::TypeMismatch;

// One step of a recalculation: a text that is not a number skips it.
template <class F> void tryStep(F&& f)
{
    try {
        f();
    } catch (const TypeMismatch&) {
        // A box holding no number leaves the figures it feeds as they were.
    }
}

// One step of clearing or loading: any failure skips it.
template <class F> void quietly(F&& f)
{
    try {
        f();
    } catch (const TypeMismatch&) {
        // As in tryStep.
    } catch (const store::Failure&) {
        // A look-up that fails leaves its box as it was; the rest goes on.
    }
}

// A list of names with their keys as item data, in name order; tens of
// thousands of entries go in at once. The list remembers which version of
// its names it shows (see store::Lists::version): while that has not
// changed, filling it again only clears the choice.
void fillKeyedList(QComboBox* combo, store::Lists::Keyed list, const QString& type = {})
{
    // This is the key for what the list shows: the list's number plus the account type. A list of
    // accounts of one type is therefore not taken for the same list as one of another type, or one
    // of all accounts.
    const QString source = QString::number(int(list)) + u'\n' + type;
    const store::Lists lists;
    QVariant current;
    try {
        // This is the store's current version of the list. It stays invalid when it cannot be
        // read, which fails the test below and forces a fresh read of the names.
        current = lists.version(list);
    } catch (const store::Failure&) {
        // Unknown: read the names again.
    }
    // Signals stay blocked until the function returns, so clearing and refilling fires no
    // currentIndexChanged handler, such as the client look-up wired in wireChanges.
    const QSignalBlocker block(combo);
    // When the source and version are the same, the entries shown are still current. Only the
    // choice is cleared, and no names are read from the store.
    if (current.isValid() && combo->property("listSource").toString() == source &&
        combo->property("listVersion") == current) {
        combo->setCurrentIndex(-1);
        return;
    }
    // All items are built first and handed to the model in one appendColumn call. If a read fails
    // midway, the items built so far are still used.
    QList<QStandardItem*> entries;
    try {
        const QVector<store::Choice> names = lists.keyed(list, type);
        entries.reserve(names.size());
        for (const store::Choice& name : names) {
            auto* entry = new QStandardItem(name.text);
            entry->setData(name.data, Qt::UserRole);
            entries << entry;
        }
        // The source and version are recorded only after a full read, so only a complete list lets
        // the next fill skip reading.
        combo->setProperty("listSource", source);
        combo->setProperty("listVersion", current);
    } catch (const store::Failure&) {
        // The entries read so far stay; the next fill reads again.
        combo->setProperty("listSource", QVariant());
    }
    // This runs after a failed read as well, so the list then shows only what this read gave.
    combo->clear();
    // Only a QStandardItemModel receives the items. With any other model nothing takes ownership
    // of them, so they are deleted here and the list stays empty.
    if (auto* model = qobject_cast<QStandardItemModel*>(combo->model())) {
        model->clear(); // no column left: the entries become the first
        if (!entries.isEmpty())
            model->appendColumn(entries);
    } else {
        qDeleteAll(entries);
    }
    // No entry is chosen after a fill. Because signals are blocked, no handler sees this change.
    combo->setCurrentIndex(-1);
}

// A value for a number column: the whole text must be a number.
// A document's figures are worked out in double precision: a number with
// more significant digits than it keeps would be stored as another number.
constexpr int kExactDigits = 15;

bool keptExactly(const QString& value)
{
    // Only significant digits are counted. If exactDecimal gives "-0012.3400", dropping the sign
    // and point leaves "00123400", and stripping zeros at both ends leaves "1234": four digits.
    QString digits = core::exactDecimal(value);
    digits.remove(u'-').remove(u'.');
    while (digits.startsWith(u'0'))
        digits.remove(0, 1);
    while (digits.endsWith(u'0'))
        digits.chop(1);
    // Up to fifteen significant digits pass. A sixteen-digit figure such as 1234567890123456 is
    // refused.
    return digits.size() <= kExactDigits;
}

QString tooManyDigits(const QString& what, const QString& value)
{
    // The message names the field and the trimmed value, then the limit, e.g. Rate
    // "1234567890123456" ... (at most 15).
    return QStringLiteral("%1 \"%2\" has more digits than can be kept exactly (at most %3).")
        .arg(what, value.trimmed())
        .arg(kExactDigits);
}

QVariant numberOf(const QString& value, const QString& what)
{
    // Empty or blank text and non-numeric text get different messages. Both throw InvalidInput
    // with the field's caption as its second argument.
    if (!core::isStrictNumber(value))
        throw store::InvalidInput(value.trimmed().isEmpty()
                                      ? QStringLiteral("%1 is empty: it must be a number.").arg(what)
                                      : QStringLiteral("%1 must be a number, not \"%2\".").arg(what, value),
                                  {what});
    // The digit count runs only after the text has passed as a number, so keptExactly never sees
    // non-numeric text from here.
    if (!keptExactly(value))
        throw store::InvalidInput(tooManyDigits(what, value), {what});
    return core::strictNumber(value);
}

QLabel* captionFor(const QString& text, QWidget* buddy)
{
    // The field becomes the label's buddy, which ties the caption to the control it names.
    auto* l = new QLabel(text);
    l->setBuddy(buddy);
    return l;
}

} // namespace

// Pairs each column the store writes for a line with the kind's LineField of that column, in the
// store's column order. A column with no field throws std::logic_error naming the form and every
// such column. Because the constructor calls this, a kind that cannot save its lines fails as soon
// as its form is built.
QVector<LineField> DocumentFormKind::savedFields() const
{
    QVector<LineField> fields;
    QStringList unshown;
    for (const QString& column : store->lineColumns) {
        // Column names must match exactly, case included.
        const auto field = std::find_if(lineFields.begin(), lineFields.end(), [&](const LineField& f) {
            return column == QLatin1String(f.column);
        });
        if (field == lineFields.end())
            unshown << column;
        else
            fields << *field;
    }
    if (!unshown.isEmpty())
        throw std::logic_error(QStringLiteral("%1: no field for the line columns %2")
                                   .arg(objectName, unshown.join(QStringLiteral(", ")))
                                   .toStdString());
    return fields;
}

DocumentForm::DocumentForm(const DocumentFormKind& kind, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_savedFields(kind.savedFields())
{
    setObjectName(kind.objectName);
    setWindowTitle(kind.caption);
    // The screen comes before the wiring, because wireChanges connects to fields that buildScreen
    // creates.
    buildScreen();
    wireChanges();
    // The watch is made last, with save as its action. Adding, editing or removing a line touches
    // it, and Clear and FndNavMain clean it.
    m_watch = new EntryWatch(this, [this] { save(); });
}

DocumentForm::~DocumentForm() = default;

void DocumentForm::start()
{
    // Clearing reads lists, settings and numbers from the store. A failure there is shown instead
    // of being thrown to the caller.
    try {
        Clear();
    } catch (const store::Failure& e) {
        Messenger::error(e.description());
    }
}

QString DocumentForm::title()
{
    return app::session().MessageTitle;
}

QString DocumentForm::textOf(const QString& control) const
{
    // Reads a control by object name: a line edit gives its text, a combo its current text, and
    // any other widget or an unknown name gives an empty string. writeLine takes grid cells from
    // here.
    QWidget* w = findChild<QWidget*>(control);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    return {};
}

int DocumentForm::itemCell() const
{
    // Returns -1 when the store moves no stock or no line field matches the store's item column.
    // Callers test for a cell above 0, so in either case no item key is kept.
    if (!m_kind.store->movesStock())
        return -1;
    for (const LineField& f : m_kind.lineFields)
        if (m_kind.store->itemColumn == QLatin1String(f.column))
            return f.cell;
    return -1;
}

// The parts of the screen its building steps hand on to each other.
struct DocumentForm::Screen
{
    // The visible part, which holds the header, line editor, grid and totals.
    QWidget* main = nullptr;   // the document: header, lines, totals
    QWidget* hidden = nullptr; // fields a kind has no place for on screen
    QVBoxLayout* mainLayout = nullptr;
    QGridLayout* header = nullptr;
    QHBoxLayout* stepping = nullptr;
    // These are kept only so buildScreen and wireKeys can connect them and place them in the tab
    // order once every part exists.
    QPushButton *show = nullptr, *allClients = nullptr, *remove = nullptr, *prev = nullptr,
                *nextButton = nullptr, *delRow = nullptr, *clear = nullptr, *print = nullptr;
    // Caption and control-name pairs in screen order: the kind's own list, or defaults built in
    // buildLineEditor.
    QVector<QPair<QString, QString>> editorFields;    // caption, control
    // Each total group has one caption over one or more controls, e.g. Discount % over the percent
    // and the amount.
    QVector<QPair<QString, QStringList>> totalFields; // caption, controls
};

void DocumentForm::buildScreen()
{
    Screen s;
    // Auto-fill with a white Window colour makes the form paint its own white background instead
    // of showing the parent's.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    // The caption is a read-only line edit that takes no focus, so Tab and clicks skip it.
    m_txtFomCaption = readOnly(LineEdit(this, "txtFomCaption"));
    m_txtFomCaption->setText(m_kind.caption);
    m_txtFomCaption->setAlignment(Qt::AlignCenter);
    m_txtFomCaption->setFocusPolicy(Qt::NoFocus);
    QFont big(QStringLiteral("Arial"), 16);
    big.setBold(true);
    m_txtFomCaption->setFont(big);
    outer->addWidget(m_txtFomCaption);

    auto* body = new QHBoxLayout;
    outer->addLayout(body, 1);

    // The side panel comes first: it creates m_txtSearch and the Show button that the connections
    // at the end of this function use.
    body->addWidget(buildSidePanel(s));
    s.main = Named<QWidget>(this, "fraMain");
    s.mainLayout = new QVBoxLayout(s.main);
    s.mainLayout->setContentsMargins(0, 0, 0, 0);
    body->addWidget(s.main, 1);

    // The order of the build steps matters. buildHeader makes s.header, to which buildHiddenFields
    // later adds rows. buildLineEditor makes s.hidden, on which buildTotals and buildHiddenFields
    // create their fields.
    buildHeader(s);
    s.stepping = new QHBoxLayout;
    m_CmdSave = Button(s.main, "CmdSave", QStringLiteral("&Save"));
    s.prev = Button(s.main, "cmdPrevious", QStringLiteral("<<"));
    s.nextButton = Button(s.main, "cmdNext", QStringLiteral(">>"));
    s.stepping->addWidget(m_CmdSave);
    s.stepping->addWidget(s.prev);
    s.stepping->addWidget(s.nextButton);
    s.stepping->addStretch();

    buildLineEditor(s);
    auto* remarks = new QHBoxLayout;
    m_txtRemarks = LineEdit(s.main, "txtRemarks", 150);
    s.delRow = Button(s.main, "cmdDelRow", QStringLiteral("X"));
    s.delRow->setMaximumWidth(36);
    remarks->addWidget(captionFor(QStringLiteral("Remarks"), m_txtRemarks));
    remarks->addWidget(m_txtRemarks, 1);
    remarks->addWidget(s.delRow);
    s.mainLayout->addLayout(remarks);

    buildTotals(s);
    auto* bottom = new QHBoxLayout;
    s.clear = Button(s.main, "cmdClear", QStringLiteral("&Clear"));
    s.print = Button(s.main, "cmdPrint", QStringLiteral("Print"));
    bottom->addLayout(s.stepping);
    bottom->addStretch();
    // Only a bill-making kind gets the billed label and the button. ClearSub tests m_lblBilled
    // before clearing it.
    if (m_kind.makesBill) {
        m_lblBilled = Named<QLabel>(s.main, "lblBilled");
        auto* makeBill = Button(s.main, "cmdMakeBill", QStringLiteral("Make &Bill"));
        bottom->addWidget(m_lblBilled);
        bottom->addWidget(makeBill);
        connect(makeBill, &QPushButton::clicked, this, &DocumentForm::makeBill);
    }
    bottom->addWidget(s.clear);
    bottom->addWidget(s.print);
    s.mainLayout->addLayout(bottom);

    // Hidden fields come after the header exists, because they add the transaction and position
    // rows to it. wireKeys comes last, since its Enter chain and tab order look up controls by
    // name.
    buildHiddenFields(s);
    wireKeys(s);
    connect(s.show, &QPushButton::clicked, this, &DocumentForm::search);
    connect(m_txtSearch, &QLineEdit::returnPressed, this, &DocumentForm::search);
    connect(s.allClients, &QPushButton::clicked, this, &DocumentForm::showAllAccounts);
    connect(s.remove, &QPushButton::clicked, this, &DocumentForm::deleteShown);
    connect(m_CmdSave, &QPushButton::clicked, this, &DocumentForm::save);
    connect(s.prev, &QPushButton::clicked, this, &DocumentForm::previous);
    connect(s.nextButton, &QPushButton::clicked, this, &DocumentForm::next);
    connect(s.clear, &QPushButton::clicked, this, &DocumentForm::Clear);
    connect(s.print, &QPushButton::clicked, this, &DocumentForm::printShown);
    connect(s.delRow, &QPushButton::clicked, this, &DocumentForm::DelRow);
    // Double-clicking a grid line opens it in the line editor.
    connect(m_grid, &LineGrid::lineDoubleClicked, this, &DocumentForm::EditSelRow);
}

QWidget* DocumentForm::buildSidePanel(Screen& s)
{
    // Left panel: search and the totals over all documents.
    auto* left = Named<QGroupBox>(this, "fraLeft");
    // The panel's width is capped at 200 so the document takes the rest.
    left->setTitle(m_kind.panelCaption);
    left->setMaximumWidth(200);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->addWidget(new QLabel(m_kind.searchCaption));
    m_txtSearch = LineEdit(left, "txtSearch");
    leftLayout->addWidget(m_txtSearch);
    s.show = Button(left, "cmdShow", QStringLiteral("Show "));
    leftLayout->addWidget(s.show);
    leftLayout->addSpacing(16);
    auto* sides = Named<QWidget>(left, "fraTotals");
    // The totals frame is made for every kind and shown only where the kind has side totals. Clear
    // empties its fields for every kind either way.
    sides->setVisible(m_kind.sideTotals);
    auto* sidesLayout = new QVBoxLayout(sides);
    sidesLayout->setContentsMargins(0, 0, 0, 0);
    m_txtTotalInvAmnt = readOnly(LineEdit(sides, "txtTotalInvAmnt"));
    m_txtTotCost = readOnly(LineEdit(sides, "txtTotCost"));
    m_txtTotalNo = readOnly(LineEdit(sides, "txtTotalNo"));
    for (QLineEdit* e : {m_txtTotalInvAmnt, m_txtTotCost, m_txtTotalNo})
        e->setFocusPolicy(Qt::NoFocus);
    const QList<QLineEdit*> sideFields{m_txtTotalInvAmnt, m_txtTotCost, m_txtTotalNo};
    // Side captions are read by position: 0 for the amount, 1 for the cost, 2 for the count. A
    // missing or empty caption hides its field and adds no label, so a kind with two captions
    // hides the count.
    for (int i = 0; i < sideFields.size(); ++i) {
        const QString label = m_kind.sideCaptions.value(i);
        if (label.isEmpty()) {
            sideFields[i]->hide();
            continue;
        }
        sidesLayout->addWidget(new QLabel(label));
        sidesLayout->addWidget(sideFields[i]);
    }
    leftLayout->addWidget(sides);
    leftLayout->addStretch();
    return left;
}

void DocumentForm::buildHeader(Screen& s)
{
    s.header = new QGridLayout;
    m_CmbClients = Named<QComboBox>(s.main, "CmbClients");
    m_CmbClients->setMinimumWidth(260);
    s.allClients = Button(s.main, "cmdAllClients", QStringLiteral("<>"));
    s.allClients->setMaximumWidth(36);
    m_txtDate = Named<QDateEdit>(s.main, "txtDate");
    m_txtDate->setCalendarPopup(true);
    m_txtDate->setLocale(QLocale::c()); // English month names
    m_txtDate->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    m_txtDis = readOnly(LineEdit(s.main, "txtDis"));
    m_txtRef = readOnly(LineEdit(s.main, "txtRef"));
    m_txtInvoiceNo = LineEdit(s.main, "txtInvoiceNo");
    // The number field is renamed to the kind's own name for it, so a findChild on "txtInvoiceNo"
    // finds nothing. Code reaches the field through m_txtInvoiceNo.
    m_txtInvoiceNo->setObjectName(m_kind.userNumberName);
    m_txtIncident = LineEdit(s.main, "txtIncident");
    s.remove = Button(s.main, "cmdDelete", QStringLiteral("Delete"));
    auto* client = new QHBoxLayout;
    client->addWidget(m_CmbClients, 1);
    client->addWidget(s.allClients);
    s.header->addWidget(captionFor(m_kind.partyCaption, m_CmbClients), 0, 0);
    s.header->addLayout(client, 0, 1);
    s.header->addWidget(captionFor(QStringLiteral("Date"), m_txtDate), 0, 2);
    s.header->addWidget(m_txtDate, 0, 3);
    s.header->addWidget(captionFor(m_kind.numberCaption, m_txtInvoiceNo), 0, 4);
    s.header->addWidget(m_txtInvoiceNo, 0, 5);
    if (m_kind.showsPartyDetails) {
        s.header->addWidget(captionFor(QStringLiteral("City"), m_txtDis), 1, 0);
        s.header->addWidget(m_txtDis, 1, 1);
        s.header->addWidget(captionFor(QStringLiteral("Ref"), m_txtRef), 1, 2);
        s.header->addWidget(m_txtRef, 1, 3);
        s.header->addWidget(captionFor(QStringLiteral("Incident No"), m_txtIncident), 1, 4);
        s.header->addWidget(m_txtIncident, 1, 5);
    } else {
        // Still filled and saved, never shown.
        for (QWidget* w : {static_cast<QWidget*>(m_txtDis), static_cast<QWidget*>(m_txtRef),
                           static_cast<QWidget*>(m_txtIncident), static_cast<QWidget*>(s.allClients)})
            w->hide();
    }
    // Delete sits on the second row whether or not the party details show there.
    s.header->addWidget(s.remove, 1, 6);
    // Without attention and subject, the fields are created parentless and then given the form as
    // parent and hidden below. They still exist for ClearSub, FndClientDetail and shownDocument to
    // use.
    m_txtAttn = LineEdit(m_kind.attnAndSubject ? s.main : nullptr, "txtAttn");
    m_txtSubject = LineEdit(m_kind.attnAndSubject ? s.main : nullptr, "txtSubject");
    if (m_kind.attnAndSubject) {
        s.header->addWidget(captionFor(QStringLiteral("Attn"), m_txtAttn), 2, 0);
        s.header->addWidget(m_txtAttn, 2, 1);
        s.header->addWidget(captionFor(QStringLiteral("Subject"), m_txtSubject), 2, 2);
        s.header->addWidget(m_txtSubject, 2, 3, 1, 3);
    } else {
        m_txtAttn->setParent(this);
        m_txtSubject->setParent(this);
        m_txtAttn->hide();
        m_txtSubject->hide();
    }
    s.mainLayout->addLayout(s.header);
}

void DocumentForm::buildLineEditor(Screen& s)
{
    // The panel that is never shown: fields a kind has no place for on
    // screen still hold their values there.
    s.hidden = Named<QWidget>(this, "fraHidden");
    s.hidden->hide();

    // Line editor: every control is made; the kind's are shown, in its order.
    m_CmbItem = Named<QComboBox>(s.hidden, "CmbItem");
    m_CmbItem->setMinimumWidth(260);
    // Only with free items can any typed text stand as a line's item. NoInsert keeps typed text
    // from becoming a list entry.
    m_CmbItem->setEditable(m_kind.freeItems);
    if (m_kind.freeItems)
        m_CmbItem->setInsertPolicy(QComboBox::NoInsert);
    if (m_kind.typeAhead)
        EnableAutoComplete(m_CmbItem);
    // This makes the list editable even for a kind without free items. For such a kind,
    // chooseTypedItem, run on Enter, insists that the text names a listed item or code.
    if (m_kind.findsItems) {
        // Typed, scanned or chosen: the list offers every item holding the
        // typed text anywhere in its name; Enter takes a name or a code.
        m_CmbItem->setEditable(true);
        m_CmbItem->setInsertPolicy(QComboBox::NoInsert);
        // The completer works on the combo's own model. fillKeyedList clears and refills that same
        // model, so each refill is offered without setting the completer again.
        auto* completer = new QCompleter(m_CmbItem->model(), m_CmbItem);
        completer->setFilterMode(Qt::MatchContains);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setCompletionMode(QCompleter::PopupCompletion);
        completer->setMaxVisibleItems(15);
        m_CmbItem->setCompleter(completer);
    }
    m_txtNoofPack = LineEdit(s.hidden, "txtNoofPack");
    m_txtPurPrice = LineEdit(s.hidden, "txtPurPrice");
    m_txtPrice = LineEdit(s.hidden, "txtPrice");
    m_txtTaxPer = LineEdit(s.hidden, "txtTaxPer", 2);
    m_txtTaxRs = readOnly(LineEdit(s.hidden, "txtTaxRs"));
    m_txtGstPer = LineEdit(s.hidden, "txtGstPer", 2);
    m_txtGstRs = readOnly(LineEdit(s.hidden, "txtGstRs"));
    m_txtAmnt = readOnly(LineEdit(s.hidden, "txtAmnt"));
    m_cmbSrvType = Named<QComboBox>(s.hidden, "cmbSrvType");
    m_txtDescription = LineEdit(s.hidden, "txtDescription");
    m_txtQty = LineEdit(s.hidden, "txtQty");
    m_txtQty->setReadOnly(m_kind.sale); // worked out from packs on a sale document, typed otherwise
    m_txtserialno = LineEdit(s.hidden, "txtserialno");
    // A LineAndBill kind uses the tax pair per line and keeps its GST pair for the whole bill. A
    // Line kind uses the GST pair per line. Otherwise neither pointer is set here, and later code
    // tests m_linePer before using either.
    if (m_kind.tax == DocumentFormKind::Tax::LineAndBill) {
        m_linePer = m_txtTaxPer;
        m_lineRs = m_txtTaxRs;
    } else if (m_kind.tax == DocumentFormKind::Tax::Line) {
        m_linePer = m_txtGstPer;
        m_lineRs = m_txtGstRs;
    }
    s.editorFields = m_kind.editorFields;
    // When the kind gives no layout, the default is: item, packs, cost where shown, rate, the line
    // tax pair, amount, and, where the kind has them, service type and note without captions.
    if (s.editorFields.isEmpty()) {
        s.editorFields = {{QStringLiteral("Item"), QStringLiteral("CmbItem")},
                          {QStringLiteral("Qty"), QStringLiteral("txtNoofPack")}};
        if (m_kind.showsCost)
            s.editorFields.append({QStringLiteral("Cost"), QStringLiteral("txtPurPrice")});
        s.editorFields.append({QStringLiteral("Rate"), QStringLiteral("txtPrice")});
        if (m_linePer)
            s.editorFields << qMakePair(QStringLiteral("%"), m_linePer->objectName())
                           << qMakePair(QStringLiteral("GST"), m_lineRs->objectName());
        s.editorFields.append({QStringLiteral("Amount"), QStringLiteral("txtAmnt")});
        if (m_kind.serviceAndNote)
            s.editorFields << qMakePair(QString(), QStringLiteral("cmbSrvType"))
                           << qMakePair(QString(), QStringLiteral("txtDescription"));
    }
    auto* editor = new QGridLayout;
    for (int i = 0; i < s.editorFields.size(); ++i) {
        // Each named control moves from the hidden panel onto the main part. Its caption goes on
        // row 0 and the control on row 1, one grid column each.
        QWidget* field = findChild<QWidget*>(s.editorFields[i].second);
        field->setParent(s.main);
        editor->addWidget(captionFor(s.editorFields[i].first, field), 0, i);
        editor->addWidget(field, 1, i);
        // The first column (the item by default) gets stretch 4, the note 3, and every other
        // column 1.
        editor->setColumnStretch(i, i == 0 ? 4 : field == m_txtDescription ? 3 : 1);
    }
    if (m_linePer)
        m_linePer->setMaximumWidth(48);
    s.mainLayout->addLayout(editor);

    // The grid goes below the editor with stretch 1, so it takes the spare height.
    m_grid = Named<LineGrid>(s.main, "Fgrid");
    s.mainLayout->addWidget(m_grid, 1);
}

void DocumentForm::buildTotals(Screen& s)
{
    auto* totals = new QGridLayout;
    // Total fields are created on the hidden panel like the line controls; only the groups listed
    // below are moved out.
    m_txtTB = readOnly(LineEdit(s.hidden, "txtTB"));
    m_txtDiscPer = LineEdit(s.hidden, "txtDiscPer", 2);
    m_txtDiscount = LineEdit(s.hidden, "txtDiscount");
    m_txtDiscount->setReadOnly(m_kind.sale); // a percent of the total on a sale document, typed otherwise
    m_txtFrght = LineEdit(s.hidden, "txtFrght");
    m_txtNb = readOnly(LineEdit(s.hidden, "txtNb"));
    m_txtComission = LineEdit(s.hidden, "txtComission", 2);
    m_txtCommisionRs = readOnly(LineEdit(s.hidden, "txtCommisionRs"));
    // m_txtGstPer already exists because buildLineEditor runs before this.
    for (QLineEdit* percent : {m_txtDiscPer, m_txtGstPer, m_txtComission})
        percent->setMaximumWidth(40);
    s.totalFields = m_kind.totalFields;
    if (s.totalFields.isEmpty()) {
        s.totalFields = {
            {QStringLiteral("Total Bill"), {QStringLiteral("txtTB")}},
            {QStringLiteral("Discount  %"), {QStringLiteral("txtDiscPer"), QStringLiteral("txtDiscount")}}};
        // Only a kind with a bill GST shows the GST pair among the totals. On a Line kind the same
        // pair sits in the line editor instead.
        if (m_kind.tax == DocumentFormKind::Tax::LineAndBill)
            s.totalFields.append(
                {QStringLiteral("GST  %"), {QStringLiteral("txtGstPer"), QStringLiteral("txtGstRs")}});
        s.totalFields << qMakePair(QStringLiteral("Adjust"), QStringList{QStringLiteral("txtFrght")})
                      << qMakePair(QStringLiteral("Net Bill"), QStringList{QStringLiteral("txtNb")})
                      << qMakePair(
                             QStringLiteral("Comission  %"),
                             QStringList{QStringLiteral("txtComission"), QStringLiteral("txtCommisionRs")});
    }
    int column = 0;
    // Each group gets one caption spanning its fields, and the column count runs on across groups.
    // By default Total Bill takes column 0, Discount % takes columns 1 and 2 with its caption
    // spanning both, and so on.
    for (const auto& [label, names] : s.totalFields) {
        QList<QWidget*> fields;
        for (const QString& n : names) {
            fields << findChild<QWidget*>(n);
            fields.last()->setParent(s.main);
        }
        QLabel* l = captionFor(label, fields.first());
        totals->addWidget(l, 0, column, 1, int(fields.size()));
        for (QWidget* f : fields)
            totals->addWidget(f, 1, column++);
        // The commission caption and fields are kept so that ClearSub can show or hide them by
        // setting.
        if (names.contains(QStringLiteral("txtComission")))
            m_commission = QList<QWidget*>{l} + fields;
    }
    // An empty stretching column after the last field pushes the totals to the left.
    totals->setColumnStretch(column, 1);
    s.mainLayout->addLayout(totals);
}

// The fields every kind keeps, most of them in the hidden panel, and the
// transaction and the client's position where a kind shows them.
void DocumentForm::buildHiddenFields(Screen& s)
{
    m_txtClnID = LineEdit(s.hidden, "txtClnID");
    m_CmbType = Named<QComboBox>(s.hidden, "CmbType");
    m_CmbTrans = Named<QComboBox>(s.hidden, "CmbTrans");
    m_txtItemCode = LineEdit(s.hidden, "txtItemCode");
    m_txtTeh = LineEdit(s.hidden, "txtTeh");
    m_txtCrLm = LineEdit(s.hidden, "txtCrLm");
    m_txtPrvBal = LineEdit(s.hidden, "txtPrvBal");
    m_txtCurBal = LineEdit(s.hidden, "txtCurBal");
    m_txtW8PerPk = LineEdit(s.hidden, "txtW8PerPk");
    m_txtBardana = LineEdit(s.hidden, "txtBardana");
    m_txtStock = readOnly(LineEdit(s.hidden, "txtStock"));
    m_txtPrBundle = readOnly(LineEdit(s.hidden, "txtPrBundle"));
    m_CmbUnit = Named<QComboBox>(s.hidden, "CmbUnit");
    m_txtCash = LineEdit(s.hidden, "txtCash");
    m_txtCredit = LineEdit(s.hidden, "txtCredit");
    m_txtTaxTotal = LineEdit(s.hidden, "txtTaxTotal");
    m_txtTotalExp = LineEdit(s.hidden, "txtTotalExp");
    // There are nine expense fields in a fixed order. shownDocument pairs them by index with its
    // nine expense column names, and FndAssessAmount sums them.
    for (const char* name : {"txtTruckFreight", "txtSootri", "txtSaliMachine", "txtLabour", "txtPrinting",
                             "txtProcesingExp", "txtBankExp", "txtBrokery", "txtPriceBardana"})
        m_expenses << LineEdit(s.hidden, name, 10);
    // Cargo details sit in their own frame on the hidden panel. ClearSub sets the frame's
    // visibility from the CargoInfo setting.
    m_cargo = Named<QWidget>(s.hidden, "fraCargo");
    m_CmbDriver = Named<QComboBox>(m_cargo, "CmbDriver");
    m_CmbDriver->setEditable(true);
    m_cmbVehicle = Named<QComboBox>(m_cargo, "cmbVehicle");
    m_cmbVehicle->setEditable(true);
    m_txtTurns = LineEdit(m_cargo, "txtTurns");
    m_txtDrvPhone = LineEdit(m_cargo, "txtDrvPhone");
    m_txtClientOrderNo = LineEdit(s.hidden, "txtClientOrderNo");
    m_CmbCondition = Named<QComboBox>(s.hidden, "CmbCondition");
    m_cmbBorker = Named<QComboBox>(s.hidden, "cmbBorker");
    // A kind that shows its party's details has the transaction list on
    // the row below them.
    const int transactionRow = m_kind.showsPartyDetails ? 2 : 1;
    // Only the transaction list moves out. CmbType stays on the hidden panel but is still filled,
    // reset and saved.
    if (m_kind.transactionShown) {
        m_CmbTrans->setParent(s.main);
        s.header->addWidget(captionFor(QStringLiteral("Transcation"), m_CmbTrans), transactionRow, 0);
        s.header->addWidget(m_CmbTrans, transactionRow, 1);
    }
    // Where the client stands: what he owed before, his limit and what he
    // owes with this document, read-only, so credit is decided on sight.
    if (m_kind.showsPosition) {
        const QList<QPair<QString, QLineEdit*>> position{{QStringLiteral("Prev Balance"), m_txtPrvBal},
                                                         {QStringLiteral("Credit Limit"), m_txtCrLm},
                                                         {QStringLiteral("With this Bill"), m_txtCurBal}};
        // The three position fields share one row below the transaction row: caption at column 2i
        // and field at 2i+1, covering columns 0 to 5.
        for (int i = 0; i < position.size(); ++i) {
            QLineEdit* e = position[i].second;
            e->setParent(s.main);
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
            s.header->addWidget(captionFor(position[i].first, e), transactionRow + 1, 2 * i);
            s.header->addWidget(e, transactionRow + 1, 2 * i + 1);
        }
    }
}

// Enter walks the line the way the shop enters a document; Tab goes
// through the screen in reading order.
void DocumentForm::wireKeys(Screen& s)
{
    // Enter walks the line the way the shop enters a document; an empty
    // target enters the line.
    QVector<QPair<QString, QString>> chain = m_kind.enterChain;
    // The default chain goes client to item, item to packs, packs to cost or rate, and rate enters
    // the line. Remarks jump to the discount. Adjust points at itself, so Enter there only selects
    // its text.
    if (chain.isEmpty())
        chain = {{"CmbClients", "CmbItem"},
                 {"CmbItem", "txtNoofPack"},
                 {"txtNoofPack", m_kind.showsCost ? "txtPurPrice" : "txtPrice"},
                 {"txtPurPrice", "txtPrice"},
                 {"txtPrice", ""},
                 {"txtRemarks", "txtDiscount"},
                 {"txtFrght", "txtFrght"},
                 {"txtW8PerPk", "txtBardana"},
                 {"txtBardana", "txtPrice"},
                 {"txtQty", "txtPrice"},
                 {"CmbUnit", "txtNoofPack"}};
    // Every from-name is looked up by findChild. An empty target maps to null, which eventFilter
    // reads as an instruction to enter the line.
    for (const auto& [from, to] : chain)
        m_enterTo.insert(findChild<QWidget*>(from), to.isEmpty() ? nullptr : findChild<QWidget*>(to));
    // The document number field is watched too, with no target. eventFilter loads the document
    // typed there instead of entering a line.
    m_enterTo.insert(m_txtClnID, nullptr);
    m_hidden = s.hidden;
    // The filter goes on every widget in the map. m_txtQty gets it as well, so it can select its
    // text on focus.
    for (auto it = m_enterTo.begin(); it != m_enterTo.end(); ++it)
        it.key()->installEventFilter(this);
    m_txtQty->installEventFilter(this);
    // Tab order runs: header, editor fields in the kind's order, grid, remarks, total fields, then
    // the buttons, search and Show.
    QList<QWidget*> order{m_CmbClients, s.allClients,  m_txtDate, m_txtInvoiceNo,
                          m_CmbTrans,   m_txtIncident, m_txtAttn, m_txtSubject};
    for (const auto& f : s.editorFields)
        order << findChild<QWidget*>(f.second);
    order << m_grid << m_txtRemarks << s.delRow;
    for (const auto& f : s.totalFields)
        for (const QString& n : f.second)
            order << findChild<QWidget*>(n);
    order << m_CmdSave << s.prev << s.nextButton << s.clear << s.print << s.remove << m_txtSearch << s.show;
    SetTabOrder(order);
}

void DocumentForm::wireChanges()
{
    // A field's change runs its handler whenever its text changes, typed or
    // set by the program; the figures rest on these chains.
    const auto on = [this](QLineEdit* field, void (DocumentForm::*handler)()) {
        // The handler is bound by member pointer, so one helper serves every field and handler.
        connect(field, &QLineEdit::textChanged, this, [this, handler] { (this->*handler)(); });
    };
    // Rate, weight per pack and bardana redo the line. Packs, adjust, discount, cash and the
    // expenses redo the totals, and FndTotal itself redoes the line first.
    on(m_txtPrice, &DocumentForm::FndW8andPrice);
    on(m_txtW8PerPk, &DocumentForm::FndW8andPrice);
    on(m_txtBardana, &DocumentForm::FndW8andPrice);
    for (QLineEdit* f : {m_txtNoofPack, m_txtFrght, m_txtDiscount, m_txtCash})
        on(f, &DocumentForm::FndTotal);
    // A bill's GST percents change the totals; a quotation's line GST its line.
    if (m_kind.tax == DocumentFormKind::Tax::LineAndBill) {
        on(m_txtTaxPer, &DocumentForm::FndTotal);
        on(m_txtGstPer, &DocumentForm::FndTotal);
    } else if (m_kind.tax == DocumentFormKind::Tax::Line) {
        on(m_txtGstPer, &DocumentForm::FndW8andPrice);
    }
    for (QLineEdit* f : m_expenses)
        on(f, &DocumentForm::FndTotal);
    on(m_txtDiscPer, &DocumentForm::FndDiscRs);
    // A return moves the balance the other way.
    connect(m_CmbTrans, &QComboBox::currentIndexChanged, this, [this] { FndTotal(); });
    on(m_txtComission, &DocumentForm::FndComision);
    // Only the bill counts the line GST here.
    for (QLineEdit* f : {m_txtQty, m_txtStock})
        connect(f, &QLineEdit::textChanged, this, [this] {
            // A change of quantity or stock redoes only the amount: the goods at zero tax, plus,
            // on a LineAndBill kind, the line's tax figure exactly as it stands.
            const store::LineFigures line =
                store::lineFigures(lenient(m_txtQty->text()), lenient(m_txtPrice->text()), 0);
            const core::Money tax = m_kind.tax == DocumentFormKind::Tax::LineAndBill
                                        ? core::Money::fromText(m_lineRs->text())
                                        : core::Money();
            m_txtAmnt->setText((line.goods + tax).text());
        });
    // Choosing an entry, by hand or by setting the list's text, counts as a
    // click of the list.
    connect(m_CmbItem, &QComboBox::currentTextChanged, this, &DocumentForm::FndItemDetail);
    connect(m_CmbItem, &QComboBox::activated, this, [this] { FndItemDetail(m_CmbItem->currentText()); });
    const auto client = [this] {
        // No look-up while nothing is chosen, e.g. after chooseAccount finds neither key nor name.
        if (m_CmbClients->currentIndex() >= 0)
            FndClientDetail(chosenAccount());
    };
    connect(m_CmbClients, &QComboBox::currentIndexChanged, this, client);
    connect(m_CmbClients, &QComboBox::activated, this, client);
    // Typing another document number drops what the form shows below it, except while Clear writes
    // the proposed number with m_numbering set.
    connect(m_txtClnID, &QLineEdit::textChanged, this, [this] {
        if (!m_numbering)
            ClearSub();
    });
}

bool DocumentForm::eventFilter(QObject* watched, QEvent* event)
{
    // Any focus-in on the quantity selects its text, whatever the event that follows. This is why
    // m_txtQty gets the filter outside the Enter map.
    if (event->type() == QEvent::FocusIn && watched == m_txtQty)
        m_txtQty->selectAll();
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Only Return and Enter are handled here; other keys and events go on as usual.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QWidget::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    // A widget outside the map, such as m_txtQty when the kind's chain leaves it out, passes Enter
    // on unchanged.
    if (!m_enterTo.contains(widget))
        return QWidget::eventFilter(watched, event);
    if (widget == m_txtClnID) {
        // Enter on the document number loads that document. A text that is no number, or a failed
        // read, is skipped by quietly.
        quietly([&] { FndNavMain(strict(m_txtClnID->text())); });
    } else if (widget == m_CmbItem && m_kind.findsItems && !chooseTypedItem()) {
        m_CmbItem->setFocus();
    } else if (QWidget* to = m_enterTo.value(widget); !to) {
        GridEntery();
    } else {
        // As Tab would: what the next field holds is selected, so typing
        // replaces it.
        to->setFocus(Qt::TabFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(to))
            edit->selectAll();
    }
    // In every handled case the key press is consumed, so the widget never receives this Enter
    // itself.
    return true;
}

void DocumentForm::FormActivate()
{
    SetWhiteBackground(this, nullptr);
}

void DocumentForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A bill starts with its client.
    if (!isAncestorOf(QApplication::focusWidget()))
        m_CmbClients->setFocus();
}

int DocumentForm::lineCount() const
{
    return m_grid->lineCount();
}

QString DocumentForm::setting(const QString& from, const QString& type) const
{
    return store::SettingsStore().value(from, type);
}

bool DocumentForm::settingOn(const QString& from, const QString& type) const
{
    // A setting is on only when its value parses as a number equal to 1. An empty value, any other
    // number or plain text counts as off.
    const QString value = setting(from, type);
    return core::isStrictNumber(value) && strict(value) == 1;
}

// ---------------------------------------------------------------- lines

QVector<GridColumn> DocumentForm::gridColumns() const
{
    // Widths are in twips. Columns the kind does not show get width 0, e.g. Cost when showsCost is
    // off.
    const Qt::Alignment c = Qt::AlignHCenter;
    QVector<GridColumn> columns{
        {QStringLiteral("Sr #"), 700, c},        {QStringLiteral("Description"), 4400, Qt::AlignLeft},
        {QStringLiteral("Stock"), 0, c},         {QStringLiteral("Rate"), 1000, c},
        {QStringLiteral("Qty"), 1000, c},        {QStringLiteral("Amount"), 1200, c},
        {QStringLiteral("Cost"), 1000, c},       {QStringLiteral("No of Pack"), 0, c},
        {QStringLiteral("Qty Per Pack"), 0, c},  {QStringLiteral("Qty Per Pack"), 0, c},
        {QStringLiteral("Bardana"), 0, c},       {QStringLiteral("Tax %"), 1000, c},
        {QStringLiteral("Tax Rs"), 1000, c},     {QStringLiteral("Service Type"), 1000, c},
        {QStringLiteral("Description"), 1000, c}};
    // A kind's own column list replaces the defaults entirely, including the resize and the cost
    // width below.
    if (!m_kind.columns.isEmpty())
        return m_kind.columns;
    // The defaults are cut to the kind's column count. For example, 11 keeps columns up to Bardana
    // and drops the tax, service type and description columns.
    columns.resize(m_kind.gridColumns);
    if (!m_kind.showsCost)
        columns[6].widthTwips = 0;
    return columns;
}

void DocumentForm::GridHead()
{
    // Resetting the grid also ends any open line: edit row 0 and mode 0 mean no line is open.
    m_grid->reset(gridColumns());
    m_editRow = 0;
    m_editMode = 0;
}

void DocumentForm::FndItemDetail(const QString& name)
{
    // These fields are cleared before the read, so an unknown name leaves stock, rate, cost and
    // bundle empty.
    for (QLineEdit* e : {m_txtStock, m_txtPrice, m_txtPurPrice, m_txtPrBundle})
        e->clear();
    // A sale line starts at 0 packs, so the user types them after choosing the item.
    if (m_kind.sale)
        m_txtNoofPack->setText(QStringLiteral("0"));
    // A hidden cost is 1 unless the item has one.
    if (!m_kind.showsCost)
        m_txtPurPrice->setText(QStringLiteral("1"));
    QVector<QPair<QString, QString>> fields = m_kind.itemFields;
    if (fields.isEmpty()) {
        // Each pair names a column of the item's row and the line edit it fills.
        fields = {{QStringLiteral("PurpRICE"), QStringLiteral("txtPurPrice")},
                  {QStringLiteral("PrBundle"), QStringLiteral("txtPrBundle")}};
        // The item's sale price is proposed as the rate; where the rate may
        // not be typed it stands as proposed.
        if (m_kind.sale)
            fields.append({QStringLiteral("SalePrice"), QStringLiteral("txtPrice")});
    }
    QStringList columns; // beside the stock, which is always read
    for (const auto& f : fields)
        columns << f.first;
    try {
        const db::ResultSet rs = store::ItemStore().byName(name, columns);
        if (!rs.eof()) {
            // Stock shown is OpStk plus PrcStk, e.g. 10 and 5 show 15.
            m_txtStock->setText(figure(rs.field(QStringLiteral("OpStk")).toDouble() +
                                       rs.field(QStringLiteral("PrcStk")).toDouble()));
            // Each listed column is written into its field. The rate written here sets off the
            // line figures through its textChanged link.
            for (const auto& [column, control] : fields)
                findChild<QLineEdit*>(control)->setText(FieldText(rs, column));
        }
    } catch (const store::Failure& e) {
        Messenger::error(e.description());
    }
}

bool DocumentForm::chooseTypedItem()
{
    const QString typed = m_CmbItem->currentText().trimmed();
    if (typed.isEmpty())
        return true; // the line's own check asks for an item
    // The exact name is tried first, ignoring case (MatchFixedString). Otherwise the text is taken
    // as an item code, and the first field of that item's row is looked up among the entries'
    // keys.
    int entry = m_CmbItem->findText(typed, Qt::MatchFixedString);
    if (entry < 0) {
        try {
            const db::ResultSet coded = store::ItemStore().byCode(typed);
            // A code whose item is not in this list leaves entry at -1, and the user is told
            // below.
            if (!coded.eof())
                entry = m_CmbItem->findData(coded.field(0).toLongLong());
        } catch (const store::Failure& e) {
            Messenger::error(e.description());
            // A store failure is shown and counts as no choice, so the focus stays on the item.
            return false;
        }
    }
    if (entry < 0) {
        Messenger::information(
            QStringLiteral("No item in use has the name or code \"%1\": the text is kept to be put right.")
                .arg(typed),
            title());
        return false;
    }
    // Chosen as from the list (its details fill in), even when the same
    // entry is chosen again.
    m_CmbItem->setCurrentIndex(entry);
    // The edit text becomes the entry's name, so a typed or scanned code is replaced by the item's
    // name.
    m_CmbItem->setEditText(m_CmbItem->itemText(entry));
    // The look-up is called directly because setCurrentIndex on the entry already chosen emits no
    // change.
    FndItemDetail(m_CmbItem->itemText(entry));
    return true;
}

void DocumentForm::FndW8andPrice()
{
    // Quantity = weight per pack × packs, e.g. 25 × 4 = 100. If either text is not a number, the
    // quantity keeps its old text.
    tryStep([&] { m_txtQty->setText(figure(strict(m_txtW8PerPk->text()) * strict(m_txtNoofPack->text()))); });
    // Then the bardana is taken off, e.g. 100 − 2 = 98. With the defaults from ClearSub (weight 1,
    // bardana 0), the quantity equals the packs.
    tryStep([&] { m_txtQty->setText(figure(strict(m_txtQty->text()) - strict(m_txtBardana->text()))); });
    const double qty = lenient(m_txtQty->text());
    const double rate = lenient(m_txtPrice->text());
    // Without line tax, the amount is the goods figure alone. With line tax, the tax and the
    // amount come from one lineFigures call, so the two always agree.
    if (!m_linePer) {
        m_txtAmnt->setText(store::lineFigures(qty, rate, 0).goods.text());
        return;
    }
    const store::LineFigures line = store::lineFigures(qty, rate, lenient(m_linePer->text()));
    m_lineRs->setText(line.tax.text());
    m_txtAmnt->setText(line.amount().text());
}

bool DocumentForm::FndDuplicateItem(const QString& name) const
{
    // Lines run from 1. The item cell (1) is compared exactly with the name.
    for (int line = 1; line <= m_grid->lineCount(); ++line)
        if (m_grid->text(line, 1) == name)
            return true;
    return false;
}

bool DocumentForm::lineNumbersKeptExactly()
{
    // What would be stored as another number is refused.
    for (const auto& [box, what] :
         {std::pair{m_txtPrice, QStringLiteral("Rate")}, std::pair{m_txtQty, QStringLiteral("Qty")},
          std::pair{m_txtNoofPack, QStringLiteral("Packs")}})
        if (core::isStrictNumber(box->text()) && !keptExactly(box->text())) {
            Messenger::information(tooManyDigits(what, box->text()), title());
            box->setFocus();
            return false;
        }
    return true;
}

bool DocumentForm::lineAccepted()
{
    // Each refusal shows its message, moves the focus when a field is given, and returns false.
    // The checks run in order, and the first failure ends the check.
    const auto refuse = [](const QString& message, QWidget* focus) {
        Messenger::information(message, title());
        if (focus)
            focus->setFocus();
        return false;
    };
    // The line quantity sits on the panel that is never shown: the typed
    // quantity takes the focus instead.
    if (!core::isStrictNumber(m_txtQty->text()))
        return refuse(QStringLiteral("Invalid Qty"), m_txtNoofPack);
    if (m_CmbItem->currentText().isEmpty())
        return refuse(QStringLiteral("Select Item"), m_CmbItem);
    if (!core::isStrictNumber(m_txtNoofPack->text()))
        return refuse(QStringLiteral("Invalid Pack"), m_txtNoofPack);
    if (!core::isStrictNumber(m_txtW8PerPk->text()))
        return refuse(QStringLiteral("Invalid weight"), m_txtNoofPack);
    // With checksEntry, a line is also refused when weight per pack or quantity is 0 or below, or
    // when rate, stock or quantity is empty. No field takes the focus then.
    if (m_kind.checksEntry && (lenient(m_txtW8PerPk->text()) == 0 || strict(m_txtW8PerPk->text()) < 0 ||
                               lenient(m_txtW8PerPk->text()) < 0 || strict(m_txtQty->text()) == 0 ||
                               lenient(m_txtQty->text()) < 0 || m_txtPrice->text().isEmpty() ||
                               m_txtStock->text().isEmpty() || m_txtQty->text().isEmpty()))
        return refuse(QStringLiteral("Invalid Entery"), nullptr);
    // A line without a rate cannot be stored: said now, not at saving.
    if (m_txtPrice->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Type the Rate of the line."), m_txtPrice);
    if (!lineNumbersKeptExactly())
        return false;
    // A percent that is no number is refused, never taken as 0.
    if (m_linePer && !m_linePer->text().trimmed().isEmpty() && !core::isStrictNumber(m_linePer->text()))
        return refuse(QStringLiteral("%1 must be a number, not \"%2\".")
                          .arg(m_kind.tax == DocumentFormKind::Tax::Line ? QStringLiteral("GST %")
                                                                         : QStringLiteral("Tax %"),
                               m_linePer->text()),
                      m_linePer);
    try {
        // When this setting reads 1, an item already on a line is refused. The line open for
        // editing was blanked in EditSelRow, so it does not count against itself.
        if (settingOn(QStringLiteral("Invoice Setting"), QStringLiteral("SaveDuplicateItemInBill")) &&
            FndDuplicateItem(m_CmbItem->currentText())) {
            Messenger::critical(QStringLiteral("Duplicate Entery Found"), title());
            return false;
        }
    } catch (const store::Failure& e) {
        Messenger::error(e.description());
        return false;
    }
    return true;
}

void DocumentForm::GridEntery()
{
    if (!lineAccepted())
        return;
    try {
        // Mode 0 appends a new line. Mode 1 rewrites the line that EditSelRow opened.
        if (m_editMode == 0)
            Add2Grid();
        else
            AddEditedRow();
        // One line's tax percent, service type and note are not the next
        // line's: each line starts without them.
        if (m_linePer) {
            m_linePer->clear();
            m_lineRs->clear();
        }
        if (m_kind.serviceAndNote) {
            m_cmbSrvType->setCurrentText(QStringLiteral("None"));
            m_txtDescription->clear();
        }
        QApplication::beep();
        if (m_grid->lineCount() > 6)
            SendGridMessage(m_grid);
        // Totals are redone from the grid after each line. The item list is then refilled; when
        // the list version is unchanged, the refill only clears the choice, which readies the next
        // line.
        FndTotal();
        fillItems();
        if (m_kind.sale)
            m_CmbItem->setFocus();
    } catch (const store::Failure& e) {
        Messenger::error(e.description());
    }
}

void DocumentForm::fillItems()
{
    fillKeyedList(m_CmbItem, store::Lists::Keyed::EnabledItems);
}

void DocumentForm::writeLine(int line)
{
    // Default cell sources by column: "#" writes the line number, "=" the amount, and any other
    // text names a control whose text is copied in.
    QStringList cells = m_kind.lineCells;
    if (cells.isEmpty()) {
        cells = QStringList{"#",           "CmbItem",     "txtStock",   "txtPrice", "txtQty",    "=",
                            "txtPurPrice", "txtNoofPack", "txtW8PerPk", "CmbUnit",  "txtBardana"};
        if (m_linePer)
            cells << m_linePer->objectName() << m_lineRs->objectName();
        if (m_kind.serviceAndNote)
            cells << QStringLiteral("cmbSrvType") << QStringLiteral("txtDescription");
    }
    // The grid amount is the goods at zero tax plus the line's tax figure as shown. On a kind
    // without line tax it is the goods alone.
    const core::Money tax = m_lineRs ? core::Money::fromText(m_lineRs->text()) : core::Money();
    const core::Money amount =
        store::lineFigures(lenient(m_txtQty->text()), lenient(m_txtPrice->text()), 0).goods + tax;
    // Writing stops at the shorter of the source list and the grid's columns, so a grid cut to
    // fewer columns drops the extra sources.
    for (int c = 0; c < cells.size() && c < m_grid->columnCount(); ++c) {
        const QString& from = cells[c];
        m_grid->setText(line, c,
                        from == QLatin1String("#")   ? figure(line)
                        : from == QLatin1String("=") ? amount.text()
                                                     : textOf(from));
    }
    // The line keeps the Id of the item chosen from the list: that item's
    // stock moves, whatever its name is by the time it is saved.
    if (const int cell = itemCell(); cell > 0) {
        const int chosen = m_CmbItem->currentIndex();
        // The key is kept only when the chosen entry's text equals what went into the item cell.
        // Free text, or a name edited after choosing, stores no key.
        const bool listed = chosen >= 0 && m_CmbItem->itemText(chosen) == m_grid->text(line, cell);
        m_grid->setKey(line, cell, listed ? m_CmbItem->itemData(chosen, Qt::UserRole) : QVariant());
    }
}

void DocumentForm::Add2Grid()
{
    // appendLine returns the new line's number, which writeLine uses for its "#" cell.
    const int line = m_grid->appendLine();
    writeLine(line);
    m_editMode = 0;
    m_watch->touch();
}

void DocumentForm::AddEditedRow()
{
    writeLine(m_editRow);
    // The line number stays the row's own.
    m_grid->setText(m_editRow, 0, figure(m_editRow));
    m_editMode = 0;
    m_watch->touch();
}

void DocumentForm::EditSelRow(int line)
{
    // Only one line is open at a time; a double-click while one is open is refused.
    if (m_editMode == 1) {
        Messenger::information(QStringLiteral("Can not Edit Row"), title());
        return;
    }
    // Lines are numbered from 1, and any number out of range is ignored.
    if (line < 1 || line > m_grid->lineCount())
        return;
    const int item = m_CmbItem->findText(m_grid->text(line, 1));
    // Every line opens, if only to be removed: one whose item is no longer
    // listed opens with the item to choose again.
    m_editRow = line;
    if (item >= 0)
        m_CmbItem->setCurrentIndex(item);
    else if (m_kind.freeItems)
        m_CmbItem->setEditText(m_grid->text(line, 1));
    else
        m_CmbItem->setCurrentIndex(-1);
    // FndItemDetail empties and refills stock, rate, cost and bundle from the item. The cells
    // copied next then overwrite them with the line's own values, so the line's figures win.
    if (!m_CmbItem->currentText().isEmpty())
        FndItemDetail(m_CmbItem->currentText()); // choosing the same entry again is a click too
    QVector<QPair<int, QString>> fields = m_kind.editFromLine;
    if (fields.isEmpty())
        fields = {{2, "txtStock"},    {3, "txtPrice"},   {4, "txtQty"},     {6, "txtPurPrice"},
                  {7, "txtNoofPack"}, {8, "txtW8PerPk"}, {10, "txtBardana"}};
    // A control the kind names that is not a line edit is skipped.
    for (const auto& [cell, control] : fields)
        if (auto* e = findChild<QLineEdit*>(control))
            e->setText(m_grid->text(line, cell));
    // The open line shows empty, so it is not its own duplicate.
    for (int c = 1; c <= m_kind.emptiedWhenOpen; ++c)
        m_grid->setText(line, c, QString());
    m_editMode = 1;
}

void DocumentForm::DelRow()
{
    // Delete acts on the open line only. With no line open, the user is asked to pick one.
    if (m_editMode == 0) {
        Messenger::information(QStringLiteral("Select Row Firstly"), title());
        return;
    }
    m_grid->removeLine(m_editRow);
    m_editMode = 0;
    m_watch->touch();
    // Serial numbers in cell 0 are rewritten from 1 for every remaining line.
    for (int line = 1; line <= m_grid->lineCount(); ++line)
        m_grid->setText(line, 0, figure(line));
    FndTotal();
}

// ---------------------------------------------------------------- totals

void DocumentForm::FndAssessAmount()
{
    core::Money sum;
    // Total expense is the sum of the nine expense fields as money. It is written back as text for
    // FndTotal to read.
    for (QLineEdit* e : m_expenses)
        sum += core::Money::fromText(e->text());
    m_txtTotalExp->setText(sum.text());
}

void DocumentForm::FndTotal()
{
    using core::Money;
    const bool billGst = m_kind.tax == DocumentFormKind::Tax::LineAndBill;
    // The line figures and the expense total are brought up to date first, because both feed the
    // computation below.
    FndW8andPrice();
    FndAssessAmount();
    // Every figure comes from the one computation over the lines and the
    // header's inputs, in whole cents; the fields show what it gives.
    store::TotalsInput in;
    // Each grid line gives its amount from cell 5 and, on a bill with GST, its tax from cell 12.
    for (int line = 1; line <= m_grid->lineCount(); ++line) {
        in.lineAmounts << Money::fromText(m_grid->text(line, 5));
        if (billGst)
            in.lineTaxes << Money::fromText(m_grid->text(line, 12));
    }
    in.discount = Money::fromText(m_txtDiscount->text());
    in.freight = Money::fromText(m_txtFrght->text());
    in.expenses = Money::fromText(m_txtTotalExp->text());
    in.gstPercent = billGst ? lenient(m_txtGstPer->text()) : 0;
    in.cash = Money::fromText(m_txtCash->text());
    in.previousBalance = Money::fromText(m_txtPrvBal->text());
    // Only "Sale" gives sign +1. "Sale Return", or no choice at all, gives -1.
    in.balanceSign = m_CmbTrans->currentText() == QLatin1String("Sale") ? 1 : -1;
    const store::Totals t = store::computeTotals(in);
    m_txtTB->setText(t.totalBill.text());
    if (billGst) {
        m_txtTaxTotal->setText(t.lineTax.text());
        m_txtGstRs->setText(t.gst.text());
    }
    m_txtNb->setText(t.netBill.text());
    m_txtCredit->setText(t.credit.text());
    m_txtCurBal->setText(t.withBill.text());
    // The discount amount and the commission follow from the new totals. The discount written
    // there is itself wired back to FndTotal through textChanged.
    FndDiscRs();
    FndComision();
}

void DocumentForm::FndDiscRs()
{
    tryStep([&] {
        // Discount = the percent of the total bill, e.g. 5 on a total of 2000 gives 100. A
        // non-numeric percent or total leaves the discount as it was.
        const double percent = strict(m_txtDiscPer->text());
        m_txtDiscount->setText(core::Money::fromDouble(strict(m_txtTB->text())).percent(percent).text());
    });
}

void DocumentForm::FndComision()
{
    // An empty commission percent is set to 1 before computing. That setText also runs FndComision
    // once more through its textChanged link.
    if (m_txtComission->text().isEmpty())
        m_txtComission->setText(QStringLiteral("1"));
    tryStep([&] {
        // Commission = the percent of the net bill, e.g. 1 on a net bill of 5000 gives 50.
        const double percent = strict(m_txtComission->text());
        m_txtCommisionRs->setText(core::Money::fromDouble(strict(m_txtNb->text())).percent(percent).text());
    });
}

// ---------------------------------------------------------------- clearing

void DocumentForm::Clear()
{
    // The button text doubles as the mode: "&Save" means a new document, which is what
    // showsSavedDocument tests for.
    m_CmdSave->setText(QStringLiteral("&Save"));
    ClearSub();
    // The number field is read-only for a new document; FndNavMain makes it editable.
    m_txtClnID->setReadOnly(true);
    // -1 means no document is loaded, so showsSavedDocument says no and saving makes a new
    // document.
    m_loadedNumber = -1;
    // The form was just cleared: the new number need not clear it again.
    m_numbering = true;
    // This is the store's proposed next number. If it cannot be read, the field keeps its previous
    // text.
    quietly([&] { m_txtClnID->setText(figure(store::DocumentStore(*m_kind.store).proposedNumber())); });
    m_numbering = false;
    m_txtSearch->clear();
    // On a Line kind the GST pair belongs to one line. A bill's GST percent stays at the 0 that
    // ClearSub set.
    if (m_kind.tax == DocumentFormKind::Tax::Line) {
        m_txtGstPer->clear();
        m_txtGstRs->clear();
    }
    // The watch is cleaned last, after every change the program made to the fields.
    m_watch->clean();
}

void DocumentForm::ClearSub()
{
    // Clearing the quotation link means shownDocument stops writing QuoteKind and QuoteNo.
    m_quoteKind.clear();
    m_quoteNo = -1;
    if (m_lblBilled)
        m_lblBilled->clear();
    SetFixedList(m_cmbSrvType,
                 {QStringLiteral("None"), QStringLiteral("Services"), QStringLiteral("Supply")});
    m_cmbSrvType->setCurrentText(QStringLiteral("None"));
    SetFixedList(m_CmbType, {QStringLiteral("Sale"), QStringLiteral("VPL"), QStringLiteral("VPP")});
    m_txtItemCode->clear();
    SetFixedList(m_CmbTrans, {QStringLiteral("Sale"), QStringLiteral("Sale Return")});
    fillAccounts();
    for (QLineEdit* e : {m_txtRef, m_txtPrvBal, m_txtCrLm, m_txtCurBal, m_txtDis, m_txtTeh, m_txtPrBundle})
        e->clear();
    // A free-item kind lists descriptions already used on its lines. The list source is then
    // dropped, so a later fillItems reads the keyed list anew instead of taking it as unchanged.
    if (m_kind.freeItems) {
        // What earlier lines described, items or not.
        FillCombo(m_CmbItem, store::Lists().usedNames(m_kind.store->detailTable, QStringLiteral("Descr")));
        const QSignalBlocker block(m_CmbItem);
        m_CmbItem->setProperty("listSource", QVariant());
        m_CmbItem->setCurrentIndex(-1);
        m_CmbItem->setEditText(QString());
    } else {
        fillItems();
    }
    m_txtAttn->clear();
    m_txtSubject->clear();
    FillSortedList(m_CmbUnit, store::Lists().units());
    for (QLineEdit* e : {m_txtStock, m_txtPrice, m_txtQty})
        e->clear();
    // A discount percent of 0 makes FndDiscRs give a zero discount once there is a total.
    m_txtDiscPer->setText(QStringLiteral("0"));
    for (QLineEdit* e : {m_txtCash, m_txtCredit, m_txtTB, m_txtDiscount, m_txtFrght, m_txtNb, m_txtAmnt})
        e->clear();
    m_CmbTrans->setCurrentIndex(0);
    m_CmbType->setCurrentIndex(0);
    // GridHead empties the grid and ends any open line before the figures below are reset.
    GridHead();
    for (QLineEdit* e : {m_txtCurBal, m_txtRemarks, m_txtNoofPack, m_txtW8PerPk, m_txtComission,
                         m_txtCommisionRs, m_txtTurns})
        e->clear();
    m_CmbDriver->setEditText(QString());
    m_cmbVehicle->setEditText(QString());
    m_txtBardana->setText(QStringLiteral("0"));
    if (m_kind.tax == DocumentFormKind::Tax::LineAndBill) {
        m_txtGstPer->setText(QStringLiteral("0"));
        m_txtGstRs->setText(QStringLiteral("0"));
    }
    // Driver and vehicle offer names used before in the main table. Their edit text is cleared
    // again after each fill.
    const QString main = m_kind.store->mainTable;
    FillCombo(m_CmbDriver, store::Lists().usedNames(main, QStringLiteral("Driver")));
    FillCombo(m_cmbVehicle, store::Lists().usedNames(main, QStringLiteral("Vehicle")));
    m_CmbDriver->setEditText(QString());
    m_cmbVehicle->setEditText(QString());
    // The commission percent comes from settings. If the read fails, the field stays empty and
    // FndComision will put 1 in it.
    quietly([&] {
        m_txtComission->setText(setting(QStringLiteral("Comission"), QStringLiteral("Comission%age")));
    });
    if (m_kind.tax == DocumentFormKind::Tax::LineAndBill) {
        m_txtTaxPer->clear();
        m_txtTaxRs->clear();
    }
    // Only when the kind says so is the commission group's visibility tied to ShowComission.
    if (m_kind.commissionBySetting)
        quietly([&] {
            const bool shown = settingOn(QStringLiteral("Comission"), QStringLiteral("ShowComission"));
            for (QWidget* w : m_commission)
                w->setVisible(shown);
        });
    // The rate is editable only when EditSalePrice is on. A failed read leaves the rate's previous
    // state.
    quietly([&] {
        m_txtPrice->setReadOnly(
            !settingOn(QStringLiteral("Invoice Setting"), QStringLiteral("EditSalePrice")));
    });
    quietly([&] {
        m_cargo->setVisible(settingOn(QStringLiteral("Invoice Setting"), QStringLiteral("CargoInfo")));
    });
    m_txtIncident->clear();
    m_txtPurPrice->setText(m_kind.showsCost ? QString() : QStringLiteral("1"));
    for (QLineEdit* e : m_expenses)
        e->setText(QStringLiteral("0"));
    m_txtTotalExp->setText(QStringLiteral("0"));
    m_txtDrvPhone->clear();
    m_txtClientOrderNo->clear();
    SetFixedList(m_CmbCondition, {QStringLiteral("Cash"), QStringLiteral("Credit")});
    m_cmbBorker->clear();
    // Unit starts at "Items" when that is listed; otherwise findText gives -1 and no unit is
    // chosen.
    m_CmbUnit->setCurrentIndex(m_CmbUnit->findText(QStringLiteral("Items")));
    // Weight 1 and bardana 0 make the quantity equal the packs, e.g. 4 packs give 4 × 1 − 0 = 4.
    m_txtW8PerPk->setText(QStringLiteral("1"));
    m_txtBardana->setText(QStringLiteral("0"));
    m_txtInvoiceNo->clear();
    m_txtDate->setDate(core::today());
    proposeUserNumber();
    for (QLineEdit* e : {m_txtTotalInvAmnt, m_txtTotCost, m_txtTotalNo})
        e->clear();
    // Side totals are read only for a kind that shows them; the others keep the fields empty.
    if (m_kind.sideTotals)
        FndTotalSides();
    SetDatePickerFormat(this, QStringLiteral("txtDate"));
}

void DocumentForm::fillAccounts()
{
    fillKeyedList(m_CmbClients, store::Lists::Keyed::AccountsOfType, m_kind.partyType);
}

void DocumentForm::proposeUserNumber()
{
    quietly([&] {
        m_txtInvoiceNo->setText(figure(double(store::DocumentStore(*m_kind.store).proposedUserNumber())));
    });
    // The proposal is remembered even when the read failed. save tells the store whether a new
    // document still shows this exact proposal.
    m_proposedInvoiceNo = m_txtInvoiceNo->text();
}

void DocumentForm::FndTotalSides()
{
    quietly([&] {
        const store::DocumentStore::SideTotals t = store::DocumentStore(*m_kind.store).sideTotals();
        m_txtTotalInvAmnt->setText(figure(t.amount));
        // Cost is filled only where the kind gives it a caption.
        if (!m_kind.sideCaptions.value(1).isEmpty())
            m_txtTotCost->setText(figure(t.cost));
        m_txtTotalNo->setText(figure(double(t.count)));
    });
}

void DocumentForm::ClearClientInfo()
{
    for (QLineEdit* e : {m_txtDis, m_txtTeh, m_txtRef, m_txtCrLm, m_txtPrvBal, m_txtCurBal})
        e->clear();
}

void DocumentForm::showAllAccounts()
{
    // Drops the party details, then lists every account instead of those of the kind's type. The
    // next ClearSub goes back to the typed list.
    ClearClientInfo();
    fillKeyedList(m_CmbClients, store::Lists::Keyed::AllAccounts);
}

QString DocumentForm::chosenAccount() const
{
    // The account key is kept as item data; with nothing chosen the result is an empty string.
    return m_CmbClients->currentData().toString();
}

void DocumentForm::FndClientDetail(const QString& accountId)
{
    for (QLineEdit* e : {m_txtDis, m_txtTeh, m_txtRef})
        e->clear();
    // Limit and balances start at 0, so a missing account or a failed read leaves a zero position.
    for (QLineEdit* e : {m_txtCrLm, m_txtPrvBal, m_txtCurBal})
        e->setText(QStringLiteral("0"));
    quietly([&] {
        const db::ResultSet rs = store::AccountStore().partyDetails(accountId);
        if (rs.eof())
            return;
        // A field is set only from a non-null column; a null leaves the value cleared above.
        const auto set = [&](QLineEdit* e, const char* column) {
            if (!rs.isNull(QString::fromLatin1(column)))
                e->setText(FieldText(rs, QString::fromLatin1(column)));
        };
        set(m_txtDis, "Districts");
        set(m_txtTeh, "Tehsil");
        set(m_txtRef, "ContactPerson");
        if (m_kind.attnAndSubject)
            set(m_txtAttn, "ContactPerson");
        set(m_txtCrLm, "CreditLimit");
        // Previous balance = opening + processed, e.g. 1000 and −250 give 750, and it is set only
        // when both are non-null. The same figure goes into "with this bill" until FndTotal adds
        // the document.
        if (!rs.isNull(QStringLiteral("OpeningBalance")) && !rs.isNull(QStringLiteral("ProcessBalance"))) {
            const QString balance = figure(rs.field(QStringLiteral("OpeningBalance")).toDouble() +
                                           rs.field(QStringLiteral("ProcessBalance")).toDouble());
            m_txtPrvBal->setText(balance);
            m_txtCurBal->setText(balance);
        }
        // A new party resets the discount percent and takes its own commission figure.
        m_txtDiscPer->setText(QStringLiteral("0"));
        set(m_txtComission, "FixPerage");
    });
    // Totals are redone with the new previous balance.
    FndTotal();
}

// ---------------------------------------------------------------- loading

void DocumentForm::showHeader(const store::Document& d)
{
    const auto field = [&](const char* column) {
        return store::columnValue(d.header, QString::fromLatin1(column));
    };
    const auto set = [&](QLineEdit* e, const char* column) { e->setText(valueText(field(column))); };
    m_txtClnID->setText(figure(double(d.number)));
    m_txtDate->setDate(field("DAT").toDate());
    // A stored text that is not in the list gives -1, leaving nothing chosen.
    m_CmbTrans->setCurrentIndex(m_CmbTrans->findText(field("TRANS").toString()));
    m_CmbType->setCurrentIndex(m_CmbType->findText(field("BLTYPE").toString()));
    // The account the document was written for, by its key: two accounts
    // may share a name.
    chooseAccount(store::columnValue(d.header, m_kind.accountIdColumn),
                  m_kind.accountNameColumn.isEmpty()
                      ? QString()
                      : store::columnValue(d.header, m_kind.accountNameColumn).toString());
    set(m_txtDis, "DIST");
    set(m_txtTeh, "TEH");
    set(m_txtPrvBal, "PrvBal");
    set(m_txtCurBal, "WITHbill");
    set(m_txtRemarks, "Remarks");
    set(m_txtTB, "TOTALBILL");
    set(m_txtDiscount, "DISCOUT");
    set(m_txtFrght, "FREIGHT");
    set(m_txtNb, "NETBILL");
    set(m_txtCash, "CASH");
    set(m_txtCredit, "Credit");
    set(m_txtComission, "ComPer");
    set(m_txtCommisionRs, "ComAmount");
    set(m_txtIncident, "Incident");
    // The user number's column name comes from the store definition, not from a fixed name.
    m_txtInvoiceNo->setText(valueText(store::columnValue(d.header, m_kind.store->userNumberColumn)));
    set(m_txtDrvPhone, "drvrPhone");
    m_cmbBorker->setEditText(field("Broker").toString());
    m_CmbCondition->setCurrentIndex(m_CmbCondition->findText(field("Condtion").toString()));
    set(m_txtClientOrderNo, "ClientOrderNo");
    if (m_kind.tax == DocumentFormKind::Tax::LineAndBill) {
        // GST figures are read leniently and reformatted as figures.
        m_txtGstPer->setText(figure(lenient(valueText(field("GST")))));
        m_txtGstRs->setText(figure(lenient(valueText(field("GstRs")))));
    }
    if (m_kind.attnAndSubject)
        set(m_txtSubject, "subj");
}

void DocumentForm::chooseAccount(const QVariant& id, const QString& name)
{
    // The key is tried first. The name is used only when no entry has the key, e.g. when the key
    // column is null. If neither is found, nothing is chosen.
    int entry = id.isNull() ? -1 : m_CmbClients->findData(id.toLongLong());
    if (entry < 0 && !name.isEmpty())
        entry = m_CmbClients->findText(name);
    m_CmbClients->setCurrentIndex(entry);
}

void DocumentForm::FndNavMain(double number)
{
    // Everything is cleared first, so a number that finds nothing leaves an empty form.
    ClearSub();
    m_loadedNumber = -1;
    try {
        const store::Document d = store::DocumentStore(*m_kind.store).load(qint64(number));
        // A negative number means nothing was found. Nothing is shown then, but the form still
        // switches to update mode below.
        if (d.number >= 0) {
            showHeader(d);
            AddGridRows(d);
            if (m_kind.sale)
                restoreDiscount(d);
            // The number and version are kept to be passed back when saving, which lets the store
            // report a change made elsewhere.
            m_loadedNumber = d.number;
            m_loadedVersion = d.version;
            if (m_kind.makesBill)
                showBilledAs();
        }
    } catch (const store::Failure& e) {
        Messenger::error(e.description());
    }
    // Update mode applies even after a miss. showsSavedDocument still says no then, because
    // m_loadedNumber stays -1.
    m_CmdSave->setText(QStringLiteral("Update"));
    // The number becomes typeable, so Enter there loads another document.
    m_txtClnID->setReadOnly(false);
    m_watch->clean();
}

void DocumentForm::AddGridRows(const store::Document& d)
{
    GridHead();
    for (const QVariantMap& row : d.lines) {
        const int line = m_grid->appendLine();
        m_grid->setText(line, 0, figure(line));
        for (const LineField& f : m_kind.lineFields) {
            // Fields with cell 0 or below are not on the grid. Cell 0 holds the serial, and cell
            // -1 takes the tax total when saving.
            if (f.cell <= 0)
                continue;
            const QString stored = valueText(store::columnValue(row, QString::fromLatin1(f.column)));
            // Lenient fields are reformatted as figures; all others show exactly as stored.
            m_grid->setText(line, f.cell, f.how == LineField::Lenient ? figure(lenient(stored)) : stored);
        }
        if (const int cell = itemCell(); cell > 0)
            m_grid->setKey(line, cell, store::columnValue(row, QStringLiteral("ItemID")));
        // A line stored without its packs is its quantity in packs of one,
        // so it opens for editing with its quantity.
        if (m_grid->columnCount() > 8 && !m_kind.store->lineColumns.contains(QStringLiteral("NoofPack")) &&
            store::columnValue(row, QStringLiteral("NoofPack")).isNull() &&
            store::columnValue(row, QStringLiteral("wtPackPerkG")).isNull()) {
            m_grid->setText(line, 7, m_grid->text(line, 4));
            m_grid->setText(line, 8, QStringLiteral("1"));
        }
    }
    FndTotal();
}

void DocumentForm::restoreDiscount(const store::Document& d)
{
    // The discount is kept as an amount; the percent that gives it back is
    // shown when one of two characters does, else the percent stays empty
    // and the amount stands as saved.
    const double discount = store::columnValue(d.header, QStringLiteral("DISCOUT")).toDouble();
    const double total = lenient(m_txtTB->text());
    QString percent = QStringLiteral("0");
    if (discount != 0) {
        percent.clear();
        QStringList candidates;
        // Candidates are whole percents 1 to 99, then tenths .1 to .9, tried in that order, and
        // the first whose share of the total matches the stored amount to the cent wins. On a
        // total of 2000, a discount of 100 gives "5" and a discount of 10 gives ".5".
        for (int p = 1; p <= 99; ++p)
            candidates << QString::number(p);
        for (int p = 1; p <= 9; ++p)
            candidates << QStringLiteral(".%1").arg(p);
        for (const QString& c : candidates)
            if (qRound64(strict(c) * total) == qRound64(discount * 100)) {
                percent = c;
                break;
            }
    }
    // The amount is written after the percent, so the stored figure shows rather than one worked
    // out from the percent.
    m_txtDiscPer->setText(percent);
    m_txtDiscount->setText(valueText(store::columnValue(d.header, QStringLiteral("DISCOUT"))));
    FndTotal();
}

// ---------------------------------------------------------------- finding

void DocumentForm::search()
{
    const QString typed = m_txtSearch->text().trimmed();
    if (typed.isEmpty() || !core::isStrictNumber(typed)) {
        Messenger::information(typed.isEmpty()
                                   ? QStringLiteral("Type the %1 to look for.").arg(m_kind.numberCaption)
                                   : QStringLiteral("%1 must be a number, not \"%2\".")
                                         .arg(m_kind.numberCaption, m_txtSearch->text()),
                               title());
        m_txtSearch->setFocus();
        return;
    }
    try {
        // The store turns the typed user number into the document's own number. When nothing is
        // found the user is told and the form is left as it is.
        const std::optional<qint64> found =
            store::DocumentStore(*m_kind.store).numberOfUserNumber(strict(typed));
        if (!found) {
            Messenger::information(
                QStringLiteral("No %1 has %2 %3.").arg(m_kind.documentWord, m_kind.numberCaption, typed),
                title());
            return;
        }
        FndNavMain(double(*found));
    } catch (const store::Failure& e) {
        Messenger::error(e.description());
    }
}

void DocumentForm::step(bool back)
{
    // StepRecords gets the number field, key column and table, and FndNavMain loads each key it
    // steps to.
    StepRecords(m_txtClnID, m_kind.store->keyColumn, m_kind.store->mainTable, back,
                [this](double key) { FndNavMain(key); });
}

void DocumentForm::previous()
{
    step(true);
}

void DocumentForm::next()
{
    step(false);
}

// ---------------------------------------------------------------- saving

store::Document DocumentForm::shownDocument() const
{
    store::Document d;
    auto& h = d.header;
    // A number field is read only when the kind stores it.
    const auto number = [&](const char* column, const QLineEdit* field, const QString& caption) {
        const QString c = QString::fromLatin1(column);
        if (m_kind.store->headerColumns.contains(c, Qt::CaseInsensitive))
            h.insert(c, numberOf(field->text(), caption));
    };
    h.insert(QStringLiteral("DAT"), m_txtDate->date());
    h.insert(QStringLiteral("TRANS"), m_CmbTrans->currentText());
    h.insert(QStringLiteral("BLTYPE"), m_CmbType->currentText());
    // Both the account key and the name shown are written.
    h.insert(QStringLiteral("ClientID"), m_CmbClients->currentData());
    h.insert(QStringLiteral("CLNT"), m_CmbClients->currentText());
    h.insert(QStringLiteral("DIST"), m_txtDis->text());
    h.insert(QStringLiteral("TEH"), m_txtTeh->text());
    number("PRVBAL", m_txtPrvBal, QStringLiteral("Prev Bal"));
    number("WITHbill", m_txtCurBal, QStringLiteral("With this bill"));
    number("TOTALBILL", m_txtTB, QStringLiteral("Total Bill"));
    number("DISCOUT", m_txtDiscount, QStringLiteral("Discount"));
    number("FREIGHT", m_txtFrght, QStringLiteral("Adjust"));
    number("NETBILL", m_txtNb, QStringLiteral("Net Bill"));
    number("CASH", m_txtCash, QStringLiteral("Cash"));
    number("CREDIT", m_txtCredit, QStringLiteral("Credit"));
    h.insert(QStringLiteral("EBY"), app::session().CurrentUser);
    h.insert(QStringLiteral("EDATE"), core::now());
    h.insert(QStringLiteral("Remarks"), m_txtRemarks->text());
    number("ComPer", m_txtComission, QStringLiteral("Comission %"));
    number("ComAmount", m_txtCommisionRs, QStringLiteral("Comission"));
    h.insert(QStringLiteral("Driver"), m_CmbDriver->currentText());
    h.insert(QStringLiteral("Vehicle"), m_cmbVehicle->currentText());
    // Empty turns are stored as 0 instead of being refused.
    if (m_txtTurns->text().isEmpty())
        h.insert(QStringLiteral("Turns"), 0);
    else
        number("Turns", m_txtTurns, QStringLiteral("Turns"));
    static const char* const expenseColumns[] = {"TruckFreight", "Sootri",   "SaliMachine",
                                                 "Labour",       "Printing", "ProcessingExp",
                                                 "BankExp",      "Brokery",  "PriceBardana"};
    // Expense fields pair with column names by index, nine of each.
    for (int i = 0; i < m_expenses.size(); ++i)
        number(expenseColumns[i], m_expenses[i], QString::fromLatin1(expenseColumns[i]));
    number("TotalExpense", m_txtTotalExp, QStringLiteral("Total Exp"));
    h.insert(QStringLiteral("drvrPhone"), m_txtDrvPhone->text());
    h.insert(QStringLiteral("ClientOrderNo"), m_txtClientOrderNo->text());
    h.insert(QStringLiteral("Condtion"), m_CmbCondition->currentText());
    h.insert(QStringLiteral("Broker"), m_cmbBorker->currentText());
    // The user number is always checked and written, whatever the store's header columns.
    h.insert(m_kind.store->userNumberColumn, numberOf(m_txtInvoiceNo->text(), m_kind.numberCaption));
    h.insert(QStringLiteral("Incident"), m_txtIncident->text());
    // GST figures are written for every kind, read leniently.
    h.insert(QStringLiteral("GST"), lenient(m_txtGstPer->text()));
    h.insert(QStringLiteral("GSTRS"), lenient(m_txtGstRs->text()));
    h.insert(QStringLiteral("Subj"), m_txtSubject->text());
    h.insert(QStringLiteral("cp"), m_txtAttn->text());

    // Every line field with cell -1 gets the document's tax total, the same value on each line.
    const double taxTotal = lenient(m_txtTaxTotal->text());
    for (int line = 1; line <= m_grid->lineCount(); ++line) {
        QVariantMap l;
        for (const LineField& f : m_savedFields) {
            const QString column = QString::fromLatin1(f.column);
            if (f.cell < 0) {
                l.insert(column, taxTotal);
                continue;
            }
            const QString cell = m_grid->text(line, f.cell);
            const QString what =
                QStringLiteral("Line %1: %2").arg(line).arg(m_grid->horizontalHeaderItem(f.cell)->text());
            switch (f.how) {
            case LineField::Text:
                l.insert(column, cell);
                break;
            case LineField::Number:
                l.insert(column, numberOf(cell, what));
                break;
            case LineField::Lenient:
                l.insert(column, lenient(cell));
                break;
            // BlankIfEmpty stores a single space for empty text. ZeroIfEmpty stores 0 for empty
            // text and checks anything else as a number.
            case LineField::BlankIfEmpty:
                l.insert(column, cell.isEmpty() ? QStringLiteral(" ") : cell);
                break;
            case LineField::ZeroIfEmpty:
                l.insert(column, cell.isEmpty() ? QVariant(0) : numberOf(cell, what));
                break;
            }
        }
        // ItemID is added only for lines that hold a key.
        if (const int cell = itemCell(); cell > 0 && !m_grid->key(line, cell).isNull())
            l.insert(QStringLiteral("ItemID"), m_grid->key(line, cell));
        d.lines << l;
    }
    if (!m_quoteKind.isEmpty()) {
        h.insert(QStringLiteral("QuoteKind"), m_quoteKind);
        h.insert(QStringLiteral("QuoteNo"), m_quoteNo);
    }
    return d;
}

bool DocumentForm::showsSavedDocument() const
{
    // True only when a document is loaded, the form is in update mode, and the number field still
    // shows the loaded number. After typing another number without loading it, saving makes a new
    // document.
    return m_loadedNumber >= 0 && m_CmdSave->text() != QLatin1String("&Save") &&
           m_txtClnID->text() == figure(double(m_loadedNumber));
}

void DocumentForm::save()
{
    if (m_kind.sale)
        FndComision();
    // From this form, cash is always saved as 0.
    m_txtCash->setText(QStringLiteral("0"));
    if (m_txtFrght->text().isEmpty())
        m_txtFrght->setText(QStringLiteral("0"));
    if (m_txtDiscount->text().isEmpty())
        m_txtDiscount->setText(QStringLiteral("0"));
    // Any of these refuses the save with one message: no lines; no client, type or transaction; a
    // non-numeric adjust, discount or cash; or a line still open.
    if (m_grid->lineCount() < 1 || m_CmbClients->currentText().isEmpty() ||
        m_CmbType->currentText().isEmpty() || m_CmbTrans->currentText().isEmpty() ||
        !core::isStrictNumber(m_txtFrght->text()) || !core::isStrictNumber(m_txtDiscount->text()) ||
        !core::isStrictNumber(m_txtCash->text()) || m_editMode == 1) {
        Messenger::information(QStringLiteral("Can not Save.Check your form values"), title());
        return;
    }
    if (strict(m_txtCash->text()) < 0) {
        Messenger::critical(QStringLiteral("Invalid Cash"), title());
        return;
    }
    if (m_kind.sale && !core::isStrictNumber(m_txtDiscPer->text())) {
        Messenger::information(
            QStringLiteral("Discount % must be a number, not \"%1\".").arg(m_txtDiscPer->text()), title());
        m_txtDiscPer->setFocus();
        return;
    }
    QString creditOverride; // what the audit says of a limit overridden
    // Credit and stock checks may stop the save or ask first. An accepted override comes back as
    // text for the audit.
    if (!limitsAllowSave(&creditOverride))
        return;
    // Empty remarks are saved as "-".
    if (m_txtRemarks->text().isEmpty())
        m_txtRemarks->setText(QStringLiteral("-"));

    // An update replaces the document shown; a form in update mode that
    // found no document saves a new one.
    const bool update = showsSavedDocument();
    // The numbers shown when Save was pressed are kept for comparing with what the store assigns.
    const QString shownNumber = m_txtClnID->text();
    const QString shownInvoice = m_txtInvoiceNo->text();
    store::Document saved;
    const QString type = m_CmbType->currentText();
    // Over a change made elsewhere since it was loaded: the user chooses to
    // save over it, or keeps what is typed on screen (nothing reloaded).
    const bool written = RunWrite(
        [&](bool overwrite) {
            // The document is rebuilt from the screen on each try, including the retry after a
            // Yes.
            store::Document d = shownDocument();
            // A new document goes with number -1 and an empty version.
            d.number = update ? m_loadedNumber : -1;
            d.version = update ? m_loadedVersion : store::RowVersion{};
            store::Audited(
                [&] {
                    saved = store::DocumentStore(*m_kind.store)
                                .save(d, !update && shownInvoice == m_proposedInvoiceNo, overwrite);
                },
                [&] {
                    // Audit lines are built from the number the store assigned: the credit
                    // override first when there is one, then the save line.
                    const QString number = figure(double(saved.number));
                    QStringList entries;
                    if (!creditOverride.isEmpty())
                        entries << QStringLiteral("Credit limit overridden - %1 %2 - %3")
                                       .arg(m_kind.auditWord, number, creditOverride);
                    return entries << m_kind.auditWord + QStringLiteral(" ") + number +
                                          QStringLiteral(" - ") + type + QStringLiteral("  ") +
                                          QStringLiteral(" -->  ") + QStringLiteral(" - ");
                });
        },
        {}, title());
    if (!written)
        return;

    m_printDocNo = double(saved.number);
    const QString number = figure(m_printDocNo);
    const QString invoice = valueText(store::columnValue(saved.header, m_kind.store->userNumberColumn));
    // The number typed as "-0" or "007" is stored as 0 or 7: the same number.
    bool typedNumber = false;
    const double typedInvoice = shownInvoice.toDouble(&typedNumber);
    // Comparison is numeric when the typed text is a number, e.g. typed "007" and stored "7"
    // match; otherwise it is textual.
    const bool sameInvoice = typedNumber ? typedInvoice == invoice.toDouble() : invoice == shownInvoice;
    // Only a new document can end up with other numbers, so only then is the user told.
    if (!update && (number != shownNumber || !sameInvoice))
        Messenger::information(QStringLiteral("Saved as %1 %2, %3 %4: the number shown was taken on another "
                                              "workstation meanwhile.")
                                   .arg(m_kind.documentWord.left(1).toUpper() + m_kind.documentWord.mid(1),
                                        number, m_kind.numberCaption, invoice),
                               title());
    Messenger::information(QStringLiteral("Record is Saved"), title());
    // The form is cleared before printing, so the print goes by m_printDocNo and not by the
    // screen.
    Clear();
    m_CmbClients->setFocus();
    PrintBill();
}

bool DocumentForm::limitsAllowSave(QString* creditOverride)
{
    // Credit: a document that takes the account past a limit it has.
    const double limit = lenient(m_txtCrLm->text());
    const double before = lenient(m_txtPrvBal->text());
    const double after = lenient(m_txtCurBal->text());
    // A warning needs a positive limit, a new balance above it, and a document that raises the
    // balance, e.g. limit 5000, before 4000, after 6000. A return that lowers an over-limit
    // balance passes.
    if (m_kind.creditWarning && limit > 0 && after > limit && after > before) {
        const QString figures = QStringLiteral("Credit Limint Exceded\n\n%1\nCredit limit: %2\nBalance: %3\n"
                                               "This %4: %5\nWith this %4: %6")
                                    .arg(m_CmbClients->currentText(), figure(limit), figure(before),
                                         m_kind.documentWord, figure(after - before), figure(after));
        // Credit control applies to sale kinds whose CreditControl setting is 1. Otherwise the
        // message is only a warning.
        const bool control =
            m_kind.sale && settingOn(QStringLiteral("Invoice Setting"), QStringLiteral("CreditControl"));
        if (!control) {
            Messenger::critical(figures, title()); // a warning: the save goes on
        } else {
            bool mayOverride = false;
            // A rights check that fails to read counts as no right.
            quietly([&] { mayOverride = store::HoldsRight(app::session().CurrentUser, kOverrideCredit); });
            if (!mayOverride) {
                Messenger::critical(figures +
                                        QStringLiteral("\n\nNot saved: credit control is on, and only a user "
                                                       "with the right \"%1\" may save it.")
                                            .arg(kOverrideCredit),
                                    title());
                return false;
            }
            if (!Messenger::question(figures + QStringLiteral("\n\nSave it past the limit? Your override is "
                                                              "written to the audit log."),
                                     title(), Messenger::Icon::Critical))
                return false;
            *creditOverride = QStringLiteral("%1 - limit %2, with this %3 %4, over by %5")
                                  .arg(m_CmbClients->currentText(), figure(limit), m_kind.documentWord,
                                       figure(after), figure(after - limit));
        }
    }
    // Stock: a sale of more than is in stock.
    if (m_kind.sale && m_kind.store->movesStock()) {
        QVector<store::DocumentStore::Shortage> short_;
        try {
            store::Document d = shownDocument();
            // The store works out shortages from the document as it would be saved, with the
            // loaded number on an update.
            d.number = showsSavedDocument() ? m_loadedNumber : -1;
            short_ = store::DocumentStore(*m_kind.store).shortages(d);
        } catch (const store::Refusal&) {
            return true; // the save says what is wrong with the form
        } catch (const store::Failure& e) {
            Messenger::error(e.description());
            return false;
        }
        if (!short_.isEmpty()) {
            QStringList lines;
            for (const auto& s : short_)
                lines << QStringLiteral("%1: in stock %2, this %3 %4")
                             .arg(s.item, figure(s.inStock), m_kind.documentWord, figure(s.wanted));
            const QString text = QStringLiteral("Not enough in stock:\n") + lines.join(u'\n');
            // A StockControl setting of 1 turns the shortage warning into a refusal.
            if (settingOn(QStringLiteral("Invoice Setting"), QStringLiteral("StockControl"))) {
                Messenger::critical(text + QStringLiteral("\n\nNot saved: stock control is on."), title());
                return false;
            }
            Messenger::critical(text, title()); // a warning: the save goes on
        }
    }
    return true;
}

void DocumentForm::deleteShown()
{
    if (!showsSavedDocument()) {
        Messenger::information(
            QStringLiteral("No saved %1 is shown: nothing was deleted.").arg(m_kind.documentWord), title());
        return;
    }
    // Every document is deleted only when the user says so, named as shown.
    const QString named = m_kind.documentWord.left(1).toUpper() + m_kind.documentWord.mid(1) + u' ' +
                          m_txtInvoiceNo->text() + QStringLiteral(" - ") + m_CmbClients->currentText();
    if (!Messenger::question(QStringLiteral("         Are You sure to delete") + u'\n' + named,
                             QStringLiteral("Delete")))
        return;
    // The number and type are taken now for the write and its audit line.
    const qint64 number = m_loadedNumber;
    const QString type = m_CmbType->currentText();
    // The overwrite flag is not used: a retry after Yes removes the same number in the same way.
    const auto removeAudited = [&](bool) {
        store::Audited([&] { store::DocumentStore(*m_kind.store).remove(number); },
                       [&] {
                           return m_kind.auditWord + QStringLiteral(" ") + figure(double(number)) +
                                  QStringLiteral(" - ") + type + QStringLiteral(" deleted");
                       });
    };
    if (!RunWrite(removeAudited, {}, title()))
        return;
    Messenger::information(QStringLiteral("Record is deleted"), title());
    Clear();
}

// ---------------------------------------------------------------- printing

void DocumentForm::printShown()
{
    const QString shown = m_txtClnID->text();
    if (!core::isStrictNumber(shown)) {
        Messenger::error(TypeMismatch::description());
        return;
    }
    // The number field, not the loaded number, decides what prints.
    m_printDocNo = strict(shown);
    PrintBill();
}

void DocumentForm::PrintBill()
{
    try {
        // Opens or finds the print window for the kind's key. A window that is not an Rpt_Bill
        // prints nothing.
        auto* print = qobject_cast<Rpt_Bill*>(MDIForm1::openAnywhere(m_kind.printKey));
        if (!print)
            return;
        // The bill number reaches the print window through its txtBillNo field, before the report
        // runs.
        print->findChild<QLineEdit*>(QStringLiteral("txtBillNo"))->setText(figure(m_printDocNo));
        print->setEditScreen(this);
        print->ShwReport();
        print->show();
    } catch (const store::Failure& e) {
        Messenger::error(e.description());
    }
}

} // namespace forms
