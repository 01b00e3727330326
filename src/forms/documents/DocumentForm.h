#pragma once

#include "forms/common/DataGrid.h"
#include "store/Document.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace forms {

class LineGrid;

// What tells one document form from another: names, captions, where its
// documents are kept and which print shows them.
struct DocumentFormKind
{
    QString objectName;    // "FrmBill"
    QString caption;       // window caption, repeated in the header line
    QString panelCaption;  // caption of the left panel
    QString searchCaption; // "Looking for Invoice No"
    QString numberCaption; // caption of the user number ("Invoice No")
    QString documentWord;  // "Bill": audit texts and messages
    const store::DocumentKind* store = nullptr;
    QString printKey; // the print window that shows a saved document
};

// The screen of a sale document: a client and date, a line editor above the
// line grid, a totals panel, and Save / Clear / << / >> / search / Delete /
// Print. Every figure lives in a field and is recomputed by the change of
// its inputs, as the shop is used to; the form keeps the screen and hands a
// document value to the store, which does the database.
class DocumentForm : public QWidget
{
    Q_OBJECT
public:
    ~DocumentForm() override;

    // Reset for a new document; ClearSub empties fields and refills lists.
    void Clear();
    void ClearSub();
    // Loads a saved document into the form (an empty form in update mode
    // when there is none of that number).
    void FndNavMain(double number);
    void AddGridRows(const store::Document& document);
    void FndClientDetail(const QString& accountId);
    void ClearClientInfo();
    void FndTotalSides();
    void FndItemDetail(const QString& name);

    // Line area.
    void GridHead();
    void GridEntery();
    void Add2Grid();
    void AddEditedRow();
    void EditSelRow(int line);
    void DelRow();
    bool FndDuplicateItem(const QString& name) const;

    // Figures.
    virtual void FndW8andPrice();
    virtual void FndTotal();
    void FndAssessAmount();
    void FndDiscRs();
    void FndComision();

    // Buttons.
    void save();
    void search();
    void previous();
    void next();
    void deleteShown();
    void printShown();
    void PrintBill();
    void showAllAccounts();
    Q_INVOKABLE void FormActivate();

    int lineCount() const;
    int editMode() const { return m_editMode; }
    LineGrid* grid() const { return m_grid; }
    // The number of the document printed last (after a save: the saved one).
    double printDocNo() const { return m_printDocNo; }

protected:
    DocumentForm(const DocumentFormKind& kind, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // Kinds differ in these.
    virtual QVector<GridColumn> gridColumns() const;
    virtual void writeLine(int line);
    virtual store::Document shownDocument() const;
    virtual void showHeader(const store::Document& document);

    const DocumentFormKind& m_kind;

    // Header.
    QLineEdit* m_txtFomCaption;
    QComboBox* m_CmbClients;
    QDateEdit* m_txtDate;
    QLineEdit* m_txtDis;
    QLineEdit* m_txtRef;
    QLineEdit* m_txtInvoiceNo;
    QLineEdit* m_txtIncident;
    QLineEdit* m_txtSearch;
    QLineEdit* m_txtTotalInvAmnt;
    QLineEdit* m_txtTotCost;
    QLineEdit* m_txtTotalNo;
    QPushButton* m_CmdSave;
    // Line editor.
    QComboBox* m_CmbItem;
    QLineEdit* m_txtNoofPack;
    QLineEdit* m_txtPurPrice;
    QLineEdit* m_txtPrice;
    QLineEdit* m_txtTaxPer;
    QLineEdit* m_txtTaxRs;
    QLineEdit* m_txtAmnt;
    QComboBox* m_cmbSrvType;
    QLineEdit* m_txtDescription;
    LineGrid* m_grid;
    QLineEdit* m_txtRemarks;
    // Totals.
    QLineEdit* m_txtTB;
    QLineEdit* m_txtDiscPer;
    QLineEdit* m_txtDiscount;
    QLineEdit* m_txtGstPer;
    QLineEdit* m_txtGstRs;
    QLineEdit* m_txtFrght;
    QLineEdit* m_txtNb;
    QLineEdit* m_txtComission;
    QLineEdit* m_txtCommisionRs;
    // Fields of panels that are never shown; they still take part in the
    // figures and are saved.
    QLineEdit* m_txtClnID;
    QComboBox* m_CmbType;
    QComboBox* m_CmbTrans;
    QLineEdit* m_txtItemCode;
    QLineEdit* m_txtTeh;
    QLineEdit* m_txtCrLm;
    QLineEdit* m_txtPrvBal;
    QLineEdit* m_txtCurBal;
    QLineEdit* m_txtQty;
    QLineEdit* m_txtW8PerPk;
    QLineEdit* m_txtBardana;
    QLineEdit* m_txtStock;
    QLineEdit* m_txtPrBundle;
    QComboBox* m_CmbUnit;
    QLineEdit* m_txtCash;
    QLineEdit* m_txtCredit;
    QLineEdit* m_txtTaxTotal;
    QLineEdit* m_txtTotalExp;
    QList<QLineEdit*> m_expenses; // in the order they are added and saved
    QWidget* m_cargo;
    QComboBox* m_CmbDriver;
    QComboBox* m_cmbVehicle;
    QLineEdit* m_txtTurns;
    QLineEdit* m_txtDrvPhone;
    QLineEdit* m_txtClientOrderNo;
    QComboBox* m_CmbCondition;
    QComboBox* m_cmbBorker;

private:
    void buildScreen();
    void wireChanges();
    void step(bool back);
    void fillItems();
    void restoreDiscount(const store::Document& document);
    QString setting(const QString& from, const QString& type) const;
    bool settingOn(const QString& from, const QString& type) const;
    bool showsSavedDocument() const;

    QHash<QWidget*, QWidget*> m_enterTo; // Enter in a field moves to the next
    int m_editRow = 0;
    int m_editMode = 0;
    double m_printDocNo = 0;
    qint64 m_loadedNumber = -1;  // the saved document shown, -1 when none
    QString m_proposedInvoiceNo; // the user number as proposed by Clear
    bool m_numbering = false;    // Clear is setting the number
};

} // namespace forms
