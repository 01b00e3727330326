#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace forms {

class DataGrid;

// The layout the master-data forms share: a caption box across the top, an
// explorer panel on the left (links, search), and on the right the list grid
// and the entry panel on one spot, one of them in front.
class MasterFrame : public QWidget
{
    Q_OBJECT
public:
    explicit MasterFrame(const QString& caption, QWidget* parent = nullptr);

    QLabel* captionBox() const { return m_caption; }
    QVBoxLayout* explorer() const { return m_explorer; }
    DataGrid* grid() const { return m_grid; }
    QWidget* entryPanel() const { return m_entry; }

    // A link of the explorer panel: bold, underlined under the mouse.
    QPushButton* addLink(const char* objectName, const QString& text);

    void showList();
    void showEntry();
    bool entryInFront() const;
    // The entry panel is in front and holds text the user typed since it
    // was last filled: nothing may put it away or clear it unasked.
    bool entryHasTyping() const;
    // What the entry shows now is what was filled in, not typed (clear()
    // of a line edit keeps it marked as typed).
    void markEntryClean();

private:
    QLabel* m_caption;
    QVBoxLayout* m_explorer;
    QStackedWidget* m_stack;
    DataGrid* m_grid;
    QWidget* m_entry;
};

} // namespace forms
