#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

namespace forms {

class ReportViewer;

// The query generator: a typed query and a name become a field definition
// file (one line per column: name, type and length, tab-separated) in a
// folder the user picks; Preview shows the query's rows. The query runs
// read-only, so it can describe data but never change it.
class FRMTTX : public QDialog
{
    Q_OBJECT
public:
    explicit FRMTTX(QWidget* parent = nullptr);

    void Clear();
    // Generate; true when the file was written.
    bool generate();
    void preview();
    ReportViewer* viewer() const { return m_viewer; }

    // The file a name makes in a folder, or empty (with the reason) when
    // the name would point anywhere else.
    static QString targetPath(const QString& folder, const QString& name, QString* why);

private:
    QLineEdit* m_name;
    QPlainTextEdit* m_command;
    QLineEdit* m_folder;
    ReportViewer* m_viewer;
};

} // namespace forms
