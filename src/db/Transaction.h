#pragma once

namespace db {

class Gateway;

// Begins a transaction; rolls it back when the scope is left without
// commit(), so an exception half-way through a save leaves nothing written.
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
