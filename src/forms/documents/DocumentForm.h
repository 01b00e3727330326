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

class EntryWatch;
class LineGrid;

// Where the grid shows a line column and how its text becomes the stored
// value (and back). The document kind of the store declares which columns
// a line keeps; each of them has its field here, and a field for a column
// it does not keep is only read back when a document is loaded.
struct LineField
{
    enum How {
        Text,         // as typed
        Number,       // the whole text must be a number
        Lenient,      // the leading number, 0 when none; loaded as its number text
        BlankIfEmpty, // a text; an empty one is stored as one blank
        ZeroIfEmpty,  // a number; an empty one is stored as 0
    };
    const char* column;
    int cell; // -1: the document's sum of line GST
    How how;
};

// What tells one document form from another: names, captions, where its
// documents are kept, which print shows them, and the pieces of the screen
// and of the arithmetic it has.
struct DocumentFormKind
{
    enum class Tax {
        LineAndBill, // GST per line (txtTaxPer) and on the whole bill (txtGstPer)
        Line,        // GST per line only, in txtGstPer / txtGstRs
        None,
    };

    QString objectName;    // "FrmBill"
    QString caption;       // window caption, repeated in the header line
    QString panelCaption;  // caption of the left panel
    QString searchCaption; // "Looking for Invoice No"
    QString numberCaption; // caption of the user number ("Invoice No")
    QString documentWord;  // "bill": messages
    QString auditWord;     // "Bill": audit texts
    const store::DocumentKind* store = nullptr;
    QString printKey; // the print window that shows a saved document
    Tax tax = Tax::LineAndBill;
    int gridColumns = 15;
    QVector<LineField> lineFields;
    // The field of each column a line of the store's kind keeps, in the
    // store's order; throws std::logic_error naming a column without one.
    QVector<LineField> savedFields() const;
    bool showsCost = true;            // else the cost is hidden and "1" unless the item has one
    bool checksEntry = true;          // "Invalid Entery"
    bool freeItems = false;           // the item box takes any text; after clearing it offers
                                      // the descriptions of earlier lines
    bool typeAhead = false;           // the item box completes what is typed
    bool serviceAndNote = true;       // service type and free text per line
    bool sideTotals = true;           // totals over all documents in the left panel
    bool commissionBySetting = false; // commission shown only when ShowComission is 1
    bool attnAndSubject = false;

    // What the kinds other than the sale documents set; empty lists take
    // the sale documents' arrangement, derived from the switches above.
    bool sale = true;                              // settings, commission, packs, discount percent
    QString partyType = QStringLiteral("Clients"); // the accounts offered
    QString partyCaption = QStringLiteral("Client");
    QString userNumberName = QStringLiteral("txtInvoiceNo");
    // Where a stored document keeps its account: by Id, and by name (empty:
    // none).
    QString accountIdColumn = QStringLiteral("ClientID");
    QString accountNameColumn = QStringLiteral("CLNT");
    bool showsPartyDetails = true; // city, reference, incident and "<>"
    bool transactionShown = false; // the transaction list in the header
    bool showsPosition = false;    // previous balance, credit limit and balance with the document
    QVector<GridColumn> columns;   // the grid's columns
    QVector<QPair<QString, QString>> editorFields; // caption, control
    QVector<QPair<QString, QStringList>> totalFields;
    QStringList lineCells; // per grid column: a control, "#" the line number, "=" the amount
    QVector<QPair<int, QString>> editFromLine;   // grid column -> control, when a line is opened
    QVector<QPair<QString, QString>> itemFields; // item column -> control, when an item is chosen
    int emptiedWhenOpen = 9;                     // columns 1 .. this are emptied while a line is open
    QVector<QPair<QString, QString>> enterChain; // from, to; to empty: enter the line
    QStringList sideCaptions{QStringLiteral("Total Invoice Amount"), QStringLiteral("Total Invoice Cost"),
                             QStringLiteral("Total Invoice No")}; // empty: not shown
    bool creditWarning = false;
    bool makesBill = false; // a saved offer becomes a new bill ("Make Bill")
    // The item box takes a typed or scanned item code (Item Code or Stock
    // No) and offers the items holding what is typed anywhere in the name.
    bool findsItems = false;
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
    virtual void ClearSub();
    // Loads a saved document into the form (an empty form in update mode
    // when there is none of that number).
    void FndNavMain(double number);
    void AddGridRows(const store::Document& document);
    virtual void FndClientDetail(const QString& account);
    void ClearClientInfo();
    void FndTotalSides();
    virtual void FndItemDetail(const QString& name);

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
    virtual void PrintBill();
    void showAllAccounts();
    // On a saved quotation: opens the bill window with a new bill made from
    // it (asking first when a bill was made from it already).
    void makeBill();
    // On the bill window: a new bill with the quotation's client, lines,
    // discount and remarks, which records the quotation when it is saved.
    void takeQuotation(const store::Document& quotation, const QString& quoteKind);
    Q_INVOKABLE void FormActivate();

