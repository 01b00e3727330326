#include "db/Transaction.h"

#include "db/Gateway.h"

namespace db {

Transaction::Transaction(Gateway& gateway) : m_gateway(gateway)
{
    m_gateway.beginTransaction();
}

Transaction::~Transaction()
{
    if (!m_done)
        m_gateway.rollback();
}

void Transaction::commit()
{
    // The gateway has ended this unit whether the commit is accepted or
    // refused: the destructor must not end it a second time.
    m_done = true;
    m_gateway.commit();
}

} // namespace db
