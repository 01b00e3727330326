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

private:
    QLabel* m_caption;
    QVBoxLayout* m_explorer;
    QStackedWidget* m_stack;
    DataGrid* m_grid;
    QWidget* m_entry;
};

} // namespace forms
