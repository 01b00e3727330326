#pragma once

namespace db {

class Gateway;

// One unit of work: begins a transaction (or joins the open one as an inner
// unit); leaving the scope without commit() rolls the whole unit back, so an
// exception half-way through a save leaves nothing written. Prefer runUnit()
// (db/Unit.h) for saves: it also runs the unit again after a conflict.
class Transaction
{
public:
    explicit Transaction(Gateway& gateway);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Gateway& m_gateway;
    bool m_done = false;
};

} // namespace db
