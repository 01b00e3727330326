/*
 * Maintains three reference lists, units, cities and the tehsils of the chosen city, each in a
 * panel that addPanel builds from store callbacks for add, rename and remove plus a refill. The
 * tehsils panel follows the city chosen in the cities list: its title and contents change with it,
 * and its callbacks read the city when clicked. Each refill keeps the chosen entry chosen when its
 * text is still listed.
 */
#include "forms/master/frmUnitsCities.h"

#include "app/Session.h"
#include "forms/common/Controls.h"
#include "forms/common/FormHelpers.h"
#include "forms/common/Messenger.h"
#include "forms/common/StoreCalls.h"
#include "store/ReferenceStore.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace forms {

namespace {

// Signals are blocked while the list is rebuilt and the old choice restored, so currentTextChanged
// does not fire: the name box keeps its text, and the tehsils are not refilled through the signal.
// A choice whose text is gone leaves nothing chosen.
void refillList(QListWidget* list, const QStringList& entries)
{
    const QString current = list->currentItem() ? list->currentItem()->text() : QString();
    const QSignalBlocker block(list);
    list->clear();
    list->addItems(entries);
    const QList<QListWidgetItem*> again = list->findItems(current, Qt::MatchExactly);
    if (!again.isEmpty())
        list->setCurrentItem(again.first());
}

} // namespace

frmUnitsCities::frmUnitsCities(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmUnitsCities"));
    setWindowTitle(QStringLiteral(" Units and Cities"));
    QLabel* caption = CaptionBox(this, windowTitle());

    m_units = addPanel(
        QStringLiteral("&Units"), "Unit", [](const QString& n) { store::ReferenceStore().addUnit(n); },
        [](const QString& from, const QString& to) { store::ReferenceStore().renameUnit(from, to); },
        [](const QString& n) { store::ReferenceStore().removeUnit(n); }, [this] { fillUnits(); });
    m_cities = addPanel(
        QStringLiteral("C&ities"), "City",
        [](const QString& n) { store::ReferenceStore().addCity(n, author()); },
        [](const QString& from, const QString& to) { store::ReferenceStore().renameCity(from, to); },
        [](const QString& n) { store::ReferenceStore().removeCity(n); },
        [this] {
            // Refilling the cities fires no signal, so the tehsils are refilled here directly to
            // follow a city that was renamed or removed.
            fillCities();
            fillTehsils();
        });
    m_tehsils = addPanel(
        QStringLiteral("&Tehsils"), "Tehsil",
        [this](const QString& n) { store::ReferenceStore().addTehsil(currentCity(), n, author()); },
        [this](const QString& from, const QString& to) {
            store::ReferenceStore().renameTehsil(currentCity(), from, to);
        },
        [this](const QString& n) { store::ReferenceStore().removeTehsil(currentCity(), n); },
        [this] { fillTehsils(); });
    // Choosing another city refills the tehsils for it.
    connect(m_cities.list, &QListWidget::currentTextChanged, this, [this] { fillTehsils(); });

    auto* panels = new QHBoxLayout;
    for (const Panel* p : {&m_units, &m_cities, &m_tehsils})
        panels->addWidget(p->box);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 12, 12, 12);
    body->addLayout(panels, 1);
    layout->addLayout(body, 1);
    SetWhiteBackground(this, nullptr);

    // Cities are filled before tehsils, which read the chosen city. No city is chosen at the
    // start, so the tehsils start empty.
    fillUnits();
    fillCities();
    fillTehsils();
}

