#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace forms {

// File > Backup: writes a consistent, compressed copy of the database into
// a file the user picks while everyone keeps working. The copy runs on its
// own thread; the window stays usable and says where the file went.
class frmBackup : public QWidget
{
    Q_OBJECT
public:
    explicit frmBackup(QWidget* parent = nullptr);

    // Starts the backup into the file shown.
    void startBackup();
    bool running() const { return m_running; }

private:
    void finished(const QString& file, qint64 size, const QString& failure);

    QLineEdit* m_file = nullptr;
    QPushButton* m_browse = nullptr;
    QPushButton* m_start = nullptr;
    QProgressBar* m_bar = nullptr;
    QLabel* m_status = nullptr;
    bool m_running = false;
};

} // namespace forms
