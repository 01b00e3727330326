#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace db {
class TypedQuery;
}

namespace forms {

class ReportViewer;

// The query generator: a typed query and a name become a field definition
// file (one line per column: name, type and length, tab-separated) in a
// folder the user picks; Preview shows the query's first rows. The query
// runs on a connection of its own under an account that may only read, off
// the window's thread: Cancel stops it on the server, and the server stops
// it after a time limit.
class FRMTTX : public QDialog
{
    Q_OBJECT
public:
    explicit FRMTTX(QWidget* parent = nullptr);

    void Clear();
    // Generate and Preview start the query; what they do with its answer
    // (write the file, show the rows) follows when it ends. False when
    // nothing was started (a bad name, a query already running).
    bool generate();
    bool preview();
    void cancel();
    bool running() const;
    // Waits for the running query to end and its answer to be shown.
    bool waitDone(int ms);
    ReportViewer* viewer() const { return m_viewer; }

    // Rows Preview shows at most, and the seconds a query may run.
    static constexpr int kPreviewRows = 10000;
    static constexpr int kQuerySeconds = 30;

    // The file a name makes in a folder, or empty (with the reason) when
    // the name would point anywhere else.
    static QString targetPath(const QString& folder, const QString& name, QString* why);

protected:
    void reject() override;

private:
    bool startQuery(bool forFile);
    void queryEnded();
    void writeDefinition();
    void setRunning(bool running);

    db::TypedQuery* m_query;
    bool m_forFile = false;
    QString m_path;
    QPushButton* m_generate;
    QPushButton* m_preview;
    QPushButton* m_cancel;
    QLabel* m_status;
    QLineEdit* m_name;
    QPlainTextEdit* m_command;
    QLineEdit* m_folder;
    ReportViewer* m_viewer;
};

} // namespace forms