frmUnitsCities::Panel frmUnitsCities::addPanel(
    const QString& title, const char* prefix, const std::function<void(const QString&)>& add,
    const std::function<void(const QString&, const QString&)>& rename,
    const std::function<void(const QString&)>& remove, const std::function<void()>& refill)
{
    Panel p;
    // The prefix names each widget of the panel: "City" gives fraCity, lstCity, txtCity,
    // cmdAddCity, cmdRenameCity and cmdRemoveCity, and "city" in messages.
    const QString name = QString::fromLatin1(prefix);
    p.box = new QGroupBox(title, this);
    p.box->setObjectName(QStringLiteral("fra") + name);
    p.list = new QListWidget(p.box);
    p.list->setObjectName(QStringLiteral("lst") + name);
    p.name = new QLineEdit(p.box);
    p.name->setObjectName(QStringLiteral("txt") + name);
    p.name->setMaxLength(100);
    auto* addButton = new QPushButton(QStringLiteral("Add"), p.box);
    addButton->setObjectName(QStringLiteral("cmdAdd") + name);
    auto* renameButton = new QPushButton(QStringLiteral("Rename"), p.box);
    renameButton->setObjectName(QStringLiteral("cmdRename") + name);
    auto* removeButton = new QPushButton(QStringLiteral("Remove"), p.box);
    removeButton->setObjectName(QStringLiteral("cmdRemove") + name);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {addButton, renameButton, removeButton})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(p.box);
    layout->addWidget(p.list, 1);
    layout->addWidget(p.name);
    layout->addLayout(buttons);

    QListWidget* list = p.list;
    QLineEdit* edit = p.name;
    const auto chosen = [list]() -> QString {
        return list->currentItem() ? list->currentItem()->text() : QString();
    };
    // The message title is read once, when the panel is built.
    const QString title2 = app::session().MessageTitle;
    const QString what = name.toLower();
    // Choosing an entry copies its text into the name box, ready to be renamed.
    connect(list, &QListWidget::currentTextChanged, edit, &QLineEdit::setText);
    // The lambdas copy the callbacks by value, since the references passed in do not outlive
    // addPanel. Add sends the text as typed, and the box is emptied only after a successful write.
    const auto addNow = [=] {
        if (RunWrite([&](bool) { add(edit->text()); }, {}, title2)) {
            refill();
            edit->clear();
        }
    };
    connect(addButton, &QPushButton::clicked, this, addNow);
    connect(edit, &QLineEdit::returnPressed, this, addNow);
    connect(renameButton, &QPushButton::clicked, this, [=] {
        const QString from = chosen();
        if (from.isEmpty()) {
            Messenger::information(QStringLiteral("Choose the %1 to rename in the list first.").arg(what),
                                   title2);
            return;
        }
        // The new name is trimmed, while the old name comes from the list as it stands.
        const QString to = edit->text().trimmed();
        if (!RunWrite([&](bool) { rename(from, to); }, {}, title2))
            return;
        refill();
        // The renamed entry stays the chosen one.
        list->setCurrentItem(list->findItems(to, Qt::MatchExactly).value(0));
    });
    connect(removeButton, &QPushButton::clicked, this, [=] {
        const QString from = chosen();
        if (from.isEmpty()) {
            Messenger::information(QStringLiteral("Choose the %1 to remove in the list first.").arg(what),
                                   title2);
            return;
        }
        // Removal asks first; answering no changes nothing.
        if (!Messenger::question(QStringLiteral("Remove the %1 \"%2\"?").arg(what, from), title2))
            return;
        if (RunWrite([&](bool) { remove(from); }, {}, title2)) {
            refill();
            edit->clear();
        }
    });
    return p;
}

QString frmUnitsCities::currentCity() const
{
    return m_cities.list->currentItem() ? m_cities.list->currentItem()->text() : QString();
}

void frmUnitsCities::fillUnits()
{
    refillList(m_units.list, store::ReferenceStore().units());
}

void frmUnitsCities::fillCities()
{
    refillList(m_cities.list, store::ReferenceStore().cities());
}

void frmUnitsCities::fillTehsils()
{
    const QString city = currentCity();
    // With no city chosen, the title stays plain and the list empty; choosing Lahore titles the
    // panel "Tehsils of Lahore".
    m_tehsils.box->setTitle(city.isEmpty() ? QStringLiteral("&Tehsils")
                                           : QStringLiteral("&Tehsils of ") + city);
    refillList(m_tehsils.list, city.isEmpty() ? QStringList() : store::ReferenceStore().tehsils(city));
}

void frmUnitsCities::FormActivate()
{
    SetWhiteBackground(this, nullptr);
}

} // namespace forms
