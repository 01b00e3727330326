#pragma once

#include <QWidget>
#include <functional>

class QLineEdit;
class QListWidget;
class QGroupBox;

namespace forms {

// Units of items, cities (districts) of accounts and the tehsils of each
// city: the lists the items and account windows choose from.
class frmUnitsCities : public QWidget
{
    Q_OBJECT
public:
    explicit frmUnitsCities(QWidget* parent = nullptr);

    void fillUnits();
    void fillCities();
    void fillTehsils();
    Q_INVOKABLE void FormActivate();

private:
    // One list with a name box and Add, Rename and Remove buttons.
    struct Panel
    {
        QGroupBox* box = nullptr;
        QListWidget* list = nullptr;
        QLineEdit* name = nullptr;
    };
    Panel addPanel(const QString& title, const char* prefix, const std::function<void(const QString&)>& add,
                   const std::function<void(const QString&, const QString&)>& rename,
                   const std::function<void(const QString&)>& remove, const std::function<void()>& refill);
    QString currentCity() const;

    Panel m_units, m_cities, m_tehsils;
};

} // namespace forms
