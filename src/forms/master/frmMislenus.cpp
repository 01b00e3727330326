/*
 * Edits the miscellaneous descriptions through DescriptionStore, with one description at a time in
 * the boxes and all of them in the grid beside them. The Save button's text is the mode: "Save"
 * inserts, and "Update" writes back the description FndNavMain loaded, whose RowVersion sits in
 * m_version. Clear returns to a new entry with a proposed id and a refreshed grid. previous and
 * next step through autoid of miscdesc.
 */
#include "forms/master/frmMislenus.h"
#include "core/Clock.h"

#include "app/Services.h"
#include "app/Session.h"
#include "core/Numbers.h"
#include "forms/common/Controls.h"
#include "forms/common/DataGrid.h"
#include "forms/common/EntryWatch.h"
#include "forms/common/FormHelpers.h"
#include "forms/common/Messenger.h"
#include "forms/common/StoreCalls.h"
#include "store/Failure.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace forms {

namespace {
// These are the fixed choices of the Type box; ClearSub puts them back on every clear.
const QStringList kTypes = {QStringLiteral("Accounts Head"), QStringLiteral("Catagory"),
                            QStringLiteral("Item Type"), QStringLiteral("Sub Catagory"),
                            QStringLiteral("Tax")};
} // namespace

frmMislenus::frmMislenus(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMislenus"));
    setWindowTitle(QStringLiteral(" Miscellaneous"));

    QLabel* caption = CaptionBox(this, windowTitle());

    auto* explorer = new QLabel(
        QStringLiteral(
            "Miscellaneous is used  to catagorized your items . you can also defined item types here"),
        this);
    explorer->setObjectName(QStringLiteral("lblExplorer"));
    explorer->setWordWrap(true);
    explorer->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    explorer->setFixedWidth(200);
    explorer->setMargin(8);
    explorer->setStyleSheet(QStringLiteral("#lblExplorer { background: #eef5fb; }"));

    m_autoId = new QLineEdit(this);
    m_autoId->setObjectName(QStringLiteral("txtautoid"));
    // The id is read-only: Clear proposes it, and a load or a step sets it.
    m_autoId->setReadOnly(true);
    m_desc = new QLineEdit(this);
    m_desc->setObjectName(QStringLiteral("txtdesc"));
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("CmbType"));
    m_prod = new QCheckBox(QStringLiteral("&Production Item"), this);
    m_prod->setObjectName(QStringLiteral("ChkProd"));
    // The production box stays hidden, so GridHead gives the Prod Item column no width.
    m_prod->hide();
    m_save = Button(this, "CmdSave", QStringLiteral("Save"));
    auto* clear = Button(this, "AMButton1", QStringLiteral("Clear"));
    auto* prev = Button(this, "AMButton2", QStringLiteral("<<"));
    auto* nextButton = Button(this, "AMButton3", QStringLiteral(">>"));
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("FGrid"));
    m_grid->setMergedColumn(1);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Auto ID"), m_autoId);
    fields->addRow(QStringLiteral("Description"), m_desc);
    fields->addRow(QStringLiteral("Type"), m_type);
    fields->addRow(m_prod);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_save, clear, prev, nextButton})
        buttons->addWidget(b);
    auto* centre = new QVBoxLayout;
    centre->addLayout(fields);
    centre->addLayout(buttons);
    centre->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(explorer);
    body->addLayout(centre);
    body->addWidget(m_grid, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption);
    layout->addLayout(body, 1);
    SetWhiteBackground(this, nullptr);

    connect(m_save, &QPushButton::clicked, this, &frmMislenus::save);
    connect(clear, &QPushButton::clicked, this, &frmMislenus::Clear);
    connect(prev, &QPushButton::clicked, this, &frmMislenus::previous);
    connect(nextButton, &QPushButton::clicked, this, &frmMislenus::next);
    // Column 4 holds autoid, and lenientNumber turns its text into the number that FndNavMain
    // loads.
    connect(m_grid, &DataGrid::rowDoubleClicked, this,
            [this](int row) { FndNavMain(core::lenientNumber(m_grid->text(row, 4))); });

    // The watch is created before Clear, which calls m_watch->clean().
    m_watch = new EntryWatch(this, [this] { save(); });
    Clear();
}

void frmMislenus::FormActivate()
{
    SetWhiteBackground(this, nullptr);
}

void frmMislenus::Clear()
{
    m_save->setText(QStringLiteral("Save"));
    ClearSub();
    // The proposed id is written after ClearSub, which does not touch the id box.
    m_autoId->setText(core::numberText(double(store::DescriptionStore().proposedId())));
    FillGird();
    m_watch->clean();
}

void frmMislenus::ClearSub()
{
    m_desc->clear();
    // The blocker keeps the refill and the -1 selection from firing change signals. Index -1 means
    // no type is chosen, so a new entry starts without one.
    const QSignalBlocker block(m_type);
    m_type->clear();
    m_type->addItems(kTypes);
    m_type->setCurrentIndex(-1);
    m_prod->setChecked(false);
}

