#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <functional>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;

namespace forms {

class DayGlance;

// The main window: menus (rights-driven), the quick-access bar, the status
// bar and the background, holding every business form as a child window.
class MDIForm1 : public QMainWindow
{
    Q_OBJECT
public:
    using FormFactory = std::function<QWidget*()>;

    explicit MDIForm1(QWidget* parent = nullptr);
    ~MDIForm1() override;

    // Every menu and report item disabled.
    void DisablAllMenu();
    // The items whose caption the user's rights rows name, enabled.
    void LoadRights();

    QAction* item(const QString& controlName) const;
    // The caption rights are granted by: the item's text without its
    // mnemonic marker.
    static QString rightsCaption(const QAction* action);
    // An item is reachable when it and the menu it sits in are enabled.
    bool canOpen(const QString& controlName) const;

    // Registers what a menu item or bar button opens, by its key (the menu
    // item's control name, or the bar's own key for forms no menu item
    // opens). Items without a form do nothing.
    static void registerForm(const QString& key, const FormFactory& factory);

    // Opens the form of a key as a maximised child, or brings the open one
    // to the front. Returns the child form (null when not opened).
    QWidget* openForm(const QString& key);
    // The same from any window: in the main window when there is one, else
    // as a window of its own.
    static QWidget* openAnywhere(const QString& key);
    // Whether the user may open the form of a menu item from another window:
    // the main window's rights say (true without a main window).
    static bool mayOpenAnywhere(const QString& controlName);
    // The main window, when there is one.
    static MDIForm1* running();
    QMdiArea* mdiArea() const { return m_area; }
    // The count of items to reorder in the status bar, which opens the
    // reorder list; shown to users who may open it, read again every minute.
    void showReorderCount();
    // Today's figures on the empty area, for a user granted them (else null).
    DayGlance* glance() const { return m_glance; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Every open window is closed first; one whose typing the user keeps
    // (Cancel) keeps the program open.
    void closeEvent(QCloseEvent* event) override;

private:
    void yieldMnemonics(QWidget* form);

protected:
private:
    void buildMenus();
    void buildButtonBar();
    void buildStatusBar();
    void updateButtonBar();
    void paintBackground();
    void placeGlance();
    QString rightOf(const QString& key) const;

    QMdiArea* m_area;
    QHash<QString, QAction*> m_items;
    QHash<QString, QString> m_parentOf;
    QHash<QString, QPointer<QMdiSubWindow>> m_open;
    QPointer<QMdiSubWindow> m_lastActive;
    QList<QPair<QAction*, QString>> m_buttons; // bar button, key it opens
    QPixmap m_background;
    DayGlance* m_glance = nullptr;
};

} // namespace forms
