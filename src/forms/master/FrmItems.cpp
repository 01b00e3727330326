/*
 * Keeps the item catalogue: a MasterFrame holds a list page and an entry page, and the entry's
 * boxes are turned into a store::Item that ItemStore inserts or updates. The Save button's text is
 * the form's mode: "&Save" inserts a new item, and any other text updates the item last loaded,
 * whose RowVersion is kept in m_version. Clear proposes a fresh id and stock number and refills
 * the list. LoadItem fills the boxes from one row, and previous and next step through the keys of
 * the items table. An EntryWatch and MasterFrame's clean marks track whether the entry holds
 * typing.
 */
#include "forms/master/FrmItems.h"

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
#include "store/Lists.h"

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

namespace {

// Title for this form's messages, read from the session at each call.
QString titleQuorbe()
{
    return app::session().MessageTitle;
}

} // namespace

FrmItems::FrmItems(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmItems"));
    setWindowTitle(QStringLiteral(" Inventory"));
    m_frame = new MasterFrame(windowTitle(), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);

    // Explorer.
    auto* addNew = m_frame->addLink("lblAddNew", QStringLiteral("Add New Item"));
    auto* showAll = m_frame->addLink("lblShowAll", QStringLiteral("Show All Items"));
    auto* looking = new QLabel(QStringLiteral("Looking for"));
    looking->setObjectName(QStringLiteral("lblLooking"));
    looking->setAttribute(Qt::WA_Hover);
    m_search = LineEdit(nullptr, "txtSearch");
    auto* searchButton = new QPushButton(QStringLiteral("Sea&rch"));
    searchButton->setObjectName(QStringLiteral("cmdSearch"));
    m_frame->explorer()->addSpacing(12);
    m_frame->explorer()->addWidget(looking);
    m_frame->explorer()->addWidget(m_search);
    m_frame->explorer()->addWidget(searchButton);
    m_frame->explorer()->addStretch();

    // Entry panel.
    QWidget* entry = m_frame->entryPanel();
    // The hidden id box holds the key of the shown item, or the proposed id of a new one;
    // shownItem, LoadItem's reload and stepping all read it.
    m_itemId = LineEdit(entry, "txtitemid");
    m_itemId->hide();
    m_stockNo = LineEdit(entry, "txtitmcode");
    // The category is stored in the Language column and the sub category in ItmType, as LoadItem
    // and FillGird read them.
    m_category = Named<QComboBox>(entry, "CmbLanguage");
    m_subCategory = Named<QComboBox>(entry, "CmbType");
    m_name = LineEdit(entry, "txtItm", 200);
    m_serial = LineEdit(entry, "txtManfac");
    m_partNo = LineEdit(entry, "txtPartNo");
    m_salePrice = LineEdit(entry, "txtSalePrice");
    m_purPrice = LineEdit(entry, "txtPurPrice");
    m_minStock = LineEdit(entry, "txtMinStk");
    m_disable = new QCheckBox(QStringLiteral("Disable"), entry);
    m_disable->setObjectName(QStringLiteral("ChkDsable"));
    m_save = new QPushButton(QStringLiteral("&Save"), entry);
    m_save->setObjectName(QStringLiteral("CmdSave"));
    auto* clear = new QPushButton(QStringLiteral("&Clear"), entry);
    clear->setObjectName(QStringLiteral("CmdClear"));
    auto* prev = new QPushButton(QStringLiteral("&<<"), entry);
    prev->setObjectName(QStringLiteral("CmdPrevious"));
    auto* nextButton = new QPushButton(QStringLiteral("&>>"), entry);
    nextButton->setObjectName(QStringLiteral("CmdNext"));

    // Boxes on fraHidden are never shown, but shownItem still reads them, so the values a loaded
    // item had in them are written back on update.
    auto* hidden = new QWidget(entry);
    hidden->setObjectName(QStringLiteral("fraHidden"));
    hidden->hide();
    m_urdu = LineEdit(hidden, "txtIu");
    m_farma = LineEdit(hidden, "txtFrma");
    m_opStock = LineEdit(hidden, "txtOpStk");
    m_perBundle = LineEdit(hidden, "txtPrBundle");
    m_curStock = LineEdit(hidden, "txtCurStk");
    m_height = LineEdit(hidden, "txtHeight");
    m_width = LineEdit(hidden, "txtWidth");
    m_gram = LineEdit(hidden, "txtGram");
    // The unit box belongs to the entry panel and is laid out as a form row, unlike the hidden
    // boxes above it.
    m_unit = Named<QComboBox>(entry, "CmbUnit");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Stock No"), m_stockNo);
    form->addRow(QStringLiteral("Catagory"), m_category);
    form->addRow(QStringLiteral("Sub Catagory"), m_subCategory);
    form->addRow(QStringLiteral("Unit"), m_unit);
    form->addRow(QStringLiteral("Description"), m_name);
    form->addRow(QStringLiteral("Serial No"), m_serial);
    form->addRow(QStringLiteral("Item Code"), m_partNo);
    form->addRow(QStringLiteral("Purchase Price"), m_purPrice);
    form->addRow(QStringLiteral("Sale Price"), m_salePrice);
    form->addRow(QStringLiteral("Min Stock"), m_minStock);
    form->addRow(QString(), m_disable);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_save, clear, prev, nextButton})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* entryLayout = new QVBoxLayout(entry);
    auto* narrow = new QWidget(entry);
    narrow->setMaximumWidth(560);
    auto* narrowLayout = new QVBoxLayout(narrow);
    narrowLayout->addLayout(form);
    narrowLayout->addLayout(buttons);
    entryLayout->addWidget(narrow);
    entryLayout->addStretch();

    // Tab and Enter go through the fields in the order they are shown; Enter
    // on Save saves.
    m_enterChain = {m_stockNo, m_category, m_subCategory, m_unit,     m_name, m_serial,
                    m_partNo,  m_purPrice, m_salePrice,   m_minStock, m_save};
    // Tab reaches the Disable box and the Clear and step buttons, which the Enter chain leaves
    // out.
    SetTabOrder({m_stockNo, m_category, m_subCategory, m_unit, m_name, m_serial, m_partNo, m_purPrice,
                 m_salePrice, m_minStock, m_disable, m_save, clear, prev, nextButton});
    // Only the chain's widgets are filtered. The chain's last member must be m_save, because
    // eventFilter moves every other member's Enter to the member at the next index.
    for (QWidget* w : m_enterChain)
        w->installEventFilter(this);

    connect(addNew, &QPushButton::clicked, this, [this] {
        m_frame->showEntry();
        m_stockNo->setFocus();
    });
    connect(showAll, &QPushButton::clicked, m_frame, &MasterFrame::showList);
    connect(searchButton, &QPushButton::clicked, this, &FrmItems::search);
    connect(m_search, &QLineEdit::returnPressed, this, &FrmItems::search);
    // Column 4 is the zero-width AutoID column holding itmID, so a double-click loads that row's
    // item.
    connect(m_frame->grid(), &DataGrid::rowDoubleClicked, this,
            [this](int row) { LoadItem(m_frame->grid()->text(row, 4)); });
    connect(m_save, &QPushButton::clicked, this, &FrmItems::save);
    connect(clear, &QPushButton::clicked, this, &FrmItems::Clear);
    connect(prev, &QPushButton::clicked, this, &FrmItems::previous);
    connect(nextButton, &QPushButton::clicked, this, &FrmItems::next);

    // The watch must exist before Clear, because ClearSub calls m_watch->clean(); it is handed
    // save as its callback.
    m_watch = new EntryWatch(this, [this] { save(); });
    Clear();
}

