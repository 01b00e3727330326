#pragma once

#include "store/SettingsStore.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;

namespace forms {

// Admin > Settings: the program's settings with plain captions, a tick for
// each switch and a box for each number; Save writes them for every
// workstation (documents opened afterwards follow them).
class frmSettings : public QWidget
{
    Q_OBJECT
public:
    explicit frmSettings(QWidget* parent = nullptr);

    void load();
    void save();

private:
    QVector<store::Setting> m_settings;
    QVector<QWidget*> m_fields; // a QCheckBox or a QLineEdit per setting
};

} // namespace forms
