#pragma once

#include <QDialog>

class QLineEdit;

namespace forms {

// Creates the first administrator of an empty logins table: a name and a
// password typed twice. He holds every menu and report right.
class FrmFirstAdmin : public QDialog
{
    Q_OBJECT
public:
    explicit FrmFirstAdmin(QWidget* parent = nullptr);
    QString userName() const;
    // Validates and creates; accepts the dialog when done.
    void create();

private:
    QLineEdit* m_name;
    QLineEdit* m_pass;
    QLineEdit* m_conf;
};

} // namespace forms
