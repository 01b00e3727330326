#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace store {

// A save the store will not make, and why, in words fit to show. Nothing
// has been written when one is thrown.
class Refusal : public std::runtime_error
{
public:
    explicit Refusal(const QString& message) : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// One or more fields hold what cannot be stored; `captions` names them.
class InvalidInput : public Refusal
{
public:
    InvalidInput(const QString& message, QStringList captions)
        : Refusal(message), m_captions(std::move(captions))
    {
    }
    const QStringList& captions() const { return m_captions; }

private:
    QStringList m_captions;
};

// The record was deleted (on another workstation) after it was shown.
class RecordGone : public Refusal
{
public:
    using Refusal::Refusal;
};

// The record was changed on another workstation after it was shown here;
// saving would overwrite that change without anyone seeing it.
class ChangedElsewhere : public Refusal
{
public:
    using Refusal::Refusal;
};

// A value that must be unique is already stored (`what` says which).
class AlreadyExists : public Refusal
{
public:
    using Refusal::Refusal;
};

} // namespace store
