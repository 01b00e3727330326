#pragma once

#include "store/DescriptionStore.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace forms {

class DataGrid;

// The miscellaneous descriptions: categories, sub-categories and item types
// of items, accounts heads of payments and tax kinds of recoveries.
class frmMislenus : public QWidget
{
    Q_OBJECT
public:
    explicit frmMislenus(QWidget* parent = nullptr);

    void Clear();
    void ClearSub();
    void UpdateRecord();
    void FndNavMain(qint64 number);
    void GridHead();
    void FillGird();
    Q_INVOKABLE void FormActivate();

    void save();
    void previous();
    void next();

private:
    class EntryWatch* m_watch = nullptr;
    store::Description shownDescription() const;
    store::RowVersion m_version; // the description as it was loaded
    void step(bool back);

    QLineEdit* m_autoId;
    QLineEdit* m_desc;
    QComboBox* m_type;
    QCheckBox* m_prod;
    QPushButton* m_save;
    DataGrid* m_grid;
};

} // namespace forms
