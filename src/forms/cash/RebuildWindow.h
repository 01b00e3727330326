#pragma once

#include "store/Recalculation.h"

#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace forms {

class ReportViewer;

// The administrator's rebuild of running figures from the documents: the
// notes, a progress line and bar, and one button. The work runs on its own
// connection off the window's thread, so the window stays responsive; it
// first shows what would change, old and new, in the report viewer and
// writes only when the user agrees.
class RebuildWindow : public QWidget
{
    Q_OBJECT
public:
    void Clear();
    // The button: reads what would change, shows it, asks, then writes.
    void SelectClients();
    QLabel* progressLine() const { return m_progress; }
    bool running() const { return m_running; }

protected:
    using Work = std::function<QVector<store::FigureChange>(store::Recalculation&, bool write)>;
    RebuildWindow(const char* objectName, const QString& caption, const QString& button,
                  const QString& rowsWord, Work work, QWidget* parent);

private:
    void start(bool write);
    void finished(bool write, const QVector<store::FigureChange>& changes, qint64 processed,
                  const QString& failure);
    void setRunning(bool running);

    QString m_caption;
    QString m_rowsWord; // "Clients", "Items"
    Work m_work;
    QLabel* m_progress;
    QProgressBar* m_bar;
    QPushButton* m_button;
    ReportViewer* m_viewer;
    bool m_running = false;
};

// Every account's balance from the documents (opens beside the main window).
class frmUpdateBalnce : public RebuildWindow
{
    Q_OBJECT
public:
    explicit frmUpdateBalnce(QWidget* parent = nullptr);
};

// Every item's stock from the documents (opens modal).
class Admin_UpdateStock : public RebuildWindow
{
    Q_OBJECT
public:
    explicit Admin_UpdateStock(QWidget* parent = nullptr);
};

} // namespace forms
