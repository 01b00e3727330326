#pragma once

#include <QVariantMap>
#include <QWidget>

class QLayout;
class QLineEdit;
class QPushButton;

namespace store {
struct CashKind;
}

namespace forms {

class MasterFrame;

// What the recovery and payments windows share: the frame with its
// explorer panel, the number box (RcID) proposed for a new entry and
// unlocked for a loaded one, the Save button whose caption is the mode,
// and "<<" / ">>" through the stored entries.
class CashWindow : public QWidget
{
    Q_OBJECT
public:
    virtual void FndNavMain(double number) = 0;
    void previous();
    void next();
    Q_INVOKABLE void FormActivate();

protected:
    CashWindow(const char* objectName, const QString& caption, const store::CashKind& kind, QWidget* parent);
    void showEvent(QShowEvent* event) override;

    // The entry panel: the fields' form, then the buttons in a row, no
    // wider than `width`.
    void layOut(QLayout* form, const QList<QPushButton*>& buttons, int width);
    // New-entry mode: Save captioned "&Save", the next number proposed.
    void proposeNumber();
    // Change mode after a load (`found`: an entry of that number exists).
    void loaded(qint64 number, bool found, const QString& saveCaption);
    // The number a save replaces, -1 for a new entry.
    qint64 replacing(const QString& changeCaption) const;

    class EntryWatch* m_watch = nullptr;
    QVariantMap m_loadedRow; // the entry as loaded, for a save over a change made meanwhile
    const store::CashKind& m_cash;
    MasterFrame* m_frame;
    QLineEdit* m_txtRecID;
    QPushButton* m_save;
    QWidget* m_firstField = nullptr; // where the focus starts
    qint64 m_loadedNumber = -1;      // the stored entry shown, -1 when none
};

} // namespace forms