    int lineCount() const;
    int editMode() const { return m_editMode; }
    LineGrid* grid() const { return m_grid; }
    // The number of the document printed last (after a save: the saved one).
    double printDocNo() const { return m_printDocNo; }

protected:
    DocumentForm(const DocumentFormKind& kind, QWidget* parent);
    // Run by each kind's constructor once it is whole: the first Clear.
    void start();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // Kinds differ in these.
    QVector<GridColumn> gridColumns() const;
    void writeLine(int line);
    // The checks of a line about to be entered; false when refused (and said).
    virtual bool lineAccepted();
    // False (and said) when the line's rate, quantity or packs has more
    // digits than its figures keep exactly.
    bool lineNumbersKeptExactly();
    // The chosen account as FndClientDetail takes it.
    virtual QString chosenAccount() const;
    virtual store::Document shownDocument() const;
    void showHeader(const store::Document& document);
    QString textOf(const QString& control) const;
    // The grid cell of a stock-moving line's item, -1 for other kinds.
    int itemCell() const;
    void fillItems();
    void fillAccounts();
    // The next user number, proposed; a save that finds it taken moves on.
    void proposeUserNumber();
    void chooseAccount(const QVariant& id, const QString& name);
    static QString title();

    const DocumentFormKind& m_kind;
    const QVector<LineField> m_savedFields; // in the store's order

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
    QLineEdit* m_txtAttn;
    QLineEdit* m_txtSubject;
    // The line's GST fields: txtTaxPer / txtTaxRs on a bill, txtGstPer /
    // txtGstRs on a quotation; none on a repair quotation.
    QLineEdit* m_linePer = nullptr;
    QLineEdit* m_lineRs = nullptr;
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
    QList<QWidget*> m_commission; // caption and fields
    QLineEdit* m_txtserialno;
    QWidget* m_hidden;

private:
    EntryWatch* m_watch = nullptr;
    // The credit limit and stock at saving: a warning with the figures, or
    // (under the settings' control) a refusal; false stops the save.
    // `creditOverride` gets what the audit says when the user's right to
    // override the credit limit was used.
    bool limitsAllowSave(QString* creditOverride);
    static inline const QString kOverrideCredit = QStringLiteral("Override credit limit");
    store::RowVersion m_loadedVersion; // of the document loaded
    struct Screen;
    void buildScreen();
    QWidget* buildSidePanel(Screen& s);
    void buildHeader(Screen& s);
    void buildLineEditor(Screen& s);
    void buildTotals(Screen& s);
    void buildHiddenFields(Screen& s);
    void wireKeys(Screen& s);
    void wireChanges();
    void step(bool back);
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
    // A bill made from a quotation: the quotation's kind and number, written
    // by its first save.
    QString m_quoteKind;
    qint64 m_quoteNo = -1;
    QLabel* m_lblBilled = nullptr; // on an offer: the bills made from it
    // Shows "Billed as Invoice n" for the offer loaded; the invoice numbers.
    QStringList showBilledAs();
    // The item the item box's text names or codes, chosen; false (said, the
    // text kept) when there is none.
    bool chooseTypedItem();
};

} // namespace forms
