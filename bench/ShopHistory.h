#pragma once

#include "db/Gateway.h"

// A shop of many years, generated straight into the tables: `bills` bills
// of 10 lines each, a fifth as many purchases (10 lines) and recoveries,
// 5,000 accounts (the first 4,500 clients) and 20,000 items. Account 1
// carries a fifth of the bills and recoveries: the big ledger. Runs on a
// connection of its own without the 30 s read timeout, since a statement
// writing a million lines may take longer on a loaded machine.
namespace bench {

void makeShopHistory(int bills);

} // namespace bench