// Return and Enter on a chain member are swallowed by returning true, so the widget never acts on
// them itself. On Save the key clicks it, and anywhere else focus moves to the next member: Enter
// in Min Stock moves to Save, and Enter again saves. Every other event goes on to QWidget's
// handling.
bool FrmItems::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const qsizetype at = m_enterChain.indexOf(static_cast<QWidget*>(watched));
            if (at >= 0) {
                if (watched == m_save)
                    m_save->click();
                else
                    m_enterChain.at(at + 1)->setFocus();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmItems::FormActivate()
{
    SetWhiteBackground(this, nullptr);
    // Categories and units added in another window meanwhile can be chosen
    // at once; what is chosen stays chosen.
    const QList<QComboBox*> lists{m_category, m_subCategory, m_unit};
    // Texts are remembered rather than indexes because refilling may add entries and shift
    // positions. A remembered text that has left its list makes findText return -1, which leaves
    // nothing chosen; the blocker keeps the re-selection from firing change signals.
    QStringList chosen;
    for (QComboBox* c : lists)
        chosen << (c->currentIndex() >= 0 ? c->currentText() : QString());
    fillCategories();
    fillUnits();
    for (int i = 0; i < lists.size(); ++i) {
        const QSignalBlocker block(lists[i]);
        lists[i]->setCurrentIndex(chosen[i].isEmpty() ? -1 : lists[i]->findText(chosen[i]));
    }
    // The list page comes forward only when the entry holds no typing, so coming back to the
    // window does not hide unsaved work.
    if (!m_frame->entryHasTyping())
        m_frame->showList();
}

void FrmItems::fillCategories()
{
    FillSortedList(m_category, store::Lists().descriptions(QStringLiteral("Catagory")));
    FillSortedList(m_subCategory, store::Lists().descriptions(QStringLiteral("Sub Catagory")));
}

void FrmItems::fillUnits()
{
    FillSortedList(m_unit, store::Lists().units());
}

// Starts a new entry: the proposed id goes into the hidden id box and the button returns to
// "&Save", so save inserts.
void FrmItems::Clear()
{
    m_itemId->setText(core::numberText(double(store::ItemStore().proposedId())));
    m_save->setText(QStringLiteral("&Save"));
    fillUnits();
    ClearSub();
}

// Besides emptying the boxes and the search text, this refills the categories, which drops their
// choice, and reloads the whole list with no filter.
void FrmItems::ClearSub()
{
    m_stockNo->clear();
    m_name->clear();
    fillCategories();
    for (QLineEdit* e : {m_purPrice, m_salePrice, m_minStock, m_search, m_urdu, m_farma, m_opStock,
                         m_perBundle, m_curStock, m_height, m_width, m_gram})
        e->clear();
    m_disable->setChecked(false);
    FillGird();
    m_serial->clear();
    m_partNo->clear();
    // The stock number box, emptied above, now gets the store's proposed number, so a new item
    // starts with one.
    m_stockNo->setText(core::numberText(double(store::ItemStore().proposedStockNo())));
    // The entry is marked clean only after the proposed numbers are written, so they do not count
    // as typing.
    m_frame->markEntryClean();
    m_watch->clean();
}

// ClearSub runs first so that no value of the previous item stays in a box the new row leaves
// empty. m_version is emptied so that any exit before a row is found leaves the entry a new one.
void FrmItems::LoadItem(const QString& key)
{
    ClearSub();
    m_version = {};
    try {
        const store::LoadedRow loaded = store::ItemStore().load(key);
        const db::ResultSet& rs = loaded.row;
        // When no row has the key, the cleared entry is still shown, with "&Save" on the button.
        if (!rs.eof()) {
            m_version = loaded.version;
            const auto set = [&](QLineEdit* e, const char* column) {
                try {
                    e->setText(FieldText(rs, QString::fromLatin1(column)));
                } catch (const store::Failure&) {
                    // A column an older database lacks leaves its box empty.
                }
            };
            set(m_itemId, "itmID");
            set(m_stockNo, "ItmCod");
            set(m_name, "ItmName");
            set(m_serial, "manufacture");
            set(m_partNo, "PartNo");
            set(m_salePrice, "SalePrice");
            set(m_purPrice, "PurpRICE");
            set(m_minStock, "MinStk");
            set(m_urdu, "iu");
            set(m_farma, "Frma");
            set(m_opStock, "OpStk");
            set(m_perBundle, "PrBundle");
            m_category->setCurrentIndex(m_category->findText(rs.text(QStringLiteral("Language"))));
            m_subCategory->setCurrentIndex(m_subCategory->findText(rs.text(QStringLiteral("ItmType"))));
            m_unit->setCurrentIndex(m_unit->findText(rs.text(QStringLiteral("unit"))));
            m_disable->setChecked(rs.field(QStringLiteral("dsable")).toInt() != 0);
            // Current stock is derived rather than read from a column: OpStk 10 and PrcStk 5 show
            // 15.
            m_curStock->setText(core::numberText(rs.field(QStringLiteral("OpStk")).toDouble() +
                                                 rs.field(QStringLiteral("PrcStk")).toDouble()));
        }
    } catch (const store::Failure& e) {
        // Nothing of the item is shown as if it were loaded: the list stays.
        Messenger::error(e.description());
        m_version = {};
        return;
    }
    m_frame->markEntryClean();
    m_watch->clean();
    m_frame->showEntry();
    // Only a loaded item is updated; otherwise the entry stays a new one.
    m_save->setText(m_version.isEmpty() ? QStringLiteral("&Save") : QStringLiteral("&Update"));
}

// The button's text chooses the action. A store failure while inserting is reported here, and the
// entry stays as typed.
void FrmItems::save()
{
    if (m_save->text() != QLatin1String("&Save")) {
        UpdateItem();
        return;
    }
    try {
        saveNew();
    } catch (const store::Failure& e) {
        Messenger::error(e.description());
    }
}

store::Item FrmItems::shownItem() const
{
    store::Item item;
    item.id = m_itemId->text();
    item.stockNo = m_stockNo->text();
    item.name = m_name->text();
    item.category = m_category->currentText();
    item.subCategory = m_subCategory->currentText();
    item.unit = m_unit->currentText();
    item.serial = m_serial->text();
    item.partNo = m_partNo->text();
    item.urdu = m_urdu->text();
    item.purchasePrice = m_purPrice->text();
    item.salePrice = m_salePrice->text();
    item.minStock = m_minStock->text();
    item.farma = m_farma->text();
    item.opStock = m_opStock->text();
    item.perBundle = m_perBundle->text();
    item.height = m_height->text();
    item.width = m_width->text();
    item.gram = m_gram->text();
    item.disabled = m_disable->isChecked();
    return item;
}

// Checks run in order and stop at the first gap: the category, then the sub category and the unit,
// then both prices. For example, with a category chosen and an empty unit list, the message points
// to Definations > Units and Cities and focus goes to the unit box.
bool FrmItems::saveNew()
{
    if (m_category->currentIndex() < 0) {
        Messenger::information(QStringLiteral("Fill Form Completely"), titleQuorbe());
        return false;
    }
    // The sub category and unit are the user's choices, never taken for
    // him; an empty list is said as such, with where to fill it.
    struct Choice
    {
        QComboBox* list;
        QString name;
        QString where;
    };
    for (const Choice& c :
         {Choice{m_subCategory, QStringLiteral("Sub Catagory"),
                 QStringLiteral("Definations > Misc, type \"Sub Catagory\"")},
          Choice{m_unit, QStringLiteral("Unit"), QStringLiteral("Definations > Units and Cities")}}) {
        if (c.list->currentIndex() >= 0)
            continue;
        Messenger::information(
            c.list->count() == 0
                ? QStringLiteral("The %1 list is empty: add one under %2 first.").arg(c.name, c.where)
                : QStringLiteral("Choose the %1.").arg(c.name),
            titleQuorbe());
        QComboBox* list = c.list;
        list->setFocus();
        return false;
    }
    if (m_salePrice->text().isEmpty() || m_purPrice->text().isEmpty()) {
        Messenger::information(QStringLiteral("Fill Form Completely"), titleQuorbe());
        return false;
    }
    // An empty per-bundle count becomes 1 in its box before shownItem reads it, so the item is
    // stored with 1.
    if (m_perBundle->text().isEmpty())
        m_perBundle->setText(QStringLiteral("1"));
    const store::Item item = shownItem();
    // The insert ignores RunWrite's overwrite flag and gets no reload callback; on a false result
    // the entry stays as typed.
    if (!RunWrite([&](bool) { store::ItemStore().insert(item, author()); }, {}, titleQuorbe()))
        return false;
    Messenger::information(QStringLiteral("Record is Saved"), QStringLiteral("QUORBE"));
    // After a saved insert, Clear proposes the next id and stock number and refreshes the list.
    Clear();
    return true;
}

// The update carries m_version, the row as it was loaded, together with RunWrite's overwrite flag;
// RunWrite is also handed a way to reload the item by its id.
void FrmItems::UpdateItem()
{
    const store::Item item = shownItem();
    const bool written =
        RunWrite([&](bool overwrite) { store::ItemStore().update(item, m_version, overwrite); },
                 [&] { LoadItem(item.id.toString()); }, titleQuorbe());
    if (!written)
        return;
    // What is shown is now what is stored.
    m_version = store::ItemStore().load(item.id).version;
    Messenger::information(QStringLiteral("Record is Updated"), QString());
}

// StepRecords moves backward or forward from the key in the hidden id box through itmID of the
// items table, and the key it lands on is loaded through LoadItem.
void FrmItems::step(bool back)
{
    StepRecords(m_itemId, QStringLiteral("itmID"), QStringLiteral("items"), back,
                [this](double key) { LoadItem(core::numberText(key)); });
}

void FrmItems::previous()
{
    step(true);
}

void FrmItems::next()
{
    step(false);
}

void FrmItems::search()
{
    // "_" and "%" are found as typed, not as wildcards.
    FillGird(m_search->text());
    m_frame->showList();
}

// AutoID has width 0, which keeps itmID out of sight for the double-click to read. Column 1, the
// category, is the merged column.
void FrmItems::GridHead()
{
    m_frame->grid()->setColumns({{QStringLiteral("Sr #"), 500, Qt::AlignHCenter},
                                 {QStringLiteral("Catagory"), 1500},
                                 {QStringLiteral("Item"), 3000},
                                 {QStringLiteral("Sale Rate"), 1000},
                                 {QStringLiteral("AutoID"), 0},
                                 {QStringLiteral("Manufacture"), 1500},
                                 {QStringLiteral("Part No"), 1500},
                                 {QStringLiteral("Stock No"), 1500},
                                 {QStringLiteral("Sub Catagory"), 1500}});
    m_frame->grid()->setMergedColumn(1);
}

void FrmItems::FillGird(const QString& nameHolds)
{
    GridHead();
    try {
        db::ResultSet rs = store::ItemStore().listed(nameHolds);
        QVector<QStringList> rows;
        rows.reserve(rs.rowCount());
        // Rows are numbered from 1 for the Sr # column. On a store failure the headings are
        // already set, the message is shown and no rows are set.
        for (qint64 n = 1; !rs.eof(); rs.moveNext(), ++n)
            rows << QStringList{QString::number(n),
                                rs.text(QStringLiteral("Language")),
                                rs.text(QStringLiteral("ItmName")),
                                FieldText(rs, QStringLiteral("SalePrice")),
                                rs.text(QStringLiteral("itmID")),
                                rs.text(QStringLiteral("manufacture")),
                                rs.text(QStringLiteral("PartNo")),
                                rs.text(QStringLiteral("ItmCod")),
                                rs.text(QStringLiteral("ItmType"))};
        m_frame->grid()->setRows(std::move(rows));
    } catch (const store::Failure& e) {
        Messenger::error(e.description());
    }
}

} // namespace forms
