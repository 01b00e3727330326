#pragma once

#include "db/Gateway.h"

#include <QString>
#include <QVector>

namespace store {

// One program setting as the settings window shows it: its key pair, a
// plain caption and whether it is an on/off switch (1 or 0) or a number.
struct Setting
{
    QString group; // svalueFrom
    QString name;  // SetingType
    QString caption;
    bool isSwitch = true;
    QString value;     // as stored; the default when the row is missing
    int maxLength = 0; // of a number: the box on the documents that takes it
};

// Reads and writes the settings rows the program works by.
class SettingsStore
{
public:
    explicit SettingsStore(db::Gateway& gateway = db::Gateway::shared()) : m_gateway(gateway) {}

    // One setting's stored value; "0" when it has none. Throws what fails.
    QString value(const QString& group, const QString& name) const;
    // Every setting the program reads, with its stored value.
    QVector<Setting> all() const;
    // Writes the values given (by group and name) in one unit; a number
    // setting must be a number (InvalidInput naming its caption).
    void save(const QVector<Setting>& settings);
    // The six window colours of `user`'s default scheme; empty when he has
    // none (the last of several wins).
    QVector<int> formColours(const QString& user) const;

private:
    db::Gateway& m_gateway;
};

} // namespace store