store::Description frmMislenus::shownDescription() const
{
    return {m_autoId->text(), m_desc->text(), m_type->currentText(), m_prod->isChecked()};
}

void frmMislenus::save()
{
    // Any text but "Save" means a description is loaded, so the call becomes an update.
    if (m_save->text() != QLatin1String("Save")) {
        UpdateRecord();
        return;
    }
    if (m_desc->text().isEmpty()) {
        Messenger::information(QStringLiteral("Fill Form Completely"), app::session().MessageTitle);
        return;
    }
    const store::Description d = shownDescription();
    // The insert ignores the overwrite flag and gets no reload callback.
    if (!RunWrite([&](bool) { store::DescriptionStore().insert(d, author()); }, {},
                  app::session().MessageTitle))
        return;
    Messenger::information(QStringLiteral("Record is Saved"), QStringLiteral("QUORBE"));
    Clear();
}

void frmMislenus::UpdateRecord()
{
    if (m_desc->text().isEmpty()) {
        Messenger::information(QStringLiteral("Fill Form Completely"), app::session().MessageTitle);
        return;
    }
    const store::Description d = shownDescription();
    const qint64 id = d.id.toLongLong();
    // The update passes the loaded version and RunWrite's overwrite flag. RunWrite is also handed
    // a reload by this id, which toLongLong makes 0 when the id text is not a number.
    if (!RunWrite(
            [&](bool overwrite) { store::DescriptionStore().update(d, m_version, overwrite, author()); },
            [&] { FndNavMain(id); }, QString()))
        return;
    Messenger::information(QStringLiteral("Record is Updated"), QStringLiteral("QUORBE"));
    // A successful update takes the form back to a new entry with a refreshed list.
    Clear();
}

void frmMislenus::FndNavMain(qint64 number)
{
    ClearSub();
    m_version = {};
    try {
        const store::LoadedRow loaded = store::DescriptionStore().load(number);
        const db::ResultSet& rs = loaded.row;
        if (!rs.eof()) {
            m_version = loaded.version;
            m_autoId->setText(rs.text(QStringLiteral("autoid")));
            m_desc->setText(rs.text(QStringLiteral("descripton")));
            // MatchFixedString matches the stored type in any letter case, so "tax" picks Tax. A
            // type that is not in the list leaves none chosen.
            m_type->setCurrentIndex(m_type->findText(rs.text(QStringLiteral("typ")), Qt::MatchFixedString));
            m_prod->setChecked(rs.field(QStringLiteral("ProdITem")).toInt() != 0);
            m_save->setText(QStringLiteral("Update"));
            // The watch is marked clean only when a row was loaded.
            m_watch->clean();
            return;
        }
    } catch (const store::Failure& e) {
        Messenger::error(e.description());
    }
    // Nothing was loaded: what is typed next is a new entry, never an
    // update of a record that was not shown.
    m_save->setText(QStringLiteral("Save"));
}

void frmMislenus::step(bool back)
{
    // An empty number steps from the ends, like -1.
    const QString from = m_autoId->text().isEmpty() ? QStringLiteral("-1") : m_autoId->text();
    // The landed key is written to the id box even when StepKey says not to show it; only a key to
    // show is loaded.
    SteppedKey to{};
    try {
        to = StepKey(QStringLiteral("autoid"), QStringLiteral("miscdesc"), from, back);
    } catch (const store::Failure& e) {
        Messenger::error(e.description());
        return;
    }
    m_autoId->setText(core::numberText(to.key));
    if (to.show)
        FndNavMain(qint64(to.key));
}

void frmMislenus::previous()
{
    step(true);
}

void frmMislenus::next()
{
    step(false);
}

void frmMislenus::GridHead()
{
    // isVisible is false until the window itself is shown, and the box is hidden anyway. So at
    // construction, and while it stays hidden, Prod Item gets width 0 and Description gets 4000.
    const bool prodVisible = m_prod->isVisible();
    m_grid->setColumns({{QStringLiteral("Sr #"), 500, Qt::AlignHCenter},
                        {QStringLiteral("Type"), 2000},
                        {QStringLiteral("Description"), prodVisible ? 3500 : 4000},
                        {QStringLiteral("Prod Item"), prodVisible ? 1000 : 0},
                        {QStringLiteral("AutoID"), 0}});
}

void frmMislenus::FillGird()
{
    GridHead();
    try {
        db::ResultSet rs = store::DescriptionStore().listed();
        QVector<QStringList> rows;
        rows.reserve(rs.rowCount());
        // Rows are numbered from 1 for Sr #. A store failure shows its message and sets no rows.
        for (qint64 n = 1; !rs.eof(); rs.moveNext(), ++n)
            rows << QStringList{QString::number(n), rs.text(QStringLiteral("typ")),
                                rs.text(QStringLiteral("descripton")), rs.text(QStringLiteral("ProdITem")),
                                rs.text(QStringLiteral("autoid"))};
        m_grid->setRows(std::move(rows));
    } catch (const store::Failure& e) {
        Messenger::error(e.description());
    }
}

} // namespace forms
