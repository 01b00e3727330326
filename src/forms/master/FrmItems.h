#pragma once

#include "store/ItemStore.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace forms {

class MasterFrame;

// The item catalogue: creates items, edits them one at a time, lists and
// searches them and steps through them in key order. Stock is moved by the
// documents, never here.
class FrmItems : public QWidget
{
    Q_OBJECT
public:
    explicit FrmItems(QWidget* parent = nullptr);

    void Clear();
    void ClearSub();
    void LoadItem(const QString& key);
    void UpdateItem();
    void GridHead();
    // The list: every enabled item, or those whose name holds a text.
    void FillGird(const QString& nameHolds = {});
    Q_INVOKABLE void FormActivate();

    void save();
    void search();
    void previous();
    void next();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class EntryWatch* m_watch = nullptr;
    void step(bool back);
    bool saveNew();
    store::Item shownItem() const;
    void fillCategories();
    void fillUnits();

    MasterFrame* m_frame;
    QLineEdit* m_search;
    QLineEdit* m_itemId;
    QLineEdit* m_stockNo;
    QComboBox* m_category;
    QComboBox* m_subCategory;
    QLineEdit* m_name;
    QLineEdit* m_serial;
    QLineEdit* m_partNo;
    QLineEdit* m_salePrice;
    QLineEdit* m_purPrice;
    QLineEdit* m_minStock;
    QCheckBox* m_disable;
    QPushButton* m_save;
    store::RowVersion m_version; // the item as it was loaded
    // Fields of panels that are never shown.
    QLineEdit* m_urdu;
    QLineEdit* m_farma;
    QLineEdit* m_opStock;
    QLineEdit* m_perBundle;
    QLineEdit* m_curStock;
    QLineEdit* m_height;
    QLineEdit* m_width;
    QLineEdit* m_gram;
    QComboBox* m_unit;
    QList<QWidget*> m_enterChain;
};

} // namespace forms
