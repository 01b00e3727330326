#pragma once

#include <QString>
#include <stdexcept>

namespace core {

// Every failure of reading or writing the data: the server's (or the
// driver's) own description, its error number when there is one, and the
// statement that failed, so an error trap can show exactly what the
// database said. Reading a field a row does not have is one too.
class DataError : public std::runtime_error
{
public:
    explicit DataError(const QString& description, int number = 0, const QString& statement = {})
        : std::runtime_error(description.toStdString()), m_description(description), m_number(number),
          m_statement(statement)
    {
    }

    const QString& description() const { return m_description; }
    int number() const { return m_number; }
    const QString& statement() const { return m_statement; }

private:
    QString m_description;
    int m_number;
    QString m_statement;
};

} // namespace core
