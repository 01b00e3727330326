#include "db/Transaction.h"

#include "db/DbError.h"
#include "db/Gateway.h"

namespace db {

Transaction::Transaction(Gateway& gateway) : m_gateway(gateway)
{
    m_gateway.beginTransaction();
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    try {
        m_gateway.rollback();
    } catch (const DbError&) {
        // The connection is gone; the server rolls back on its own.
    }
}

void Transaction::commit()
{
    m_gateway.commit();
    m_done = true;
}

} // namespace db
