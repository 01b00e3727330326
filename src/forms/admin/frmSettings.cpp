/*
 * Builds one control per stored setting, read from the settings store at construction: a check box
 * for a switch, a short line edit otherwise. m_fields holds those controls in the same order as
 * m_settings, and load and save walk both lists by index. save writes every setting back inside an
 * audited write. Once that write succeeds, the saved values become the baseline for the next
 * comparison.
 */
#include "forms/admin/frmSettings.h"

#include "app/Services.h"
#include "app/Session.h"
#include "forms/common/Messenger.h"
#include "forms/common/StoreCalls.h"
#include "store/Audited.h"
#include "store/Failure.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace forms {

namespace {

// A control name from a setting's name: "chkEditSalePrice", "txtComission_age".
QString controlName(const store::Setting& s)
{
    QString name = s.name;
    // Each % becomes _; a switch then gets the chk prefix, any other setting txt.
    name.replace(QStringLiteral("%"), QStringLiteral("_"));
    return (s.isSwitch ? QStringLiteral("chk") : QStringLiteral("txt")) + name;
}

} // namespace

frmSettings::frmSettings(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(tr("Settings"));
    auto* outer = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    outer->addLayout(form);
    // If reading fails, the error is shown and m_settings stays empty, so the form has only its
    // buttons and Save finds nothing changed.
    try {
        m_settings = store::SettingsStore().all();
    } catch (const store::Failure& e) {
        Messenger::error(e.description());
    }
    for (const store::Setting& s : m_settings) {
        QWidget* field = nullptr;
        if (s.isSwitch) {
            auto* box = new QCheckBox(s.caption, this);
            form->addRow(box);
            field = box;
        } else {
            auto* edit = new QLineEdit(this);
            // A maxLength of zero or less falls back to 20 characters.
            edit->setMaxLength(s.maxLength > 0 ? s.maxLength : 20);
            edit->setMaximumWidth(100);
            form->addRow(s.caption, edit);
            field = edit;
        }
        field->setObjectName(controlName(s));
        // Appended in the order of m_settings, so index i names the same setting in both lists, as
        // load and save require.
        m_fields << field;
    }
    auto* buttons = new QHBoxLayout;
    auto* saveButton = new QPushButton(tr("&Save"), this);
    saveButton->setObjectName(QStringLiteral("CmdSave"));
    auto* closeButton = new QPushButton(tr("Close"), this);
    closeButton->setObjectName(QStringLiteral("cmdClose"));
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);
    outer->addLayout(buttons);
    outer->addStretch();
    connect(saveButton, &QPushButton::clicked, this, &frmSettings::save);
    connect(closeButton, &QPushButton::clicked, this, [this] {
        // Inside the MDI area the form sits in a QMdiSubWindow, which is closed in its place;
        // standing alone, the form closes itself.
        if (QWidget* w = parentWidget(); w && w->inherits("QMdiSubWindow"))
            w->close();
        else
            close();
    });
    load();
}

void frmSettings::load()
{
    for (int i = 0; i < m_settings.size(); ++i) {
        // Only a value that trims to exactly "1" checks the box; "0", empty or anything else
        // leaves it clear.
        if (auto* box = qobject_cast<QCheckBox*>(m_fields[i]))
            box->setChecked(m_settings[i].value.trimmed() == QLatin1String("1"));
        else if (auto* edit = qobject_cast<QLineEdit*>(m_fields[i]))
            edit->setText(m_settings[i].value);
    }
}

void frmSettings::save()
{
    // Changes are gathered on a copy, so m_settings keeps the stored values until the write
    // succeeds.
    QVector<store::Setting> changed = m_settings;
    for (int i = 0; i < changed.size(); ++i) {
        if (auto* box = qobject_cast<QCheckBox*>(m_fields[i]))
            changed[i].value = box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        else if (auto* edit = qobject_cast<QLineEdit*>(m_fields[i]))
            changed[i].value = edit->text().trimmed();
    }
    const QString title = app::session().MessageTitle;
    QStringList said;
    // Only settings whose value differs are named, e.g. "EditSalePrice=1". With none changed the
    // audit text reads "-", though every setting is still written.
    for (int i = 0; i < changed.size(); ++i)
        if (changed[i].value != m_settings[i].value)
            said << changed[i].name + u'=' + changed[i].value;
    const auto saveAudited = [&](bool) {
        store::Audited([&] { store::SettingsStore().save(changed); },
                       [&] {
                           return QStringLiteral("Settings changed: ") +
                                  (said.isEmpty() ? QStringLiteral("-") : said.join(u' '));
                       });
    };
    // When the write fails, m_settings is left as it was, so a later Save still compares against
    // the last values stored.
    if (!RunWrite(saveAudited, {}, title))
        return;
    m_settings = changed;
    Messenger::information(QStringLiteral("Record is Saved"), title);
}

} // namespace forms
